#pragma once
// The selection window of a list: the user narrows the list by ranges of codes and presses the print
// button ("Lekérdezés" unless the list names it otherwise). Beside what every selection window shares,
// a list has its print options (the print date in the page header, the itemized print) and, on closing,
// drops this workstation's work tables of the lists.

#include "listkit/SelectionForm.h"

class QCheckBox;

namespace dv {

class ListSelectionForm : public SelectionForm {
    Q_OBJECT
public:
    ListSelectionForm(TDM1& dm, const QString& caption, QWidget* owner = nullptr);
    ListSelectionForm(TDM1& dm, const QString& caption, const QString& objectName,
                      std::initializer_list<Table*> tables, QWidget* owner = nullptr);

    // Whether the print date goes into the page header (true when the window has no such option).
    bool showPrintDate() const;

protected:
    // The check box "Aktuális dátum megjelenítése :", checked at first.
    QCheckBox* addCurrentDateOption();
    // The check box "Tételes :" on the options line, off at first; Enter on it goes to the print button.
    QCheckBox* addItemizedOption();
    // The report forms are freed in FormClose and the tables given back: nothing reads a work table
    // any more.
    void Closed() override;

private:
    QCheckBox* currentDate_ = nullptr;
};

class ListConditions;

// The window of a list over one payment date and a range of payment places, laid out, preset and
// checked the same way for every such list: the last payment date present and the first and last
// payment place present; Enter on the last place goes to the print button.
class PaymentDateAndPlacesForm : public ListSelectionForm, public PaymentPlaceRange {
    Q_OBJECT
public:
    PaymentDateAndPlacesForm(TDM1& dm, const QString& caption, QWidget* owner = nullptr);

    DateEdit* DateEdit1;

protected:
    void FormShow() override;
    // The window's conditions: the places in the range, on the payment date.
    void placesOnDate(ListConditions& where) const;
};

}  // namespace dv
