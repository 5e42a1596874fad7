#pragma once
// "Adó/Adatszolgáltatás": the employer's tax assessments of one kind as the "16M29" form-import file.
// The kind is chosen in "Jelleg (E/P/H)"; "M29" asks where to save, writes the file and tells how many
// employee sheets it holds. The buttons rest while a file is being written.

#include <memory>
#include <vector>

#include "platform/ui/ExportWindow.h"

class QComboBox;

namespace dv {

class TDM1;
class ReadOnlyUse;

class TAdo_AdatszolgForm : public ExportWindow {
    Q_OBJECT
public:
    explicit TAdo_AdatszolgForm(TDM1& dm, QWidget* owner = nullptr);
    ~TAdo_AdatszolgForm() override;

    QComboBox* ComboBox1 = nullptr;   // the kind
    QPushButton* BitBtn1 = nullptr;   // "M29"
    QPushButton* BitBtn2 = nullptr;   // "Kilépés"
    QProgressBar* ProgressBar1 = nullptr;

    void BitBtnClick(QPushButton* button);
    // Writes the file of the chosen kind; true when it was written.
    bool WriteM29XmlFile();

private:
    TDM1& dm_;
    std::vector<std::unique_ptr<ReadOnlyUse>> tables_;
};

}  // namespace dv
