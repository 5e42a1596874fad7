#pragma once
// "Havi adó/Havi adóbevallás adatszolgáltatás": writes the month's "08" return of the chosen kind, the
// employer's sheet and every person's sheet, as <company>_<MM>_<kind>.xml into the folder shown.

#include "monthly/ReturnFileForm.h"

namespace dv {

class TMABadatszForm : public ReturnFileForm {
    Q_OBJECT
public:
    explicit TMABadatszForm(TDM1& dm, QWidget* owner = nullptr);

protected:
    QString composeFileName(const QString& folder, const QString& companyCode, const QString& month,
                            const QString& kind) const override;
    bool writeFile(const QString& path) override;
};

}  // namespace dv
