#include "dataservice/BankiUt.h"

#include <QDate>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/DataModule1.h"
#include "core/ExportFolder.h"
#include "core/Paths.h"
#include "pickers/Kivalaszt.h"
#include "platform/db/ReadOnlyUse.h"
#include "platform/files/WholeFile.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DesignGeometry.h"
#include "platform/ui/MaskEdit.h"

namespace dv {

namespace {

DateTime Today() { return FromQDate(QDate::currentDate()); }

QString BankName(TransferBank bank) {
    switch (bank) {
        case TransferBank::Otp: return QStringLiteral("OTP");
        case TransferBank::Mkb: return QStringLiteral("MKB");
        case TransferBank::Bpb: return QStringLiteral("BPB");
    }
    return QString();
}

bool Filled(const DateEdit* e) {
    if (!e) return true;
    const auto d = e->date();
    return d && *d != 0;
}

}  // namespace

DateTime LatestTransferDate() { return EncodeDate(2020, 12, 31); }

BankTransferForm::BankTransferForm(TDM1& dm, TransferBank bank, const QString& objectName, const QString& caption,
                                   QWidget* owner)
    : Form(owner), dm_(dm), bank_(bank) {
    setObjectName(objectName);
    setWindowTitle(caption);
    auto* outer = new QVBoxLayout(this);
    grid_ = new QGridLayout;
    outer->addLayout(grid_);
    MaskEdit7 = new MaskEdit(QStringLiteral("999a;1; "), this);
    MaskEdit7->setObjectName(QStringLiteral("MaskEdit7"));
    setCodeField(MaskEdit7);
    Label31 = new QLabel(this);
    Label31->setObjectName(QStringLiteral("Label31"));
    Label31->setMinimumWidth(DesignWidth(220));
    addField(QStringLiteral("Jogcím (F2) :"), MaskEdit7);
    grid_->addWidget(Label31, 0, 2);
    connect(MaskEdit7, &QLineEdit::textChanged, this, [this] {
        Frissit();
        NyomtatasMehet();
    });
    DateEdit3 = newDateEdit(QStringLiteral("DateEdit3"));
    addField(QStringLiteral("Kifizetés dátuma :"), DateEdit3);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setValue(0);
    BitBtn1 = new QPushButton(QStringLiteral("Küldés"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    BitBtn2 = new QPushButton(QStringLiteral("Kilépés"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    setCancelButton(BitBtn2);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { reject(); });
    progress_ = [this](int done, int total) {
        ProgressBar1->setMaximum(total);
        ProgressBar1->setValue(done);
    };

    // The pay element and its name, the rows and their employees, the company and its account.
    useTable(dm_.TableErtekkeszlet);
    useTable(dm_.TableKifhely);
    useTable(dm_.TableMhely);
    useTable(dm_.TableJogcim);
    useTable(dm_.TableDolgozo);
    useTable(dm_.TableSzamfejt);
    useTable(dm_.TableCegek);
}

BankTransferForm::~BankTransferForm() {
    closing_ = true;
    while (!tables_.empty())
        tables_.pop_back();
}

void BankTransferForm::useTable(Table& table) { tables_.push_back(std::make_unique<ReadOnlyUse>(table)); }

void BankTransferForm::addField(const QString& caption, QWidget* field) {
    const int row = static_cast<int>(fields_.size());
    auto* label = new QLabel(caption, this);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid_->addWidget(label, row, 0);
    grid_->addWidget(field, row, 1);
    field->setProperty("Tag", row + 1);
    if (!fields_.empty()) setTabOrder(fields_.back(), field);
    fields_.push_back(field);
}

DateEdit* BankTransferForm::newDateEdit(const QString& objectName) {
    auto* e = new DateEdit(this);
    e->setObjectName(objectName);
    e->setLowerBound(EncodeDate(1900, 1, 1));
    e->setUpperBound(LatestTransferDate());
    connect(e, &QLineEdit::textChanged, this, [this] { NyomtatasMehet(); });
    return e;
}

void BankTransferForm::finishLayout() {
    auto* outer = static_cast<QVBoxLayout*>(layout());
    grid_->setColumnStretch(2, 1);
    outer->addSpacing(8);
    outer->addWidget(ProgressBar1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    outer->addLayout(buttons);
    setTabOrder(fields_.back(), BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
    setFixedSize(sizeHint().expandedTo(QSize(DesignWidth(520), 0)).boundedTo(ScreenWorkArea(this).size()));
}

void BankTransferForm::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    if (shown_) return;
    shown_ = true;
    FormShow();
    Frissit();
    NyomtatasMehet();
    MaskEdit7->setFocus();
}

void BankTransferForm::done(int result) {
    if (!closing_) {
        closing_ = true;
        while (!tables_.empty())
            tables_.pop_back();
    }
    Form::done(result);
}

void BankTransferForm::Frissit() {
    const QString code = MaskEdit7->value().trimmed();
    Label31->setText(code.isEmpty() ? QString()
                                    : dm_.TableJogcim.lookup(QStringLiteral("JC_KOD"), {code}, QStringLiteral("JC_NEV"))
                                          .toString());
}

void BankTransferForm::NyomtatasMehet() {
    BitBtn1->setEnabled(!MaskEdit7->value().trimmed().isEmpty() && complete());
}

void BankTransferForm::SzerkesztesExit() {
    const QString code = MaskEdit7->value().trimmed();
    if (!code.isEmpty() && dm_.TableJogcim.lookup(QStringLiteral("JC_KOD"), {code}, QStringLiteral("JC_KOD")).isNull()) {
        ShowMessage(QStringLiteral("Ilyen jogcím nem létezik!"));
        MaskEdit7->setValue(QString());
        MaskEdit7->setFocus();
    }
    Frissit();
    NyomtatasMehet();
}

void BankTransferForm::enterPressed(QWidget* field) {
    if (field != fields_.back()) {
        Form::enterPressed(field);
        return;
    }
    if (BitBtn1->isEnabled()) BitBtn1->setFocus();
}

bool BankTransferForm::pickList(QWidget* field) {
    if (field != MaskEdit7) return false;
    TKivalasztForm picker(DataModulePickListSources(dm_), this);
    picker.KivalasztBeallit(4, QString(), QStringLiteral("JC_KOD"), 37, QStringLiteral("JC_NEV"), 226, QString(), 0,
                            0);
    picker.exec();
    if (!picker.ErtekAtad()) return false;
    MaskEdit7->setValue(dm_.TableJogcim.fieldByName(QStringLiteral("JC_KOD")).asString());
    Frissit();
    NyomtatasMehet();
    return true;
}

bool BankTransferForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == MaskEdit7 && event->type() == QEvent::FocusOut && !closing_) {
        // A focus that goes to another window (the pick list, a message box) is no leaving.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) SzerkesztesExit();
    }
    return Form::eventFilter(watched, event);
}

void BankTransferForm::BitBtn1Click() {
    BitBtn1->setEnabled(false);
    struct Restore {
        BankTransferForm* form;
        ~Restore() {
            form->ProgressBar1->setValue(0);
            form->NyomtatasMehet();
        }
    } restore{this};
    const std::optional<TransferCompany> company = FindTransferCompany(dm_);
    if (!company) {
        ShowMessage(QStringLiteral("Hiba történt..."));
        return;
    }
    const QString path = ChooseExportFileName(BankTransferExport(BankName(bank_)), proposedFileName(*company));
    if (path.isEmpty()) return;
    try {
        const std::vector<TransferItem> items =
            SelectTransferItems(dm_, MaskEdit7->value(), DateEdit3->date().value_or(0), bank_ != TransferBank::Otp);
        WriteFileWhole(path, buildFile(*company, items));
    } catch (const TransferRefused& refused) {
        ShowError(refused.text(), QStringLiteral("Üzenet"));
        return;
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Hiba történt a(z) ") + path + QStringLiteral(" fájl írása során...\n") +
                      QString::fromUtf8(e.what()),
                  QStringLiteral("Üzenet"));
        return;
    }
    ShowMessage(QStringLiteral("A küldés befejeződött!"));
}

// ---- OTP

TBankiUtForm::TBankiUtForm(TDM1& dm, QWidget* owner)
    : BankTransferForm(dm, TransferBank::Otp, QStringLiteral("BankiUtForm"), QStringLiteral("Szerviz/Banki utalás - OTP"),
                       owner) {
    DateEdit1 = newDateEdit(QStringLiteral("DateEdit1"));
    addField(QStringLiteral("Dátum :"), DateEdit1);
    DateEdit2 = newDateEdit(QStringLiteral("DateEdit2"));
    addField(QStringLiteral("Utalás dátuma :"), DateEdit2);
    finishLayout();
}

bool TBankiUtForm::complete() const { return Filled(DateEdit3) && Filled(DateEdit1) && Filled(DateEdit2); }

void TBankiUtForm::FormShow() {
    DateEdit1->setDate(Today());
    DateEdit2->setDate(Today() + 1);
}

QString TBankiUtForm::proposedFileName(const TransferCompany& company) const {
    return OtpTransferFileName(company.account, DateEdit1->date().value_or(0));
}

QByteArray TBankiUtForm::buildFile(const TransferCompany& company, const std::vector<TransferItem>& items) {
    OtpTransferHeader h;
    h.companyAccount = company.account;
    h.fileDate = DateEdit1->date().value_or(0);
    h.transferDate = DateEdit2->date().value_or(0);
    return BuildOtpTransferFile(h, items, progress_);
}

// ---- MKB and BPB

GroupTransferForm::GroupTransferForm(TDM1& dm, TransferBank bank, const QString& objectName, QWidget* owner)
    : BankTransferForm(dm, bank, objectName, QStringLiteral("Szerviz/Munkabér átutalás"), owner) {
    useTable(dm_.TableRJogcim);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(13);
    connect(Edit1, &QLineEdit::textChanged, this, [this] { NyomtatasMehet(); });
    addField(QStringLiteral("Kezdenényező azonosítója :"), Edit1);
    MaskEdit1 = new MaskEdit(QStringLiteral("9999;0;0"), this);
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    connect(MaskEdit1, &QLineEdit::textChanged, this, [this] { NyomtatasMehet(); });
    addField(QStringLiteral("Sorszám :"), MaskEdit1);
    DateEdit1 = newDateEdit(QStringLiteral("DateEdit1"));
    addField(QStringLiteral("Terhelés dátuma :"), DateEdit1);
    if (bank == TransferBank::Mkb) {
        DateEdit2 = newDateEdit(QStringLiteral("DateEdit2"));
        addField(QStringLiteral("Jóváírás napja :"), DateEdit2);
    }
    finishLayout();
}

bool GroupTransferForm::complete() const {
    return Filled(DateEdit3) && Filled(DateEdit1) && Filled(DateEdit2) && !Edit1->text().trimmed().isEmpty() &&
           !MaskEdit1->value().trimmed().isEmpty();
}

void GroupTransferForm::FormShow() {
    DateEdit1->setDate(Today());
    if (DateEdit2) DateEdit2->setDate(Today() + 1);
}

QString GroupTransferForm::proposedFileName(const TransferCompany&) const {
    return GroupTransferFileName(bank_, Edit1->text(), MaskEdit1->value());
}

QByteArray GroupTransferForm::buildFile(const TransferCompany& company, const std::vector<TransferItem>& items) {
    GroupTransferHeader h;
    h.originator = Edit1->text();
    h.serial = MaskEdit1->value();
    h.writtenOn = Today();
    h.companyAccount = company.account;
    h.debitDate = DateEdit1->date().value_or(0);
    h.companyName = company.name;
    h.creditDate = DateEdit2 ? DateEdit2->date().value_or(0) : 0;
    return BuildGroupTransferFile(bank_, h, items, progress_);
}

TBankiUtMKBForm::TBankiUtMKBForm(TDM1& dm, QWidget* owner)
    : GroupTransferForm(dm, TransferBank::Mkb, QStringLiteral("BankiUtMKBForm"), owner) {}

TBankiUtBPBForm::TBankiUtBPBForm(TDM1& dm, QWidget* owner)
    : GroupTransferForm(dm, TransferBank::Bpb, QStringLiteral("BankiUtBPBForm"), owner) {}

}  // namespace dv
