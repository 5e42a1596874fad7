#include "tax/List_M29.h"

#include <QComboBox>
#include <QEvent>
#include <QPushButton>

#include "core/DataModule1.h"
#include "listkit/ListReportPreview.h"
#include "platform/ui/MaskEdit.h"

namespace dv {

TList_M29Form::TList_M29Form(TDM1& dm, QWidget* owner) : ListSelectionForm(dm, QStringLiteral("Adó/M29 lista"), owner) {
    setObjectName(QStringLiteral("List_M29Form"));
    for (Table* t : {&dm.TableMhely, &dm.TableDolgozo, &dm.TableNyilat, &dm.TableM292, &dm.TableCegek})
        useTable(*t);
    main_ = std::make_unique<TList_M29QRForm>(dm);
    dependants_ = std::make_unique<TList_M293QRForm>(dm);
    dispositionsI_ = std::make_unique<TList_M294QRForm>(dm);
    dispositionsII_ = std::make_unique<TList_M295QRForm>(dm);

    addWorkplaceRangeLine(*this);
    addEmployeeRangeLine(*this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setProperty("Tag", 6);
    ComboBox1->addItems({"E", "P", "H", "H1", "H2", "H3", "H4", "H5", "H6", "H7", "H8", "H9", ""});
    ComboBox1->setCurrentIndex(0);
    addEditLine(QStringLiteral("Jelleg (E/P/H)"), ComboBox1);
    setLastControl(ComboBox1);

    BitBtn1->setText(QStringLiteral("M29"));
    BitBtn1->setProperty("Tag", 290);
    const struct {
        QPushButton** button;
        const char* name;
        int tag;
        const char* caption;
    } extra[] = {{&BitBtn3, "BitBtn3", 292, "nem haszn."},
                 {&BitBtn4, "BitBtn4", 293, "M29-02"},
                 {&BitBtn5, "BitBtn5", 294, "M29-03"},
                 {&BitBtn6, "BitBtn6", 295, "M29-04"},
                 {&BitBtn7, "BitBtn7", 296, "nem haszn."}};
    for (const auto& e : extra) {
        auto* b = new QPushButton(QString::fromLatin1(e.caption), this);
        b->setObjectName(QString::fromLatin1(e.name));
        b->setProperty("Tag", e.tag);
        b->setAutoDefault(false);
        const int tag = e.tag;
        connect(b, &QPushButton::clicked, this, [this, tag] { BitBtnClick(tag); });
        *e.button = b;
        addOption(b);
    }
    // The two sheets of earlier years read declaration fields this program does not keep.
    BitBtn3->hide();
    BitBtn7->hide();
    finishLayout();
}

TList_M29Form::~TList_M29Form() = default;

bool TList_M29Form::eventFilter(QObject* watched, QEvent* event) {
    // The supplementary sheets' buttons follow "M29", which waits for the four ranges.
    if (watched == BitBtn1 && event->type() == QEvent::EnabledChange)
        for (QPushButton* b : {BitBtn3, BitBtn4, BitBtn5, BitBtn6})
            if (b) b->setEnabled(BitBtn1->isEnabled());
    return ListSelectionForm::eventFilter(watched, event);
}

void TList_M29Form::FormShow() {
    presetRangesFromPayroll(*this);
}

M29Selection TList_M29Form::selection() const {
    return {{MaskEdit1->value(), MaskEdit2->value(), MaskEdit5->value(), MaskEdit6->value()}, ComboBox1->currentText()};
}

void TList_M29Form::BitBtnClick(int tag) {
    if (!main_) return;
    const M29Selection s = selection();
    switch (tag) {
        case 290:
            main_->Run(s, [this] { PreviewListReport(*main_); });
            break;
        case 293:
            dependants_->Run(s, [this] { PreviewListReport(*dependants_); });
            break;
        case 294:
            dispositionsI_->Run(s, [this] { PreviewListReport(*dispositionsI_); });
            break;
        case 295:
            dispositionsII_->Run(s, [this] { PreviewListReport(*dispositionsII_); });
            break;
        default:
            break;
    }
}

void TList_M29Form::FormClose() {
    main_.reset();
    dependants_.reset();
    dispositionsI_.reset();
    dispositionsII_.reset();
}

}  // namespace dv
