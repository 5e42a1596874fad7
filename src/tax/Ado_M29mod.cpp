#include "tax/Ado_M29mod.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "core/DataModule1.h"
#include "platform/db/EngineError.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/DesignGeometry.h"
#include "tax/FormTableGrid.h"
#include "tax/M29Assessment.h"

namespace dv {

TAdo_M29modForm::TAdo_M29modForm(TDM1& dm, QWidget* owner) : GridEditForm(owner), dm_(dm) {
    setObjectName(QStringLiteral("Ado_M29modForm"));
    setWindowTitle(QStringLiteral("Adó/M29 Módosítás"));
    ResizeToDesign(this, 900, 520);
    employees_ = std::make_unique<ReadOnlyUse>(dm_.TableDolgozo);
    declarations_ = std::make_unique<ReadOnlyUse>(dm_.TableNyilat);
    Table& m29 = dm_.TableM29;
    m29.close();
    m29.setReadOnly(false);
    m29.open();

    std::vector<EditGridColumn> columns =
        FormTableColumns(m29, QStringLiteral("M29"), {QStringLiteral("M29_DGADOAZ"), QStringLiteral("M29_DGTORZSSZAM")},
                         QStringLiteral("M29_szarmDGNEV"));

    const PersonLine under = MakePersonLine(this);
    DBText1 = under.number;
    DBText2 = under.name;
    EditButton = new QPushButton(QStringLiteral("..."), under.panel);
    EditButton->setObjectName(QStringLiteral("DBGrid1EditButton"));
    EditButton->setToolTip(QStringLiteral("F2"));
    EditButton->setAutoDefault(false);
    EditButton->setFixedWidth(DesignWidth(28));
    connect(EditButton, &QPushButton::clicked, this, [this] { DBGrid1EditButtonClick(); });
    BitBtn1 = new QPushButton(QStringLiteral("Adószámítás"), under.panel);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setProperty("Tag", 1);
    BitBtn1->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    under.line->insertWidget(0, EditButton);
    under.line->addWidget(BitBtn1);

    setUp(&m29, std::move(columns), under.panel);
    auto follow = [this] {
        BitBtn1->setEnabled(!editing());
        EditButton->setEnabled(editing());
    };
    observer_ = m29.addObserver([follow](DataEvent e, const Field*) {
        if (e == DataEvent::StateChanged || e == DataEvent::Opened) follow();
    });
    follow();
    afterMove();
}

TAdo_M29modForm::~TAdo_M29modForm() {
    Table& m29 = dm_.TableM29;
    if (observer_) m29.removeObserver(observer_);
    detach();
    if (m29.active()) {
        if (editing()) m29.cancel();
        m29.close();
    }
    declarations_.reset();
    employees_.reset();
}

bool TAdo_M29modForm::rowAcceptable() {
    Table& m29 = dm_.TableM29;
    try {
        // A new sheet is saved as typed; its derived rows come with its next correction or "Adószámítás".
        if (m29.state() == DataSetState::Edit) CalcM29DerivedRows(m29);
    } catch (const std::exception& e) {
        // A sum beyond the fields' range: the sheet stays in editing with what was typed.
        ShowError(QString::fromUtf8(e.what()));
        return false;
    }
    for (const char* name : {"M29_JELLEG", "M29_HOZOTTJOV"}) {
        Field& f = m29.fieldByName(QString::fromLatin1(name));
        if (!f.isNull()) f.setAsString(f.asString().toUpper());
    }
    return true;
}

void TAdo_M29modForm::afterMove() {
    if (!DBText1) return;
    Table& m29 = dm_.TableM29;
    const bool on = m29.active() && (editing() || !m29.isEmpty());
    DBText1->setText(on ? m29.fieldByName(QStringLiteral("M29_DGTORZSSZAM")).asString() : QString());
    DBText2->setText(on ? m29.fieldByName(QStringLiteral("M29_szarmDGNEV")).asString() : QString());
}

void TAdo_M29modForm::BitBtn1Click() {
    if (editing()) return;
    Table& m29 = dm_.TableM29;
    m29.disableControls();
    try {
        RenumberM29Rows(m29);
    } catch (const SilentAbort&) {
        // The data module has told what was wrong; the sheets before it are numbered.
    } catch (const EngineError& e) {
        ShowError(e.message());
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    }
    m29.enableControls();
    grid()->reload();
    afterMove();
}

void TAdo_M29modForm::DBGrid1EditButtonClick() {
    if (!editing()) return;
    Table& employees = dm_.TableDolgozo;
    if (!PickEmployee(employees, this)) return;
    Table& m29 = dm_.TableM29;
    m29.fieldByName(QStringLiteral("M29_DGTORZSSZAM"))
        .setAsString(employees.fieldByName(QStringLiteral("DG_TORZSSZAM")).asString());
    m29.fieldByName(QStringLiteral("M29_DGADOAZ")).setAsString(employees.fieldByName(QStringLiteral("DG_ADOAZ")).asString());
    grid()->reload();
    afterMove();
}

bool TAdo_M29modForm::pickList(QWidget*) {
    if (!editing()) return false;
    DBGrid1EditButtonClick();
    return true;
}

}  // namespace dv
