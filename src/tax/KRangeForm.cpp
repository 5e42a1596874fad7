#include "tax/KRangeForm.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "platform/ui/MaskEdit.h"

namespace dv {

template <class Base>
KRangeForm<Base>::KRangeForm(TDM1& dm, const QString& caption, const QString& objectName,
                             std::initializer_list<Table*> tables, QWidget* owner)
    : Base(dm, caption, objectName, tables, owner) {
    this->addWorkplaceAndEmployeeRangeLines(*this);
    BitBtn4 = new QPushButton(this);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    BitBtn4->setProperty("Tag", 32);
    BitBtn4->setAutoDefault(false);
    QObject::connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtnClick(32); });
}

template <class Base>
void KRangeForm<Base>::finishButtons(const QString& k30Caption, const QString& k32Caption) {
    QPushButton* const k30 = this->BitBtn1;
    k30->setText(k30Caption);
    k30->setProperty("Tag", 30);
    BitBtn4->setText(k32Caption);
    this->finishLayout();
    for (QHBoxLayout* line : this->template findChildren<QHBoxLayout*>())
        if (const int at = line->indexOf(k30); at >= 0) line->insertWidget(at + 1, BitBtn4);
    QWidget::setTabOrder(k30, BitBtn4);
    QWidget::setTabOrder(BitBtn4, this->BitBtn2);
}

template <class Base>
RangeSelection KRangeForm<Base>::ranges() const {
    return {MaskEdit1->value(), MaskEdit2->value(), MaskEdit5->value(), MaskEdit6->value()};
}

template <class Base>
void KRangeForm<Base>::FormShow() {
    this->presetRangesFromPayroll(*this);
}

template class KRangeForm<ListSelectionForm>;
template class KRangeForm<CompilationWindow>;

}  // namespace dv
