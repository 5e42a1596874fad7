#include "monthly/MABosszesites.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/DataModule1.h"
#include "core/Paths.h"
#include "listkit/ListReportForm.h"
#include "monthly/EmployeeSheetCompilation.h"
#include "monthly/MonthEdit.h"
#include "monthly/PayElementReturnRows.h"
#include "platform/db/Database.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/BarProgress.h"
#include "platform/ui/MaskEdit.h"

namespace dv {

namespace {

const QString kHandlerCaption = QStringLiteral("Üzenetkezelő");
const QString kFailureLine = QStringLiteral("HIBA történt az összesítéskor! \r");

}  // namespace

TMABosszesitesForm::TMABosszesitesForm(TDM1& dm, QWidget* owner)
    : CompilationWindow(dm, QStringLiteral("Havi adó/Havi adóbevallás összesítés"),
                        QStringLiteral("MABosszesitesForm"), {&dm.TableDolgozo}, owner) {
    MaskEdit1 = addMonthEdit(QStringLiteral("MaskEdit1"));
    addEditLine(QStringLiteral("Hónap :"), MaskEdit1);
    const CodeRange staff = addEmployeeRangeLine();
    MaskEdit5 = staff.from;
    MaskEdit6 = staff.to;
    Label9 = staff.fromName;
    Label10 = staff.toName;
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setProperty("Tag", 2);
    ComboBox1->addItems(ReturnKinds());
    ComboBox1->setCurrentIndex(0);
    addEditLine(QStringLiteral("Jelleg :"), ComboBox1);
    setLastControl(ComboBox1);
    BitBtn1->setText(QStringLiteral("Összesítés"));
    finishLayout();

    BitBtn3 = new QPushButton(QStringLiteral("Jogcímek aktualizálása"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setAutoDefault(false);
    BitBtn3->setMinimumWidth(BitBtn3->sizeHint().width() + 16);
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar2 = new QProgressBar(this);
    ProgressBar2->setObjectName(QStringLiteral("ProgressBar2"));
    ProgressBar2->setMaximum(4);
    for (QProgressBar* bar : {ProgressBar1, ProgressBar2}) {
        bar->setValue(0);
        bar->setTextVisible(false);
    }
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->addItems({QStringLiteral("Figyelem!"), QStringLiteral("Az összesítés adószámra történik."),
                        QStringLiteral("Azonos adószámon nyilvántartott dolgozó esetén az összesítés a kisebb "
                                       "törzsszámon összevontan fog megjelenni.")});
    ListBox1->setMinimumSize(560, 140);
    ListBox1->setWordWrap(true);
    if (auto* outer = qobject_cast<QVBoxLayout*>(layout())) {
        // Above the two buttons at the bottom: the update button, the progress of the run, its messages.
        const int buttons = outer->count() - 1;
        auto* update = new QHBoxLayout;
        update->addWidget(BitBtn3);
        update->addStretch(1);
        outer->insertLayout(buttons, update);
        outer->insertWidget(buttons + 1, ProgressBar1);
        outer->insertWidget(buttons + 2, ProgressBar2);
        outer->insertWidget(buttons + 3, ListBox1);
    }
    setTabOrder(ComboBox1, BitBtn1);
}

void TMABosszesitesForm::FormShow() {
    const auto [first, last] = payrollFirstAndLast(QStringLiteral("SF_DGTORZSSZAM"));
    MaskEdit5->setValue(first);
    MaskEdit6->setValue(last);
    const QString month = payrollFirstAndLast(QStringLiteral("SF_HONAP")).second.trimmed();
    MaskEdit1->setValue(month.isEmpty() ? QString() : QString::number(month.toInt()));
    if (PayElementReturnRowsOutdated(*dm().TableSzamfejt.database(), CurrentCompanyCode(dm())))
        BitBtn3Click();
}

bool TMABosszesitesForm::eventFilter(QObject* watched, QEvent* event) {
    if (MonthEditLeft(watched, MaskEdit1, event)) LeaveMonthEdit(*this, MaskEdit1);
    return CompilationWindow::eventFilter(watched, event);
}

void TMABosszesitesForm::BitBtn1Click() {
    BitBtn3->setEnabled(false);
    struct Restore {
        TMABosszesitesForm* form;
        ~Restore() {
            form->BitBtn3->setEnabled(true);
            form->ProgressBar1->setValue(0);
            form->ProgressBar2->setValue(0);
        }
    } restore{this};
    ListBox1->clear();
    ProgressBar2->setMaximum(4);
    ProgressBar2->setValue(0);
    CompilationRequest request;
    request.month = MaskEdit1->value().trimmed().toInt();
    request.kind = ComboBox1->currentText();
    request.from = MaskEdit5->value().trimmed();
    request.to = MaskEdit6->value().trimmed();
    CompilationObserver observer;
    observer.message = [this](const QString& line) {
        ListBox1->addItem(line);
        ListBox1->repaint();
    };
    // A notice waits until the run has ended: the run writes in one transaction, and while a box stood
    // open inside it no other workstation could save anything.
    QStringList notices;
    observer.notice = [&notices](const QString& text) { notices << text; };
    auto showNotices = [&notices] {
        for (const QString& text : notices)
            ShowError(text, QStringLiteral("Üzenet"));
    };
    observer.phaseDone = [this] { ProgressBar2->setValue(ProgressBar2->value() + 1); };
    observer.progress = ProgressOnBar(ProgressBar1);
    // After a failure the notices say why; the previous result stays.
    if (!RunCompilation(
            [&] {
                EmployeeSheetCompilation compilation(*dm().TableSzamfejt.database(),
                                                     CompanyTables::Of(CurrentCompanyCode(dm())),
                                                     ProcessingYear().toInt());
                compilation.run(request, observer);
            },
            kFailureLine, showNotices))
        return;
    ShowInformation(QStringLiteral("Az összesítés befejeződött!"), kHandlerCaption);
}

void TMABosszesitesForm::BitBtn3Click() {
    RunOnWaitingButton(BitBtn3, [this] {
        UpdatePayElementReturnRows(*dm().TableSzamfejt.database(), CurrentCompanyCode(dm()),
                                   ProcessingYear());
    });
}

}  // namespace dv
