#pragma once
// The two windows of the K30 and K32 forms that work on a range of workplaces and of employees: the
// compilation and the print-out's selection. Both are preset with the first and last codes of the
// payroll table and have a K30 button (BitBtn1, Tag 30, needing all four edits) and beside it a K32
// button (BitBtn4, Tag 32, always offered), each handled by BitBtnClick with its tag. The print-out is a
// list's window and the compilation a compilation's, so the pair is laid over either base (Base).

#include "listkit/CompilationWindow.h"
#include "listkit/ListSelectionForm.h"
#include "tax/RangeSelection.h"

class QPushButton;

namespace dv {

template <class Base>
class KRangeForm : public Base, public WorkplaceAndEmployeeRanges {
public:
    QPushButton* BitBtn4;  // the K32 button

    virtual void BitBtnClick(int tag) = 0;
    // The four edits as typed.
    RangeSelection ranges() const;

protected:
    KRangeForm(TDM1& dm, const QString& caption, const QString& objectName,
               std::initializer_list<Table*> tables, QWidget* owner);
    // After the window's own options: the buttons, "K32" beside "K30".
    void finishButtons(const QString& k30Caption, const QString& k32Caption);
    void FormShow() override;
    void BitBtn1Click() override { BitBtnClick(30); }
};

extern template class KRangeForm<ListSelectionForm>;
extern template class KRangeForm<CompilationWindow>;

}  // namespace dv
