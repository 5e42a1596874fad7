#include "lists/List_Cimletjegyz.h"

#include <QLabel>

#include "listkit/ListConditions.h"
#include "listkit/ListLayout.h"
#include "listkit/ListReportPreview.h"
#include "platform/base/Rounding.h"
#include "platform/db/Query.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MaskEdit.h"

namespace dv {

// ---- selection window

TList_CimletjegyzForm::TList_CimletjegyzForm(TDM1& dm, QWidget* owner)
    : PaymentDateAndPlacesForm(dm, QStringLiteral("Kifizetési listák/Címletjegyzék"), owner) {
    setObjectName(QStringLiteral("List_CimletjegyzForm"));
    report_ = std::make_unique<TList_CimletjegyzQRForm>(
        dm, [this] { return dateOf(DateEdit1); }, [this] { return DateEdit1->valueText(); },
        [this] { return RangeText(MaskEdit3, MaskEdit4); });
}

TList_CimletjegyzForm::~TList_CimletjegyzForm() = default;

ListStatement TList_CimletjegyzForm::statement() const {
    // The payment places that have items on the date, in code order. Each place is found by one step
    // along the payment date's index, from the place before it, instead of walking every item of the
    // date (a large staff has hundreds of thousands on one date and only a few places).
    ListStatement s;
    const QString table = dm().TableSzamfejt.tableName();
    s.values = {{QStringLiteral("hely_tol"), MaskEdit3->value().trimmed()},
                {QStringLiteral("hely_ig"), MaskEdit4->value().trimmed()},
                {QStringLiteral("datum"), dateOf(DateEdit1)}};
    s.lines << QStringLiteral("With Recursive Hely(Kod) As (")
            << QStringLiteral("Select (Select SF_DGKHKOD From '%1' Where SF_KIFIZDAT = :datum And SF_DGKHKOD >= :hely_tol "
                              "And SF_DGKHKOD <= :hely_ig Order By SF_DGKHKOD Limit 1)")
                   .arg(table)
            << QStringLiteral("Union All")
            << QStringLiteral("Select (Select SF_DGKHKOD From '%1' Where SF_KIFIZDAT = :datum And SF_DGKHKOD > Hely.Kod "
                              "And SF_DGKHKOD <= :hely_ig Order By SF_DGKHKOD Limit 1) From Hely Where Hely.Kod Is Not Null)")
                   .arg(table)
            << QStringLiteral("Select Kod As SF_DGKHKOD From Hely Where Kod Is Not Null");
    return s;
}

void TList_CimletjegyzForm::BitBtn1Click() {
    RunFilteredPayrollList(dm(), statement(), *report_, [this] { PreviewListReport(*report_); });
}

void TList_CimletjegyzForm::FormClose() {
    report_.reset();
}

}  // namespace dv
