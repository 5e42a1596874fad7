#include "lists/List_Berlap.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QProgressBar>
#include <array>
#include <map>
#include <vector>

#include "core/DataModule1.h"
#include "core/EngineSetup.h"
#include "listkit/ListConditions.h"
#include "listkit/ListLayout.h"
#include "listkit/ListReportPreview.h"
#include "listkit/WorkTableList.h"
#include "lists/List_BerlapQR.h"
#include "platform/base/Rounding.h"
#include "platform/db/EngineError.h"
#include "platform/db/Query.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/RowProgress.h"

namespace dv {

// ---- the selection window

TList_BerlapForm::TList_BerlapForm(TDM1& dm, QWidget* owner)
    : ListSelectionForm(dm, QStringLiteral("Kifizetési listák/Bérlap"), owner) {
    setObjectName(QStringLiteral("List_BerlapForm"));
    for (Table* t : {&dm.TableMhely, &dm.TableKifhely, &dm.TableDolgozo, &dm.TableJogcim, &dm.TableSzamfejt,
                     &dm.TableCegek})
        useTable(*t);
    CurrencyEdit1 = addMonthEdit(QStringLiteral("CurrencyEdit1"));
    addEditLine(QStringLiteral("Hónap :"), CurrencyEdit1);
    DateEdit1 = addDateEdit(QStringLiteral("DateEdit1"));
    addEditLine(QStringLiteral("Kifizetés dátuma :"), DateEdit1);
    DateCaption = nullptr;
    for (QLabel* l : findChildren<QLabel*>())
        if (l->text() == QStringLiteral("Kifizetés dátuma :")) DateCaption = l;
    DateCaption->setObjectName(QStringLiteral("DateCaption"));
    addWorkplaceRangeLine(*this);
    addPaymentPlaceRangeLine(*this);
    addEmployeeRangeLine(*this);

    auto option = [this](const char* name, const char* caption, bool checked) {
        auto* box = new QCheckBox(QString::fromUtf8(caption), this);
        box->setObjectName(QString::fromLatin1(name));
        box->setLayoutDirection(Qt::RightToLeft);  // the caption stands before the box
        box->setChecked(checked);
        addEditLine(QString(), box);
        return box;
    };
    CheckBox3 = option("CheckBox3", "Havi bérlap :", false);
    CheckBox2 = option("CheckBox2", "Szabadság adatok :", true);
    CheckBoxListaDatum = addCurrentDateOption();
    addEditLine(QString(), CheckBoxListaDatum);
    CheckBoxAtvetelDatuma = option("CheckBoxAtvetelDatuma", "Átvétel dátuma :", false);
    CheckBox4 = option("CheckBox4", "Névsorba rendezve :", false);
    connect(CheckBox3, &QCheckBox::toggled, this, [this] { monthlyChanged(); });

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setMinimumWidth(300);
    ProgressBar1->setValue(0);
    addEditLine(QString(), ProgressBar1);
    ProgressBar1->setFocusPolicy(Qt::NoFocus);
    setLastControl(MaskEdit6);
    finishLayout();
}

TList_BerlapForm::~TList_BerlapForm() = default;

void TList_BerlapForm::FormShow() {
    setMonth(CurrencyEdit1, payrollFirstAndLast(QStringLiteral("SF_HONAP")).second.toInt());
    presetPaymentDate();
    const std::pair<MaskEdit*, MaskEdit*> ranges[] = {
        {MaskEdit1, MaskEdit2}, {MaskEdit3, MaskEdit4}, {MaskEdit5, MaskEdit6}};
    const char* fields[] = {"SF_DGMHKOD", "SF_DGKHKOD", "SF_DGTORZSSZAM"};
    for (int i = 0; i < 3; ++i) {
        const auto [first, last] = payrollFirstAndLast(QString::fromLatin1(fields[i]));
        ranges[i].first->setValue(first);
        ranges[i].second->setValue(last);
    }
}

void TList_BerlapForm::presetPaymentDate() {
    Query& q = dm().Query1;
    SharedQueryUse use(q);
    ListStatement st;
    st.lines << QStringLiteral("Select SF_KIFIZDAT From '%1'").arg(dm().TableSzamfejt.tableName());
    ListConditions where(st);
    where.equals(QStringLiteral("SF_HONAP"), monthOf(CurrencyEdit1));
    // The latest date alone (descending puts the empty dates last, as ascending put them first): the
    // month's rows of a large staff are not read for it.
    st.lines << QStringLiteral("Order By SF_KIFIZDAT Desc Limit 1");
    OpenListStatement(q, st);
    const QString last = q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("SF_KIFIZDAT")).asString();
    DateEdit1->setValueText(last);
    NyomtatasMehet();
}

void TList_BerlapForm::monthlyChanged() {
    const bool monthly = CheckBox3->isChecked();
    DateEdit1->setVisible(!monthly);
    DateCaption->setEnabled(!monthly);
}

bool TList_BerlapForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == CurrencyEdit1 && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) presetPaymentDate();
    }
    return ListSelectionForm::eventFilter(watched, event);
}

PaySlipSelection TList_BerlapForm::selection() const {
    PaySlipSelection s;
    s.month = monthOf(CurrencyEdit1);
    s.paymentDate = dateOf(DateEdit1);
    s.workplaceFrom = MaskEdit1->value();
    s.workplaceTo = MaskEdit2->value();
    s.paymentPlaceFrom = MaskEdit3->value();
    s.paymentPlaceTo = MaskEdit4->value();
    s.employeeFrom = MaskEdit5->value();
    s.employeeTo = MaskEdit6->value();
    s.monthly = CheckBox3->isChecked();
    s.leave = CheckBox2->isChecked();
    s.byName = CheckBox4->isChecked();
    return s;
}

bool TList_BerlapForm::run(const std::function<void(TList_BerlapQRForm&)>& preview) {
    const PaySlipSelection s = selection();
    std::unique_ptr<TList_BerlapQRForm> report;
    WorkTableRun work;
    work.stem = work_table::kPaySlip;
    work.fillFailure = kPaySlipFillFailure;
    work.fill = [&](TDM1& m, const QString& name) {
        RowProgress progress(ProgressBar1);
        return FillPaySlipTable(
            m, name, s, [&](int rows) { progress.start(rows); }, [&] { progress.step(); });
    };
    work.preview = [&] {
        report = std::make_unique<TList_BerlapQRForm>(dm());
        TList_BerlapQRForm::Options o;
        o.monthly = s.monthly;
        o.byName = s.byName;
        o.month = s.month;
        o.receiptDate = CheckBoxAtvetelDatuma->isChecked();
        report->setShowPrintDate(showPrintDate());
        report->setOptions(o);
        report->setWorkTable(dm().Table1.tableName());
        preview(*report);
    };
    return RunWorkTableList(dm(), work);
}

void TList_BerlapForm::BitBtn1Click() {
    run([](TList_BerlapQRForm& r) { PreviewListReport(r); });
}

}  // namespace dv
