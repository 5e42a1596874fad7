/*
 * Runs the declaration selection window. The constructor registers five tables, makes the three
 * declaration reports and wires the buttons by Tag. FormShow presets the workplace edits (1, 2)
 * and the employee edits (5, 6) with the lowest and highest codes of the employees table. A click
 * turns its Tag into a report through report(), copies the four edits into a DeclarationSelection
 * and runs that report with a preview. FormClose releases all three reports.
 */
#include "tax/List_Nyilat.h"

#include <QPushButton>

#include "core/DataModule1.h"
#include "listkit/ListReportPreview.h"
#include "platform/db/Query.h"
#include "platform/ui/MaskEdit.h"
#include "tax/List_NyilatQR.h"

namespace dv {

TList_NyilatForm::TList_NyilatForm(TDM1& dm, QWidget* owner)
    : ListSelectionForm(dm, QStringLiteral("Ado/Nyilatkozat"), owner) {
    setObjectName(QStringLiteral("List_NyilatForm"));
    for (Table* t : {&dm.TableMhely, &dm.TableJogcim, &dm.TableDolgozo, &dm.TableSzamfejt, &dm.TableCegek})
        useTable(*t);
    ny29_ = std::make_unique<TList_NY29QRForm>(dm);
    ny30_ = std::make_unique<TList_NY30QRForm>(dm);
    combined_ = std::make_unique<TList_NyilatQRForm>(dm);

    addWorkplaceAndEmployeeRangeLines(*this);

    BitBtn1->setText(QStringLiteral("Nyilatkozat"));
    // Tag 3 is the combined form. BitBtn2's Tag 0 matches no report, so report() returns nullptr
    // for it and BitBtnClick does nothing.
    BitBtn1->setProperty("Tag", 3);
    BitBtn2->setProperty("Tag", 0);
    // Each hidden button is parented to the window and calls BitBtnClick with its own Tag, so it
    // takes the same path as the visible button.
    auto hiddenButton = [this](const char* name, const char* caption, int tag) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setProperty("Tag", tag);
        b->hide();
        connect(b, &QPushButton::clicked, this, [this, tag] { BitBtnClick(tag); });
        return b;
    };
    BitBtnNY29 = hiddenButton("BitBtnNY29", "NY29", 1);
    BitBtnNY30 = hiddenButton("BitBtnNY30", "NY30", 2);
    finishLayout();
}

TList_NyilatForm::~TList_NyilatForm() = default;

// Runs a one-row aggregate such as Min(DG_MHKOD) over the employees table on the data module's
// shared query, held through SharedQueryUse. A result with no row gives an empty string.
QString TList_NyilatForm::minMax(const QString& aggregate, const QString& field, const QString& alias) {
    Query& q = dm().Query1;
    SharedQueryUse use(q);
    q.sql() << QStringLiteral("Select %1(%2) as %3 From '%4'")
                   .arg(aggregate, field, alias, dm().TableDolgozo.tableName());
    q.open();
    return q.isEmpty() ? QString() : q.fieldByName(alias).asString();
}

// The lower bounds take the Min values and the upper bounds the Max values, so the preset ranges
// cover every code in the employees table.
void TList_NyilatForm::FormShow() {
    MaskEdit1->setValue(minMax(QStringLiteral("Min"), QStringLiteral("DG_MHKOD"), QStringLiteral("MinMHKOD")));
    MaskEdit2->setValue(minMax(QStringLiteral("Max"), QStringLiteral("DG_MHKOD"), QStringLiteral("MaxMHKOD")));
    MaskEdit5->setValue(
        minMax(QStringLiteral("Min"), QStringLiteral("DG_TORZSSZAM"), QStringLiteral("MinDGTORZSSZAM")));
    MaskEdit6->setValue(
        minMax(QStringLiteral("Max"), QStringLiteral("DG_TORZSSZAM"), QStringLiteral("MaxDGTORZSSZAM")));
}

AssessmentDeclarationReport* TList_NyilatForm::report(int tag) const {
    switch (tag) {
        case 1:
            return ny29_.get();
        case 2:
            return ny30_.get();
        case 3:
            return combined_.get();
        default:
            return nullptr;
    }
}

void TList_NyilatForm::BitBtnClick(int tag) {
    AssessmentDeclarationReport* form = report(tag);
    if (!form) return;
    DeclarationSelection s;
    s.workplaceFrom = MaskEdit1->value();
    s.workplaceTo = MaskEdit2->value();
    s.employeeFrom = MaskEdit5->value();
    s.employeeTo = MaskEdit6->value();
    form->Run(s, [form] { PreviewListReport(*form); });
}

// After this, report() returns nullptr for every Tag, so any later click does nothing.
void TList_NyilatForm::FormClose() {
    ny29_.reset();
    ny30_.reset();
    combined_.reset();
}

}  // namespace dv
