#pragma once
// The grid search-and-filter dialog: chosen columns of one table in a read-only grid through a query,
// type-ahead, column moves that re-sort, comparison filters on the first column as bound parameters,
// column totals, and the export of what it shows to a spreadsheet file. Enter or a double click
// chooses a row; the caller gets the row identity of the chosen record of the table, usable on its own
// handle of the same table.
#include <QDialog>
#include <QTimer>
#include <stdexcept>

#include "pickers/FilteredQuery.h"
#include "pickers/VindraSearchLanguage.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/WhereClause.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Form.h"

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QSplitter;

namespace dv {

// A fault of the dialog's set-up (wrong lists, unsupported field type).
class VindraSearchError : public std::runtime_error {
public:
    explicit VindraSearchError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// Error box captioned with the application's title: the text, a line break and the error's message.
void ShowSearchError(const QString& text, const QString& errorMessage);
// The width in pixels of a text in the font (the default font when none), bold when asked, plus 4.
int TextPixelWidth(const QString& text, const QFont* font, bool bold);
// "#,##0.00" with the Hungarian separators: a no-break space between thousands, a decimal comma.
QString FormatTotal(long double value);

// Shows the dialog and returns the chosen record's row identity, or an invalid bookmark (no choice,
// or an error, which has then been shown). See TfrmVindraSearch for the arguments' meaning.
Bookmark ShowVindraSearch(const QStringList& fieldNames, const std::vector<qint16>& widths,
                          const QStringList& displayLabels, const QString& databaseName,
                          const QString& tableName, const DataSet* labelSource, const Bookmark& startBookmark,
                          const WhereClause& where, QChar language);

class TfrmVindraSearch : public Form {
    Q_OBJECT
public:
    explicit TfrmVindraSearch(QWidget* owner = nullptr);
    ~TfrmVindraSearch() override;

    // Set-up steps of ShowVindraSearch, in its order.
    void NyelvBeallit(QChar language);
    void NevjegyVizsgal(QString& where);
    void openTable(const QString& databaseName, const QString& tableName, const DataSet* labelSource);
    void TableDisplayLabelBeallit(const QStringList& fieldNames, const QStringList& displayLabels);
    void TableTagBeallit(const QStringList& fieldNames, const std::vector<qint16>& widths);
    void MezoTipusEllenoriz();
    void KezdetiSQLosszeallit(const QStringList& fieldNames, const WhereClause& where);
    void SzelessegBeallit();
    void openQuery();
    void MegkeresQueryben(const Bookmark& tableRow);
    // The table row of the query's current row.
    Bookmark MegkeresTableban();
    bool chosen() const { return chosen_; }

    // Menu and pop-up handlers.
    void PopupMenu1Popup();
    void PopupGridClick(QAction* item);
    void DBGrid1ColumnMoved(int from, int to);
    void DBGrid1TitleClick(int column);
    void PopupTitleClick();
    void MNU_Kuldes_FajlbaClick();
    void ExportGridToExcel(const QString& fileName);
    void MNUClick(QAction* item);

    QTimer* typeAheadTimer() { return &timer_; }
    void Timer1Timer();
    Query& query() { return query1_; }
    Table& table() { return table1_; }
    QString statusText(int panel) const;
    QMenu* titleMenu() { return popupMenu2_; }

    // The hidden field that carries each query row's identity in the table.
    static QString rowIdentityField() { return QStringLiteral("VS_SORAZON"); }

protected:
    bool formKeyDown(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class WheelToArrows;
    void FormKeyPress(const QString& text, bool backspace);
    void Query1AfterOpen();
    void Query1AfterScroll();
    void SetGridColumns();
    void showLists();
    QString selectLine(const QStringList& names) const;
    QStringList shownFieldNames() const;

    QChar language_ = QLatin1Char('H');
    bool chosen_ = false;
    int titleColumn_ = 0;
    int tickCount_ = 0;
    QString tableName_;

    Table table1_;
    // The query, its caller's clause and its filters; the dialog only shows it.
    FilteredQuery filtered_{QStringLiteral("Param"), QStringLiteral(",")};
    Query& query1_ = filtered_.query();
    QMenuBar* menu_;
    QMenu* mnuKuldes_;
    QMenu* mnuSugo_;
    QAction *mnuKuldesNyomtat_, *mnuKuldesFajlba_, *mnuSugoKivalaszt_, *mnuSugoNevjegy_;
    QLineEdit* edit1_;
    DbGrid* grid_;
    QSplitter* splitter1_;
    QListWidget* listBox1_;
    QListWidget* listBox2_;
    QListWidget* listBox3_;
    QLabel* status_[3];
    QMenu* popupMenu1_;
    QMenu* popupMenu2_;
    QAction* elore_;
    QAction* cmp_[6];
    QAction *egyenloUres_, *nemEgyenloUres_, *szuroFelt_, *osszeg_, *szuroFeltTorles_, *osszegSzam_,
        *osszegTorles_, *teljesSor_;
    QTimer timer_;
    std::unique_ptr<WheelToArrows> wheel_;
    int observer_ = 0;
};

// The help box: a fixed text in a read-only, scrolling box and an OK button.
class TfrmVindraSearchHelp : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVindraSearchHelp(QWidget* parent = nullptr);
    static QStringList helpLines();
};

class TfrmVindraSearchAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVindraSearchAbout(QWidget* parent = nullptr);
};

}  // namespace dv
