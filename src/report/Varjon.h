#pragma once
// The wait dialog shown while a report's pages are made: a moving bar, the number of pages made and
// "Megszakít", which asks the preview to stop the build at its next page.

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace dv {

class TVarjonForm : public QDialog {
    Q_OBJECT
public:
    explicit TVarjonForm(QWidget* parent = nullptr);

    QProgressBar* ProgressBar1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;        // pages made
    QPushButton* BitBtn1;  // "Megszakít"
    QTimer* Timer1;
    bool Abort = false;

    // One timer tick: the bar moves one step and starts over past its end.
    void Timer1Timer();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BitBtn1Click();
};

// The program-wide instance, owned by the preview window that created it; null when none is open.
extern TVarjonForm* VarjonForm;

}  // namespace dv
