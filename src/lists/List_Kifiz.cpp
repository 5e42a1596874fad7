#include "lists/List_Kifiz.h"

#include <QLabel>

#include "listkit/ListConditions.h"
#include "listkit/ListLayout.h"
#include "listkit/ListReportPreview.h"
#include "platform/db/Query.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MaskEdit.h"

namespace dv {

// ---- selection window

TList_KifizForm::TList_KifizForm(TDM1& dm, QWidget* owner)
    : PaymentDateAndPlacesForm(dm, QStringLiteral("Kifizetési listák/Kifizetési lista"), owner) {
    setObjectName(QStringLiteral("List_KifizForm"));
    report_ = std::make_unique<TList_KifizQRForm>(dm);
}

TList_KifizForm::~TList_KifizForm() = default;

ListStatement TList_KifizForm::statement() const {
    ListStatement s;
    s.lines << QStringLiteral("Select Distinct SF_KIFIZDAT, SF_DGKHKOD From '%1'").arg(this->dm().TableSzamfejt.tableName());
    ListConditions where(s);
    placesOnDate(where);
    s.lines << QStringLiteral("Order By SF_DGKHKOD");
    return s;
}

void TList_KifizForm::BitBtn1Click() {
    RunFilteredPayrollList(dm(), statement(), *report_, [this] { PreviewListReport(*report_); });
}

void TList_KifizForm::FormClose() {
    report_.reset();
}

}  // namespace dv
