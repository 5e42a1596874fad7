#include "payroll/SzervizJav.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/DataModule1.h"
#include "payroll/DiscountRepair.h"
#include "payroll/PayrollContext.h"
#include "payroll/PayrollStore.h"
#include "payroll/PayrollWindowSupport.h"
#include "core/Paths.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/DesignGeometry.h"
#include "platform/ui/MaskEdit.h"

namespace dv {

TSzervizJavForm::TSzervizJavForm(TDM1& dm, QWidget* owner) : Form(owner), dm_(dm) {
    setObjectName(QStringLiteral("SzervizJavForm"));
    setWindowTitle(QStringLiteral("Szerviz/Javítás"));
    store_ = StoreOfDataModule(dm_);
    auto* outer = new QVBoxLayout(this);
    // The ranges of the stored rows are not shown; they only decide whether the run may start.
    const struct {
        const char* name;
        const char* mask;
    } kRanges[] = {{"MaskEdit1", "999999;1; "},
                   {"MaskEdit2", "999999;1; "},
                   {"MaskEdit5", "99999999999;1; "},
                   {"MaskEdit6", "99999999999;1; "}};
    for (int i = 0; i < 4; ++i) {
        ranges_[i] = new MaskEdit(QString::fromLatin1(kRanges[i].mask), this);
        ranges_[i]->setObjectName(QString::fromLatin1(kRanges[i].name));
        ranges_[i]->hide();
    }
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("ListBox1"));
    outer->addWidget(list_, 1);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("ProgressBar1"));
    progress_->setTextVisible(false);
    progress_->setValue(0);
    outer->addWidget(progress_);
    auto* buttons = new QHBoxLayout;
    outer->addLayout(buttons);
    buttons->addStretch(1);
    run_ = new QPushButton(QStringLiteral("Javítás"), this);
    run_->setObjectName(QStringLiteral("BitBtn1"));
    run_->setProperty("Tag", 1);
    run_->setAutoDefault(false);
    exit_ = new QPushButton(QStringLiteral("Kilépés"), this);
    exit_->setObjectName(QStringLiteral("BitBtn2"));
    exit_->setAutoDefault(false);
    buttons->addWidget(run_);
    buttons->addWidget(exit_);
    connect(run_, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(exit_, &QPushButton::clicked, this, [this] { reject(); });
    setCancelButton(exit_);
    ResizeToDesign(this, 820, 420);
}

TSzervizJavForm::~TSzervizJavForm() = default;

void TSzervizJavForm::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    if (shown_) return;
    shown_ = true;
    const PayrollRowRanges r = StoredRowRanges(*store_);
    ranges_[0]->setValue(r.workplaceFrom);
    ranges_[1]->setValue(r.workplaceTo);
    ranges_[2]->setValue(r.employeeFrom);
    ranges_[3]->setValue(r.employeeTo);
    NyomtatasMehet();
}

void TSzervizJavForm::NyomtatasMehet() {
    bool all = true;
    for (MaskEdit* e : ranges_)
        all = all && !e->value().trimmed().isEmpty();
    run_->setEnabled(all);
}

void TSzervizJavForm::BitBtn1Click() {
    progress_->setValue(0);
    run_->setEnabled(false);
    run_->setText(QStringLiteral("Várjon"));
    list_->clear();
    struct Restore {
        TSzervizJavForm* w;
        QPushButton* run;
        QProgressBar* progress;
        ~Restore() {
            run->setText(QStringLiteral("Javítás"));
            run->setEnabled(true);
            progress->setValue(0);
        }
    } restore{this, run_, progress_};
    try {
        RepairWrongDiscounts(
            *store_, ProcessingYear().toInt(),
            [this](int position, int maximum) {
                progress_->setMaximum(maximum);
                progress_->setValue(position);
            },
            [this](const QString& line) { list_->addItem(line); });
        const QString done = QStringLiteral("A javítás sikeresen befejeződött!");
        ShowMessage(done);
        list_->addItem(done);
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Hiba történt a javításkor! \n") + QString::fromUtf8(e.what()),
                  QStringLiteral("Üzenetkezelő"));
    }
}

}  // namespace dv
