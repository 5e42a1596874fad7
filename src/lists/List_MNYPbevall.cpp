/*
 * Builds the two selection windows for the pension fund returns. The employers' window collects a
 * month, a fund range and two choices whose letter or digit is shown next to them; the
 * entrepreneurs' window collects a month and a fund range. FormShow fills in defaults from the
 * payroll table. BitBtn1Click turns the controls into a FundReturnSelection, hands it to the owned
 * report form's prepare, and previews the result. FormClose releases the report form.
 */
#include "lists/List_MNYPbevall.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <algorithm>

#include "core/DataModule1.h"
#include "core/Paths.h"
#include "listkit/ListConditions.h"
#include "listkit/ListLayout.h"
#include "listkit/ListReportPreview.h"
#include "listkit/QueryList.h"
#include "platform/base/Dates.h"
#include "platform/base/Rounding.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/MaskEdit.h"

namespace dv {

// ---- the employers' window

namespace {

// The "Tag" property holds the given integer on the combo, for whatever later reads it by name.
QComboBox* NewCombo(QWidget* parent, const char* name, int tag, const QStringList& items) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setProperty("Tag", tag);
    box->addItems(items);
    return box;
}

// A choice with the letter or digit it stands for beside it, as one control of the window's line.
QWidget* WithLabel(QWidget* parent, QComboBox* box, QLabel* label) {
    // The combo and label are reparented into a margin-free row so they sit together as one
    // control of the form line.
    auto* line = new QWidget(parent);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    box->setParent(line);
    label->setParent(line);
    label->setMinimumWidth(20);
    layout->addWidget(box);
    layout->addWidget(label);
    // Focusing the row, for example by tabbing to it, passes the focus to the combo.
    line->setFocusProxy(box);
    return line;
}

}  // namespace

TList_MNYPbevallForm::TList_MNYPbevallForm(TDM1& dm, QWidget* owner)
    : ListSelectionForm(dm, QStringLiteral("Kifizetési listák/Magán-nyugdíjpénztári tagdíjbevallás"), owner) {
    setObjectName(QStringLiteral("List_MNYPbevallForm"));
    for (Table* t : {&dm.TableErtekkeszlet, &dm.TableNyugP, &dm.TableKifhely, &dm.TableMhely, &dm.TableJogcim,
                     &dm.TableDolgozo, &dm.TableSzamfejt, &dm.TableCegek})
        useTable(*t);
    // The report form lives as long as this window, or until FormClose releases it.
    report_ = std::make_unique<TList_MNYPQRbevallForm>(dm);
    CurrencyEdit1 = addMonthEdit(QStringLiteral("CurrencyEdit1"));
    addEditLine(QStringLiteral("Hónap :"), CurrencyEdit1);
    const CodeRange funds = addCodeRangeLine(QStringLiteral("MNYP (F2)"), CodeKind::PensionFund,
                                             QStringLiteral("MaskEdit7"), QStringLiteral("MaskEdit8"),
                                             QStringLiteral("Label11"), QStringLiteral("Label12"));
    MaskEdit7 = funds.from;
    MaskEdit8 = funds.to;
    ComboBox1 = NewCombo(this, "ComboBox1", 7, {QStringLiteral("Nincs"), QStringLiteral("Felszámolás"),
                                                QStringLiteral("Végelszámolás"), QStringLiteral("Átalakulás")});
    LabelJelleg = new QLabel(this);
    LabelJelleg->setObjectName(QStringLiteral("LabelJelleg"));
    addEditLine(QStringLiteral("Bevallás jellege :"), WithLabel(this, ComboBox1, LabelJelleg), nullptr);
    ComboBox2 = NewCombo(this, "ComboBox2", 8,
                         {QStringLiteral("Nincs"), QStringLiteral("Felszámolási eljárás kezdete"),
                          QStringLiteral("Felszámolási eljárás alatti időszak"),
                          QStringLiteral("Felszámolási eljárás befejezése")});
    LabelFajta = new QLabel(this);
    LabelFajta->setObjectName(QStringLiteral("LabelFajta"));
    addEditLine(QStringLiteral("Bevallás fajtája :"), WithLabel(this, ComboBox2, LabelFajta), nullptr);
    // The letter and the digit the return prints are shown beside the choices at once.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this](int i) {
        static const char* letters[] = {"", "F", "V", "A"};
        LabelJelleg->setText(i > 0 && i < 4 ? QString::fromLatin1(letters[i]) : QString());
    });
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Indexes 1 to 3 show their own number; index 0 shows nothing.
        LabelFajta->setText(i > 0 && i < 4 ? QString::number(i) : QString());
    });
    useSqlPickLists();
    setLastControl(ComboBox2);
    finishLayout();
}

TList_MNYPbevallForm::~TList_MNYPbevallForm() = default;

void TList_MNYPbevallForm::FormShow() {
    // Defaults to the last month that payrollFirstAndLast reports for SF_HONAP.
    setMonth(CurrencyEdit1, payrollFirstAndLast(QStringLiteral("SF_HONAP")).second.toInt());
    // Preselects the lowest and highest fund codes found in the payroll rows.
    const auto [first, last] = PayrollFundBounds(dm());
    MaskEdit7->setValue(first);
    MaskEdit8->setValue(last);
}

FundReturnSelection TList_MNYPbevallForm::selection() const {
    static const char* letters[] = {"", "F", "V", "A"};
    FundReturnSelection s;
    s.month = monthOf(CurrencyEdit1);
    s.fundFrom = MaskEdit7->value();
    s.fundTo = MaskEdit8->value();
    // Clamping turns a combo with no current item (index −1) into 0, so the letters lookup below
    // never leaves the array.
    const int jelleg = std::clamp(ComboBox1->currentIndex(), 0, 3), fajta = std::clamp(ComboBox2->currentIndex(), 0, 3);
    s.character = QString::fromLatin1(letters[jelleg]);
    // Index 0 gives an empty kind, not "0"; index 2, for example, gives "2".
    s.kind = fajta > 0 ? QString::number(fajta) : QString();
    return s;
}

void TList_MNYPbevallForm::BitBtn1Click() {
    // prepare reads all data for the selection before the preview prints it.
    report_->prepare(selection());
    PreviewListReport(*report_);
}

void TList_MNYPbevallForm::FormClose() {
    report_.reset();
}

// ---- the entrepreneurs' window

TList_EVMNYPbevallForm::TList_EVMNYPbevallForm(TDM1& dm, QWidget* owner)
    : ListSelectionForm(dm,
                        QStringLiteral("Kifizetési listák/MNYP-i tagdíjbevallás havi bevallásra kötelezett egyéni "
                                       "váll.  részére"),
                        owner) {
    setObjectName(QStringLiteral("List_EVMNYPbevallForm"));
    for (Table* t : {&dm.TableErtekkeszlet, &dm.TableNyugP, &dm.TableKifhely, &dm.TableMhely, &dm.TableJogcim,
                     &dm.TableDolgozo, &dm.TableSzamfejt, &dm.TableCegek})
        useTable(*t);
    report_ = std::make_unique<TList_EVMNYPQRbevallForm>(dm);
    QStringList months;
    // The items are "01" to "12", so item i holds month i + 1.
    for (int i = 1; i <= 12; ++i) months << TwoDigits(i);
    ComboBox1 = NewCombo(this, "ComboBox1", 1, months);
    addEditLine(QStringLiteral("Hónap :"), ComboBox1, nullptr);
    const CodeRange funds = addCodeRangeLine(QStringLiteral("MNYP (F2)"), CodeKind::PensionFund,
                                             QStringLiteral("MaskEdit7"), QStringLiteral("MaskEdit8"),
                                             QStringLiteral("Label11"), QStringLiteral("Label12"));
    MaskEdit7 = funds.from;
    MaskEdit8 = funds.to;
    useSqlPickLists();
    setLastControl(MaskEdit8);
    finishLayout();
}

TList_EVMNYPbevallForm::~TList_EVMNYPbevallForm() = default;

void TList_EVMNYPbevallForm::FormShow() {
    {
        // The block limits the shared use of Query1 to this month lookup.
        Query& q = dm().Query1;
        SharedQueryUse use(q);
        q.sql() << QStringLiteral("Select Max(SF_HONAP) as maxhonap From '%1'").arg(dm().TableSzamfejt.tableName());
        q.open();
        q.first();
        // An empty result gives month 0.
        const int month = q.eof() ? 0 : static_cast<int>(q.fieldByName(QStringLiteral("maxhonap")).asInteger());
        // Months outside 1..12, including an empty table, fall back to the first item, "01".
        ComboBox1->setCurrentIndex(month >= 1 && month <= 12 ? month - 1 : 0);
    }
    const auto [first, last] = PayrollFundBounds(dm());
    MaskEdit7->setValue(first);
    MaskEdit8->setValue(last);
}

FundReturnSelection TList_EVMNYPbevallForm::selection() const {
    FundReturnSelection s;
    // Converts the item index back to the month number, for example index 2 to month 3.
    s.month = ComboBox1->currentIndex() + 1;
    s.fundFrom = MaskEdit7->value();
    s.fundTo = MaskEdit8->value();
    // character and kind stay at their defaults; this return prints neither.
    return s;
}

void TList_EVMNYPbevallForm::BitBtn1Click() {
    report_->prepare(selection());
    PreviewListReport(*report_);
}

void TList_EVMNYPbevallForm::FormClose() {
    report_.reset();
}

}  // namespace dv
