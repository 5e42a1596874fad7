#pragma once
// The window that narrows a run by ranges of codes before its button is pressed: the list selection
// windows and the compilation windows alike. It keeps what they share: the code edits by kind with their
// name labels (Frissit), the button enabled only while every required edit is filled in
// (NyomtatasMehet), Enter moving on and, on the last control, to the button, F2 opening the code picker
// of the edit's kind, the existence check of a typed code when the edit is left (SzerkesztesExit), the
// tables the window reads held read-only while it is open, and the presets taken from the first and
// last value of a column.

#include <QDate>
#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/db/ReadOnlyUse.h"
#include "platform/ui/Form.h"

class QGridLayout;
class QVBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;

namespace dv {

class DateEdit;
class MaskEdit;
class TDM1;

// The kinds of code edit, by the edit's Tag.
// A pension fund code shares the pay element's tag; it is told apart by its table (and its own picker).
// A tax id is an employee's too (tagged 5), checked and picked by the employee's tax id.
enum class CodeKind { Workplace = 3, PaymentPlace = 4, Employee = 5, PayElement = 6, TaxId = 105, PensionFund = 106 };

// The workplace range and the employee range under the names every window that selects by both gives
// them. A window derives from this beside its selection window, so its users reach the edits by name.
struct WorkplaceAndEmployeeRanges {
    MaskEdit* MaskEdit1 = nullptr;  // workplace from, to
    MaskEdit* MaskEdit2 = nullptr;
    QLabel* Label5 = nullptr;  // their names
    QLabel* Label6 = nullptr;
    MaskEdit* MaskEdit5 = nullptr;  // employee from, to
    MaskEdit* MaskEdit6 = nullptr;
    QLabel* Label9 = nullptr;  // their names
    QLabel* Label10 = nullptr;
};

// The payment place range ("Kifizető hely (F2) :") under its usual names, kept the same way.
struct PaymentPlaceRange {
    MaskEdit* MaskEdit3 = nullptr;  // payment place from, to
    MaskEdit* MaskEdit4 = nullptr;
    QLabel* Label7 = nullptr;  // their names
    QLabel* Label8 = nullptr;
};

class SelectionForm : public Form {
    Q_OBJECT
public:
    SelectionForm(TDM1& dm, const QString& caption, QWidget* owner = nullptr);
    // The window under its object name, holding the tables it reads (see useTable) from the start.
    SelectionForm(TDM1& dm, const QString& caption, const QString& objectName,
                  std::initializer_list<Table*> tables, QWidget* owner = nullptr);
    ~SelectionForm() override;

    QPushButton* BitBtn1 = nullptr;  // the print or run button
    QPushButton* BitBtn2 = nullptr;  // "Kilépés"
    TDM1& dm() const { return dm_; }

    // The name of each typed code beside its edit.
    void Frissit();
    // The button is enabled only while every required edit is filled in.
    void NyomtatasMehet();
    // Leaving a code edit: a code that does not exist is refused with the kind's message and emptied.
    void SzerkesztesExit(MaskEdit* edit);

    // The month of a month edit (1 to 12); 0 when it holds none.
    static int monthOf(const MaskEdit* edit);
    // The date of a date edit as a calendar date; invalid when it holds none.
    static QDate dateOf(const DateEdit* edit);
    // A range of codes as the page header echoes it: "from - to", each trimmed.
    static QString RangeText(const MaskEdit* from, const MaskEdit* to);
    // Runs `work` while the button reads "Várjon" and is disabled; its caption and state come back
    // afterwards, also when `work` fails (the pay elements' update buttons).
    static void RunOnWaitingButton(QPushButton* button, const std::function<void()>& work);

protected:
    // A code edit of a kind with the label its name is shown in; made with the kind's mask.
    MaskEdit* addCodeEdit(const QString& objectName, CodeKind kind, QLabel* nameLabel, bool required = true);
    // A month edit (two digits, 1 to 12); required ones count for the button.
    MaskEdit* addMonthEdit(const QString& objectName, bool required = true);
    // A date edit "YYYY.MM.DD" with the date check on leaving; required ones must hold a date.
    DateEdit* addDateEdit(const QString& objectName, bool required = true);
    // The presets of a month and a payment date range: the last month with payroll rows in both month
    // edits (`to` may be none), the first day of that month in the year and the last payment date.
    void presetMonthAndPaymentDates(MaskEdit* from, MaskEdit* to, DateEdit* dateFrom, DateEdit* dateTo);
    // The first and the last value of a column of the payroll table into a pair of edits.
    void presetRange(const QString& field, MaskEdit* from, MaskEdit* to);
    // Writes a month into a month edit as two digits.
    static void setMonth(MaskEdit* edit, int month);
    // The first and the last value of a column of the payroll table (see firstAndLast).
    std::pair<QString, QString> payrollFirstAndLast(const QString& field);
    // ---- the common layout (for windows that do not lay themselves out): criteria lines in a grid, an
    // options line, the two buttons at the bottom right.
    struct CodeRange {
        MaskEdit* from;
        MaskEdit* to;
        QLabel* fromName;
        QLabel* toName;
    };
    // Caption, from edit with its name and "-tól", to edit below with its name and "-ig"; optional edits
    // do not count for the print button.
    CodeRange addCodeRangeLine(const QString& caption, CodeKind kind, const QString& fromEdit,
                               const QString& toEdit, const QString& fromLabel, const QString& toLabel,
                               bool required = true);
    // The criteria lines the lists spell alike, with the edits' usual names: "Hónap :" (CurrencyEdit1 and
    // 2), "Kifizetés dátuma :" (DateEdit1 and 2), "Munkahely (F2) :" (MaskEdit1 and 2, names in Label5
    // and 6), "Kifizető hely (F2) :" (MaskEdit3 and 4, Label7 and 8), "Dolgozó (F2) :" (MaskEdit5 and 6,
    // Label9 and 10).
    std::pair<MaskEdit*, MaskEdit*> addMonthRangeLine(bool toRequired = true);
    std::pair<DateEdit*, DateEdit*> addPaymentDateRangeLine();
    CodeRange addWorkplaceRangeLine();
    CodeRange addPaymentPlaceRangeLine();
    CodeRange addEmployeeRangeLine();
    // The workplace or the employee range line into a window's edits of that name.
    void addWorkplaceRangeLine(WorkplaceAndEmployeeRanges& into);
    void addEmployeeRangeLine(WorkplaceAndEmployeeRanges& into);
    void addPaymentPlaceRangeLine(PaymentPlaceRange& into);
    // Both lines, the employees under the workplaces; Enter on the last employee edit goes to the print
    // button.
    void addWorkplaceAndEmployeeRangeLines(WorkplaceAndEmployeeRanges& into);
    // The ranges preset with the first and last values of the payroll rows: the workplaces by
    // `workplaceField` (the employee's workplace as the row recorded it, or the row's own SF_MHKOD for the
    // lists that count by where the work was done), the employees by number. Only the ranges the window
    // laid out are preset; a range without its edits is passed over.
    void presetRangesFromPayroll(const WorkplaceAndEmployeeRanges& ranges,
                                 const QString& workplaceField = QStringLiteral("SF_DGMHKOD"));
    // The ranges preset with the first and last values of the employee table (workplace and number),
    // again only those the window has.
    void presetRangesFromEmployees(const WorkplaceAndEmployeeRanges& ranges);
    // "Munkaszám :" (MaskEdit9 and 10) and "Gyűjtő :" (MaskEdit11 and 12): six digits each, no picker, no
    // check; they may stay blank.
    std::tuple<MaskEdit*, MaskEdit*, MaskEdit*, MaskEdit*> addProjectAndCollectorLines();
    // Caption and one code edit with its name (no "-tól"/"-ig").
    MaskEdit* addCodeLine(const QString& caption, CodeKind kind, const QString& editName, const QString& labelName);
    // Caption, and one or two edits side by side ("-tól" and "-ig" after a pair).
    void addEditLine(const QString& caption, QWidget* from, QWidget* to = nullptr);
    // A control on the options line.
    void addOption(QWidget* option);
    // The progress bar "ProgressBar1" on a line of its own, at 0.
    QProgressBar* addProgressBar();
    // Ends the layout with the buttons; the tab order follows the order of adding.
    void finishLayout();
    // Enter on this control focuses the print button (when it is enabled) instead of moving on.
    void setLastControl(QWidget* control) { lastControl_ = control; }
    // F2 on every code edit opens the SQL pick list over the kind's table instead of the plain one.
    void useSqlPickLists() { sqlPickLists_ = true; }
    // Holds a table read-only for the window's life; tables are given back in reverse order.
    void useTable(Table& table);
    // The first and the last value of "Select <field> From '<table>' Order By <field>" on the shared
    // query, which is left closed and empty (FirstAndLastValues).
    std::pair<QString, QString> firstAndLast(const QString& field, const QString& table);

    // Presets the edits; runs when the window is first shown, before Frissit and NyomtatasMehet.
    virtual void FormShow() {}
    // The print or run button.
    virtual void BitBtn1Click() = 0;
    // Closing: what the window made is freed here, then the tables are given back and Closed runs.
    virtual void FormClose() {}
    // After the tables are given back on closing.
    virtual void Closed() {}

    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void enterPressed(QWidget* field) override;
    bool pickList(QWidget* field) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct CodeEdit {
        MaskEdit* edit;
        CodeKind kind;
        QLabel* name;
        bool required;
    };
    const CodeEdit* codeEdit(const QWidget* w) const;
    void printClicked();

    TDM1& dm_;
    std::vector<CodeEdit> codeEdits_;
    std::vector<std::pair<QWidget*, bool>> plainEdits_;  // month and date edits, required or not
    QVBoxLayout* outer_ = nullptr;
    QGridLayout* grid_ = nullptr;
    QLayout* options_ = nullptr;
    int gridRow_ = 0;
    std::vector<QWidget*> tabOrder_;
    QGridLayout* criteria();
    std::vector<std::unique_ptr<ReadOnlyUse>> tables_;
    QWidget* lastControl_ = nullptr;
    bool shown_ = false;
    bool closing_ = false;
    bool sqlPickLists_ = false;
};

}  // namespace dv
