#include "masterdata/TorzskezRJogcim.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/DataModule1.h"
#include "pickers/FieldEdit.h"
#include "pickers/Kivalaszt.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DesignGeometry.h"
#include "platform/ui/EditFieldRules.h"
#include "platform/ui/MaskEdit.h"

namespace dv {

namespace {
const QString kBase = QStringLiteral("RJogcim");
}

TTorzskezRJogcimForm::TTorzskezRJogcimForm(TDM1& dm, QWidget* owner) : MasterDataForm(owner), dm_(dm) {
    setObjectName(QStringLiteral("TorzskezRJogcimForm"));
    setWindowTitle(QStringLiteral("Törzskezelés/Rendszeres jogcím"));
    TableNyitZar(0);
    setDataSet(&dm_.TableRJogcim);

    auto* outer = new QVBoxLayout(this);
    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("Panel2"));
    auto* head = new QFormLayout(top);
    outer->addWidget(top);
    auto edit = [&](QWidget* parent, const char* field, int tag = 0) {
        return bindEdit(MakeFieldEdit(kBase, QString::fromLatin1(field), parent), QString::fromLatin1(field), tag);
    };
    auto withName = [&](ValueLineEdit* e, QLabel*& name, const char* labelName, QWidget* parent) {
        name = new QLabel(parent);
        name->setObjectName(QString::fromLatin1(labelName));
        name->setMinimumWidth(DesignWidth(260));
        auto* line = new QHBoxLayout;
        line->addWidget(e);
        line->addWidget(name, 1);
        return line;
    };
    employee_ = edit(top, "RJ_DGTORZSSZAM", 1);
    head->addRow(QStringLiteral("Törzsszám (F2) :"), withName(employee_, employeeName_, "Label_DGNEV", top));

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl1"));
    outer->addWidget(pages_);
    auto page = [&](const char* objectName, const char* caption) {
        auto* w = new QWidget(pages_);
        w->setObjectName(QString::fromLatin1(objectName));
        pages_->addTab(w, QString::fromUtf8(caption));
        return new QFormLayout(w);
    };
    auto number = [&](QFormLayout* form, const char* field, const char* label, int digits, bool decimals) {
        ValueLineEdit* e = edit(form->parentWidget(), field);
        LimitToNumber(e, digits, decimals);
        form->addRow(QString::fromUtf8(label), e);
        return e;
    };

    QFormLayout* general = page("TabSheet1", "Általános");
    QWidget* generalPage = general->parentWidget();
    element_ = edit(generalPage, "RJ_JCKOD");
    general->addRow(QStringLiteral("Jogcím kód (F2) :"), withName(element_, elementName_, "Label_JCNEV", generalPage));
    ValueLineEdit* sequence = number(general, "RJ_SORSZAM", "Sorszám :", 1, false);
    ValueLineEdit* amount = number(general, "RJ_OSSZEG", "Összeg :", 8, true);
    ValueLineEdit* percent = number(general, "RJ_SZAZ", "Százalék :", 5, true);
    number(general, "RJ_TELJOSSZ", "Teljes összeg :", 8, true);
    number(general, "RJ_MIN", "Minimum :", 8, true);
    number(general, "RJ_EDDIGLEVONT", "Eddig levont :", 8, true);
    ValueLineEdit* account = edit(generalPage, "RJ_SZAMLASZ");
    account->hide();  // stored only
    general->addRow(QStringLiteral("Határozat :"), edit(generalPage, "RJ_HATAROZAT"));
    number(general, "RJ_HATRALEK", "Hátralék :", 8, true);
    general->addRow(QStringLiteral("Kezdete :"), bindDate(new DateEdit(generalPage), QStringLiteral("RJ_KEZD"), 0));
    general->addRow(QStringLiteral("Vége :"), bindDate(new DateEdit(generalPage), QStringLiteral("RJ_VEG"), 2));

    QFormLayout* beneficiary = page("TabSheet2", "Kedvezményezett");
    QWidget* beneficiaryPage = beneficiary->parentWidget();
    ValueLineEdit* beneficiaryName = edit(beneficiaryPage, "RJ_KEDVNEV");
    beneficiaryName->setMinimumWidth(DesignWidth(260));
    beneficiary->addRow(QStringLiteral("Kedvezményezett neve :"), beneficiaryName);
    beneficiary->addRow(QStringLiteral("Irányítószám :"), edit(beneficiaryPage, "RJ_KEDVIRSZ"));
    beneficiary->addRow(QStringLiteral("Város : "), edit(beneficiaryPage, "RJ_KEDVVAROS"));
    beneficiary->addRow(QStringLiteral("Utca :"), edit(beneficiaryPage, "RJ_KEDVUTCA"));
    beneficiary->addRow(QStringLiteral("Házszám :"), edit(beneficiaryPage, "RJ_KEDVHAZSZ"));
    beneficiary->addRow(QStringLiteral("Bankszámla száma :"), edit(beneficiaryPage, "RJ_KEDVSZAMLASZ", 3));

    QFormLayout* posting = page("TabSheet3", "Bérfeladás");
    QWidget* postingPage = posting->parentWidget();
    posting->addRow(QStringLiteral("Munkaszám :"), edit(postingPage, "RJ_MUNKSZAM"));
    posting->addRow(QStringLiteral("Gyűjtő :"), edit(postingPage, "RJ_GYUJTO", 4));

    outer->addWidget(createButtonPanel(this));
    button(8)->setText(QStringLiteral("Listáz"));
    button(8)->hide();  // no list of the recurring pay elements

    for (ValueLineEdit* e : {employee_, element_}) {
        setCodeField(e);
        connect(e, &QLineEdit::editingFinished, this, [this, e] { DBEditExit(e); });
        // The names beside the codes follow what is typed.
        connect(e, &QLineEdit::textChanged, this, [this] { Frissit(); });
    }
    setRequiredFields({employee_, element_, sequence, amount, percent});
    setKeyFields({employee_});
    setAddFocus(employee_);
    setModifyFocus(element_);
    pages_->setCurrentIndex(0);
    dm_.TableRJogcim.first();
    startBrowsing();
}

TTorzskezRJogcimForm::~TTorzskezRJogcimForm() {
    dropChildSignals();
    // The date fields' links talk to bindings of this window: they go first.
    for (DateEdit* d : dates_)
        for (QObject* child : d->children())
            if (qobject_cast<FieldLink*>(child)) delete child;
    unbindAll();
    TableNyitZar(1);
}

DateEdit* TTorzskezRJogcimForm::bindDate(DateEdit* edit, const QString& field, int tag) {
    edit->setObjectName(field);
    edit->setProperty("Tag", tag);
    edit->setProperty("FieldName", field);
    dateBindings_.push_back(std::make_unique<DateFieldBinding>(dm_.TableRJogcim, field));
    new FieldLink(edit, dateBindings_.back().get());
    connect(edit, &QLineEdit::textChanged, this, [this] { SzerkesztesChange(); });
    dates_.push_back(edit);
    return edit;
}

void TTorzskezRJogcimForm::TableNyitZar(int mode) {
    if (mode == 0) {
        dm_.TableJogcim.setReadOnly(true);
        dm_.TableJogcim.open();
        dm_.TableDolgozo.setReadOnly(true);
        dm_.TableDolgozo.open();
        dm_.TableRJogcim.open();
        return;
    }
    Table& t = dm_.TableRJogcim;
    if (t.active() && (t.state() == DataSetState::Edit || t.state() == DataSetState::Insert)) t.cancel();
    t.close();
    dm_.TableDolgozo.close();
    dm_.TableDolgozo.setReadOnly(false);
    dm_.TableJogcim.close();
    dm_.TableJogcim.setReadOnly(false);
}

ValueLineEdit* TTorzskezRJogcimForm::edit(const QString& field) const {
    return findChild<ValueLineEdit*>(field);
}

void TTorzskezRJogcimForm::Frissit() {
    auto nameOf = [](Table& t, const char* key, const QString& code, const char* name) {
        if (code.isEmpty() || !t.active()) return QString();
        const QVariant v = t.lookup(QString::fromLatin1(key), {code}, QString::fromLatin1(name));
        return v.isNull() ? QString() : v.toString();
    };
    employeeName_->setText(nameOf(dm_.TableDolgozo, "DG_TORZSSZAM", employee_->valueText().trimmed(), "DG_NEV"));
    elementName_->setText(nameOf(dm_.TableJogcim, "JC_KOD", element_->valueText().trimmed(), "JC_NEV"));
}

void TTorzskezRJogcimForm::SetRecurringDefaults() {
    for (const char* f : {"RJ_SORSZAM", "RJ_OSSZEG", "RJ_SZAZ"}) {
        Field& field = dm_.TableRJogcim.fieldByName(QString::fromLatin1(f));
        if (field.isNull()) field.setAsInteger(0);
    }
}

void TTorzskezRJogcimForm::newRecordDefaults() {
    SetRecurringDefaults();
    Frissit();
}

void TTorzskezRJogcimForm::editingStarted() {
    SetPagesEditable(pages_, true);
}

void TTorzskezRJogcimForm::browsingStarted() {
    SetPagesEditable(pages_, false);
}

void TTorzskezRJogcimForm::beforePost() {
    TrimFields(dm_.TableRJogcim, {QStringLiteral("RJ_JCKOD"), QStringLiteral("RJ_MUNKSZAM"), QStringLiteral("RJ_GYUJTO")});
    Frissit();
    // The name is taken when the row is added; a later change of the employee's name leaves it.
    if (EditMode() == Adding)
        dm_.TableRJogcim.fieldByName(QStringLiteral("RJ_DGNEV")).setAsString(employeeName_->text());
    SetRecurringDefaults();
}

void TTorzskezRJogcimForm::deleteRecord() {
    if (AskYesNo(QStringLiteral("Valóban törölni szeretné a rekordot?"), true)) dm_.TableRJogcim.remove();
    Frissit();
    const bool empty = tableEmpty();
    for (int tag : {6, 7, 8}) button(tag)->setEnabled(!empty);
}

void TTorzskezRJogcimForm::browsePickList() {
    RunPickColumns(dm_, this, 6, QStringLiteral("RJ_DGTORZSSZAM"), 73, QStringLiteral("RJ_DGNEV"), 336,
                   QStringLiteral("RJ_JCKOD"), 37, 1);
}

void TTorzskezRJogcimForm::enterJump(QWidget* field, int tag) {
    Q_UNUSED(field);
    struct Jump {
        int page;
        QWidget* target;
    };
    const Jump jumps[] = {{0, element_}, {1, edit(QStringLiteral("RJ_KEDVNEV"))}, {2, edit(QStringLiteral("RJ_MUNKSZAM"))}};
    if (tag >= 1 && tag <= 3) {
        pages_->setCurrentIndex(jumps[tag - 1].page);
        FocusField(jumps[tag - 1].target);
        return;
    }
    if (tag == 4 && button(11)->isEnabled()) button(11)->setFocus(Qt::TabFocusReason);
}

bool TTorzskezRJogcimForm::pickList(QWidget* field) {
    if (EditMode() == Browsing || (field != employee_ && field != element_) || !field->isEnabled()) return false;
    if (field == employee_) {
        dm_.TableDolgozo.first();
        if (!RunPickColumns(dm_, this, 5, QStringLiteral("DG_TORZSSZAM"), 73, QStringLiteral("DG_NEV"), 336,
                            QStringLiteral("DG_MHKOD"), 43, 0))
            return false;
        employee_->setValueText(dm_.TableDolgozo.fieldByName(QStringLiteral("DG_TORZSSZAM")).asString());
    } else {
        dm_.TableJogcim.first();
        if (!RunPickColumns(dm_, this, 4, QStringLiteral("JC_KOD"), 37, QStringLiteral("JC_NEV"), 226, QString(), 0,
                            0))
            return false;
        element_->setValueText(dm_.TableJogcim.fieldByName(QStringLiteral("JC_KOD")).asString());
    }
    Frissit();
    return true;
}

void TTorzskezRJogcimForm::DBEditExit(ValueLineEdit* field) {
    if (checkingExit_ || EditMode() == Browsing) return;
    const QString code = field->valueText().trimmed();
    if (!code.isEmpty()) {
        const bool isEmployee = field == employee_;
        Table& t = isEmployee ? dm_.TableDolgozo : dm_.TableJogcim;
        const QString key = isEmployee ? QStringLiteral("DG_TORZSSZAM") : QStringLiteral("JC_KOD");
        if (t.lookup(key, {code}, key).isNull()) {
            checkingExit_ = true;
            ShowMessage(isEmployee ? QStringLiteral("Ilyen törzsszam nem létezik!") : QStringLiteral("Ilyen kód nem létezik!"));
            field->setValueText(QString());
            FocusField(field);
            checkingExit_ = false;
        }
    }
    Frissit();
}

}  // namespace dv
