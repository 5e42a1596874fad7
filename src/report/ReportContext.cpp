#include "report/ReportContext.h"

#include "platform/db/Paths.h"

#include <QDir>

namespace dv {

namespace {
std::function<QString()> gCompanyCode;
QString gYear = QStringLiteral("2016");
std::function<QDateTime()> gClock;
}  // namespace

void SetCompanyCodeSource(std::function<QString()> source) {
    gCompanyCode = std::move(source);
}
QString ReportCompanyCode() {
    return gCompanyCode ? gCompanyCode() : QString();
}

void SetReportProcessingYear(const QString& year) {
    gYear = year;
}
QString ReportProcessingYear() {
    return gYear;
}

QString ReportHomeFolder() {
    return HomeFolder();
}

void SetReportClock(std::function<QDateTime()> clock) {
    gClock = std::move(clock);
}
QDateTime ReportNow() {
    return gClock ? gClock() : QDateTime::currentDateTime();
}

}  // namespace dv
