#pragma once
// What the report windows need from the rest of the program, taken through small setters so the
// report layer does not depend on the main window or the company module. The shell wires them.

#include <QDateTime>
#include <QString>
#include <functional>

namespace dv {

// The current company's code as the main window shows it; by default none (empty).
void SetCompanyCodeSource(std::function<QString()> source);
QString ReportCompanyCode();

// The processing year as four-digit text; "2016" unless set.
void SetReportProcessingYear(const QString& year);
QString ReportProcessingYear();

// The program's home folder: DOVRIMA_HOME, else ~/Dovrima.
QString ReportHomeFolder();

// The clock the proposed file names are stamped with (tests fix it).
void SetReportClock(std::function<QDateTime()> clock);
QDateTime ReportNow();

}  // namespace dv
