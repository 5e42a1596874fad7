#pragma once
// What the company windows need from the program around them, set once by whoever wires the program
// (and by tests): where the company list is, how a company is opened, and the company pick list.

#include <QString>
#include <functional>

namespace dv {

class Table;

struct CompanyWindowServices {
    // The year's alias or folder; empty: the current alias.
    QString databaseName;
    // Opens a company (the company switch); true when it is open.
    std::function<bool(const QString& code)> selectCompany;
    // The pick list over the company list, left on the chosen row; true when one was chosen. Unset: F2
    // does nothing.
    std::function<bool(Table& companies)> pickCompany;
};

CompanyWindowServices& CompanyServices();
// The database name the company windows open the company list in.
QString CompanyDatabaseName();

}  // namespace dv
