#include "tax/Ado_M30mod.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "core/DataModule1.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/DesignGeometry.h"
#include "tax/M30Certificate.h"
#include "tax/FormTableGrid.h"
#include "tax/M30FormFile.h"

namespace dv {

TAdo_M30modForm::TAdo_M30modForm(TDM1& dm, QWidget* owner) : GridEditForm(owner), dm_(dm) {
    setObjectName(QStringLiteral("Ado_M30modForm"));
    setWindowTitle(QStringLiteral("Adó/M30 Módosítás"));
    ResizeToDesign(this, 900, 520);
    employees_ = std::make_unique<ReadOnlyUse>(dm_.TableDolgozo);
    Table& m30 = dm_.TableM30;
    m30.close();
    m30.setReadOnly(false);
    m30.open();

    std::vector<EditGridColumn> columns =
        FormTableColumns(m30, QStringLiteral("M30"), {QStringLiteral("M30_DGTORZSSZAM")}, QStringLiteral("M30_szarmDGNEV"));

    const PersonLine under = MakePersonLine(this);
    DBText1 = under.number;
    DBText2 = under.name;
    BitBtn1 = new QPushButton(QStringLiteral("XML SZJA"), under.panel);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    under.line->addWidget(BitBtn1);

    setUp(&m30, std::move(columns), under.panel);
    // No certificate is added by hand: the compilation makes them.
    button(5)->hide();
    auto browsing = [this] { BitBtn1->setEnabled(!editing()); };
    observer_ = m30.addObserver([browsing](DataEvent e, const Field*) {
        if (e == DataEvent::StateChanged || e == DataEvent::Opened) browsing();
    });
    browsing();
    afterMove();
}

TAdo_M30modForm::~TAdo_M30modForm() {
    Table& m30 = dm_.TableM30;
    if (observer_) m30.removeObserver(observer_);
    detach();
    if (m30.active()) {
        if (editing()) m30.cancel();
        m30.close();
    }
    employees_.reset();
}

bool TAdo_M30modForm::rowAcceptable() {
    Table& m30 = dm_.TableM30;
    try {
        M30Values values = ReadM30Record(m30);
        CalcM30DerivedRows(values, M30DerivedSteps::Repeatable);
        WriteM30Record(values, m30);
    } catch (const std::exception& e) {
        // A sum beyond the fields' range: the certificate stays in editing with what was typed.
        ShowError(QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

void TAdo_M30modForm::afterMove() {
    if (!DBText1) return;
    Table& m30 = dm_.TableM30;
    const bool on = m30.active() && !m30.isEmpty();
    DBText1->setText(on ? m30.fieldByName(QStringLiteral("M30_DGTORZSSZAM")).asString() : QString());
    DBText2->setText(on ? m30.fieldByName(QStringLiteral("M30_szarmDGNEV")).asString() : QString());
}

void TAdo_M30modForm::BitBtn1Click() {
    if (editing()) return;
    // The certificate the grid stands on, as the employee's 16SZJA return file.
    WriteM30FormFile(dm_, this);
}

}  // namespace dv
