#include "pickers/VindraSearch.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

#include "core/Paths.h"
#include "pickers/PickerSupport.h"
#include "platform/base/Dates.h"
#include "platform/base/Rounding.h"
#include "platform/db/Paths.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/Application.h"
#include "platform/ui/DesignGeometry.h"
#include "platform/xls/GridExport.h"

namespace dv {

namespace {

constexpr int kSplitterMinSize = 30;

QRect WorkArea(const QWidget* w) {
    const QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

QString DateTimeText(double serial) {
    const QDate d = ToQDate(std::floor(serial));
    const double frac = serial - std::floor(serial);
    const int secs = static_cast<int>(RoundHalfAway(static_cast<long double>(frac) * 86400.0L));
    QString text = d.isValid() ? d.toString(QStringLiteral("yyyy.MM.dd")) : QString();
    if (secs > 0) text += QLatin1Char(' ') + QTime(0, 0).addSecs(secs).toString(QStringLiteral("hh:mm:ss"));
    return text;
}

QString ValueText(const Field& f) {
    if (f.isNull()) return QString();
    switch (f.dataType()) {
        case FieldType::Date:
            return DateToTextOrEmpty(f.asDateTime());
        case FieldType::DateTime:
            return DateTimeText(f.asDateTime());
        default:
            return f.asString();
    }
}

bool SupportedType(FieldType t) {
    switch (t) {
        case FieldType::String:
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::Boolean:
        case FieldType::Float:
        case FieldType::Currency:
        case FieldType::Date:
        case FieldType::Time:
        case FieldType::DateTime:
        case FieldType::AutoInc:
            return true;
        default:
            return false;
    }
}

// A column totalled by the totals item. A row counter is a number, but its total means nothing.
bool Totalled(FieldType t) {
    return IsNumericFieldType(t) && t != FieldType::AutoInc;
}

bool PlainName(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

const char* const kOps[6] = {">", ">=", "=", "<=", "<", "<>"};
const char* const kCmpNames[6] = {"PopupGrid_Nagyobb", "PopupGrid_NagyobbEgyenlo",
                                  "PopupGrid_Egyenlo", "PopupGrid_KisebbEgyenlo",
                                  "PopupGrid_Kisebb",  "PopupGrid_NemEgyenlo"};

}  // namespace

// While the dialog exists, a turn of the mouse wheel anywhere in the program moves the grid a row per
// notch: it becomes an arrow key for the widget that has the focus.
class TfrmVindraSearch::WheelToArrows : public QObject {
public:
    WheelToArrows() { qApp->installEventFilter(this); }
    ~WheelToArrows() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel) return false;
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const Qt::Key key = wheel->angleDelta().y() > 0 ? Qt::Key_Up : Qt::Key_Down;
        QObject* target = QApplication::focusWidget() ? QApplication::focusWidget() : watched;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
        return true;
    }
};

void ShowSearchError(const QString& text, const QString& errorMessage) {
    MessageRequest r;
    r.caption = ApplicationTitle();
    r.text = text + QLatin1Char('\n') + errorMessage;
    r.icon = MsgIcon::Error;
    r.buttons = MbOk;
    Prompts().message(r);
}

int TextPixelWidth(const QString& text, const QFont* font, bool bold) {
    QFont f = font ? *font : QApplication::font();
    f.setBold(bold);
    return QFontMetrics(f).horizontalAdvance(text) + 4;
}

QString FormatTotal(long double value) {
    const long double cents = static_cast<long double>(RoundHalfAway(value * 100.0L));
    const bool negative = cents < 0;
    const long long whole = static_cast<long long>(std::fabs(cents)) / 100;
    const long long frac = static_cast<long long>(std::fabs(cents)) % 100;
    QString digits = QString::number(whole);
    QString grouped;
    for (int i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += QChar(0x00A0);
        grouped += digits[i];
    }
    return (negative ? QStringLiteral("-") : QString()) + grouped + QLatin1Char(',') +
           QStringLiteral("%1").arg(frac, 2, 10, QLatin1Char('0'));
}

// ---- the dialog ------------------------------------------------------------------------------------

TfrmVindraSearch::TfrmVindraSearch(QWidget* owner) : Form(owner) {
    setObjectName(QStringLiteral("frmVindraSearch"));
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setKeyPreview(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The width rules decide the window's size, not the sum of the status panels.
    layout->setSizeConstraint(QLayout::SetNoConstraint);

    menu_ = new QMenuBar(this);
    menu_->setObjectName(QStringLiteral("MainMenu1"));
    mnuKuldes_ = menu_->addMenu(QString());
    mnuKuldes_->setObjectName(QStringLiteral("MNU_Kuldes"));
    mnuKuldesNyomtat_ = mnuKuldes_->addAction(QString());
    mnuKuldesNyomtat_->setObjectName(QStringLiteral("MNU_Kuldes_Nyomtat"));
    mnuKuldesNyomtat_->setVisible(false);
    mnuKuldesFajlba_ = mnuKuldes_->addAction(QString());
    mnuKuldesFajlba_->setObjectName(QStringLiteral("MNU_Kuldes_Fajlba"));
    mnuSugo_ = menu_->addMenu(QString());
    mnuSugo_->setObjectName(QStringLiteral("MNU_Sugo"));
    mnuSugoKivalaszt_ = mnuSugo_->addAction(QString());
    mnuSugoKivalaszt_->setObjectName(QStringLiteral("MNU_Sugo_Kivalaszt"));
    mnuSugo_->addSeparator();
    mnuSugoNevjegy_ = mnuSugo_->addAction(QString());
    mnuSugoNevjegy_->setObjectName(QStringLiteral("MNU_Sugo_Nevjegy"));
    layout->setMenuBar(menu_);
    connect(mnuKuldesFajlba_, &QAction::triggered, this, [this] { MNU_Kuldes_FajlbaClick(); });
    connect(mnuSugoKivalaszt_, &QAction::triggered, this, [this] { MNUClick(mnuSugoKivalaszt_); });
    connect(mnuSugoNevjegy_, &QAction::triggered, this, [this] { MNUClick(mnuSugoNevjegy_); });

    auto* panel1 = new QWidget(this);
    panel1->setObjectName(QStringLiteral("Panel1"));
    edit1_ = new QLineEdit(panel1);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    edit1_->setMaxLength(255);
    panel1->setFixedHeight(edit1_->sizeHint().height());
    layout->addWidget(panel1);

    splitter1_ = new QSplitter(Qt::Vertical, this);
    splitter1_->setObjectName(QStringLiteral("Splitter1"));
    grid_ = new DbGrid(splitter1_);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setColumnsMovable(true);
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    listBox3_ = new QListWidget(splitter1_);
    listBox3_->setObjectName(QStringLiteral("ListBox3"));
    splitter1_->addWidget(grid_);
    splitter1_->addWidget(listBox3_);
    splitter1_->setCollapsible(0, false);
    layout->addWidget(splitter1_, 1);
    listBox1_ = new QListWidget(this);
    listBox1_->setObjectName(QStringLiteral("ListBox1"));
    listBox1_->hide();
    listBox2_ = new QListWidget(this);
    listBox2_->setObjectName(QStringLiteral("ListBox2"));
    listBox2_->hide();

    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    const int widths[3] = {100, 42, 50};
    for (int i = 0; i < 3; ++i) {
        status_[i] = new QLabel(bar);
        status_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        status_[i]->setFixedWidth(DesignWidth(widths[i]));
        if (i < 2) status_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        bar->addWidget(status_[i]);
    }
    status_[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(bar);

    popupMenu1_ = new QMenu(this);
    popupMenu1_->setObjectName(QStringLiteral("PopupMenu1"));
    auto item = [this](const char* name) {
        QAction* a = popupMenu1_->addAction(QString());
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [this, a] { PopupGridClick(a); });
        return a;
    };
    for (int i = 0; i < 6; ++i)
        cmp_[i] = item(kCmpNames[i]);
    egyenloUres_ = item("PopupGrid_EgyenloUres");
    nemEgyenloUres_ = item("PopupGrid_NemEgyenloUres");
    popupMenu1_->addSeparator();
    szuroFelt_ = item("PopupGrid_SzuroFelt");
    osszeg_ = item("PopupGrid_Osszeg");
    auto* radio = new QActionGroup(this);
    for (QAction* a : {szuroFelt_, osszeg_}) {
        a->setCheckable(true);
        radio->addAction(a);
    }
    szuroFelt_->setChecked(true);
    popupMenu1_->addSeparator();
    szuroFeltTorles_ = item("PopupGrid_SzuroFeltTorles");
    popupMenu1_->addSeparator();
    osszegSzam_ = item("PopupGrid_OsszegSzam");
    osszegTorles_ = item("PopupGrid_OsszegTorles");
    popupMenu1_->addSeparator();
    teljesSor_ = item("PopupGrid_TeljesSorKijelol");
    teljesSor_->setCheckable(true);
    connect(popupMenu1_, &QMenu::aboutToShow, this, [this] { PopupMenu1Popup(); });
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { popupMenu1_->popup(grid_->viewport()->mapToGlobal(p)); });

    popupMenu2_ = new QMenu(this);
    popupMenu2_->setObjectName(QStringLiteral("PopupMenu2"));
    elore_ = popupMenu2_->addAction(QString());
    elore_->setObjectName(QStringLiteral("PopupTitle_Elore"));
    connect(elore_, &QAction::triggered, this, [this] { PopupTitleClick(); });

    timer_.setObjectName(QStringLiteral("Timer1"));
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &TfrmVindraSearch::Timer1Timer);
    connect(grid_, &DbGrid::titleClicked, this, &TfrmVindraSearch::DBGrid1TitleClick);
    connect(grid_, &DbGrid::columnMoved, this, &TfrmVindraSearch::DBGrid1ColumnMoved);
    connect(grid_, &DbGrid::cellDoubleClicked, this, [this](int, int) {
        chosen_ = true;
        accept();
    });
    connect(this, &QDialog::finished, this, [this](int) { timer_.stop(); });

    grid_->setDataSet(&query1_);
    observer_ = query1_.addObserver([this](DataEvent e, const Field*) {
        if (e == DataEvent::Opened)
            Query1AfterOpen();
        else if (e == DataEvent::Scrolled || e == DataEvent::DataChanged)
            Query1AfterScroll();
    });
    wheel_ = std::make_unique<WheelToArrows>();

    // FormCreate
    ResizeToDesign(this, 205, 381);
    const QRect area = WorkArea(this);
    move(area.left() + CentredOffset(area.width(), width()),
         area.top() + CentredOffset(area.height(), height()));
    splitter1_->setSizes({300, kSplitterMinSize});
    grid_->setFocus();
}

TfrmVindraSearch::~TfrmVindraSearch() {
    wheel_.reset();
    query1_.removeObserver(observer_);
    grid_->setDataSet(nullptr);
}

void TfrmVindraSearch::NyelvBeallit(QChar language) {
    language_ = language;
    auto t = [language](const char* key) { return GetLabelText(language, QString::fromLatin1(key)); };
    setWindowTitle(t("Title") + QStringLiteral(" v.: 3.39"));
    mnuKuldes_->setTitle(t("Send"));
    mnuKuldesFajlba_->setText(t("SendToFile"));
    mnuKuldesNyomtat_->setText(t("SendToPrinter"));
    mnuSugo_->setTitle(t("Help"));
    mnuSugoKivalaszt_->setText(t("Title") + QLatin1Char(' ') + t("Help"));
    mnuSugoNevjegy_->setText(t("About"));
    elore_->setText(t("Fwd"));
    egyenloUres_->setText(QStringLiteral("= ") + t("Null"));
    nemEgyenloUres_->setText(QStringLiteral("<> ") + t("Null"));
    szuroFelt_->setText(t("FilterCondition"));
    szuroFeltTorles_->setText(t("FilterDelete"));
    osszeg_->setText(t("Total"));
    osszegSzam_->setText(t("TotalCalculation"));
    osszegTorles_->setText(t("TotalDelete"));
    teljesSor_->setText(t("CompleteRow"));
}

void TfrmVindraSearch::NevjegyVizsgal(QString& where) {
    if (where.size() > 8 && where.startsWith(QLatin1String("#NoAbout#"))) {
        where.remove(0, 9);
        mnuSugoNevjegy_->setVisible(false);
    } else {
        mnuSugoNevjegy_->setVisible(true);
    }
}

void TfrmVindraSearch::openTable(const QString& databaseName, const QString& tableName,
                                 const DataSet* labelSource) {
    table1_.close();
    table1_.setDatabaseName(databaseName);
    table1_.setTableName(tableName);
    table1_.setReadOnly(true);
    table1_.open();
    tableName_ = tableName;
    if (labelSource)
        for (int i = 0; i < table1_.fieldCount(); ++i)
            if (const Field* f = labelSource->findField(table1_.field(i).fieldName()))
                table1_.field(i).setDisplayLabel(f->displayLabel());
    query1_.setDatabase(table1_.database());
}

void TfrmVindraSearch::TableDisplayLabelBeallit(const QStringList& fieldNames,
                                                const QStringList& displayLabels) {
    for (int i = 0; i < fieldNames.size() && i < displayLabels.size(); ++i)
        table1_.fieldByName(fieldNames[i]).setDisplayLabel(displayLabels[i]);
}

void TfrmVindraSearch::TableTagBeallit(const QStringList& fieldNames, const std::vector<qint16>& widths) {
    for (int i = 0; i < table1_.fieldCount(); ++i)
        table1_.field(i).setTag(-1);
    for (int i = 0; i < fieldNames.size(); ++i) {
        Field& f = table1_.fieldByName(fieldNames[i]);
        int tag = widths[static_cast<size_t>(i)];
        if (tag > 0) {
            if (tag == 1) tag = f.displayWidth() * 7 + 7;
            tag = std::max(tag, TextPixelWidth(f.displayLabel(), nullptr, true));
        }
        f.setTag(tag);
    }
}

void TfrmVindraSearch::MezoTipusEllenoriz() {
    for (int i = 0; i < table1_.fieldCount(); ++i)
        if (table1_.field(i).tag() != -1 && !SupportedType(table1_.field(i).dataType()))
            throw VindraSearchError(QStringLiteral("Type of field not supported. (002)"));
}

QString TfrmVindraSearch::selectLine(const QStringList& names) const {
    // The row identity rides along as a last, never shown column: the choice is returned by it.
    const QString table =
        PlainName(tableName_) ? tableName_ : QLatin1Char('\'') + tableName_ + QLatin1Char('\'');
    return QStringLiteral("Select ") + names.join(QLatin1Char(',')) + QStringLiteral(",rowid AS ") +
           rowIdentityField() + QStringLiteral(" From ") + table + QLatin1Char(' ');
}

QStringList TfrmVindraSearch::shownFieldNames() const {
    QStringList names;
    for (int i = 0; i < query1_.fieldCount(); ++i)
        if (query1_.field(i).fieldName() != rowIdentityField()) names << query1_.field(i).fieldName();
    return names;
}

void TfrmVindraSearch::KezdetiSQLosszeallit(const QStringList& fieldNames, const WhereClause& where) {
    QStringList names;
    for (const QString& n : fieldNames)
        if (table1_.fieldByName(n).tag() >= 0) names << table1_.fieldByName(n).fieldName();
    filtered_.start([this](const QStringList& n) { return selectLine(n); }, names, where);
}

void TfrmVindraSearch::SzelessegBeallit() {
    int s = 0;
    for (int i = 0; i < table1_.fieldCount(); ++i)
        if (table1_.field(i).tag() > 0) s += DesignWidth(table1_.field(i).tag()) + 1;
    int w = s + DesignWidth(35);
    w = std::max(w, DesignWidth(197));
    w = std::min(w, WorkArea(this).width());
    resize(w, height());
    const QRect area = WorkArea(this);
    move(area.left() + CentredOffset(area.width(), width()),
         area.top() + CentredOffset(area.height(), height()));
}

void TfrmVindraSearch::openQuery() {
    filtered_.open();
}

void TfrmVindraSearch::Query1AfterOpen() {
    SetGridColumns();
    timer_.stop();
    tickCount_ = 0;
    edit1_->clear();
    if (query1_.isEmpty())
        status_[0]->setText(QStringLiteral("0/0"));
    else
        Query1AfterScroll();
}

void TfrmVindraSearch::Query1AfterScroll() {
    if (!query1_.active() || query1_.isEmpty()) return;
    status_[0]->setText(QStringLiteral("%1 / %2").arg(query1_.recNo()).arg(query1_.recordCount()));
}

void TfrmVindraSearch::SetGridColumns() {
    std::vector<DbGridColumn> cols;
    for (const QString& n : shownFieldNames()) {
        DbGridColumn c;
        c.fieldName = n;
        const Field* f = table1_.findField(n);
        const int tag = f ? f->tag() : 0;
        c.visible = tag > 0;
        c.width = std::max(0, tag);
        c.title = f ? f->displayLabel() : n;
        c.bold = cols.empty();
        cols.push_back(c);
    }
    grid_->setColumns(cols);
}

void TfrmVindraSearch::MegkeresQueryben(const Bookmark& tableRow) {
    if (!tableRow.valid() || !query1_.active()) return;
    query1_.locate(rowIdentityField(), QVariant(tableRow.id));
}

Bookmark TfrmVindraSearch::MegkeresTableban() {
    if (!query1_.active() || (query1_.bof() && query1_.eof())) return {};
    const Field* id = query1_.findField(rowIdentityField());
    if (!id || id->isNull()) return {};
    const Bookmark b{id->asInteger()};
    if (!table1_.bookmarkValid(b)) return {};
    table1_.gotoBookmark(b);
    return table1_.bookmark();
}

QString TfrmVindraSearch::statusText(int panel) const {
    return panel >= 0 && panel < 3 ? status_[panel]->text() : QString();
}

void TfrmVindraSearch::resizeEvent(QResizeEvent* event) {
    Form::resizeEvent(event);
    edit1_->setGeometry(0, 0, grid_->width(), edit1_->parentWidget()->height());
}

bool TfrmVindraSearch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == edit1_) {  // Edit1Enter
            timer_.stop();
            tickCount_ = 0;
            edit1_->clear();
        } else if (watched == grid_) {  // DBGrid1Enter
            edit1_->clear();
        }
    }
    return Form::eventFilter(watched, event);
}

bool TfrmVindraSearch::formKeyDown(QKeyEvent* event) {
    const bool inEdit = QApplication::focusWidget() == edit1_;
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (inEdit) {
                // A text that is no value of the column finds nothing; a failure is reported.
                if (query1_.active() && query1_.fieldCount() > 0)
                    filtered_.findPrefix(query1_.field(0).fieldName(), edit1_->text());
            } else {
                chosen_ = true;
                accept();
            }
            return true;
        case Qt::Key_Escape:
            reject();
            return true;
        default:
            break;
    }
    if (inEdit) return false;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    if (event->key() == Qt::Key_Backspace) {
        FormKeyPress(QString(), true);
        return true;
    }
    const QString text = event->text();
    if (text.isEmpty() || !text[0].isPrint()) return false;
    FormKeyPress(text, false);
    return true;
}

void TfrmVindraSearch::FormKeyPress(const QString& text, bool backspace) {
    const QString s = edit1_->text();
    QString t = s;
    if (backspace)
        t.chop(1);
    else
        t += text;
    edit1_->setText(t);
    if (t.isEmpty()) {
        timer_.stop();
        tickCount_ = 0;
        return;
    }
    if (!query1_.active() || query1_.fieldCount() == 0) return;
    const Field& first = query1_.field(0);
    try {
        // Letters against a number or date column find nothing and keep the text.
        if (filtered_.findPrefix(first.fieldName(), t) == PrefixSearch::NotFound) {
            timer_.stop();
            // On a text column the character that found nothing is dropped.
            if (first.dataType() == FieldType::String) edit1_->setText(s);
        }
    } catch (const EngineError& e) {
        // A failure is no "nothing found": the previous text comes back and the user is told why.
        edit1_->setText(s);
        tickCount_ = 0;
        timer_.start();
        Application::reportException(this, e.message());
        return;
    }
    tickCount_ = 0;
    timer_.start();
}

void TfrmVindraSearch::Timer1Timer() {
    ++tickCount_;
    if (tickCount_ >= 10) {
        timer_.stop();
        tickCount_ = 0;
        edit1_->clear();
    }
}

void TfrmVindraSearch::DBGrid1ColumnMoved(int from, int to) {
    QStringList names = shownFieldNames();
    if (from < 0 || from >= names.size() || to < 0 || to >= names.size()) return;
    names.move(from, to);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        filtered_.reorder(names);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}

void TfrmVindraSearch::DBGrid1TitleClick(int column) {
    // A drag of a title ends without a click here, so no click has to be swallowed after a move.
    titleColumn_ = column;
    elore_->setEnabled(titleColumn_ != 0);
    popupMenu2_->popup(QCursor::pos());
}

void TfrmVindraSearch::PopupTitleClick() {
    if (titleColumn_ <= 0) return;
    DBGrid1ColumnMoved(titleColumn_, 0);
}

void TfrmVindraSearch::PopupMenu1Popup() {
    const bool has = query1_.active() && query1_.fieldCount() > 0 && !(query1_.bof() && query1_.eof());
    const bool notNull = has && !query1_.field(0).isNull();
    const QString v = has ? ValueText(query1_.field(0)) : QString();
    for (int i = 0; i < 6; ++i) {
        cmp_[i]->setText(QString::fromLatin1(kOps[i]) + QLatin1Char(' ') + v);
        cmp_[i]->setEnabled(notNull);
    }
}

void TfrmVindraSearch::showLists() {
    QListWidget* from = szuroFelt_->isChecked() ? listBox1_ : osszeg_->isChecked() ? listBox2_ : nullptr;
    listBox3_->clear();
    if (!from) {
        splitter1_->setSizes({splitter1_->height(), 0});
        return;
    }
    for (int i = 0; i < from->count(); ++i)
        listBox3_->addItem(from->item(i)->text());
    listBox3_->setCurrentRow(from->currentRow());
    if (splitter1_->sizes().value(1) == 0)
        splitter1_->setSizes({splitter1_->height() - kSplitterMinSize, kSplitterMinSize});
}

void TfrmVindraSearch::PopupGridClick(QAction* item) {
    int cmp = -1;
    for (int i = 0; i < 6; ++i)
        if (item == cmp_[i]) cmp = i;
    if (cmp >= 0 || item == egyenloUres_ || item == nemEgyenloUres_) {
        if (!query1_.active() || query1_.fieldCount() == 0) return;
        const Field& f = query1_.field(0);
        const QString n = f.fieldName();
        const FieldType type = f.dataType();
        const QString label = table1_.findField(n) ? table1_.fieldByName(n).displayLabel() : n;
        const QString op = cmp >= 0               ? QString::fromLatin1(kOps[cmp])
                           : item == egyenloUres_ ? QStringLiteral(" Is Null")
                                                  : QStringLiteral(" Is Not Null");
        QString listLine;
        QVariant value;
        if (cmp >= 0) {
            if (query1_.bof() && query1_.eof()) return;
            value = f.value();
            listLine = label + QLatin1Char(' ') + op + QLatin1Char(' ') + ValueText(f);
        } else {
            listLine = label + (item == egyenloUres_ ? QStringLiteral(" = ") : QStringLiteral(" <> ")) +
                       GetLabelText(language_, QStringLiteral("Null"));
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            if (cmp >= 0)
                filtered_.addFilter(n, op, type, value);
            else
                filtered_.addFilter(n, op);
        } catch (...) {
            QApplication::restoreOverrideCursor();
            throw;
        }
        QApplication::restoreOverrideCursor();
        status_[1]->setText(GetLabelText(language_, QStringLiteral("Filtered")));
        listBox1_->addItem(listLine);
        listBox1_->setCurrentRow(listBox1_->count() - 1);
    } else if (item == szuroFeltTorles_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            filtered_.clearFilters();
        } catch (...) {
            QApplication::restoreOverrideCursor();
            throw;
        }
        QApplication::restoreOverrideCursor();
        status_[1]->clear();
        listBox1_->clear();
    } else if (item == osszegSzam_) {
        const QStringList names = shownFieldNames();
        std::vector<int> numeric;
        for (int i = 0; i < names.size(); ++i) {
            const Field* tf = table1_.findField(names[i]);
            if (tf && Totalled(tf->dataType())) numeric.push_back(i);
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        std::vector<long double> totals;
        try {
            totals = filtered_.totals(numeric);
        } catch (...) {
            QApplication::restoreOverrideCursor();
            throw;
        }
        QApplication::restoreOverrideCursor();
        const int dateLine = listBox2_->count();
        listBox2_->addItem(QDateTime::currentDateTime().toString(QStringLiteral("yyyy.MM.dd hh:mm:ss")));
        listBox2_->addItem(GetLabelText(language_, QStringLiteral("FilterCondition")));
        for (int i = 0; i < listBox1_->count(); ++i)
            listBox2_->addItem(listBox1_->item(i)->text());
        listBox2_->addItem(GetLabelText(language_, QStringLiteral("Total")));
        int firstLine = -1;
        for (size_t k = 0; k < numeric.size(); ++k) {
            const QString label = table1_.fieldByName(names[numeric[k]]).displayLabel();
            if (numeric[k] == 0) firstLine = listBox2_->count();
            listBox2_->addItem(label + QLatin1Char(' ') +
                               GetLabelText(language_, QStringLiteral("CellsTotal")) + QStringLiteral(": ") +
                               FormatTotal(totals[k]));
        }
        listBox2_->addItem(QString());
        listBox2_->setCurrentRow(firstLine >= 0 ? firstLine : dateLine);
    } else if (item == osszegTorles_) {
        listBox2_->clear();
    } else if (item == teljesSor_) {
        const bool on = grid_->selectionBehavior() != QAbstractItemView::SelectRows;
        grid_->setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
        teljesSor_->setChecked(on);
    }
    showLists();
}

void TfrmVindraSearch::MNU_Kuldes_FajlbaClick() {
    FileDialogRequest r;
    r.title = GetLabelText(language_, QStringLiteral("SaveDlgTitle"));
    r.filter = GetLabelText(language_, QStringLiteral("XLSfiles"));
    r.initialFolder = HomeFolder();
    r.proposedName = GetLabelText(language_, QStringLiteral("XLSfileName")) + QLatin1Char('_') +
                     QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss"));
    r.pathMustExist = true;
    r.overwritePrompt = false;
    const std::optional<QString> chosen = Prompts().saveFile(r);
    if (chosen && !chosen->isEmpty()) ExportGridToExcel(*chosen);
}

void TfrmVindraSearch::ExportGridToExcel(const QString& fileName) {
    GridExport grid;
    grid.filterCaption = GetLabelText(language_, QStringLiteral("FilterCondition"));
    grid.totalCaption = GetLabelText(language_, QStringLiteral("Total"));
    const auto& cols = grid_->columns();
    const size_t count = std::min<size_t>(cols.size(), 256);
    std::vector<const Field*> fields;
    for (size_t c = 0; c < count; ++c) {
        const Field* f = query1_.findField(cols[c].fieldName);
        fields.push_back(f);
        GridExportColumn col;
        col.title =
            grid_->model().headerData(static_cast<int>(c), Qt::Horizontal, Qt::DisplayRole).toString();
        col.type = f ? f->dataType() : FieldType::String;
        col.displayWidth = f ? f->displayWidth() : 0;
        if (const Field* tf = table1_.findField(cols[c].fieldName)) col.displayWidth = tf->displayWidth();
        grid.columns.push_back(col);
    }
    for (int i = 0; i < listBox1_->count(); ++i)
        grid.filterLines << listBox1_->item(i)->text();
    for (int i = 0; i < listBox2_->count(); ++i)
        grid.totalLines << listBox2_->item(i)->text();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    try {
        if (query1_.active()) {
            query1_.disableControls();
            try {
                for (query1_.first(); !query1_.eof(); query1_.next()) {
                    std::vector<QVariant> row;
                    for (const Field* f : fields)
                        row.push_back(f ? f->value() : QVariant());
                    grid.rows.push_back(std::move(row));
                }
            } catch (...) {
                query1_.enableControls();
                throw;
            }
            query1_.enableControls();
        }
        WriteGridExport(grid, fileName);
    } catch (const XlsError& e) {
        error = e.message();
    } catch (const EngineError& e) {
        error = e.message();
    }
    // In every case the grid goes back to the first row.
    if (query1_.active()) query1_.first();
    QApplication::restoreOverrideCursor();
    if (error.isEmpty()) {
        MessageRequest m;
        m.caption = ApplicationTitle();
        m.text = GetLabelText(language_, QStringLiteral("SendCompleted"));
        m.icon = MsgIcon::Information;
        Prompts().message(m);
    } else {
        ShowSearchError(
            GetLabelText(language_, QStringLiteral("ErrorUniversal")) + QStringLiteral(" (006) :"), error);
    }
}

void TfrmVindraSearch::MNUClick(QAction* item) {
    if (item == mnuSugoKivalaszt_) {
        try {
            TfrmVindraSearchHelp help(this);
            help.setWindowTitle(GetLabelText(language_, QStringLiteral("Help")));
            help.exec();
        } catch (const std::exception& e) {
            ShowSearchError(
                GetLabelText(language_, QStringLiteral("ErrorUniversal")) + QStringLiteral(" (004) :"),
                QString::fromUtf8(e.what()));
        }
    } else if (item == mnuSugoNevjegy_) {
        try {
            TfrmVindraSearchAbout about(this);
            about.setWindowTitle(GetLabelText(language_, QStringLiteral("About")));
            about.exec();
        } catch (const std::exception& e) {
            ShowSearchError(
                GetLabelText(language_, QStringLiteral("ErrorUniversal")) + QStringLiteral(" (005) :"),
                QString::fromUtf8(e.what()));
        }
    }
}

// ---- the entry function ----------------------------------------------------------------------------

Bookmark ShowVindraSearch(const QStringList& fieldNamesIn, const std::vector<qint16>& widthsIn,
                          const QStringList& displayLabels, const QString& databaseNameIn,
                          const QString& tableNameIn, const DataSet* labelSourceIn,
                          const Bookmark& startBookmarkIn, const WhereClause& whereIn, QChar language) {
    Bookmark result;
    bool cursorSet = false;
    std::unique_ptr<TfrmVindraSearch> dialog;
    try {
        if (fieldNamesIn.size() != static_cast<qsizetype>(widthsIn.size()))
            throw VindraSearchError(QStringLiteral("Count of array not identical. (001)"));
        dialog = std::make_unique<TfrmVindraSearch>();
        dialog->NyelvBeallit(language);
        QString databaseName = databaseNameIn;
        QString tableName = tableNameIn;
        WhereClause where = whereIn;
        const DataSet* labelSource = labelSourceIn;
        Bookmark startBookmark = startBookmarkIn;
        if (tableName.trimmed().isEmpty()) {
            FileDialogRequest r;
            r.title = GetLabelText(language, QStringLiteral("SelectFile"));
            r.filter = QStringLiteral("paradox (*.db)|*.db|dbase (*.dbf)|*.dbf|") +
                       GetLabelText(language, QStringLiteral("AllFiles")) + QStringLiteral(" (*.*)|*.*");
            r.initialFolder = HomeFolder();
            r.pathMustExist = true;
            r.fileMustExist = true;
            if (const auto picked = Prompts().openFile(r); picked && !picked->isEmpty()) {
                const QFileInfo info(*picked);
                databaseName = info.absolutePath();
                tableName = info.fileName();
                where = WhereClause();
                startBookmark = {};
                labelSource = nullptr;
            }
        }
        if (!tableName.trimmed().isEmpty()) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            cursorSet = true;
            dialog->NevjegyVizsgal(where.text);
            dialog->openTable(databaseName, tableName, labelSource);
            QStringList fieldNames = fieldNamesIn;
            std::vector<qint16> widths = widthsIn;
            if (!fieldNames.isEmpty()) {
                if (!displayLabels.isEmpty()) dialog->TableDisplayLabelBeallit(fieldNames, displayLabels);
            } else {
                for (int i = 0; i < dialog->table().fieldCount(); ++i) {
                    const Field& f = dialog->table().field(i);
                    fieldNames << f.fieldName();
                    widths.push_back(static_cast<qint16>(f.displayWidth() * 7 + 7));
                }
            }
            dialog->TableTagBeallit(fieldNames, widths);
            dialog->MezoTipusEllenoriz();
            dialog->KezdetiSQLosszeallit(fieldNames, where);
            dialog->SzelessegBeallit();
            dialog->openQuery();
            if (startBookmark.valid() && dialog->table().bookmarkValid(startBookmark)) {
                dialog->table().gotoBookmark(startBookmark);
                dialog->MegkeresQueryben(startBookmark);
            }
            QApplication::restoreOverrideCursor();
            cursorSet = false;
            dialog->exec();
            if (dialog->chosen()) result = dialog->MegkeresTableban();
        }
    } catch (const std::exception& e) {
        if (cursorSet) QApplication::restoreOverrideCursor();
        cursorSet = false;
        result = {};
        MessageRequest r;
        r.caption = ApplicationTitle();
        r.icon = MsgIcon::Error;
        r.text = QStringLiteral("VindraSearch Error") + QLatin1Char('\n') + QString::fromUtf8(e.what());
        Prompts().message(r);
    }
    if (cursorSet) QApplication::restoreOverrideCursor();
    return result;
}

// ---- help and about --------------------------------------------------------------------------------

QStringList TfrmVindraSearchHelp::helpLines() {
    return {
        QStringLiteral("I. GYORSMENÜ (jobb egérgomb)"),
        QString(),
        QStringLiteral("1. -tól (Szűrés)"),
        QStringLiteral("Csak azon adatok kerülnek megjelenítésre amelyek az éppen aktuális sor első "
                       "cellájának értékétől "),
        QStringLiteral("nagyobbak."),
        QString(),
        QStringLiteral("2. -ig (Szűrés)"),
        QStringLiteral("Csak azon adatok kerülnek megjelenítésre amelyek az éppen aktuális sor első "
                       "cellájának értékétől kisebbek."),
        QString(),
        QStringLiteral("3. Szűrés törlése"),
        QStringLiteral("Az eddig kiadott Szűrő feltételeket töröli."),
        QString(),
        QStringLiteral("4. Szűrő feltételek"),
        QStringLiteral("Az eddig kiadott Szűrő feltételeket láthatjuk az ablak alsó részében."),
        QString(),
        QStringLiteral("5. Teljes tartalom"),
        QStringLiteral("Az aktuális sor összes cellaértékét megtekinthetjük görgetés nélkül."),
        QString(),
        QStringLiteral("II. BILLENTYŰZET"),
        QString(),
        QStringLiteral("1. ENTER"),
        QStringLiteral("Az éppen aktuális sor kiválasztása és az ablak bezárása."),
        QString(),
        QStringLiteral("2. ESC"),
        QStringLiteral("Kiválasztás nélkül az ablak bezárása."),
        QString(),
        QStringLiteral("3. Karakterbillentyűk leütésekor az első (kivastagított nevű) oszlop cellái közül "
                       "rááll az első, részben egyezőre "),
        QStringLiteral("(nem számít, hogy kis vagy nagy betű). A begépelt karaktersorozatot a menü alatt "
                       "lévő cellában láthatjuk. A "),
        QStringLiteral("begépelt karaktersorozat 10 másodpec elteltével törlődik amennyiben nem ütünk le "
                       "több karakterbillentyűt."),
        QString(),
        QStringLiteral("III. EGÉR"),
        QString(),
        QStringLiteral("1. Az oszlopneveket bal egérgomb folyamatos nyomvatartásával a megfelelő helyre "
                       "vonszolhatjuk, amivel "),
        QStringLiteral("kialakíthatja az éppen megfelelő rendezési sorrendet."),
    };
}

TfrmVindraSearchHelp::TfrmVindraSearchHelp(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmVindraSearchHelp"));
    setFixedSize(DesignSize(536, 349).boundedTo(ScreenWorkArea(this).size()));
    auto* layout = new QVBoxLayout(this);
    auto* memo = new QPlainTextEdit(this);
    memo->setObjectName(QStringLiteral("Memo1"));
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setPlainText(helpLines().join(QLatin1Char('\n')));
    layout->addWidget(memo);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setObjectName(QStringLiteral("OKBtn"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

TfrmVindraSearchAbout::TfrmVindraSearchAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmVindraSearchAbout"));
    auto* layout = new QVBoxLayout(this);
    auto* text =
        new QLabel(ProgramTitle() + QStringLiteral("\nKeresés, szűrés és összegzés táblázatban"), this);
    text->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

}  // namespace dv
