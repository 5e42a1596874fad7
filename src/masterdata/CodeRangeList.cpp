#include "masterdata/CodeRangeList.h"

#include "masterdata/CompanyContext.h"
#include "platform/db/Database.h"
#include "platform/db/EngineError.h"

namespace dv {

namespace {

CodeRangeMember PaymentPlaces() {
    CodeRangeMember m{.kind = CodeRangeKind::PaymentPlaces};
    m.windowClass = QStringLiteral("TList_TorzsKifhelyForm");
    m.caption = QStringLiteral("Listázás/Kifizető hely");
    m.rangeLabel = QStringLiteral("Kifizető hely (F2) :");
    m.mask = QStringLiteral("999999;1; ");
    m.base = QStringLiteral("KifHely");
    m.keyField = QStringLiteral("KH_KOD");
    m.nameField = QStringLiteral("KH_NEV");
    m.pickKind = 2;
    m.keyWidth = 43;
    m.nameWidth = 226;
    m.missingMessage = QStringLiteral("Ilyen kifizető hely nem létezik!");
    m.reportForm = QStringLiteral("List_TorzsKifhelyQRForm");
    m.title = QStringLiteral("Kifizető hely lista");
    m.columns = {{QStringLiteral("Kód"), QStringLiteral("KH_KOD"), 0, 20},
                 {QStringLiteral("Név"), QStringLiteral("KH_NEV"), 24, 120}};
    return m;
}

CodeRangeMember Workplaces() {
    CodeRangeMember m{.kind = CodeRangeKind::Workplaces};
    m.windowClass = QStringLiteral("TList_TorzsMhelyForm");
    m.caption = QStringLiteral("Listázás/Munkahely");
    m.rangeLabel = QStringLiteral("Munkahely (F2) :");
    m.mask = QStringLiteral("999999;1; ");
    m.base = QStringLiteral("MHely");
    m.keyField = QStringLiteral("MH_KOD");
    m.nameField = QStringLiteral("MH_NEV");
    m.pickKind = 3;
    m.keyWidth = 43;
    m.nameWidth = 226;
    m.missingMessage = QStringLiteral("Ilyen munkahely nem létezik!");
    m.reportForm = QStringLiteral("List_TorzsMhelyQRForm");
    m.title = QStringLiteral("Munkahely lista");
    m.columns = {{QStringLiteral("Kód"), QStringLiteral("MH_KOD"), 0, 18},
                 {QStringLiteral("Név"), QStringLiteral("MH_NEV"), 20, 88},
                 {QStringLiteral("Kifizető hely"), QStringLiteral("MH_KHKOD"), 110, 24},
                 {QStringLiteral("Munkaszám"), QStringLiteral("MH_MUNKSZAM"), 136, 24},
                 {QStringLiteral("Gyüjtő"), QStringLiteral("MH_GYUJTO"), 162, 24}};
    return m;
}

CodeRangeMember PayElements() {
    CodeRangeMember m{.kind = CodeRangeKind::PayElements};
    m.windowClass = QStringLiteral("TList_TorzsJogcimForm");
    m.caption = QStringLiteral("Listázás/Jogcím");
    m.rangeLabel = QStringLiteral("Jogcím (F2) :");
    m.mask = QStringLiteral("999a;1; ");
    m.base = QStringLiteral("Jogcim");
    m.keyField = QStringLiteral("JC_KOD");
    m.nameField = QStringLiteral("JC_NEV");
    m.pickKind = 4;
    m.keyWidth = 37;
    m.nameWidth = 226;
    m.missingMessage = QStringLiteral("Ilyen jogcím nem létezik!");
    m.reportForm = QStringLiteral("List_TorzsJogcimQRForm");
    m.title = QStringLiteral("Jogcím lista");
    m.columns = {{QStringLiteral("Kód"), QStringLiteral("JC_KOD"), 0, 14},
                 {QStringLiteral("Név"), QStringLiteral("JC_NEV"), 16, 80},
                 {QStringLiteral("Típus"), QStringLiteral("JC_TIPUS"), 100, 14},
                 {QStringLiteral("Képlet"), QStringLiteral("JC_SZAMKEP"), 118, 16}};
    return m;
}

CodeRangeMember Employees() {
    CodeRangeMember m{.kind = CodeRangeKind::Employees};
    m.windowClass = QStringLiteral("TList_TorzsDolgozoForm");
    m.caption = QStringLiteral("Listázás/Dolgozó");
    m.rangeLabel = QStringLiteral("Dolgozó (F2) :");
    m.mask = QStringLiteral("99999999999;1; ");
    m.base = QStringLiteral("Dolgozo");
    m.keyField = QStringLiteral("DG_TORZSSZAM");
    m.nameField = QStringLiteral("DG_NEV");
    m.pickKind = 5;
    m.keyWidth = 73;
    m.nameWidth = 336;
    m.hiddenPickField = QStringLiteral("DG_MHKOD");
    m.missingMessage = QStringLiteral("Ilyen törzsszám nem létezik!");
    m.reportForm = QStringLiteral("List_TorzsDolgozoQRForm");
    m.title = QStringLiteral("Dolgozó lista");
    m.lines = 2;
    m.columns = {{QStringLiteral("Törzsszám"), QStringLiteral("DG_TORZSSZAM"), 0, 24},
                 {QStringLiteral("Név"), QStringLiteral("DG_NEV"), 27, 72},
                 {QStringLiteral("Munkahely"), QStringLiteral("DG_MHKOD"), 102, 20},
                 {QStringLiteral("Alapbér"), QStringLiteral("DG_ALAPBER"), 125, 28, 0, Align::Right},
                 {QStringLiteral("Belépés dátuma"), QStringLiteral("DG_BELEPDAT"), 0, 25, 1},
                 {QStringLiteral("Adóazonosító"), QStringLiteral("DG_ADOAZ"), 27, 24, 1},
                 {QStringLiteral("TAJ"), QStringLiteral("DG_TAJSZ"), 54, 20, 1},
                 {QStringLiteral("Bérforma"), QStringLiteral("DG_BERFORM"), 77, 16, 1},
                 {QStringLiteral("Alkalm. min."), QStringLiteral("DG_ALKMIN"), 95, 20, 1},
                 {QStringLiteral("Szül. dát."), QStringLiteral("DG_SZULDAT"), 118, 20, 1},
                 {QStringLiteral("Kilép. dát."), QStringLiteral("DG_KILEPDAT"), 141, 20, 1}};
    return m;
}

// The company code of a handle's table name "<base>_<code>".
QString CodeRangeCompanyCode(const CodeRangeMember& member, const QString& handleTableName) {
    QString folder, name;
    SplitTableText(handleTableName, &folder, &name);
    const QString prefix = member.base + QLatin1Char('_');
    const QString code = name.startsWith(prefix) ? name.mid(prefix.size()) : QString();
    if (!folder.isEmpty() || !IsCompanyCode(code))
        throw EngineError(EngineCode::InvalidName, QStringLiteral("Ismeretlen tábla: %1").arg(handleTableName));
    return code;
}

}  // namespace

const CodeRangeMember& CodeRangeMemberOf(CodeRangeKind kind) {
    static const CodeRangeMember members[] = {PaymentPlaces(), Workplaces(), PayElements(), Employees()};
    return members[static_cast<int>(kind)];
}

QString CodeRangeTableName(const CodeRangeMember& member, const QString& handleTableName) {
    return member.base + QLatin1Char('_') + CodeRangeCompanyCode(member, handleTableName);
}

CodeRange FullCodeRange(Database& db, const CodeRangeMember& member, const QString& table) {
    const QString key = QuoteIdentifier(member.keyField);
    auto st = db.prepare(QStringLiteral("SELECT min(%1), max(%1) FROM %2").arg(key, QuoteIdentifier(table)));
    CodeRange r;
    if (st.step()) {
        r.from = st.value(0).toString();
        r.to = st.value(1).toString();
    }
    return r;
}

ListStatement CodeRangeStatement(const CodeRangeMember& member, const QString& table, const QString& from,
                                 const QString& to) {
    ListStatement s;
    s.lines << QStringLiteral("Select * From \"%1\"").arg(table)
            << QStringLiteral("Where %1 >= :tol And %1 <= :ig").arg(member.keyField)
            << QStringLiteral("Order By %1").arg(member.keyField);
    s.values = {{QStringLiteral("tol"), from.trimmed()}, {QStringLiteral("ig"), to.trimmed()}};
    return s;
}

CodeRangeReportForm::CodeRangeReportForm(TDM1& dm, CodeRangeKind kind)
    : QueryListReport(dm, CodeRangeMemberOf(kind).reportForm), member_(CodeRangeMemberOf(kind)) {
    constexpr double kLine = 4.5;  // one heading or detail line (mm)
    constexpr double kRuleGap = 1.0;
    Band& header = addPageHeaderBand(member_.title);
    const double headingsTop = header.height;
    const double width = QuickRep1.page.printableWidth();
    ReportFont headingFont;
    headingFont.size = 8;
    headingFont.bold = true;
    ReportFont detailFont;
    detailFont.size = 9;
    Band& detail = addDetailBand(QStringLiteral("QRBand2"), member_.lines * kLine + 0.5);
    for (const CodeRangeColumn& c : member_.columns) {
        header.addLabel(QStringLiteral("Heading_") + c.field, c.left, headingsTop + c.line * kLine, c.width,
                        kLine, c.heading, c.align, headingFont);
        DataText& value = detail.addDataText(QStringLiteral("Detail_") + c.field, c.left, c.line * kLine,
                                             c.width, kLine, c.field, c.align, detailFont);
        value.source = &rows();
    }
    const double ruleTop = headingsTop + member_.lines * kLine + kRuleGap;
    header.addLine(QStringLiteral("HeadingRule"), 0, ruleTop, width);
    header.height = ruleTop + kRuleGap;
}

}  // namespace dv
