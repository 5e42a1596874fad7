#pragma once
// A help viewer beside the program's windows: not modal, so the main window stays usable while it is
// open. One instance at a time; showing it again brings the open one forward.

#include <QWidget>

class QTextBrowser;

namespace dv {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // source: a file or resource path of an HTML or Markdown document.
    explicit HelpWindow(const QString& source, QWidget* owner = nullptr);
    ~HelpWindow() override;

    // Shows the document in the one help window (created on first use, freed when closed).
    static HelpWindow* showDocument(const QString& source, QWidget* owner = nullptr);
    static HelpWindow* current();

    QTextBrowser* browser() const { return browser_; }
    bool loaded() const { return loaded_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void load(const QString& source);
    QTextBrowser* browser_;
    bool loaded_ = false;
};

}  // namespace dv
