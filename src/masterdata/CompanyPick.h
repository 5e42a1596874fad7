#pragma once
// The company pick list of the company windows.

class QWidget;

namespace dv {

struct CompanyWindowServices;

// F2 over the company list: the services' pick list, else the program's one; the company list moves
// to the chosen company. True when one was chosen.
bool PickCompanyInto(const CompanyWindowServices& services, QWidget* owner);

}  // namespace dv
