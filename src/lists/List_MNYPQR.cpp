/*
 * Builds and prints the private pension fund list. FillMnypTable runs the grouped payroll
 * statement from MnypStatement on dm.Query1 and folds its rows into a work table in dm.Table1, one
 * row per fund, employee and month. TList_MNYPQRForm then prints that table with a subtotal per
 * fund and a grand total. The fill relies on the statement's ordering to merge consecutive rows.
 * The report's running sums live in group_ and total_: the detail band adds to them, and the group
 * band and QuickRep1BeforePrint reset them. The table must be filled before the report prints.
 */
#include "lists/List_MNYPQR.h"

#include "core/DataModule1.h"
#include "core/EngineSetup.h"
#include "core/MasterDataCaptions.h"
#include "core/MonthCopies.h"
#include "core/Paths.h"
#include "listkit/ListConditions.h"
#include "listkit/ListLayout.h"
#include "listkit/ListStoredText.h"
#include "platform/base/Rounding.h"
#include "platform/db/Database.h"

namespace dv {

namespace {

// Work-table amount fields in column order; the values array in the fill and the five amount
// columns of the report both follow this order.
const char* const kAmountFields[] = {"ALAP", "NORMAL", "DOLGOZOI", "VALLALATI", "OSSZESEN"};

// Columns of the page (mm from the left margin).
constexpr double kKod = 0, kNev = 24, kMnyp = 57, kTaj = 69, kAmounts = 87, kAmountW = 17, kIdoszak = 172;

}  // namespace

// Each result row is one code's sums for one fund, employee and month. Alap sums SF_JARALAP, but
// the fill reads it only from the row of code 301.
ListStatement MnypStatement(const QString& payrollTable, const MnypSelection& s) {
    ListStatement st;
    st.lines << QStringLiteral("Select SF_DGMNYP, SF_DGTORZSSZAM, SF_HONAP, SF_JCKOD, SUM(SF_OSSZEG) As Osszeg,"
                               " SUM(SF_JARALAP) As Alap From '%1'")
                    .arg(payrollTable);
    // The conditions are appended to st after the Select line and before the Group By added below,
    // so they filter rows before summing.
    ListConditions where(st);
    where.range(QStringLiteral("SF_DGTORZSSZAM"), s.employeeFrom, s.employeeTo);
    where.monthRange(s.monthFrom, s.monthTo);
    where.range(QStringLiteral("SF_DGMHKOD"), s.workplaceFrom, s.workplaceTo);
    where.range(QStringLiteral("SF_DGKHKOD"), s.placeFrom, s.placeTo);
    // With neither fund bound, rows without a fund are listed too.
    where.boundsWhenGiven(QStringLiteral("SF_DGMNYP"), s.fundFrom, s.fundTo);
    where.dateRange(QStringLiteral("SF_KIFIZDAT"), QStringLiteral("datum_tol"), s.dateFrom,
                    QStringLiteral("datum_ig"), s.dateTo);
    where.fixed(QStringLiteral("((SF_JCKOD = '301') Or (SF_JCKOD = '302') Or (SF_JCKOD = '333'))"));
    // Ordering by the same columns as the grouping keeps all codes of one fund, employee and month
    // adjacent, which the inner loop of FillMnypTable depends on.
    st.lines << QStringLiteral("Group By SF_DGMNYP, SF_DGTORZSSZAM, SF_HONAP, SF_JCKOD")
             << QStringLiteral("Order By SF_DGMNYP, SF_DGTORZSSZAM, SF_HONAP, SF_JCKOD");
    return st;
}

// Returns false only when the work table cannot be created. `start` receives the statement's row
// count, not the work table's, so it matches the number of `step` calls, one per query row.
bool FillMnypTable(TDM1& dm, const QString& tableName, const MnypSelection& s, const std::function<void(int)>& start,
                   const std::function<void()>& step) {
    // Table1 is borrowed: it is pointed at the work table for the fill, and Detach points it away
    // again on every exit after creation.
    Table& table = dm.Table1;
    const QStringList names = {"MNYP",     "DOLGOZO_KOD", "HONAP",     "DOLGOZO_NEV", "TAJ",
                               "ALAP",     "NORMAL",      "DOLGOZOI",  "VALLALATI",   "OSSZESEN"};
    // The two integer lists run parallel to `names`, one entry per field, and the key string names
    // the index fields.
    if (!CreateParadoxTable(table.databaseName(), tableName, names, QStringLiteral("MNYP; DOLGOZO_KOD; HONAP"),
                            {1, 1, 3, 1, 1, 3, 3, 3, 3, 3}, {4, 11, 0, 50, 9, 0, 0, 0, 0, 0}))
        return false;
    // tx is declared after detach, so the transaction object is destroyed before the table is
    // closed and its name cleared.
    struct Detach {
        Table& t;
        ~Detach() {
            t.close();
            t.setTableName(QString());
        }
    } detach{table};
    // Closed before renaming and reopened so that appends go to the freshly created table.
    table.close();
    table.setTableName(tableName);
    table.open();
    Transaction tx(table.database());

    Query& q = dm.Query1;
    q.setDatabaseName(dm.TableSzamfejt.databaseName());
    OpenListStatement(q, MnypStatement(dm.TableSzamfejt.tableName(), s));
    if (start) start(q.recordCount());
    // Reads a column of the query's current row, so its value changes after each q.next().
    auto text = [&](const char* f) { return q.fieldByName(QString::fromLatin1(f)).asString(); };
    // Sums are kept whole as the fields hold them: the nearest whole number, a half to the even one.
    auto whole = [](const Fraction& v) { return v.roundHalfEven(); };
    // Collects stored-text problems across all rows; refuseIfAny acts on them only after the whole
    // fill.
    StoredTextCheck texts(StoredTextTarget::List);
    // Each month's row names the member as his record stood in that month.
    const std::shared_ptr<Database> db = Database::forName(dm.TableSzamfejt.databaseName());
    MonthCopies copies(*db, CurrentCompanyCode(dm), ProcessingYear().toInt());
    while (!q.eof()) {
        const QString fund = text("SF_DGMNYP"), employee = text("SF_DGTORZSSZAM"), month = text("SF_HONAP");
        table.append();
        table.fieldByName(QStringLiteral("MNYP")).setAsString(fund);
        table.fieldByName(QStringLiteral("DOLGOZO_KOD")).setAsString(employee);
        table.fieldByName(QStringLiteral("HONAP")).setAsInteger(month.toInt());
        // An employee missing from the master table leaves the name and TAJ empty.
        const int monthNumber = month.toInt();
        // A month outside 1..12 is never looked up, so its row gets an empty name and TAJ.
        const bool known = monthNumber >= 1 && monthNumber <= 12;
        const QString name = known ? copies.value(employee, monthNumber, QStringLiteral("DG_NEV")).toString() : QString();
        const QString owner = EmployeeOwner(employee, name);
        PutStoredText(table.fieldByName(QStringLiteral("DOLGOZO_NEV")), name, texts, owner,
                      EmployeeTextField(QStringLiteral("DG_NEV")));
        PutStoredText(table.fieldByName(QStringLiteral("TAJ")),
                      known ? copies.value(employee, monthNumber, QStringLiteral("DG_TAJSZ")).toString() : QString(),
                      texts, owner, EmployeeTextField(QStringLiteral("DG_TAJSZ")));
        // Codes missing from a group leave their amount at 0 in the work-table row.
        std::int64_t alap = 0, normal = 0, dolgozoi = 0, vallalati = 0;

        // Merges at most three query rows, one for each of codes 301, 302 and 333, because the
        // statement groups by code as well. eof is tested first so the field reads never run past
        // the end.
        while (!q.eof() && text("SF_DGMNYP") == fund && text("SF_DGTORZSSZAM") == employee &&
               text("SF_HONAP") == month) {
            const QString code = text("SF_JCKOD");
            const Fraction sum = Fraction::FromDouble(q.fieldByName(QStringLiteral("Osszeg")).asFloat());
            if (code == QLatin1String("301")) {
                // Only the 301 row carries the base, so ALAP comes from it alone.
                alap = whole(Fraction::FromDouble(q.fieldByName(QStringLiteral("Alap")).asFloat()));
                normal = whole(sum);
            } else if (code == QLatin1String("302")) {
                dolgozoi = whole(sum);
            } else {
                vallalati = whole(sum);
            }
            if (step) step();
            q.next();
        }
        // OSSZESEN excludes the base. For example, normal 10000, dolgozoi 500 and vallalati 300
        // give 10800.
        const std::int64_t values[] = {alap, normal, dolgozoi, vallalati, normal + dolgozoi + vallalati};
        for (size_t i = 0; i < std::size(kAmountFields); ++i)
            table.fieldByName(QString::fromLatin1(kAmountFields[i])).setAsInteger(values[i]);
        // One post per fund, employee and month, after the inner loop has consumed every row of
        // that group.
        table.post();
    }
    // Runs before commit, so the work table is committed only after this check passes.
    texts.refuseIfAny();
    tx.commit();
    return true;
}

// ---- report

TList_MNYPQRForm::TList_MNYPQRForm(TDM1& module, MnypSelection selection)
    : ListReportForm(module, QStringLiteral("List_MNYPQRForm")), selection_(std::move(selection)), rows_(module.Table1) {
    // The report reads the work table through rows_, which wraps the same Table1 the fill used.
    QuickRep1.dataSet = &rows_;
    header_ = &addPageHeaderBand(QStringLiteral("Magán-nyugdíjpénztári lista"));
    // The Echo label stays empty here; QuickRep1BeforePrint fills it with the fund bounds.
    header_->addLabel(QStringLiteral("EchoCaption"), 0, header_->height + 1, 20, kListLine, QStringLiteral("MNYP :"));
    header_->addLabel(QStringLiteral("Echo"), 20, header_->height + 1, 80, kListLine, QString());
    // Grows the header by one line plus 2 mm to hold the Echo line.
    header_->height += kListLine + 2;

    Band& columns = QuickRep1.addBand(BandType::ColumnHeader, QStringLiteral("QRBand3"), kListLine + 1);
    const std::pair<const char*, double> headings[] = {{"Dolgozó", kKod}, {"MNYP", kMnyp}, {"TAJ", kTaj}};
    for (const auto& [text, left] : headings)
        columns.addLabel(QString::fromUtf8(text), left, 0, 18, kListLine, QString::fromUtf8(text));
    const char* amountHeadings[] = {"Alap", "Normál", "Dolgozói", "Vállalati", "Összesen"};
    // The amount columns start at 87, 104, 121, 138 and 155 mm and are 17 mm wide, so the last one
    // ends at kIdoszak, 172 mm.
    for (int i = 0; i < 5; ++i)
        columns.addLabel(QString::fromUtf8(amountHeadings[i]), kAmounts + i * kAmountW, 0, kAmountW, kListLine,
                         QString::fromUtf8(amountHeadings[i]), Align::Right);
    // The period column fills the rest of the 190 mm line: 190 − 172 = 18 mm.
    columns.addLabel(QStringLiteral("Időszak"), kIdoszak, 0, 190 - kIdoszak, kListLine, QStringLiteral("Időszak"),
                     Align::Right);
    columns.addLine(QStringLiteral("ColumnRule"), 0, kListLine + 0.5, 190);

    // Starts a new group whenever the MNYP field changes. This matches the work table's key order
    // of fund, employee and month.
    Band& group = QuickRep1.addGroup(QStringLiteral("QRGroup1"), QStringLiteral("MNYP"), 0, kListLine + 2);
    // Zeros the fund subtotal at the start of each fund, before its first detail row adds to it.
    group.beforePrint = [this](Band&, bool&) { group_.fill(0); };

    Band& detail = QuickRep1.addBand(BandType::Detail, QStringLiteral("QRBand2"), kListLine);
    AddDataText(detail, "DOLGOZO_KOD", kKod, 22, rows_, "DOLGOZO_KOD");
    AddDataText(detail, "DOLGOZO_NEV", kNev, kMnyp - kNev - 1, rows_, "DOLGOZO_NEV");
    AddDataText(detail, "MNYP", kMnyp, kTaj - kMnyp - 1, rows_, "MNYP");
    AddDataText(detail, "TAJ", kTaj, kAmounts - kTaj, rows_, "TAJ");
    for (int i = 0; i < 5; ++i)
        AddDataText(detail, kAmountFields[i], kAmounts + i * kAmountW, kAmountW, rows_, kAmountFields[i], Align::Right);
    detail.addLabel(QStringLiteral("Idoszak"), kIdoszak, 0, 190 - kIdoszak, kListLine, QString(), Align::Right);
    // Sets the period and adds the row's five amounts to both the fund subtotal and the grand
    // total; an empty amount text converts to 0.
    detail.beforePrint = [this](Band& band, bool&) {
        band.control<Label>(QStringLiteral("Idoszak"))
            ->setText(ProcessingYear() + QLatin1Char('/') + rows_.text(QStringLiteral("HONAP")));
        for (size_t i = 0; i < 5; ++i) {
            const long long v = rows_.text(QString::fromLatin1(kAmountFields[i])).toLongLong();
            group_[i] += v;
            total_[i] += v;
        }
    };

    // Takes a pointer rather than a copy, so the footer and summary print the sums as they stand
    // at print time.
    auto sums = [](Band& band, const QString& caption, const std::array<long long, 5>* values) {
        band.addLine(QStringLiteral("Rule"), kAmounts, 0.5, 190 - kAmounts);
        band.addLabel(QStringLiteral("Caption"), kTaj - 20, 1.5, 38, kListLine, caption, Align::Right);
        for (int i = 0; i < 5; ++i)
            band.addLabel(QStringLiteral("Sum%1").arg(i), kAmounts + i * kAmountW, 1.5, kAmountW, kListLine, QString(),
                          Align::Right);
        band.beforePrint = [values](Band& b, bool&) {
            for (size_t i = 0; i < 5; ++i)
                b.control<Label>(QStringLiteral("Sum%1").arg(i))->setText(QString::number((*values)[i]));
        };
    };
    sums(*group.groupFooter, QStringLiteral("Összesen :"), &group_);
    // The group footer is enabled explicitly; without this line the per-fund totals would not
    // print.
    group.groupFooter->enabled = true;
    Band& summary = QuickRep1.addBand(BandType::Summary, QStringLiteral("QRBand5"), kListLine + 3);
    sums(summary, QStringLiteral("Mindösszesen :"), &total_);
}

// Rewinds the rows and zeros both sums before each print run, so a second preview does not add to
// the first run's totals.
void TList_MNYPQRForm::QuickRep1BeforePrint() {
    rows_.first();
    group_.fill(0);
    total_.fill(0);
    ListReportForm::QuickRep1BeforePrint();
    // Shows the bounds as entered, so a blank bound prints as nothing beside the dash.
    header_->control<Label>(QStringLiteral("Echo"))->setText(selection_.fundFrom + QStringLiteral(" - ") +
                                                             selection_.fundTo);
}

}  // namespace dv
