#include "tax/Ado_NyilatRog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/DataModule1.h"
#include "pickers/FieldEdit.h"
#include "pickers/Kivalaszt.h"
#include "pickers/KivalasztSQL.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/DataFieldBinding.h"
#include "platform/ui/DesignGeometry.h"
#include "platform/ui/EditFieldRules.h"
#include "platform/ui/MaskEdit.h"
#include "tax/DeclarationRules.h"

namespace dv {

namespace {

const QString kBase = QStringLiteral("Nyilat");

const char* const kMonthFields[] = {"JANUAR", "FEBRUAR", "MARCIUS",    "APRILIS", "MAJUS",    "JUNIUS",
                                    "JULIUS", "AUGUSZTUS", "SZEPTEMBER", "OKTOBER", "NOVEMBER", "DECEMBER"};
const char* const kMonthCaptions[] = {"Január :", "Február :",   "Március :",    "Április :",
                                      "Május :",  "Június :",    "Július :",     "Augusztus :",
                                      "Szeptember :", "Október :", "November :", "December :"};

// A combo box joined to a one-character field: shows the field's value (nothing selected for a blank
// field) and writes the chosen item while the record is edited; a choice made while browsing is undone.
class ChoiceLink : public QObject {
public:
    ChoiceLink(QComboBox* box, FieldBinding* binding) : QObject(box), box_(box), binding_(binding) {
        binding_->setListener([this] { refresh(); });
        connect(box_, &QComboBox::currentIndexChanged, this, [this](int index) {
            if (refreshing_) return;
            if (!binding_->editable()) {
                refresh();
                return;
            }
            binding_->setText(index < 0 ? QString() : box_->itemText(index));
        });
        refresh();
    }
    ~ChoiceLink() override { binding_->setListener({}); }

private:
    void refresh() {
        refreshing_ = true;
        box_->setCurrentIndex(box_->findText(binding_->text()));
        refreshing_ = false;
    }
    QComboBox* box_;
    FieldBinding* binding_;
    bool refreshing_ = false;
};

// The own-return flag's box: ticked for "I", cleared for "N", grey while the flag holds neither (a
// declaration that was never decided), so the user sees why it cannot be posted. A click while the
// record is edited decides it; while browsing it is undone.
class DecisionLink : public QObject {
public:
    DecisionLink(QCheckBox* box, FieldBinding* binding) : QObject(box), box_(box), binding_(binding) {
        binding_->setListener([this] { refresh(); });
        connect(box_, &QCheckBox::clicked, this, [this] {
            if (refreshing_) return;
            if (!binding_->editable()) {
                refresh();
                return;
            }
            const bool on = box_->checkState() != Qt::Unchecked;
            binding_->setText(on ? QStringLiteral("I") : QStringLiteral("N"));
            refresh();
        });
        refresh();
    }
    ~DecisionLink() override { binding_->setListener({}); }

private:
    void refresh() {
        refreshing_ = true;
        const QString v = binding_->text();
        const bool decided = v == QLatin1String("I") || v == QLatin1String("N");
        // Nothing to show without a record: the box is simply cleared.
        const bool undecided = !decided && binding_->editable();
        box_->setTristate(undecided);
        box_->setCheckState(v == QLatin1String("I") ? Qt::Checked : undecided ? Qt::PartiallyChecked : Qt::Unchecked);
        refreshing_ = false;
    }
    QCheckBox* box_;
    FieldBinding* binding_;
    bool refreshing_ = false;
};

}  // namespace

QStringList TAdo_NyilatRogForm::PageTitles() {
    return {QStringLiteral("Nyilatkozat"), QStringLiteral("Első házas"), QStringLiteral("CSK"),
            QStringLiteral("Rend 1."),     QStringLiteral("Rend. 2"),    QStringLiteral("Rend 3.")};
}

namespace {

void AddTitle(QWidget* parent, QVBoxLayout* column, const QString& text) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    column->addWidget(l);
}

// A check box whose caption stands before it, at the left of a whole row.
void AddLeftRow(QFormLayout* form, QWidget* w) {
    auto* line = new QHBoxLayout;
    line->addWidget(w);
    line->addStretch(1);
    form->addRow(line);
}

ValueLineEdit* Wide(ValueLineEdit* e) {
    e->setMinimumWidth(DesignWidth(220));
    return e;
}

}  // namespace

TAdo_NyilatRogForm::TAdo_NyilatRogForm(TDM1& dm, QWidget* owner) : MasterDataForm(owner), dm_(dm) {
    setObjectName(QStringLiteral("Ado_NyilatRogForm"));
    setWindowTitle(QStringLiteral("Törzskezelés/Nyilatkozat rögzítése"));
    TableNyitZar(0);
    setDataSet(&dm_.TableNyilat);

    auto* outer = new QVBoxLayout(this);
    buildHead(outer);
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl1"));
    outer->addWidget(pages_, 1);
    buildStatementPage();
    buildFirstMarriagePage();
    buildFamilyAllowancePage();
    buildFundOrderPage();
    buildVoluntaryFundOrderPage();
    buildPensionContractOrderPage();

    outer->addWidget(createButtonPanel(this));
    button(8)->setText(QStringLiteral("Listáz"));
    button(8)->hide();  // the list has no action here
    // Besides "Kilépés", "Mégsem" answers Esc: while editing it is the enabled one of the two.
    setCancelButton(button(9));

    setKeyFields({number_});
    // What "Rögzítés" waits for (saveAllowed), named beside it while missing.
    setRequiredFields({number_, ownReturn_});
    setAddFocus(number_);
    setModifyFocus(ownReturn_);
    dm_.TableNyilat.first();
    startBrowsing();
    if (tableEmpty()) DBCheckBoxBeallit();
}

// The employee number and name above the pages.
void TAdo_NyilatRogForm::buildHead(QVBoxLayout* outer) {
    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("Panel2"));
    auto* head = new QHBoxLayout(top);
    outer->addWidget(top);
    auto* numberCaption = new QLabel(QStringLiteral("Törzsszám"), top);
    numberCaption->setObjectName(QStringLiteral("Label1"));
    number_ = MakeFieldEdit(kBase, QStringLiteral("NY_DGTORZSSZAM"), top);
    number_->setObjectName(QStringLiteral("DBEdit1"));
    bindEdit(number_, QStringLiteral("NY_DGTORZSSZAM"), 1);
    number_->setFixedWidth(number_->fontMetrics().horizontalAdvance(QStringLiteral("0")) * 11 + 16);
    setCodeField(number_);
    // The name beside the number follows what is typed.
    connect(number_, &QLineEdit::textChanged, this, [this] { Frissit(); });
    auto* nameCaption = new QLabel(QStringLiteral("Név"), top);
    nameCaption->setObjectName(QStringLiteral("Label2"));
    name_ = new QLabel(top);
    name_->setObjectName(QStringLiteral("Label3"));
    name_->setMinimumWidth(DesignWidth(220));
    numberCaption->setBuddy(number_);
    head->addWidget(numberCaption);
    head->addWidget(number_);
    head->addSpacing(DesignWidth(16));
    head->addWidget(nameCaption);
    head->addWidget(name_, 1);
}

// The next page, under its title from PageTitles().
QWidget* TAdo_NyilatRogForm::addPage() {
    const int index = pages_->count();
    auto* w = new QWidget(pages_);
    w->setObjectName(QStringLiteral("TabSheet%1").arg(index + 1));
    pages_->addTab(w, PageTitles()[index]);
    return w;
}

ValueLineEdit* TAdo_NyilatRogForm::fieldEdit(QWidget* parent, const char* field, int tag) {
    const QString name = QString::fromLatin1(field);
    return bindEdit(MakeFieldEdit(kBase, name, parent), name, tag);
}

// Whole forints of at most eight digits.
ValueLineEdit* TAdo_NyilatRogForm::amountEdit(QWidget* parent, const char* field, int tag) {
    ValueLineEdit* e = fieldEdit(parent, field, tag);
    LimitToNumber(e, 8, false);
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0")) * 9 + 16);
    return e;
}

QCheckBox* TAdo_NyilatRogForm::flagBox(QWidget* parent, const char* field, const QString& caption, int tag) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(field));
    box->setLayoutDirection(Qt::RightToLeft);  // the caption stands before the box
    bindFlag(box, QString::fromLatin1(field), tag);
    return box;
}

// A fund's transfer data: name, tax number and bank account under a caption.
void TAdo_NyilatRogForm::addTransfer(QWidget* p, QFormLayout* form, const QString& caption, const char* nameField,
                                     const QString& nameCaption, const char* taxField, const char* bankField) {
    form->addRow(new QLabel(caption, p));
    form->addRow(nameCaption, Wide(fieldEdit(p, nameField)));
    form->addRow(QStringLiteral("Adószáma :"), fieldEdit(p, taxField));
    form->addRow(QStringLiteral("Bankszla :"), fieldEdit(p, bankField));
}

// "Nyilatkozat"
void TAdo_NyilatRogForm::buildStatementPage() {
    QWidget* p = addPage();
    auto* form = new QFormLayout(p);
    auto* own = new QCheckBox(QStringLiteral("Adóbevallást nyújt be, vagy adóját az APEH állapítja meg :"), p);
    own->setObjectName(QStringLiteral("NY_ONADOZO"));
    own->setLayoutDirection(Qt::RightToLeft);
    own->setProperty("FieldName", QStringLiteral("NY_ONADOZO"));
    choiceBindings_.push_back(std::make_unique<DataFieldBinding>(dm_.TableNyilat, QStringLiteral("NY_ONADOZO")));
    choiceLinks_.push_back(new DecisionLink(own, choiceBindings_.back().get()));
    connect(own, &QCheckBox::clicked, this, [this] { SzerkesztesChange(); });
    ownReturn_ = own;
    AddLeftRow(form, own);
    ValueLineEdit* count = fieldEdit(p, "NY_RENYIL", 2);
    LimitToNumber(count, 1, false);
    count->setFixedWidth(count->fontMetrics().horizontalAdvance(QStringLiteral("0")) * 2 + 16);
    form->addRow(QStringLiteral("Rendelkező nyilatkozatok száma :"), count);
}

// "Első házas"
void TAdo_NyilatRogForm::buildFirstMarriagePage() {
    QWidget* p = addPage();
    auto* column = new QVBoxLayout(p);
    AddTitle(p, column, QStringLiteral("Nyilatkozat első házasok kedvezményéről"));
    auto* form = new QFormLayout;
    column->addLayout(form);
    ValueLineEdit* id = fieldEdit(p, "NY_S151HADOAZ");
    jumpTargets_.push_back(id);
    form->addRow(QStringLiteral("151. Házastárs adóaz. :"), id);
    form->addRow(QStringLiteral("Házastárs neve :"), Wide(fieldEdit(p, "NY_S151HNEV")));
    auto* months = new QGridLayout;
    column->addLayout(months);
    for (int m = 0; m < 12; ++m) {
        auto* box = new QComboBox(p);
        const QString field = QStringLiteral("NY_S151") + QLatin1String(kMonthFields[m]);
        box->setObjectName(field);
        box->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("0")});
        bindChoice(box, field, m == 11 ? 3 : 0);
        months->addWidget(new QLabel(QString::fromUtf8(kMonthCaptions[m]), p), m % 6, (m / 6) * 2);
        months->addWidget(box, m % 6, (m / 6) * 2 + 1);
    }
    months->setColumnStretch(4, 1);
    column->addStretch(1);
}

// "CSK"
void TAdo_NyilatRogForm::buildFamilyAllowancePage() {
    QWidget* p = addPage();
    auto* column = new QVBoxLayout(p);
    AddTitle(p, column, QStringLiteral("Nyilatkozat a családi kedvezmény megosztásáról"));
    for (const char* decl : {"155", "156"}) {
        const QString s = QString::fromLatin1(decl);
        auto* grid = new QGridLayout;
        column->addLayout(grid);
        auto name = [&](const char* suffix) { return (QStringLiteral("NY_S") + s + QLatin1String(suffix)).toLatin1(); };
        grid->addWidget(flagBox(p, name("KOZOSERV").constData(), QStringLiteral("Közös érvényesítés :")), 0, 0);
        grid->addWidget(flagBox(p, name("MEGOSZT").constData(), QStringLiteral("Megosztás :")), 0, 1);
        grid->addWidget(new QLabel(s + QStringLiteral(". Házastárs adóaz. :"), p), 1, 0);
        ValueLineEdit* id = fieldEdit(p, name("HADOAZ").constData());
        if (s == QLatin1String("155")) jumpTargets_.push_back(id);
        grid->addWidget(id, 1, 1);
        grid->addWidget(new QLabel(QStringLiteral("Házastárs neve :"), p), 2, 0);
        grid->addWidget(Wide(fieldEdit(p, name("HNEV").constData())), 2, 1);
        // Two rows of six, so the page stays narrow on a small screen.
        auto* months = new QGridLayout;
        months->addWidget(new QLabel(QStringLiteral("Hónap :"), p), 0, 0);
        for (int m = 0; m < 12; ++m) {
            const QByteArray field = name(kMonthFields[m]);
            const int tag = s == QLatin1String("156") && m == 11 ? 4 : 0;
            QCheckBox* box = flagBox(p, field.constData(), QString::number(m + 1), tag);
            box->setLayoutDirection(Qt::LeftToRight);
            months->addWidget(box, m / 6, 1 + m % 6);
        }
        months->setColumnStretch(7, 1);
        grid->addLayout(months, 3, 0, 1, 3);
        grid->setColumnStretch(2, 1);
    }
    column->addStretch(1);
}

// "Rend 1."
void TAdo_NyilatRogForm::buildFundOrderPage() {
    QWidget* p = addPage();
    auto* column = new QVBoxLayout(p);
    column->addWidget(new QLabel(QStringLiteral("az ÖKNYP-ba átutalt összeg alapján történő rendelkezés"), p));
    column->addWidget(new QLabel(QStringLiteral("A 2016. évben megszűnt MNYP-i tagsági viszony esetén,"), p));
    auto* form = new QFormLayout;
    column->addLayout(form);
    ValueLineEdit* first = amountEdit(p, "NY_S125");
    jumpTargets_.push_back(first);
    form->addRow(QStringLiteral("125. Tagi kifizetés 20%-a :"), first);
    form->addRow(QStringLiteral("126. Öszzevont adóalap utáni adó :"), amountEdit(p, "NY_S126"));
    addTransfer(p, form, QStringLiteral("127. Utalás adatai"), "NY_S127NEV", QStringLiteral("ÖKNYP neve :"),
                "NY_S127ASZ", "NY_S127BANK");
    AddLeftRow(form, flagBox(p, "NY_S128", QStringLiteral("128. Nem tagja ÖKNYP-nek :"), 5));
    column->addStretch(1);
}

// "Rend. 2"
void TAdo_NyilatRogForm::buildVoluntaryFundOrderPage() {
    QWidget* p = addPage();
    auto* column = new QVBoxLayout(p);
    AddTitle(p, column, QStringLiteral("Rendelkezés az ÖKP-hoz utalandó összegről"));
    auto* form = new QFormLayout;
    column->addLayout(form);
    const std::pair<const char*, const char*> rows[] = {
        {"NY_S131", "131. ÖKNYP-i befizetetés 20%-a :"}, {"NY_S132", "132. ÖKEP-i  befizetetés 20%-a :"},
        {"NY_S133", "133. ÖKEP-i  lekötés     10%-a :"},  {"NY_S134", "134. ÖKEP-i  prevenció   10%-a :"},
        {"NY_S135", "135. ÖKP-i  kedvezmény összge :"},   {"NY_S136", "136. Öszzevont adóalap utáni adó :"}};
    for (const auto& [field, caption] : rows) {
        ValueLineEdit* e = amountEdit(p, field);
        if (QLatin1String(field) == QLatin1String("NY_S131")) jumpTargets_.push_back(e);
        form->addRow(QString::fromUtf8(caption), e);
    }
    addTransfer(p, form, QStringLiteral("137. Utalás adatai"), "NY_S137NEV", QStringLiteral("ÖKP neve :"),
                "NY_S137ASZ", "NY_S137BANK");
    AddLeftRow(form, flagBox(p, "NY_S138", QStringLiteral("138. Nem tagja ÖKP-nek :"), 6));
    column->addStretch(1);
}

// "Rend 3."
void TAdo_NyilatRogForm::buildPensionContractOrderPage() {
    QWidget* p = addPage();
    auto* column = new QVBoxLayout(p);
    AddTitle(p, column, QStringLiteral("Rendelkezés a nyugdíjbiztosítási szerződés alapján utalandó összegről"));
    // Side by side where the screen has room; one below the other on a narrow one.
    auto* sides = new QBoxLayout(ScreenWorkArea(this).width() < DesignWidth(1000) ? QBoxLayout::TopToBottom
                                                                                  : QBoxLayout::LeftToRight);
    column->addLayout(sides);
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    sides->addLayout(left);
    sides->addSpacing(DesignWidth(16));
    sides->addLayout(right);
    ValueLineEdit* first = amountEdit(p, "NY_S144");
    jumpTargets_.push_back(first);
    left->addRow(QStringLiteral("144. NYB-i befizetés 20%-a :"), first);
    left->addRow(QStringLiteral("145. Öszzevont adóalap utáni adó :"), amountEdit(p, "NY_S145"));
    addTransfer(p, left, QStringLiteral("146. Utalás adatai:"), "NY_S146NEV", QStringLiteral("Biztosító neve :"),
                "NY_S146ASZ", "NY_S146BANK");
    left->addRow(QStringLiteral("148. NYB-i szerződésszám :"), fieldEdit(p, "NY_S148"));
    left->addRow(QStringLiteral("149. Utalandó összeg (136. + 145.) :"), amountEdit(p, "NY_S149"));
    right->addRow(new QLabel(QStringLiteral("656. Adózó"), p));
    right->addRow(QStringLiteral("Bankszla :"), fieldEdit(p, "NY_S656BANK"));
    right->addRow(QStringLiteral("Számlavez. neve :"), Wide(fieldEdit(p, "NY_S656NEV")));
    right->addRow(QStringLiteral("IRSZ :"), fieldEdit(p, "NY_S656IRSZ"));
    right->addRow(QStringLiteral("Város:"), Wide(fieldEdit(p, "NY_S656VAROS")));
    right->addRow(QStringLiteral("Közterület, hsz, stb :"), Wide(fieldEdit(p, "NY_S656KOZTERSTB", 7)));
    column->addStretch(1);
}

TAdo_NyilatRogForm::~TAdo_NyilatRogForm() {
    unbindAll();
    // The links first (they talk to the bindings), then the bindings.
    for (QObject* link : choiceLinks_) delete link;
    choiceBindings_.clear();
    TableNyitZar(1);
}

QComboBox* TAdo_NyilatRogForm::bindChoice(QComboBox* box, const QString& field, int tag) {
    box->setProperty("Tag", tag);
    box->setProperty("FieldName", field);
    choiceBindings_.push_back(std::make_unique<DataFieldBinding>(dm_.TableNyilat, field));
    choiceLinks_.push_back(new ChoiceLink(box, choiceBindings_.back().get()));
    connect(box, &QComboBox::currentIndexChanged, this, [this] { SzerkesztesChange(); });
    return box;
}

void TAdo_NyilatRogForm::TableNyitZar(int mode) {
    Table& employees = dm_.TableDolgozo;
    Table& declarations = dm_.TableNyilat;
    if (mode == 0) {
        employees.setReadOnly(true);
        employees.open();
        declarations.open();
        return;
    }
    if (declarations.active()) {
        if (declarations.state() == DataSetState::Edit || declarations.state() == DataSetState::Insert)
            declarations.cancel();
        declarations.close();
    }
    employees.close();
    employees.setReadOnly(false);
}

QString TAdo_NyilatRogForm::employeeName(const QString& number) const {
    if (number.isEmpty() || !dm_.TableDolgozo.active()) return QString();
    const QVariant name = dm_.TableDolgozo.lookup(QStringLiteral("DG_TORZSSZAM"), {number}, QStringLiteral("DG_NEV"));
    return name.isNull() ? QString() : name.toString();
}

void TAdo_NyilatRogForm::Frissit() {
    name_->setText(employeeName(number_->valueText().trimmed()));
}

void TAdo_NyilatRogForm::LabelTorol() {
    name_->clear();
}

void TAdo_NyilatRogForm::DBCheckBoxBeallit() {
    if (EditMode() == Adding) {
        SetNewDeclarationDefaults(dm_.TableNyilat);
        return;
    }
    if (EditMode() == Browsing)
        for (QCheckBox* box : findChildren<QCheckBox*>()) {
            const QSignalBlocker quiet(box);
            box->setChecked(false);
        }
}

void TAdo_NyilatRogForm::newRecordDefaults() {
    LabelTorol();
    DBCheckBoxBeallit();
}

void TAdo_NyilatRogForm::editingStarted() {
    SetPagesEditable(pages_, true);
}

void TAdo_NyilatRogForm::browsingStarted() {
    SetPagesEditable(pages_, false);
    number_->setEnabled(true);
    if (tableEmpty()) DBCheckBoxBeallit();
}

void TAdo_NyilatRogForm::beforePost() {
    if (EditMode() == Adding)
        dm_.TableNyilat.fieldByName(QStringLiteral("NY_DGNEV")).setAsString(name_->text());
    Frissit();
}

void TAdo_NyilatRogForm::deleteRecord() {
    MasterDataForm::deleteRecord();
    if (tableEmpty()) DBCheckBoxBeallit();
}

bool TAdo_NyilatRogForm::saveAllowed() const {
    // The own-return flag must be decided: a record whose flag was never set cannot be posted so.
    const QString own = dm_.TableNyilat.active() ? dm_.TableNyilat.fieldByName(QStringLiteral("NY_ONADOZO")).asString()
                                                  : QString();
    return !trimmedValue(number_).isEmpty() && (own == QLatin1String("I") || own == QLatin1String("N"));
}

void TAdo_NyilatRogForm::DBEditExit() {
    // While modifying the number is disabled: losing the focus as it is disabled is no leaving.
    if (checkingExit_ || EditMode() == Browsing || !number_->isEnabled()) return;
    const DataSetState state = dm_.TableNyilat.state();
    if (state != DataSetState::Edit && state != DataSetState::Insert) return;
    const QString number = number_->valueText().trimmed();
    if (number.isEmpty()) return;
    if (!dm_.TableDolgozo.locate(QStringLiteral("DG_TORZSSZAM"), number)) {
        checkingExit_ = true;
        ShowMessage(QStringLiteral("Ilyen törzsszam nem létezik!"));
        number_->setValueText(QString());
        FocusField(number_);
        checkingExit_ = false;
        Frissit();
        return;
    }
    CopyEmployeeAddress(dm_.TableDolgozo, dm_.TableNyilat);
    Frissit();
}

// Leaving the number inside the window, also after a number put in by the pick list; a focus that
// goes to another window (a message box, the pick list) is no leaving.
bool TAdo_NyilatRogForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == number_ && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) DBEditExit();
    }
    return MasterDataForm::eventFilter(watched, event);
}

void TAdo_NyilatRogForm::showPage(int index, QWidget* focus) {
    pages_->setCurrentIndex(index);
    FocusField(focus);
}

void TAdo_NyilatRogForm::enterJump(QWidget*, int tag) {
    switch (tag) {
        case 1:
            showPage(0, ownReturn_);
            break;
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
            showPage(tag - 1, jumpTargets_[tag - 2]);
            break;
        case 7:
            if (button(11)->isEnabled()) button(11)->setFocus(Qt::TabFocusReason);
            break;
        default:
            break;
    }
}

void TAdo_NyilatRogForm::browsePickList() {
    Table& declarations = dm_.TableNyilat;
    if (tableEmpty()) return;
    TKivalasztSQLForm form(this);
    form.SqlPickListSetup(&declarations,
                          {&declarations.fieldByName(QStringLiteral("NY_DGTORZSSZAM")),
                           &declarations.fieldByName(QStringLiteral("NY_DGNEV"))},
                          {73, 226}, WhereClause(), 1);
    form.exec();
}

bool TAdo_NyilatRogForm::pickList(QWidget* field) {
    if (field != number_ || EditMode() != Adding) return false;
    if (!RunPickColumns(dm_, this, 5, QStringLiteral("DG_TORZSSZAM"), 73, QStringLiteral("DG_NEV"), 226,
                        QStringLiteral("DG_MHKOD"), 43, 0))
        return false;
    number_->setValueText(dm_.TableDolgozo.fieldByName(QStringLiteral("DG_TORZSSZAM")).asString());
    FocusField(number_);
    return true;
}

}  // namespace dv
