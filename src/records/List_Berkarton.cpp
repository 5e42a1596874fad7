#include "records/List_Berkarton.h"

#include <QBoxLayout>
#include <QEvent>
#include <QProgressBar>
#include <QPushButton>

#include "core/DataModule1.h"
#include "listkit/ListConditions.h"
#include "listkit/ListReportPreview.h"
#include "listkit/WorkTableList.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/RowProgress.h"
#include "records/List_BerkartonQR.h"
#include "records/List_TavolletQR.h"
#include "records/PayCardTable.h"

namespace dv {

namespace {

QProgressBar* NewProgressBar(QWidget* owner, const char* name) {
    auto* bar = new QProgressBar(owner);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setValue(0);
    bar->setTextVisible(false);
    return bar;
}

// A pass's progress on its bar.
FillProgress ProgressOf(RowProgress& bar) {
    return {[&bar](int rows) { bar.start(rows); }, [&bar] { bar.step(); }};
}

}  // namespace

TList_BerkartonForm::TList_BerkartonForm(TDM1& dm, QWidget* owner)
    : ListSelectionForm(dm, QStringLiteral("Eseti listák/Bérkarton"), owner) {
    setObjectName(QStringLiteral("List_BerkartonForm"));
    for (Table* t : {&dm.TableErtekkeszlet, &dm.TableMhely, &dm.TableJogcim, &dm.TableDolgozo, &dm.TableSzamfejt,
                     &dm.TableCegek})
        useTable(*t);
    absences_ = std::make_unique<TList_TavolletQRForm>(dm);

    addWorkplaceAndEmployeeRangeLines(*this);
    finishLayout();

    BitBtn1->setText(QStringLiteral("Bérkarton"));
    BitBtn3 = new QPushButton(QStringLiteral("Távollétek"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setAutoDefault(false);
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    // Beside the pay card's button, before "Kilépés".
    for (int i = 0; i < layout()->count(); ++i)
        if (auto* row = qobject_cast<QBoxLayout*>(layout()->itemAt(i)->layout())) {
            const int at = row->indexOf(BitBtn1);
            if (at >= 0) {
                row->insertWidget(at + 1, BitBtn3);
                break;
            }
        }
    setTabOrder(BitBtn1, BitBtn3);
    setTabOrder(BitBtn3, BitBtn2);
    // The absences list follows the pay card's button, which the common rule enables.
    BitBtn3->setEnabled(BitBtn1->isEnabled());

    ProgressBar1 = NewProgressBar(this, "ProgressBar1");
    ProgressBar2 = NewProgressBar(this, "ProgressBar2");
    layout()->addWidget(ProgressBar1);
    layout()->addWidget(ProgressBar2);
}

TList_BerkartonForm::~TList_BerkartonForm() = default;

bool TList_BerkartonForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == BitBtn1 && event->type() == QEvent::EnabledChange) BitBtn3->setEnabled(BitBtn1->isEnabled());
    return ListSelectionForm::eventFilter(watched, event);
}

void TList_BerkartonForm::FormShow() {
    presetRangesFromPayroll(*this);
}

void TList_BerkartonForm::FormClose() {
    absences_.reset();
}

CertificateRanges TList_BerkartonForm::ranges() const {
    return {MaskEdit1->value().trimmed(), MaskEdit2->value().trimmed(), MaskEdit5->value().trimmed(),
            MaskEdit6->value().trimmed()};
}

bool TList_BerkartonForm::TablaLetrehoz(const QString& tableName) {
    // Both bars are back at 0 afterwards, whatever happened.
    RowProgress pass1(ProgressBar1), pass2(ProgressBar2);
    if (!CreatePayCardTable(dm(), tableName)) return false;
    FillPayCardTable(dm(), tableName, ranges(), ProgressOf(pass1), ProgressOf(pass2));
    return true;
}

bool TList_BerkartonForm::runPayCard(const std::function<void(TList_BerkartonQRForm&)>& show) {
    auto report = std::make_unique<TList_BerkartonQRForm>(dm());
    WorkTableRun run;
    run.stem = kPayCardStem;
    run.fill = [this](TDM1&, const QString& table) { return TablaLetrehoz(table); };
    run.preview = [&] { show(*report); };
    return RunWorkTableList(dm(), run);
}

void TList_BerkartonForm::BitBtn1Click() {
    runPayCard([](TList_BerkartonQRForm& report) { PreviewListReport(report); });
}

ListStatement TList_BerkartonForm::absencesStatement() const {
    ListStatement s;
    s.lines << QStringLiteral("Select tSzamf.SF_DGTORZSSZAM, tSzamf.SF_DGMHKOD, tSzamf.SF_JCKOD, tSzamf.SF_NAP, "
                              "tSzamf.SF_TOL, tSzamf.SF_IG,")
            << QStringLiteral("tJogc.JC_NEV From '%1' tSzamf").arg(dm().TableSzamfejt.tableName())
            << QStringLiteral("Inner Join '%1' tJogc").arg(dm().TableJogcim.tableName())
            << QStringLiteral("On tJogc.JC_KOD=tSzamf.SF_JCKOD");
    ListConditions where(s);
    where.range(QStringLiteral("tSzamf.SF_DGTORZSSZAM"), MaskEdit5->value(), MaskEdit6->value());
    where.range(QStringLiteral("tSzamf.SF_DGMHKOD"), MaskEdit1->value(), MaskEdit2->value());
    where.fixed(QStringLiteral("tJogc.JC_BERKARTONRA = 'I'"));
    // A leave type, or an absence code of the contribution returns ("0", "00" and empty mean none).
    where.fixed(QStringLiteral("((tJogc.JC_SZABTIP <> '0' And tJogc.JC_SZABTIP <> '') Or "
                               "(tJogc.JC_JARULKOD <> '00' And tJogc.JC_JARULKOD <> ''))"));
    s.lines << QStringLiteral("Order By tSzamf.SF_DGTORZSSZAM, tSzamf.SF_TOL");
    return s;
}

void TList_BerkartonForm::runAbsences(const std::function<void()>& show) {
    RunQueryList(dm().Query1, absencesStatement(), show);
}

void TList_BerkartonForm::BitBtn3Click() {
    BitBtn1->setEnabled(false);
    struct Enable {
        ListSelectionForm* form;
        ~Enable() { form->NyomtatasMehet(); }
    } enable{this};
    runAbsences([this] { PreviewListReport(*absences_); });
}

}  // namespace dv
