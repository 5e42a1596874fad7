#include "tax/KRangeForm.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "platform/ui/MaskEdit.h"

namespace dv {

KRangeForm::KRangeForm(TDM1& dm, const QString& caption, QWidget* owner) : ListSelectionForm(dm, caption, owner) {
    addWorkplaceAndEmployeeRangeLines(*this);
    BitBtn4 = new QPushButton(this);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    BitBtn4->setProperty("Tag", 32);
    BitBtn4->setAutoDefault(false);
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtnClick(32); });
}

void KRangeForm::finishButtons(const QString& k30Caption, const QString& k32Caption) {
    BitBtn1->setText(k30Caption);
    BitBtn1->setProperty("Tag", 30);
    BitBtn4->setText(k32Caption);
    finishLayout();
    for (QHBoxLayout* line : findChildren<QHBoxLayout*>())
        if (const int at = line->indexOf(BitBtn1); at >= 0) line->insertWidget(at + 1, BitBtn4);
    setTabOrder(BitBtn1, BitBtn4);
    setTabOrder(BitBtn4, BitBtn2);
}

RangeSelection KRangeForm::ranges() const {
    return {MaskEdit1->value(), MaskEdit2->value(), MaskEdit5->value(), MaskEdit6->value()};
}

void KRangeForm::FormShow() {
    presetRangesFromPayroll(*this);
}

}  // namespace dv
