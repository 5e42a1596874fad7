#include "masterdata/UtalMod.h"

#include <QHBoxLayout>
#include <QLabel>

#include "core/DataModule1.h"
#include "masterdata/ItemsToTransfer.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/DesignGeometry.h"

namespace dv {

TUtalModForm::TUtalModForm(TDM1& dm, QWidget* owner) : GridEditForm(owner), dm_(dm) {
    setObjectName(QStringLiteral("UtalModForm"));
    setWindowTitle(QStringLiteral("Szerviz/Utalandó tételek karbantartása"));
    ResizeToDesign(this, 940, 420);
    dm_.TableJogcim.setReadOnly(true);
    dm_.TableUtal.open();

    auto* info = new QWidget(this);
    info->setObjectName(QStringLiteral("Panel2"));
    auto* row = new QHBoxLayout(info);
    row->setContentsMargins(4, 0, 4, 0);
    code_ = new QLabel(info);
    code_->setObjectName(QStringLiteral("DBText1"));
    code_->setMinimumWidth(DesignWidth(60));
    name_ = new QLabel(info);
    name_->setObjectName(QStringLiteral("DBText2"));
    row->addWidget(code_);
    row->addWidget(name_, 1);

    // Every pay-element code has up to four characters ("155A", "3273"): so has the item's.
    setUp(
        &dm_.TableUtal,
        {{.fieldName = QStringLiteral("UT_JCKOD"),
          .title = QStringLiteral("Jogcím kód"),
          .width = 90,
          .editable = true,
          .maxLength = 4},
         {.fieldName = QStringLiteral("UT_szarmJCNEV"), .title = QStringLiteral("Jogcím név"), .width = 180},
         {.fieldName = QStringLiteral("UT_AZON"),
          .title = QStringLiteral("Azonosító"),
          .width = 110,
          .editable = true,
          .maxLength = 30},
         {.fieldName = QStringLiteral("UT_DOLGKAPCS"),
          .title = QStringLiteral("Dolgozó kapcsolat"),
          .width = 140,
          .editable = true,
          .maxLength = 30},
         {.fieldName = QStringLiteral("UT_SZAMLA"),
          .title = QStringLiteral("Számlaszám"),
          .width = 190,
          .editable = true,
          .maxLength = 26},
         {.fieldName = QStringLiteral("UT_OSSZEG"),
          .title = QStringLiteral("Összeg"),
          .width = 100,
          .editable = true}},
        info);
    setLikeRecordWindows(true);
    afterMove();
}

TUtalModForm::~TUtalModForm() {
    detach();
    if (dm_.TableUtal.active()) {
        if (editing()) dm_.TableUtal.cancel();
        dm_.TableUtal.close();
    }
    if (dm_.TableJogcim.active()) dm_.TableJogcim.close();
    dm_.TableJogcim.setReadOnly(false);
}

bool TUtalModForm::rowAcceptable() {
    Field& link = dm_.TableUtal.fieldByName(QStringLiteral("UT_DOLGKAPCS"));
    const QString typed = link.asString();
    if (typed.trimmed().isEmpty()) return true;
    const auto name = EmployeeFieldName(typed);
    if (!name) {
        ShowMessage(NotAnEmployeeFieldText());
        return false;
    }
    if (*name != typed) link.setAsString(*name);
    return true;
}

void TUtalModForm::afterMove() {
    if (!code_ || !dm_.TableUtal.active()) return;
    code_->setText(dm_.TableUtal.fieldByName(QStringLiteral("UT_JCKOD")).asString());
    name_->setText(dm_.TableUtal.fieldByName(QStringLiteral("UT_szarmJCNEV")).asString());
}

}  // namespace dv
