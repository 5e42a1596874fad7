#include "records/List_Torzslap.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/DataModule1.h"
#include "listkit/ListReportPreview.h"
#include "platform/ui/DesignGeometry.h"
#include "platform/ui/MaskEdit.h"
#include "records/List_TorzslapQR.h"

namespace dv {

TList_TorzslapForm::TList_TorzslapForm(TDM1& dm, QWidget* owner)
    : ListSelectionForm(dm, QStringLiteral("Listázás/Dolgozó"), owner) {
    setObjectName(QStringLiteral("List_TorzslapForm"));
    useTable(dm.TableDolgozo);
    useTable(dm.TableCegek);
    report_ = std::make_unique<TList_TorzslapQRForm>(dm);

    Label5 = new QLabel(this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label6 = new QLabel(this);
    Label6->setObjectName(QStringLiteral("Label6"));
    MaskEdit5 = addCodeEdit(QStringLiteral("MaskEdit5"), CodeKind::Employee, Label5);
    MaskEdit6 = addCodeEdit(QStringLiteral("MaskEdit6"), CodeKind::Employee, Label6);
    setLastControl(MaskEdit6);

    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    outer->addLayout(grid);
    auto* caption = new QLabel(QStringLiteral("Dolgozó (F2) :"), this);
    caption->setObjectName(QStringLiteral("Label1"));
    grid->addWidget(caption, 0, 0);
    const int editWidth = MaskEdit5->fontMetrics().horizontalAdvance(QStringLiteral("0")) * 11 + 16;
    struct Row {
        MaskEdit* edit;
        QLabel* name;
        const char* suffix;
        const char* suffixName;
    } rows[] = {{MaskEdit5, Label5, "-tól", "Label2"}, {MaskEdit6, Label6, "-ig", "Label3"}};
    int r = 0;
    for (const Row& row : rows) {
        row.edit->setFixedWidth(editWidth);
        grid->addWidget(row.edit, r, 1);
        // The name sizes itself to its text and the "-tól"/"-ig" follows it at a small gap.
        auto* line = new QHBoxLayout;
        line->setSpacing(9);
        auto* suffix = new QLabel(QString::fromUtf8(row.suffix), this);
        suffix->setObjectName(QString::fromLatin1(row.suffixName));
        line->addWidget(row.name);
        line->addWidget(suffix);
        line->addStretch(1);
        grid->addLayout(line, r, 2);
        ++r;
    }
    grid->setColumnMinimumWidth(2, DesignWidth(300));

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* panelLayout = new QHBoxLayout(panel);
    CheckBox1 = new QCheckBox(QStringLiteral("ABC sorrend :"), panel);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setLayoutDirection(Qt::RightToLeft);  // the caption stands before the box
    panelLayout->addWidget(CheckBox1);
    panelLayout->addStretch(1);
    outer->addWidget(panel);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    outer->addLayout(buttons);

    setTabOrder(MaskEdit5, MaskEdit6);
    setTabOrder(MaskEdit6, CheckBox1);
    setTabOrder(CheckBox1, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
    MaskEdit5->setFocus();
}

TList_TorzslapForm::~TList_TorzslapForm() = default;

void TList_TorzslapForm::FormShow() {
    const auto [first, last] = firstAndLast(QStringLiteral("DG_TORZSSZAM"), dm().TableDolgozo.tableName());
    MaskEdit5->setValue(first);
    MaskEdit6->setValue(last);
}

void TList_TorzslapForm::BitBtn1Click() {
    ListStatement statement;
    statement.lines << QStringLiteral("Select * From '%1'").arg(dm().TableDolgozo.tableName())
                    << QStringLiteral("Where DG_TORZSSZAM >= :tol AND DG_TORZSSZAM <= :ig");
    statement.values = {{QStringLiteral("tol"), MaskEdit5->value().trimmed()},
                        {QStringLiteral("ig"), MaskEdit6->value().trimmed()}};
    // Names in Hungarian alphabetical order; equal names come as the database gives them.
    if (CheckBox1->isChecked()) statement.lines << QStringLiteral("Order By DG_NEV COLLATE HU");
    RunQueryList(dm().Query1, statement, [this] { PreviewListReport(*report_); });
}

void TList_TorzslapForm::FormClose() {
    report_.reset();
}

}  // namespace dv
