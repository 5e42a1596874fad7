#include "monthly/MABadatsz.h"

#include <QComboBox>
#include <QProgressBar>

#include "core/DataModule1.h"
#include "monthly/MonthlyReturnFile.h"
#include "platform/db/Database.h"

namespace dv {

TMABadatszForm::TMABadatszForm(TDM1& dm, QWidget* owner)
    : ReturnFileForm(dm, "MABadatszForm", QStringLiteral("Havi adó/Havi adóbevallás adatszolgáltatás"), owner) {}

QString TMABadatszForm::composeFileName(const QString& folder, const QString& companyCode, const QString& month,
                                        const QString& kind) const {
    return MonthlyReturnFileName(folder, companyCode, month, kind);
}

bool TMABadatszForm::writeFile(const QString& path) {
    const auto outcome = WriteMonthlyReturnFile(*dm().TableSzamfejt.database(), companyCode(), month(),
                                                ComboBox1->currentText(), path, [this](int done, int total) {
                                                    ProgressBar1->setMaximum(std::max(total, 1));
                                                    ProgressBar1->setValue(done);
                                                });
    return outcome == ReturnFileOutcome::Written;
}

}  // namespace dv
