#include "report/Varjon.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace dv {

TVarjonForm* VarjonForm = nullptr;

TVarjonForm::TVarjonForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("VarjonForm"));
    setWindowTitle(QStringLiteral("Üzenet"));
    auto* layout = new QVBoxLayout(this);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(25);
    ProgressBar1->setTextVisible(false);
    Label1 = new QLabel(QStringLiteral("Kérem várjon türelemmel, a számítógép dolgozik!"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("Feldolgozott lapok száma :"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    BitBtn1 = new QPushButton(QStringLiteral("Megszakít"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setEnabled(false);
    BitBtn1->setAutoDefault(false);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);

    auto* counter = new QHBoxLayout;
    counter->addWidget(Label2);
    counter->addWidget(Label3, 1);
    layout->addWidget(ProgressBar1);
    layout->addWidget(Label1);
    layout->addLayout(counter);
    layout->addWidget(BitBtn1, 0, Qt::AlignHCenter);

    connect(Timer1, &QTimer::timeout, this, &TVarjonForm::Timer1Timer);
    connect(BitBtn1, &QPushButton::clicked, this, &TVarjonForm::BitBtn1Click);
}

void TVarjonForm::Timer1Timer() {
    const int step = 25;
    int next = ProgressBar1->value() + step;
    if (next > ProgressBar1->maximum()) next = ProgressBar1->minimum() + (next - ProgressBar1->maximum());
    ProgressBar1->setValue(next);
}

void TVarjonForm::BitBtn1Click() {
    Abort = true;
}

void TVarjonForm::showEvent(QShowEvent* event) {
    Timer1->start();
    QDialog::showEvent(event);
}

void TVarjonForm::hideEvent(QHideEvent* event) {
    Timer1->stop();
    QDialog::hideEvent(event);
}

void TVarjonForm::keyPressEvent(QKeyEvent* event) {
    // The dialog closes only when the build ends or stops, never by Esc.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace dv
