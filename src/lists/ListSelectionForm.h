#pragma once
// The selection window of a list: the user narrows the list by ranges of codes and presses the print
// button. This base keeps what every list shares: the code edits by kind with their name labels
// (Frissit), the print button enabled only while every required edit is filled in (NyomtatasMehet),
// Enter moving on and, on the last control, to the print button, F2 opening the code picker of the
// edit's kind, the existence check of a typed code when the edit is left (SzerkesztesExit), the tables
// the list reads held read-only while the window is open, and the presets taken from the first and
// last value of a column.

#include <QString>
#include <memory>
#include <vector>

#include "lists/ReadOnlyUse.h"
#include "platform/ui/Form.h"

class QLabel;
class QPushButton;

namespace dv {

class MaskEdit;
class TDM1;

// The kinds of code edit, by the edit's Tag.
enum class CodeKind { Employee = 5 };

class ListSelectionForm : public Form {
    Q_OBJECT
public:
    ListSelectionForm(TDM1& dm, const QString& caption, QWidget* owner = nullptr);
    ~ListSelectionForm() override;

    QPushButton* BitBtn1 = nullptr;  // the print button
    QPushButton* BitBtn2 = nullptr;  // "Kilépés"
    TDM1& dm() const { return dm_; }

    // The name of each typed code beside its edit.
    void Frissit();
    // The print button is enabled only while every required edit is filled in.
    void NyomtatasMehet();
    // Leaving a code edit: a code that does not exist is refused with the kind's message and emptied.
    void SzerkesztesExit(MaskEdit* edit);

protected:
    // A code edit of a kind with the label its name is shown in; made with the kind's mask.
    MaskEdit* addCodeEdit(const QString& objectName, CodeKind kind, QLabel* nameLabel, bool required = true);
    // Enter on this control focuses the print button (when it is enabled) instead of moving on.
    void setLastControl(QWidget* control) { lastControl_ = control; }
    // Holds a table read-only for the window's life; tables are given back in reverse order.
    void useTable(Table& table);
    // The first and the last value of "Select <field> From '<table>' Order By <field>" on the shared
    // query, which is left closed and empty.
    std::pair<QString, QString> firstAndLast(const QString& field, const QString& table);

    // Presets the edits; runs when the window is first shown, before Frissit and NyomtatasMehet.
    virtual void FormShow() {}
    // The print button.
    virtual void BitBtn1Click() = 0;
    // Closing: the report forms made with the window are freed here, then the tables are given back.
    virtual void FormClose() {}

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
    std::vector<std::unique_ptr<ReadOnlyUse>> tables_;
    QWidget* lastControl_ = nullptr;
    bool shown_ = false;
    bool closing_ = false;
};

}  // namespace dv
