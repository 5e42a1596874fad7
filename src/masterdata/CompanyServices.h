#pragma once
// What the company windows need from the program around them, set once by whoever wires the program
// (and by tests): where the company list is, how a company is opened, and the company pick list.

#include <QString>
#include <memory>
#include <functional>

class QWidget;

namespace dv {

class Table;

struct CompanyWindowServices {
    // The year's alias or folder; empty: the current alias.
    QString databaseName;
    // Opens a company (the company switch); true when it is open.
    std::function<bool(const QString& code)> selectCompany;
    // The pick list over the company list, left on the chosen row; true when one was chosen. Unset:
    // the program's company pick list when the data module is there, otherwise F2 does nothing.
    std::function<bool(Table& companies)> pickCompany;
};

CompanyWindowServices& CompanyServices();
// The database name the company windows open the company list in.
QString CompanyDatabaseName();
// The data module's company handle when there is a data module; nullptr otherwise (the window then
// keeps a handle of its own).
Table* SharedCompanyList();
// The company list a window works on: the shared one, or else a handle of the window's own on "Cegek"
// (made into `own`, with the catalogue's fields and the program's post-error messages).
Table* CompanyListOrOwn(std::unique_ptr<Table>& own);
// F2 over the company list: the services' pick list, else the program's one; the table moves to the
// chosen company. True when one was chosen.
bool PickCompanyInto(Table& companies, QWidget* owner);

}  // namespace dv
