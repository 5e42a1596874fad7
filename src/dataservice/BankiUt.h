#pragma once
// The salary transfer windows of the "Szerviz" menu: "Banki utalás - OTP" (TBankiUtForm) and the group
// transfer twins for MKB (TBankiUtMKBForm) and BPB (TBankiUtBPBForm). The clerk names the pay element
// and the payment date of the payroll rows to pay, and the dates the bank needs; "Küldés" writes the
// file into the folder chosen in the save dialog. The windows read and change nothing else.

#include <memory>
#include <vector>

#include "dataservice/BankTransfer.h"
#include "platform/ui/Form.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace dv {

class DateEdit;
class MaskEdit;
class ReadOnlyUse;
class TDM1;
class Table;

// What the three windows share: the pay element code with its name and pick list, the payment date,
// the button that is enabled only when every field is filled, Enter moving along the fields and from
// the last one to "Küldés", and the run of "Küldés" around the bank's own file.
class BankTransferForm : public Form {
    Q_OBJECT
public:
    ~BankTransferForm() override;

    MaskEdit* MaskEdit7 = nullptr;  // pay element code
    DateEdit* DateEdit3 = nullptr;  // payment date of the payroll rows
    QLabel* Label31 = nullptr;      // the pay element's name
    QPushButton* BitBtn1 = nullptr;  // "Küldés"
    QPushButton* BitBtn2 = nullptr;  // "Kilépés"
    QProgressBar* ProgressBar1 = nullptr;

    void Frissit();
    void NyomtatasMehet();
    void SzerkesztesExit();
    void BitBtn1Click();

protected:
    BankTransferForm(TDM1& dm, TransferBank bank, const QString& objectName, const QString& caption,
                     QWidget* owner);

    // A labelled field on the next row, next in the order Enter follows.
    void addField(const QString& caption, QWidget* field);
    // Dates allowed in the date fields: from 1900 to the end of the fifth year after the processing year.
    DateEdit* newDateEdit(const QString& objectName);
    void finishLayout();
    void useTable(Table& table);

    // Every field the bank needs is filled.
    virtual bool complete() const = 0;
    virtual void FormShow() = 0;
    virtual QString proposedFileName(const TransferCompany& company) const = 0;
    // The selected rows as the bank's file; throws TransferRefused.
    virtual QByteArray buildFile(const TransferCompany& company, const std::vector<TransferItem>& items) = 0;

    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void enterPressed(QWidget* field) override;
    bool pickList(QWidget* field) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    TDM1& dm_;
    TransferBank bank_;
    std::vector<QWidget*> fields_;  // in the order of their Tags
    TransferProgress progress_;

private:
    QGridLayout* grid_ = nullptr;
    std::vector<std::unique_ptr<ReadOnlyUse>> tables_;
    bool shown_ = false;
    bool closing_ = false;
};

class TBankiUtForm : public BankTransferForm {
    Q_OBJECT
public:
    explicit TBankiUtForm(TDM1& dm, QWidget* owner = nullptr);

    DateEdit* DateEdit1 = nullptr;  // file date
    DateEdit* DateEdit2 = nullptr;  // transfer date

protected:
    bool complete() const override;
    void FormShow() override;
    QString proposedFileName(const TransferCompany& company) const override;
    QByteArray buildFile(const TransferCompany& company, const std::vector<TransferItem>& items) override;
};

// MKB and BPB: the same window, BPB without the credit date.
class GroupTransferForm : public BankTransferForm {
    Q_OBJECT
public:
    QLineEdit* Edit1 = nullptr;     // originator identifier
    MaskEdit* MaskEdit1 = nullptr;  // serial number of the file
    DateEdit* DateEdit1 = nullptr;  // debit date
    DateEdit* DateEdit2 = nullptr;  // credit date (MKB only)

protected:
    GroupTransferForm(TDM1& dm, TransferBank bank, const QString& objectName, QWidget* owner);
    bool complete() const override;
    void FormShow() override;
    QString proposedFileName(const TransferCompany& company) const override;
    QByteArray buildFile(const TransferCompany& company, const std::vector<TransferItem>& items) override;
};

class TBankiUtMKBForm : public GroupTransferForm {
    Q_OBJECT
public:
    explicit TBankiUtMKBForm(TDM1& dm, QWidget* owner = nullptr);
};

class TBankiUtBPBForm : public GroupTransferForm {
    Q_OBJECT
public:
    explicit TBankiUtBPBForm(TDM1& dm, QWidget* owner = nullptr);
};

// The dates a transfer window accepts end here, on 31 December 2020, whatever the processing year.
DateTime LatestTransferDate();

}  // namespace dv
