/*
 * Lays out and fills the pre-filled assessment declaration reports: a shared frame that prints one
 * page per selected employee, a combined form, and the separate NY29 and NY30 forms. Each
 * constructor places its labels with Flow, which stacks wrapped text down a band and so gives
 * every band its height before printing; paragraphs given a name are kept in paragraphs_. At print
 * time QuickRep1BeforePrint rewinds Query1, lets the subclass's setYearTexts rewrap those named
 * paragraphs through SetParagraph, and refreshes the date lines. QRBand1BeforePrint fills the two
 * address labels, and the detail band's afterPrint steps Query1 until needData sees its end.
 */
#include "tax/List_NyilatQR.h"

#include <algorithm>
#include <functional>

#include "core/DataModule1.h"
#include "listkit/SheetLines.h"
#include "platform/bands/TextLayout.h"
#include "report/ReportContext.h"

namespace dv {

namespace {

constexpr double kWidth = 190.0;  // A4 portrait inside 10 mm margins

ReportFont Font(double size, bool bold = false, bool italic = false) {
    ReportFont f;
    f.size = size;
    f.bold = bold;
    f.italic = italic;
    return f;
}

// Breaks a text into lines no wider than the width at blanks, keeping every blank inside a line as it
// is (the forms' texts are printed with their double blanks); a word wider than the width stands alone.
QStringList WrapKeepingBlanks(const ReportFont& font, const QString& text, double width) {
    QStringList lines;
    int start = 0;
    const int n = text.size();
    while (start < n) {
        // A continuation line drops the blanks it would begin with; the first line keeps any
        // leading blanks of the text.
        if (!lines.isEmpty())
            while (start < n && text[start] == QLatin1Char(' ')) ++start;
        if (start >= n) break;
        // When the rest of the text fits, it becomes the last line in one piece.
        if (TextWidthMm(font, text.mid(start)) <= width) {
            lines << text.mid(start);
            break;
        }
        int cut = -1;
        // A cut may fall only at the first blank of a run, and the last such place whose prefix
        // still fits wins. Example: for "ab  cd ef" with room for "ab  cd" only, the cuts tried
        // are 2 and 6, so the line is "ab  cd"; the next line, after its blank is skipped, is
        // "ef".
        for (int p = start + 1; p < n; ++p) {
            if (text[p] != QLatin1Char(' ') || text[p - 1] == QLatin1Char(' ')) continue;
            if (TextWidthMm(font, text.mid(start, p - start)) > width) break;
            cut = p;
        }
        // With no blank inside the width, the line runs to the next blank found after its first
        // character.
        if (cut < 0) cut = std::max<int>(text.indexOf(QLatin1Char(' '), start + 1), start + 1);
        if (cut <= start) cut = n;
        lines << text.mid(start, cut - start);
        start = cut;
    }
    // An empty text still gives one empty line, so para(QString()) leaves a blank line of the
    // font's height.
    if (lines.isEmpty()) lines << QString();
    return lines;
}

// Texts laid out down a band, one label per line, so the band's height is known when the form is
// made. A named paragraph keeps its line labels for a text set at print time.
class Flow {
public:
    // The top and every position are millimetres from the band's top. named may be null when no
    // paragraph is to be kept.
    Flow(Band& band, double top, std::map<QString, std::vector<Label*>>* named = nullptr)
        : band_(band), y_(top), named_(named) {}

    // A negative width reaches to the right margin, kWidth - left. Each line gets a label one
    // pitch high plus 0.05 mm. A named paragraph's labels are called name1, name2 and so on, and
    // its map entry is overwritten when the same name comes again.
    void para(const QString& text, ReportFont font, double left = 0, double width = -1, Align align = Align::Left,
              const QString& name = QString()) {
        if (width < 0) width = kWidth - left;
        const double pitch = MeasureFont(font).lineHeight;
        std::vector<Label*> labels;
        for (const QString& line : WrapKeepingBlanks(font, text, width)) {
            const QString labelName = name.isEmpty() ? nextName() : name + QString::number(labels.size() + 1);
            labels.push_back(&band_.addLabel(labelName, left, y_, width, pitch + 0.05, line, align, font));
            y_ += pitch;
        }
        if (!name.isEmpty() && named_) (*named_)[name] = labels;
    }
    // A tick box at the left margin, the text beside it.
    void ticked(const QString& text, ReportFont font, const QString& name = QString()) {
        // Example: with a pitch near 4 mm, a one-line text ends about top + 4, so y moves on to
        // top + 5 to clear the 4 mm box set 0.5 mm down. The text itself is indented 7 mm past the
        // box.
        const double top = y_;
        band_.addRectangle(nextName(), 0, y_ + 0.5, 4, 4);
        para(text, font, 7, -1, Align::Left, name);
        y_ = std::max(y_, top + 5);  // the box never touches the next line
    }
    // The date line at the left, a signature place at the right.
    void dateAndSignature(const QString& dateName, const QString& role, int year, ReportFont font) {
        // The date line is set 4 mm below the signature place's top, and the whole row takes 11
        // mm.
        band_.addLabel(dateName, 0, y_ + 4, 95, 5, DeclarationDateLine(year), Align::Left, font);
        AddSignature(band_, 120, y_, 70, role);
        y_ += 11;
    }
    void gap(double mm) { y_ += mm; }
    double y() const { return y_; }

private:
    QString nextName() { return QStringLiteral("Text%1").arg(++count_); }
    Band& band_;
    double y_;
    std::map<QString, std::vector<Label*>>* named_;
    int count_ = 0;
};

// QString::toInt gives 0 when the processing year is not a number.
int ProcessingYearNumber() {
    return ReportProcessingYear().toInt();
}

// Y(y, 1) is the year after y; the date lines and the deadline text use it.
QString Y(int year, int plus = 0) {
    return QString::number(year + plus);
}

// A band without the label is passed over, so one name can be set on every band.
void SetText(Band* band, const char* name, const QString& text) {
    if (Label* l = band->control<Label>(QString::fromLatin1(name))) l->setText(text);
}

// A paragraph's new text over its line labels; the years keep their number of digits, so the text
// takes the lines it was laid out with (a longer one ends on the last line).
void SetParagraph(const std::map<QString, std::vector<Label*>>& named, const QString& name, const QString& text) {
    auto it = named.find(name);
    if (it == named.end() || it->second.empty()) return;
    const std::vector<Label*>& labels = it->second;
    // The text is rewrapped with the first line label's font and width, which all labels of a
    // paragraph share because para made them alike.
    QStringList lines = WrapKeepingBlanks(labels.front()->font, text, labels.front()->width);
    while (lines.size() > static_cast<int>(labels.size())) lines[lines.size() - 2] += QLatin1Char(' ') + lines.takeLast();
    // Labels beyond the new text's lines are emptied.
    for (size_t i = 0; i < labels.size(); ++i) labels[i]->setText(static_cast<int>(i) < lines.size() ? lines[i] : QString());
}

// ---- the year texts of the separate forms

QString Ny29Title(int y) {
    return QStringLiteral("Nyilatkozat/") + Y(y);
}
QString Ny29Subtitle(int y) {
    return QStringLiteral("Nyilatkozat a ") + Y(y) +
           QStringLiteral(". évi személyi jövedelemadó munkáltató által történő megállapításhoz");
}
QString Ny29Statement(int y) {
    return QStringLiteral("Kijelentem, hogy ") + Y(y) +
           QStringLiteral(". évben csak olyan jövedelmem volt, amelyre nézve a munkáltatómnak az adó megállapítási "
                          "és elszámolási kötelezettsége fennáll.");
}
QString Ny29Acknowledgement(int y) {
    return QStringLiteral("Tudomásul veszem, hogy a ") + Y(y) +
           QStringLiteral(". évi személyi jövedelemadómat a munkáltatóm állapítja meg és számolja el, az "
                          "adókedvezmények érvényesítéséhez szükséges igazolásokat ") +
           Y(y, 1) + QStringLiteral(". február 20-áig a munkáltatómnak átadom.");
}
QString Ny29Row602(int y) {
    return QStringLiteral("602. Ingatlan bérbeadásból származó ") + Y(y) +
           QStringLiteral(" évi összes bevételemre az összevont adóalap részeként az önálló tevékenységből származó");
}
QString Ny30Title(int y) {
    return QStringLiteral("NY 30/") + Y(y);
}
QString Ny30Subtitle(int y) {
    return QStringLiteral("Nyilatkozat a ") + Y(y) + QStringLiteral(". évi személyi jövedelemadó bevalláshoz");
}
QString Ny30Statement(int y) {
    return QStringLiteral("Kijelentem, hogy nem kérem a (az) ") + Y(y) +
           QStringLiteral(". évi jövedelmeim utáni munkáltatói (azzal egyenértékű) adóelszámolást.");
}

}  // namespace

// Selects the employees in both ranges whose DG_KILEPDAT is after :datum or empty and whose
// DG_ALKMIN is one of five codes, in employee-number order. The parameter values come from
// RangeSelectionValues for the selection and year.
ListStatement DeclarationEmployeesStatement(const QString& employeesTable, const DeclarationSelection& s, int year) {
    ListStatement statement;
    statement.lines << QStringLiteral("Select * From '%1'").arg(employeesTable)
                    << QStringLiteral("Where DG_TORZSSZAM >= :dgtol AND DG_TORZSSZAM <= :dgig")
                    << QStringLiteral("And DG_MHKOD >= :mhtol And DG_MHKOD <= :mhig")
                    << QStringLiteral("And (DG_KILEPDAT > :datum Or DG_KILEPDAT Is Null)")
                    << QStringLiteral("And (DG_ALKMIN = '1'  Or DG_ALKMIN = '2' Or DG_ALKMIN = '5' Or "
                                      "DG_ALKMIN = '6' Or DG_ALKMIN = '7')")
                    << QStringLiteral("Order By DG_TORZSSZAM");
    statement.values = RangeSelectionValues(s, year);
    return statement;
}

// Prints the year after the processing year and leaves the places for month and day dotted.
QString DeclarationDateLine(int year) {
    return QStringLiteral("......................... ") + Y(year, 1) + QStringLiteral(". ............hó ......nap");
}

// The note carries the processing year plus 6.
QString DeclarationRetentionNote(int year) {
    return QStringLiteral("A munkáltató által aláírt, az átvételt igazoló másolati példányt a magánszemélynek ") +
           Y(year, 6) + QStringLiteral(". december 31-éig kell megőriznie.");
}

// ---- the common frame

AssessmentDeclarationReport::AssessmentDeclarationReport(TDM1& dm, QString componentName, bool combined)
    : ListReportForm(dm, std::move(componentName)), year_(ProcessingYearNumber()), combined_(combined) {
    // Query1 is opened on the same database as the employees table.
    Query1.setDatabaseName(dm.TableDolgozo.databaseName());
    // The report asks for another detail only while Query1 is open and not past its last row.
    // QRBand2AfterPrint moves it on by one row, so each row prints one detail page.
    QuickRep1.needData = [this] { return Query1.active() && !Query1.eof(); };
    // Bands start at height 0; each subclass constructor sets their heights from its Flow.
    QRBand1 = &QuickRep1.addBand(BandType::PageHeader, QStringLiteral("QRBand1"), 0);
    QRBand1->beforePrint = [this](Band& band, bool&) { QRBand1BeforePrint(band); };
    QRBand2 = &QuickRep1.addBand(BandType::Detail, QStringLiteral("QRBand2"), 0);
    QRBand2->forceNewPage = true;  // one employee per page
    QRBand2->afterPrint = [this](Band&, bool) { QRBand2AfterPrint(); };
    QRBand3 = &QuickRep1.addBand(BandType::PageFooter, QStringLiteral("QRBand3"), 0);
}

void AssessmentDeclarationReport::QuickRep1BeforePrint() {
    // Rewinding lets a repeated print start again from the first employee.
    if (Query1.active()) Query1.first();
    ListReportForm::QuickRep1BeforePrint();
    // The subclass's texts come after the base's own preparation and before the date lines and the
    // retention note that all forms share.
    setYearTexts();
    // Only the combined form has DateLine and DateLine2, both on its detail band; SetText skips
    // the bands without them.
    for (Band* b : {QRBand1, QRBand2, QRBand3}) {
        SetText(b, "DateLine", DeclarationDateLine(year_));
        SetText(b, "DateLine2", DeclarationDateLine(year_));
    }
    setParagraph(QStringLiteral("RetentionNote"), DeclarationRetentionNote(year_));
}

void AssessmentDeclarationReport::setParagraph(const QString& name, const QString& text) {
    SetParagraph(paragraphs_, name, text);
}

void AssessmentDeclarationReport::Run(const DeclarationSelection& selection,
                                      const std::function<void()>& preview) {
    const ListStatement statement =
        DeclarationEmployeesStatement(dm().TableDolgozo.tableName(), selection, year_);
    RunQueryList(Query1, statement, preview);
}

// Places the employee block and the employer block in two columns on rows 4.8 mm apart: captions
// are 33 mm wide, values 62 mm, and the second column starts at 95 mm. Returns the y below the
// last row. Example: from top 20 the rows add 5.3 + 4 × 4.8 + 6.3 + 5.3 + 3 × 4.8 = 50.5, so it
// returns 70.5.
double AssessmentDeclarationReport::addPartyData(Band& header, double top) {
    const ReportFont caption = Font(10, true), text = Font(9);
    constexpr double pitch = 4.8, labelW = 33, valueW = 62, right = 95;
    double y = top;
    auto label = [&](double left, const char* t) {
        // Each caption is named after the band's control count at that moment, which grows with
        // every control added, so no two names are alike.
        header.addLabel(QStringLiteral("Caption%1").arg(header.controls().size()), left, y, labelW, pitch,
                        QString::fromUtf8(t), Align::Left, text);
    };
    auto value = [&](double left, double width, const char* field, DataSource& source) {
        // Each value is a data text named after its field and bound either to the employee row or
        // to the company.
        DataText& d = header.addDataText(QString::fromLatin1(field), left, y, width, pitch, QString::fromLatin1(field),
                                         Align::Left, text);
        d.source = &source;
    };
    header.addLabel(QStringLiteral("EmployeeCaption"), 0, y, kWidth, pitch + 0.5, QStringLiteral("A dolgozó"),
                    Align::Left, caption);
    y += pitch + 0.5;
    label(0, "neve :");
    value(labelW, valueW, "DG_NEV", rows_);
    label(right, "törzsszáma :");
    value(right + labelW, valueW, "DG_TORZSSZAM", rows_);
    y += pitch;
    label(0, "születési neve :");
    value(labelW, valueW, "DG_LEANYKNEV", rows_);
    label(right, "anyja neve :");
    value(right + labelW, valueW, "DG_ANYJANEV", rows_);
    y += pitch;
    // The combined form prints a different tax-number caption and leaves out citizenship; the row
    // keeps its height either way.
    label(0, combined_ ? "adóazonosító jele :" : "azonosító jele :");
    value(labelW, valueW, "DG_ADOAZ", rows_);
    label(right, "születési ideje :");
    value(right + labelW, valueW, "DG_SZULDAT", rows_);
    y += pitch;
    label(0, "születési helye :");
    value(labelW, valueW, "DG_SZULHELY", rows_);
    if (!combined_) {
        label(right, "állampolgársága :");
        value(right + labelW, valueW, "DG_ALLAMP", rows_);
    }
    y += pitch;
    label(0, "címe :");
    // The address labels stay empty here; QRBand1BeforePrint fills them for each page.
    header.addLabel(QStringLiteral("EmployeeAddress"), labelW, y, kWidth - labelW, pitch, QString(), Align::Left, text);
    y += pitch + 1.5;
    header.addLabel(QStringLiteral("EmployerCaption"), 0, y, kWidth, pitch + 0.5, QStringLiteral("A munkáltató"),
                    Align::Left, caption);
    y += pitch + 0.5;
    label(0, "neve :");
    value(labelW, kWidth - labelW, "CG_NEV", company());
    y += pitch;
    label(0, "címe :");
    header.addLabel(QStringLiteral("EmployerAddress"), labelW, y, kWidth - labelW, pitch, QString(), Align::Left, text);
    y += pitch;
    label(0, "adószáma :");
    value(labelW, valueW, "CG_ADOSZAM", company());
    y += pitch;
    return y;
}

void AssessmentDeclarationReport::QRBand1BeforePrint(Band& band) {
    const QString three = QStringLiteral("   ");
    // The employee address is city, street and postcode separated by three blanks. The employer
    // address is postcode, city and street separated by single blanks.
    SetText(&band, "EmployeeAddress",
            rows_.text(QStringLiteral("DG_VAROS")) + three + StreetLine(rows_, kEmployeeAddress) + three +
                rows_.text(QStringLiteral("DG_IRSZ")));
    const QStringList employer{company().text(QStringLiteral("CG_IRSZ")), company().text(QStringLiteral("CG_VAROS")),
                               StreetLine(company(), kCompanyAddress)};
    SetText(&band, "EmployerAddress", employer.join(QLatin1Char(' ')));
}

void AssessmentDeclarationReport::QRBand2AfterPrint() {
    // Steps to the next employee once a detail page has printed; needData ends the report at eof.
    Query1.next();
}

// ---- the combined form

TList_NyilatQRForm::TList_NyilatQRForm(TDM1& dm)
    : AssessmentDeclarationReport(dm, QStringLiteral("List_NyilatQRForm"), true) {
    // The combined form puts a title and a boxed notice under the parties' data on the page
    // header. The detail band holds the two alternative statements, each with a tick box and a
    // signature. The footer holds the employer's receipt with the named RetentionNote.
    const ReportFont body = Font(10), bold = Font(10, true), small = Font(8.5);
    {
        Flow f(*QRBand1, 0);
        f.para(QStringLiteral("Nyilatkozat"), Font(14, true), 0, -1, Align::Center);
        f.gap(1);
        f.para(QStringLiteral("A 2016. évi személyi jövedelemadó munkáltató (társas vállalkozás) által történő "
                              "megállapítás kérésére, vagy arról, hogy a magánszemély nem kér megállapítást"),
               bold, 10, kWidth - 20, Align::Center);
        f.gap(3);
        // A second Flow carries on 3 mm below the parties' data, which addPartyData places from
        // the first Flow's y.
        Flow data(*QRBand1, addPartyData(*QRBand1, f.y()) + 3);
        // The notice box is drawn after its text so its height is known: 1.5 mm above and below
        // the three paragraphs.
        const double boxTop = data.y();
        data.gap(1.5);
        const double inner = kWidth - 4;
        data.para(QStringLiteral("Figyelem: Ha a 2016. év végén a magánszemélynek felróható okból keletkezik 10 ezer "
                                 "forintot meghaladó befizetendő adókülönbözete /pl.: az adóévben a munkáltatónak  a  "
                                 "fennálló  körülmények  ellenére  családi  kedvezmény, adókedvezmény érvényesítését "
                                 "jogalap nélkül kérte/,  akkor nem kérheti a munkáltatói adómegállapítást,  mert  a "
                                 "fizetendő emelt összegű adó miatt 16SZJA bevallást kell benyújtania, vagy részére a "
                                 "NAV adóbevallási tervezetet készít. 16SZJA bevallást kell benyújtania továbbá az "
                                 "egyéni vállalkozónak is, kivéve a tevékenységét az adóév egészében szüneteltető "
                                 "egyéni vállalkozót."),
                  small, 2, inner);
        data.para(QStringLiteral("Nem  kérheti  a munkáltatói adómegállapítást az a magánszemély sem,  aki a családi "
                                 "járulékkedvezmény havi vagy negyedéves összegét úgy érvényesítette, hogy arra nem volt "
                                 "jogosult, és így befizetési kötelezettsége keletkezett."),
                  small, 2, inner);
        data.para(QStringLiteral("Felhívjuk a figyelmet, hogy a fenti felsorolás nem teljeskörű."), small, 2, inner);
        data.gap(1.5);
        QRBand1->addRectangle(QStringLiteral("NoticeBox"), 0, boxTop, kWidth, data.y() - boxTop);
        // The band ends 3 mm under the box.
        QRBand1->height = data.y() + 3;
    }
    {
        Flow f(*QRBand2, 2);
        f.para(QStringLiteral("16NY29"), Font(12, true));
        f.para(QStringLiteral("Nyilatkozat a személyi jövedelemadó munkáltató által történő megállapításához"), bold);
        f.gap(2);
        f.ticked(QStringLiteral("Kijelentem, hogy 2016. évben csak olyan jövedelmem volt, amelyre nézve kérhetem a "
                                "munkáltatómat /társaságomat/ a személyi jövedelemadóm megállapítására és ezzel "
                                "összefüggő elszámolásra."),
                 body);
        f.para(QStringLiteral("Az ehhez szükséges igazolásokat,  nyilatkozatokat - amennyiben munkáltatóm /társaságom/ "
                              "vállalja az adómegállapítást - 2017. március 20-áig részére  átadom.  Tudomásul  veszem,  "
                              "hogy a 2016. évre vonatkozó adóbevallási kötelezettségem más módon nem teljesítem."),
               body, 7);
        // An empty paragraph leaves one blank line before the closing sentence.
        f.para(QString(), body, 7);
        f.para(QStringLiteral("A  nyilatkozat a BEVALLÁSSAL egyenértékű."), bold, 7);
        f.gap(2);
        f.dateAndSignature(QStringLiteral("DateLine"), QStringLiteral("A munkavállaló aláírása"), year_, body);
        f.gap(5);
        f.para(QStringLiteral("16NY30 "), Font(12, true));
        f.gap(2);
        f.ticked(QStringLiteral("Kijelentem, hogy nem kérem a 2016. évi jövedelmeim utáni munkáltatói (az "
                                "adóbevallással egyenértékű) adómegállapítást."),
                 body);
        f.gap(2);
        f.dateAndSignature(QStringLiteral("DateLine2"), QStringLiteral("A munkavállaló aláírása"), year_, body);
        f.gap(3);
        f.para(QStringLiteral("* A nyilatkozatok közül csak az egyik írható alá!"), bold);
        QRBand2->height = f.y() + 2;
    }
    {
        // Only this Flow gets paragraphs_, so RetentionNote can be rewrapped at print time.
        Flow f(*QRBand3, 0, &paragraphs_);
        QRBand3->addLine(QStringLiteral("FooterRule"), 0, 0, kWidth);
        f.gap(2);
        f.para(QStringLiteral("A nyilatkozatot átvettem :"), bold);
        f.gap(1);
        Band& b = *QRBand3;
        // DateLine3 sits 4 mm below the signature's top, like the other date lines; setYearTexts
        // renews its text.
        b.addLabel(QStringLiteral("DateLine3"), 0, f.y() + 4, 95, 5, DeclarationDateLine(year_), Align::Left, body);
        AddSignature(b, 120, f.y(), 70, QStringLiteral("A munkáltató aláírása"));
        // The 13 mm gap reserves the signature place before the note.
        f.gap(13);
        f.para(DeclarationRetentionNote(year_), Font(8.5, false, true), 0, -1, Align::Left, QStringLiteral("RetentionNote"));
        QRBand3->height = f.y() + 1;
    }
}

void TList_NyilatQRForm::setYearTexts() {
    // The base renews DateLine, DateLine2 and the retention note; only the footer's receipt date
    // is left for this method.
    SetText(QRBand3, "DateLine3", DeclarationDateLine(year_));
}

// ---- the separate forms: the title over the parties' data

namespace {

// The two title lines and the parties' data; returns the header's height.
double SeparateHeader(Band& header, std::map<QString, std::vector<Label*>>* named, const QString& title,
                      const QString& subtitle, const std::function<double(double)>& parties) {
    // Title and Subtitle are named so setYearTexts can rewrap them. parties gets the y below them
    // and returns its bottom, and the header ends 2 mm lower.
    Flow f(header, 0, named);
    f.para(title, Font(13, true), 0, -1, Align::Center, QStringLiteral("Title"));
    f.para(subtitle, Font(10, true), 0, -1, Align::Center, QStringLiteral("Subtitle"));
    f.gap(3);
    return parties(f.y()) + 2;
}

// "A nyilatkozatot átvettem :" with the date lines and both signatures, then the retention note.
double ReceiptFooter(Band& footer, std::map<QString, std::vector<Label*>>* named, int year) {
    // The receipt rows sit at fixed offsets: the employee's date and signature at 2 mm, the
    // caption at 14, the employer's date and signature at 19, and the retention note from 31 mm.
    // The note's bottom plus 1 mm is returned.
    const ReportFont body = Font(9);
    footer.addLine(QStringLiteral("FooterRule"), 0, 0, kWidth);
    double y = 2;
    footer.addLabel(QStringLiteral("EmployeeDate"), 0, y + 4, 95, 5, DeclarationDateLine(year), Align::Left, body);
    AddSignature(footer, 120, y, 70, QStringLiteral("A dolgozó aláírása"));
    y += 12;
    footer.addLabel(QStringLiteral("Received"), 0, y, 95, 5, QStringLiteral("A nyilatkozatot átvettem :"), Align::Left,
                    Font(9, true));
    y += 5;
    footer.addLabel(QStringLiteral("EmployerDate"), 0, y + 4, 95, 5, DeclarationDateLine(year), Align::Left, body);
    AddSignature(footer, 120, y, 70, QStringLiteral("A munkáltató aláírása"));
    y += 12;
    Flow f(footer, y, named);
    f.para(DeclarationRetentionNote(year), Font(8.5, false, true), 0, -1, Align::Left, QStringLiteral("RetentionNote"));
    return f.y() + 1;
}

// Renews both date lines that ReceiptFooter made; both separate forms use it.
void SetReceiptYear(Band* footer, int year) {
    SetText(footer, "EmployeeDate", DeclarationDateLine(year));
    SetText(footer, "EmployerDate", DeclarationDateLine(year));
}

}  // namespace

TList_NY29QRForm::TList_NY29QRForm(TDM1& dm)
    : AssessmentDeclarationReport(dm, QStringLiteral("List_NY29QRForm"), false) {
    // The header's height comes from SeparateHeader, with addPartyData laying out the parties
    // under the titles.
    QRBand1->height = SeparateHeader(*QRBand1, &paragraphs_, Ny29Title(year_), Ny29Subtitle(year_),
                                     [this](double top) { return addPartyData(*QRBand1, top); });
    const ReportFont body = Font(8.5), bold = Font(8.5, true), note = Font(7.5, false, true);
    const QString dots = QStringLiteral("........ év .... hónapjától ........ év .... hónapjáig bezárólag jogosult "
                                        "vagyok .... magzat után");
    const QString mark = QStringLiteral("(Az erre szolgáló üres négyzetben X-el jelölöm.)");
    // The detail Flow keeps Statement, Acknowledgement and Row602 in paragraphs_, because these
    // are the texts that carry the year.
    Flow f(*QRBand2, 1, &paragraphs_);
    f.para(QStringLiteral("Nyilatkozat a személyi jövedelemadó munkáltató által történő megállapításához."), bold);
    f.ticked(Ny29Statement(year_), body, QStringLiteral("Statement"));
    f.para(Ny29Acknowledgement(year_), body, 7, -1, Align::Left, QStringLiteral("Acknowledgement"));
    f.para(QStringLiteral("A nyilatkozat az adóbevallással egyenértékű."), bold, 7);
    f.gap(2);
    f.para(QStringLiteral("Nyilatkozat a Családi kedvezmény érvényesítéséről"), bold);
    f.ticked(QStringLiteral("620. A családi kedvezményt én kívánom érvényesíteni"), body);
    f.gap(1);
    f.para(QStringLiteral("Nyilatkozat a várandóság tényéről"), bold);
    f.para(QStringLiteral("154. A várandóság orvosi igazolás alapján"), body);
    f.para(dots, body, 7);
    f.para(dots, body, 7);
    f.para(QStringLiteral("a családi kedvezmény érvényesítésére."), body, 7);
    f.gap(1);
    f.para(QStringLiteral("Nyilatkozat a Családi kedvezmény megosztásáról"), bold);
    f.ticked(QStringLiteral("155. Az igénybe vehető családi kedvezményt házastársammal megosztom"), body);
    f.para(QStringLiteral("Házastásam neve: ........................................................................."),
           body, 7);
    f.para(QStringLiteral("156. Házastárs adóazonosító jele: ..............................................."), body,
           7);
    f.ticked(QStringLiteral("157. Az élettársak egybehangzóan nyilatkoznak, hogy egyikük sem vesz igénybe "
                            "egyedülállót megillető családi pótlékot."),
             body);
    // The spouse's signature stands beside the next lines; the 11 mm gap keeps the next heading
    // below it.
    AddSignature(*QRBand2, 120, f.y() + 1, 70, QStringLiteral("A házastárs aláírása"));
    f.gap(11);
    f.para(QStringLiteral("Nyilatkozat adózási mód választásáról"), bold);
    f.para(mark, note);
    f.ticked(QStringLiteral("601. Ingatlan bérbeadásából származó összes bevételemre korábbi választásom alapján az "
                            "összevont adoalap részeként az önálló"),
             body);
    f.para(QStringLiteral("tevékenységből származó jövedelemre vonatkozó rendelkezések alkalmazásával adózom ........ "
                          "évvel bezárva."),
           body, 7);
    f.para(mark, note);
    f.ticked(Ny29Row602(year_), body, QStringLiteral("Row602"));
    f.para(QStringLiteral("jövedelemre vonatkozó rendelkezések alkalmazását választom."), body, 7);
    f.para(mark, note);
    f.gap(1);
    f.para(QStringLiteral("Nyilatkozat a lakáscélú hiteltörlesztés kedvezményének megosztásához"), bold);
    f.para(QStringLiteral("111. A település neve: ............................................................"), body);
    f.para(QStringLiteral("112. Az ingatlan helyrajzi száma: ................................................"), body);
    // Four co-debtor rows, the name on the left and the tax number on the right, each row 4 mm
    // high.
    const char* const coDebtors[][2] = {{"611. Az adóstárs neve:", "612. Az adóstárs adóazonosító jele:"},
                                        {"613. Az adóstárs neve:", "614. Az adóstárs adóazonosító jele:"},
                                        {"615. Az adóstárs neve:", "616. Az adóstárs adóazonosító jele:"},
                                        {"617. Az adóstárs neve:", "618. Az adóstárs adóazonosító jele:"}};
    const QString dotted = QStringLiteral(" ........................................");
    for (const auto& pair : coDebtors) {
        const double y = f.y();
        // A label's name takes the first three characters of its text, the row number, so each
        // name differs.
        QRBand2->addLabel(QStringLiteral("CoDebtor%1").arg(QLatin1String(pair[0]).left(3)), 0, y, 95, 4,
                          QString::fromUtf8(pair[0]) + dotted, Align::Left, body);
        QRBand2->addLabel(QStringLiteral("CoDebtor%1").arg(QLatin1String(pair[1]).left(3)), 95, y, 95, 4,
                          QString::fromUtf8(pair[1]) + dotted, Align::Left, body);
        f.gap(4);
    }
    QRBand2->height = f.y() + 1;
    // The footer's height comes from the fixed receipt layout.
    QRBand3->height = ReceiptFooter(*QRBand3, &paragraphs_, year_);
}

// Refreshes every year-bearing paragraph the constructor named, plus the receipt dates.
void TList_NY29QRForm::setYearTexts() {
    setParagraph(QStringLiteral("Title"), Ny29Title(year_));
    setParagraph(QStringLiteral("Subtitle"), Ny29Subtitle(year_));
    setParagraph(QStringLiteral("Statement"), Ny29Statement(year_));
    setParagraph(QStringLiteral("Acknowledgement"), Ny29Acknowledgement(year_));
    setParagraph(QStringLiteral("Row602"), Ny29Row602(year_));
    SetReceiptYear(QRBand3, year_);
}

TList_NY30QRForm::TList_NY30QRForm(TDM1& dm)
    : AssessmentDeclarationReport(dm, QStringLiteral("List_NY30QRForm"), false) {
    QRBand1->height = SeparateHeader(*QRBand1, &paragraphs_, Ny30Title(year_), Ny30Subtitle(year_),
                                     [this](double top) { return addPartyData(*QRBand1, top); });
    // The single statement starts 4 mm down, and the band ends 4 mm below it.
    Flow f(*QRBand2, 4, &paragraphs_);
    f.ticked(Ny30Statement(year_), Font(10), QStringLiteral("Statement"));
    QRBand2->height = f.y() + 4;
    QRBand3->height = ReceiptFooter(*QRBand3, &paragraphs_, year_);
}

// Refreshes the NY30 year texts: both titles, the statement and the receipt dates.
void TList_NY30QRForm::setYearTexts() {
    setParagraph(QStringLiteral("Title"), Ny30Title(year_));
    setParagraph(QStringLiteral("Subtitle"), Ny30Subtitle(year_));
    setParagraph(QStringLiteral("Statement"), Ny30Statement(year_));
    SetReceiptYear(QRBand3, year_);
}

}  // namespace dv
