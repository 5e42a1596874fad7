#include "monthly/MABadatszSzakkepzesi.h"

#include <QProgressBar>

#include "core/DataModule1.h"
#include "core/Paths.h"
#include "monthly/TrainingContributionFile.h"
#include "platform/db/Database.h"

namespace dv {

TMABadatszSzakkepzesiForm::TMABadatszSzakkepzesiForm(TDM1& dm, QWidget* owner)
    : ReturnFileForm(dm, "MABadatszSzakkepzesiForm", QStringLiteral("Havi adó/Szakképzési hozzájárulás adatszolgáltatás"), owner) {}

QString TMABadatszSzakkepzesiForm::composeFileName(const QString& folder, const QString& companyCode,
                                                   const QString& month, const QString& kind) const {
    return TrainingContributionFileName(folder, companyCode, month, kind);
}

bool TMABadatszSzakkepzesiForm::writeFile(const QString& path) {
    ProgressBar1->setMaximum(2);
    ProgressBar1->setValue(1);
    return WriteTrainingContributionFile(*dm().TableSzamfejt.database(), companyCode(), ProcessingYear().toInt(),
                                         month(), path);
}

}  // namespace dv
