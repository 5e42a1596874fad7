#include "tax/Ado_Adatszolg.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "core/DataModule1.h"
#include "core/ExportFolder.h"
#include "listkit/ListReportForm.h"
#include "platform/db/ReadOnlyUse.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/DesignGeometry.h"
#include "tax/M29FormFile.h"

namespace dv {

TAdo_AdatszolgForm::TAdo_AdatszolgForm(TDM1& dm, QWidget* owner)
    : ExportWindow("Ado_AdatszolgForm", QStringLiteral("Adó/Adatszolgáltatás"), owner), dm_(dm) {
    ResizeToDesign(this, 330, 150);
    for (Table* t : {&dm_.TableJogcim, &dm_.TableDolgozo, &dm_.TableSzamfejt, &dm_.TableCegek, &dm_.TableNyilat})
        tables_.push_back(std::make_unique<ReadOnlyUse>(*t));
    // A company that never had an assessment may lack these; the file then holds the employer's sheet.
    for (Table* t : {&dm_.TableM29, &dm_.TableM292})
        if (t->active() || t->exists()) tables_.push_back(std::make_unique<ReadOnlyUse>(*t));

    auto* label = new QLabel(QStringLiteral("Jelleg (E/P/H)"), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setGeometry(DesignRect(16, 20, 100, 20));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({"E", "P", "H", "H1", "H2", "H3", "H4", "H5", "H6", "H7", "H8", "H9"});
    ComboBox1->setCurrentIndex(0);
    ComboBox1->setGeometry(DesignRect(120, 18, 60, 22));
    label->setBuddy(ComboBox1);

    ProgressBar1 = addProgressBar(nullptr, "ProgressBar1", true);
    ProgressBar1->setGeometry(DesignRect(16, 56, 298, 16));

    BitBtn1 = addButton(nullptr, "BitBtn1", QStringLiteral("M29"));
    BitBtn1->setGeometry(DesignRect(16, 96, 90, 28));
    BitBtn2 = addButton(nullptr, "BitBtn2", QStringLiteral("Kilépés"));
    BitBtn2->setGeometry(DesignRect(224, 96, 90, 28));
    for (QPushButton* b : {BitBtn1, BitBtn2})
        connect(b, &QPushButton::clicked, this, [this, b] { BitBtnClick(b); });
    setTabOrder(ComboBox1, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
}

TAdo_AdatszolgForm::~TAdo_AdatszolgForm() {
    // Closed in the reverse order of opening.
    while (!tables_.empty()) tables_.pop_back();
}

void TAdo_AdatszolgForm::BitBtnClick(QPushButton* button) {
    if (button == BitBtn2) {
        close();
        return;
    }
    Run run(*this, {BitBtn1, BitBtn2});
    if (!dm_.TableCegek.locate(QStringLiteral("CG_KOD"), CurrentCompanyCode(dm_))) {
        ShowMessage(QStringLiteral("Hiba történt..."));
        return;
    }
    if (button->text() == QLatin1String("M29")) WriteM29XmlFile();
}

bool TAdo_AdatszolgForm::WriteM29XmlFile() {
    const QString kind = ComboBox1->currentText();
    const QString code = dm_.TableCegek.fieldByName(QStringLiteral("CG_KOD")).asString();
    const QString path = ChooseExportFileName(EmployerAssessmentExport(), M29FormFileName(code, kind));
    if (path.isEmpty()) return false;
    M29Export data;
    try {
        data = ReadM29Export(dm_, kind);
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Hiba történt a(z) %1 fájl írása során...\r%2").arg(QFileInfo(path).fileName(), QString::fromUtf8(e.what())),
                  QStringLiteral("Üzenet"));
        return false;
    }
    ProgressBar1->setMaximum(std::max<int>(1, static_cast<int>(data.sheets.size())));
    // One step per employee sheet.
    if (!WriteM29FormImportFile(path, data, [this](int done) { ProgressBar1->setValue(done); })) return false;
    ShowMessage(QStringLiteral("A feldolgozott tételek száma: %1").arg(data.sheets.size()));
    return true;
}

}  // namespace dv
