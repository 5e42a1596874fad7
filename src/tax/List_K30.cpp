#include "tax/List_K30.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "core/DataModule1.h"
#include "platform/ui/MaskEdit.h"
#include "tax/List_K30QR.h"

namespace dv {

TList_K30Form::TList_K30Form(TDM1& dm, QWidget* owner)
    : ListSelectionForm(dm, QStringLiteral("Adó/K30,32 lista"), owner) {
    setObjectName(QStringLiteral("List_K30Form"));
    for (Table* t : {&dm.TableMhely, &dm.TableDolgozo, &dm.TableK30, &dm.TableK32, &dm.TableCegek})
        useTable(*t);
    k30_ = std::make_unique<TList_K30QRForm>(dm);
    k32_ = std::make_unique<TList_K32QRForm>(dm);

    const CodeRange workplaces = addWorkplaceRangeLine();
    MaskEdit1 = workplaces.from;
    MaskEdit2 = workplaces.to;
    const CodeRange employees = addEmployeeRangeLine();
    MaskEdit5 = employees.from;
    MaskEdit6 = employees.to;
    setLastControl(MaskEdit6);
    BitBtn1->setText(QStringLiteral("K30"));
    BitBtn1->setProperty("Tag", 30);
    BitBtn4 = new QPushButton(QStringLiteral("K32"), this);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    BitBtn4->setProperty("Tag", 32);
    BitBtn4->setAutoDefault(false);
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtnClick(32); });
    finishLayout();
    for (QHBoxLayout* line : findChildren<QHBoxLayout*>())
        if (const int at = line->indexOf(BitBtn1); at >= 0) line->insertWidget(at + 1, BitBtn4);
    setTabOrder(BitBtn1, BitBtn4);
    setTabOrder(BitBtn4, BitBtn2);
}

TList_K30Form::~TList_K30Form() = default;

void TList_K30Form::FormShow() {
    presetRange(QStringLiteral("SF_DGMHKOD"), MaskEdit1, MaskEdit2);
    presetRange(QStringLiteral("SF_DGTORZSSZAM"), MaskEdit5, MaskEdit6);
}

void TList_K30Form::BitBtn1Click() {
    BitBtnClick(30);
}

void TList_K30Form::BitBtnClick(int tag) {
    const RangeSelection s{MaskEdit1->value(), MaskEdit2->value(), MaskEdit5->value(), MaskEdit6->value()};
    if (tag == 30 && k30_) k30_->Run(s);
    if (tag == 32 && k32_) k32_->Run(s);
}

void TList_K30Form::FormClose() {
    k30_.reset();
    k32_.reset();
}

}  // namespace dv
