#pragma once
// "Havi adó/Szakképzési hozzájárulás adatszolgáltatás": writes the month's vocational-training
// contribution return as <company>SZK_<MM>_<kind>.xml into the folder shown. Its menu item is hidden;
// the window is reached through the window registry.

#include "monthly/ReturnFileForm.h"

namespace dv {

class TMABadatszSzakkepzesiForm : public ReturnFileForm {
    Q_OBJECT
public:
    explicit TMABadatszSzakkepzesiForm(TDM1& dm, QWidget* owner = nullptr);

protected:
    QString composeFileName(const QString& folder, const QString& companyCode, const QString& month,
                            const QString& kind) const override;
    bool writeFile(const QString& path) override;
};

}  // namespace dv
