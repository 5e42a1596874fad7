#pragma once
// Company 001 with three employees paid by transfer on 2016.02.05 under pay element 750, stored through
// the payroll fixture, a data module pointed at the company's tables, and the expected bank files
// written out by hand from the record layouts (code page 852 bytes given as escapes:
// á A0, Á B5, é 82, É 90, ő 8B, Ő 8A, ö 94, Ö 99).

#include <QByteArray>
#include <memory>

#include "PayrollFixture.h"
#include "core/DataModule1.h"

namespace dv::test {

inline QByteArray Sp(int n) { return QByteArray(n, ' '); }
inline const QByteArray kCrLf = "\r\n";

inline const QString kEmp3 = QStringLiteral("20000000003");
inline const QString kCode = QStringLiteral("750");

class TransferFixture : public PayrollFixture {
protected:
    void SetUp() override {
        PayrollFixture::SetUp();
        InsertRow(folder, "Cegek",
                  {{"CG_KOD", "001"}, {"CG_NEV", "Minta Kft."}, {"CG_RNEV", "Minta"},
                   {"CG_ADOSZAM", "12345678213"}, {"CG_BANKSZLA", "11773016-12345678"}, {"CG_KIVA", "N"}});
        addEmployee(kEmp1, {{"DG_NEV", "Kovács Ádám"}, {"DG_IRSZ", "1011"}, {"DG_VAROS", "Budapest"},
                            {"DG_KOZTER", "Fő utca"}, {"DG_HAZSZ", "1."}});
        addEmployee(kEmp2, {{"DG_NEV", "Érdi Éva"}, {"DG_IRSZ", "6720"}, {"DG_VAROS", "Szeged"},
                            {"DG_KOZTER", "Kossuth Lajos sugárút"}, {"DG_HAZSZ", "12/B"}});
        addEmployee(kEmp3, {{"DG_NEV", "Kis Ödön"}, {"DG_IRSZ", "7600"}, {"DG_VAROS", "Pécs"},
                            {"DG_KOZTER", "Ő utca"}, {"DG_HAZSZ", "3"}});
        // Érdi's item names a beneficiary; Kis's recurring row has a blank one; Kovács's row points
        // at no recurring row.
        recurring(kEmp2, 1, "Érdi Béla");
        recurring(kEmp3, 1, "   ");
        storeRow(kEmp1, 2, kPaid, kCode, 1234.5, {{"SF_SZAMLA", "11773016-98765432-00000000"}, {"SF_RJSORSZAM", 9}});
        storeRow(kEmp2, 2, kPaid, kCode, 200000.0, {{"SF_SZAMLA", "1177301698765433"}, {"SF_RJSORSZAM", 1}});
        storeRow(kEmp3, 2, kPaid, kCode, 0.40, {{"SF_SZAMLA", "11773016-00000003"}, {"SF_RJSORSZAM", 1}});
        // Rows that are not paid by this file: another pay element, another date, nothing to pay.
        storeRow(kEmp1, 2, kPaid, QStringLiteral("100"), 5000.0, {{"SF_SZAMLA", "11773016-98765432"}});
        storeRow(kEmp1, 1, D(2016, 1, 5), kCode, 7000.0, {{"SF_SZAMLA", "11773016-98765432"}});
        storeRow(kEmp2, 2, kPaid, kCode, 0.0, {{"SF_SZAMLA", "1177301698765433"}});
        storeRow(kEmp3, 2, kPaid, kCode, -300.0, {{"SF_SZAMLA", "1177301600000003"}});
        dm = std::make_unique<TDM1>();
        dm->BindAll(folder);
        const std::pair<Table*, const char*> handles[] = {
            {&dm->TableErtekkeszlet, "Ertekkeszlet"}, {&dm->TableMhely, "MHely"},   {&dm->TableKifhely, "KifHely"},
            {&dm->TableDolgozo, "Dolgozo"},           {&dm->TableJogcim, "Jogcim"}, {&dm->TableRJogcim, "RJogcim"},
            {&dm->TableSzamfejt, "Szamfejt"}};
        for (const auto& [t, base] : handles)
            t->setTableName(QString::fromLatin1(base) + QStringLiteral("_001"));
    }
    void TearDown() override {
        dm.reset();
        PayrollFixture::TearDown();
    }
    void recurring(const QString& emp, int number, const QString& beneficiary) {
        InsertRow(folder, "RJogcim_001",
                  {{"RJ_DGTORZSSZAM", emp}, {"RJ_JCKOD", kCode}, {"RJ_SORSZAM", number}, {"RJ_DGNEV", "x"},
                   {"RJ_KEDVNEV", beneficiary}});
    }

    static inline const DateTime kPaid = EncodeDate(2016, 2, 5);
    std::unique_ptr<TDM1> dm;
};

// OTP, file date 2016.02.05, transfer date 2016.02.06; records of 178 characters.
inline QByteArray ExpectedOtpFile() {
    QByteArray f;
    // Header: 1-5 "80201", 6-21 company account digits, 22-29 file date, 30-31 "01", 32-49 blanks,
    // 50-57 transfer date, 58-178 blanks.
    f += "80201" "1177301612345678" "20160205" "01" + Sp(18) + "20160206" + Sp(121) + kCrLf;
    // Items in employee-number order: 1-5 "88000", 6-12 sequence, 13-26 amount, 27-29 "000",
    // 30-33 "HUF ", 34-62 blanks, 63-86 account digits, 87-118 name and address cut at 32, 119-178 blanks.
    f += "88000" "0000001" "00000000200000" "000" "HUF " + Sp(29) + "1177301698765433" + Sp(8) +
         "\x90rdi \x90va Szeged Kossuth Lajos su" + Sp(60) + kCrLf;
    f += "88000" "0000002" "00000000001235" "000" "HUF " + Sp(29) + "117730169876543200000000" +
         "Kov\xA0" "cs \xB5" "d\xA0m Budapest F\x8B utca 1." + Sp(1) + Sp(60) + kCrLf;
    // 0.40 rounds to nothing: an item of fourteen zeros.
    f += "88000" "0000003" "00000000000000" "000" "HUF " + Sp(29) + "1177301600000003" + Sp(8) +
         "Kis \x99" "d\x94n P\x82" "cs \x8A utca 3" + Sp(10) + Sp(60) + kCrLf;
    // Trailer: 1-5 "88888", 6-21 account, 22-29 file date, 30-31 "01", 32-73 blanks, 74-80 count,
    // 81-94 total, 95-97 "000", 98-178 blanks.
    f += "88888" "1177301612345678" "20160205" "01" + Sp(42) + "0000003" "00000000201235" "000" + Sp(81) + kCrLf;
    return f;
}

// MKB (creditDate "20160206") or BPB (creditDate eight blanks); originator "ABC123", serial 7, written
// and debited on `written` / 2016.02.05.
inline QByteArray ExpectedGroupFile(const QByteArray& written, const QByteArray& creditDate) {
    QByteArray f;
    // Header (174): 1-9 "01ATUTAL0", 10-22 originator, 23-30 date of writing, 31-34 serial,
    // 35-58 company account digits, 59-66 debit date, 67-69 "MUN", 70-104 company name, 105-174 blanks.
    f += "01ATUTAL0" "ABC123" + Sp(7) + written + "0007" + "1177301612345678" + Sp(8) + "20160205" + "MUN" +
         "Minta Kft." + Sp(25) + Sp(70) + kCrLf;
    // Items (249): 1-2 "02", 3-8 sequence, 9-16 credit date, 17-26 amount, 27-50 account digits,
    // 51-74 employee number, 75-109 name, 110-144 postcode and address, 145-179 beneficiary,
    // 180-249 "Munkabér".
    const QByteArray munkaber = QByteArray("Munkab\x82r") + Sp(62);
    f += "02" "000001" + creditDate + "0000200000" + "1177301698765433" + Sp(8) + "10987654321" + Sp(13) +
         "\x90rdi \x90va" + Sp(27) + "6720 Szeged Kossuth Lajos sug\xA0r\xA3t 1" + "\x90rdi B\x82la" + Sp(26) +
         munkaber + kCrLf;
    f += "02" "000002" + creditDate + "0000001235" + "117730169876543200000000" + "12345678901" + Sp(13) +
         "Kov\xA0" "cs \xB5" "d\xA0m" + Sp(24) + "1011 Budapest F\x8B utca 1." + Sp(11) + "Kov\xA0" "cs \xB5" "d\xA0m" +
         Sp(24) + munkaber + kCrLf;
    f += "02" "000003" + creditDate + "0000000000" + "1177301600000003" + Sp(8) + "20000000003" + Sp(13) +
         "Kis \x99" "d\x94n" + Sp(27) + "7600 P\x82" "cs \x8A utca 3" + Sp(17) + "Kis \x99" "d\x94n" + Sp(27) +
         munkaber + kCrLf;
    // Trailer (24): 1-2 "03", 3-8 count, 9-24 total.
    f += "03" "000003" "0000000000201235" + kCrLf;
    return f;
}

}  // namespace dv::test
