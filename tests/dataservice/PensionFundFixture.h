#pragma once
// Company 001 with two members of fund 0104 in March 2016 (and rows that must stay out: another fund,
// another month), the fund itself, and a data module whose handles point at the company. Expected file
// bytes are built here by hand from the record layouts, with the Hungarian letters written as their
// code page 852 bytes.

#include <QDir>
#include <QFile>
#include <memory>

#include "PayrollFixture.h"
#include "core/DataModule1.h"
#include "support/RecordingPrompter.h"

namespace dv::test {

// The 852 bytes of the accented letters the fixture uses; every other character here is ASCII.
inline QByteArray Cp852(const QString& text) {
    static const std::pair<QChar, char> letters[] = {
        {QChar(0x00C1), '\xB5'}, {QChar(0x00C9), '\x90'}, {QChar(0x00CD), '\xD6'}, {QChar(0x00D3), '\xE0'},
        {QChar(0x0150), '\x8A'}, {QChar(0x00D6), '\x99'}, {QChar(0x00DA), '\xE9'}, {QChar(0x0170), '\xEB'},
        {QChar(0x00DC), '\x9A'}, {QChar(0x00E1), '\xA0'}, {QChar(0x00E9), '\x82'}, {QChar(0x00ED), '\xA1'},
        {QChar(0x00F3), '\xA2'}, {QChar(0x0151), '\x8B'}, {QChar(0x00F6), '\x94'}, {QChar(0x00FA), '\xA3'},
        {QChar(0x0171), '\xFB'}, {QChar(0x00FC), '\x81'}};
    QByteArray out;
    for (QChar c : text) {
        bool mapped = false;
        for (const auto& [letter, byte] : letters)
            if (c == letter) {
                out += byte;
                mapped = true;
            }
        if (!mapped) out += static_cast<char>(c.unicode());
    }
    return out;
}
// Left-justified (blank fill on the right) and right-justified (fill on the left) fields.
inline QByteArray L(const QString& text, int width) {
    QByteArray b = Cp852(text);
    return b + QByteArray(width - b.size(), ' ');
}
inline QByteArray R(const QString& text, int width, char fill = ' ') {
    QByteArray b = Cp852(text);
    return QByteArray(width - b.size(), fill) + b;
}
inline QByteArray Blanks(int width) {
    return QByteArray(width, ' ');
}
inline QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class PensionFundTest : public PayrollFixture {
protected:
    void SetUp() override {
        PayrollFixture::SetUp();
        previous = SetPrompter(&prompter);
        InsertRow(folder, "Cegek",
                  {{"CG_KOD", "001"}, {"CG_NEV", "Minta Kft."}, {"CG_RNEV", "Minta"}, {"CG_ADOSZAM", "12345678213"},
                   {"CG_KIVA", "N"}, {"CG_BANKSZLA", "11700000-12345678-00000000"}, {"CG_IRSZ", "1011"},
                   {"CG_VAROS", "Budapest"}, {"CG_KOZTER", "Fő"}, {"CG_KOZTERJEL", "utca"}, {"CG_HAZSZ", "12"},
                   {"CG_UGYINT", "Kovács Éva"}, {"CG_TEL", "06-1-555-1234"}, {"CG_ASZOLG", "Bérszámfejtő Bt."},
                   {"CG_ASZOLGADOSZ", "87654321143"}, {"CG_ASZOLGTEL", "06-1-444-5555"}});
        InsertRow(folder, "NyugP",
                  {{"NP_KOD", "0104"}, {"NP_NEV", "Első Magánnyugdíjpénztár"},
                   {"NP_BANKSZLA", "10200000-11111111-22222222"}});
        InsertRow(folder, "NyugP", {{"NP_KOD", "0042"}, {"NP_NEV", "Másik Pénztár"}});
        // Joins the fund on the 10th while employed since 2010: start day 10, no end.
        addEmployee(kEmp1, {{"DG_NEV", "Kiss Ödön"}, {"DG_TAJSZ", "123456789"}, {"DG_MNYP", "0104"},
                            {"DG_MNYPFORGKOD", "01"}, {"DG_MNYPJOGVKOD", "20"}, {"DG_MNYPDOLKIEG", 1.5},
                            {"DG_MNYPVALKIEG", 2.0}, {"DG_MNYPBEDAT", D(2016, 3, 10)}});
        // Starts work on the 5th, leaves on the 15th, previous fund ended on the 20th; no social
        // security number, so the passport number goes in.
        addEmployee(kEmp2, {{"DG_NEV", "Árvai Zsuzsanna"}, {"DG_TAJSZ", QVariant()}, {"DG_UTLEVELSZ", "AB123456"},
                            {"DG_MNYP", "0104"}, {"DG_MNYPBEDAT", D(2015, 1, 1)}, {"DG_BELEPDAT", D(2016, 3, 5)},
                            {"DG_KILEPDAT", D(2016, 3, 15)}, {"DG_ELOZOMNYPKIDAT", D(2016, 3, 20)}});
        addEmployee(kEmp3, {{"DG_NEV", "Nagy Péter"}, {"DG_MNYP", "0042"}, {"DG_MNYPVALKIEG", 9.0}});
        const DateTime paid = D(2016, 4, 5);
        storeRow(kEmp1, 3, paid, "101", 200000, {{"SF_DGMNYP", "0104"}, {"SF_SORSZAM", 1}});
        storeRow(kEmp1, 3, paid, "301", 12345.5, {{"SF_DGMNYP", "0104"}, {"SF_JARALAP", 154319.4}, {"SF_SORSZAM", 2}});
        storeRow(kEmp1, 3, paid, "302", 2314.6, {{"SF_DGMNYP", "0104"}, {"SF_SORSZAM", 3}});
        storeRow(kEmp1, 3, paid, "333", 3086, {{"SF_DGMNYP", "0104"}, {"SF_SORSZAM", 4}});
        storeRow(kEmp1, 2, D(2016, 3, 5), "301", 999, {{"SF_DGMNYP", "0104"}, {"SF_JARALAP", 9990}, {"SF_SORSZAM", 1}});
        storeRow(kEmp2, 3, paid, "301", 4000, {{"SF_DGMNYP", "0104"}, {"SF_JARALAP", 50000}, {"SF_SORSZAM", 1}});
        storeRow(kEmp2, 3, paid, "301", 0.5, {{"SF_DGMNYP", "0104"}, {"SF_SORSZAM", 2}});
        storeRow(kEmp3, 3, paid, "301", 777, {{"SF_DGMNYP", "0042"}, {"SF_JARALAP", 7770}, {"SF_SORSZAM", 1}});

        dm = std::make_unique<TDM1>();
        dm->BindAll(folder);
        const std::pair<Table*, const char*> handles[] = {
            {&dm->TableErtekkeszlet, "Ertekkeszlet"}, {&dm->TableMhely, "MHely"},   {&dm->TableDolgozo, "Dolgozo"},
            {&dm->TableJogcim, "Jogcim"},             {&dm->TableKifhely, "Kifhely"}, {&dm->TableSzamfejt, "Szamfejt"}};
        for (const auto& [t, base] : handles) t->setTableName(QString::fromLatin1(base) + QStringLiteral("_001"));
    }
    void TearDown() override {
        dm.reset();
        SetPrompter(previous);
        PayrollFixture::TearDown();
    }

    // The item records of the fixture's two members, in employee-number order, as the layout puts them.
    static QByteArray ExpectedItems() {
        QByteArray arvai;
        arvai += Blanks(9);                           // 1-9 TAJ number: none
        arvai += L("Árvai Zsuzsanna", 40);            // 10-49 name
        arvai += "1";                                 // 50 id type: company tax number of 11
        arvai += R("12345678213", 11);                // 51-61 employer's tax number
        arvai += Blanks(2);                           // 62-63 turnover code: none
        arvai += "201603";                            // 64-69 period
        arvai += R("50000", 8);                       // 70-77 contribution base
        arvai += R("4001", 7);                        // 78-84 fee 4000 + 0.5, rounded half away
        arvai += R("0", 7);                           // 85-91 employer's supplement
        arvai += "00.000";                            // 92-97 member's supplement %: none
        arvai += R("0", 7);                           // 98-104 member's supplement
        arvai += R("4001", 7);                        // 105-111 total
        arvai += "20160305";                          // 112-119 started work on the 5th
        arvai += "20160315";                          // 120-127 left on the 15th, before the 20th
        arvai += Blanks(2);                           // 128-129 relation code
        arvai += "20160405";                          // 130-137 date of the data service
        arvai += "0104";                              // 138-141 fund
        arvai += L("AB123456", 20);                   // 142-161 passport, as there is no TAJ number
        arvai += "N";                                 // 162
        arvai += "N";                                 // 163
        QByteArray kiss;
        kiss += "123456789";                          // 1-9
        kiss += L("Kiss Ödön", 40);                   // 10-49
        kiss += "1";                                  // 50
        kiss += "12345678213";                        // 51-61
        kiss += "01";                                 // 62-63
        kiss += "201603";                             // 64-69
        kiss += R("154319", 8);                       // 70-77 154319.4 rounded
        kiss += R("12346", 7);                        // 78-84 12345.5 rounded half away
        kiss += R("3086", 7);                         // 85-91 pay element 333
        kiss += "01.500";                             // 92-97 1.5 %
        kiss += R("2315", 7);                         // 98-104 pay element 302, 2314.6
        kiss += R("17747", 7);                        // 105-111 12346 + 2315 + 3086
        kiss += "20160310";                           // 112-119 joined the fund on the 10th
        kiss += Blanks(8);                            // 120-127 no end in March
        kiss += "20";                                 // 128-129
        kiss += "20160405";                           // 130-137
        kiss += "0104";                               // 138-141
        kiss += Blanks(20);                           // 142-161 TAJ known: no passport
        kiss += "NN";                                 // 162-163
        return arvai + "\r\n" + kiss + "\r\n";
    }

    static QByteArray ExpectedHeader() {
        QByteArray h;
        h += "1";                                     // 1 id type
        h += "12345678213";                           // 2-12
        h += R("117000001234567800000000", 24);       // 13-36 account digits
        h += L("Minta Kft.", 100);                    // 37-136
        h += Blanks(17);                              // 137-153
        h += "F";                                     // 154 not a private person
        h += R("1011", 5);                            // 155-159
        h += L("Budapest", 30);                       // 160-189
        h += L("Fő utca 12", 40);                     // 190-229 empty address parts trimmed away
        h += L("Kovács Éva", 30);                     // 230-259
        h += L("06-1-555-1234", 20);                  // 260-279
        h += L("Első Magánnyugdíjpénztár", 100);      // 280-379
        h += "0104";                                  // 380-383
        h += R("102000001111111122222222", 24);       // 384-407
        h += R("2", 5);                               // 408-412 members
        h += Blanks(20);                              // 413-432
        h += R("204319", 10);                         // 433-442 154319 + 50000
        h += R("16347", 12);                          // 443-454 12346 + 4001
        h += R("2315", 10);                           // 455-464
        h += R("3086", 10);                           // 465-474
        h += "02.000";                                // 475-480 last member's employer % (2)
        h += R("0", 10);                              // 481-490
        h += R("21748", 10);                          // 491-500 16347 + 2315 + 3086
        h += R("0", 10);                              // 501-510
        h += R("0", 10);                              // 511-520
        h += "201603";                                // 521-526
        h += "20160405";                              // 527-534
        h += "T";                                     // 535
        h += L("B00001T6.mar", 12);                   // 536-547
        h += R("2", 5);                               // 548-552
        h += Blanks(12 + 5 + 2 + 12);                 // 553-583
        h += Blanks(1 + 1);                           // 584-585 kind and sort: "Nincs"
        h += Blanks(100 + 2 + 10 + 30 + 40);          // 586-767 no foreign employer
        h += "87654321143";                           // 768-778
        return h + "\r\n";
    }

    // The control record listing the given header files.
    static QByteArray ExpectedControl(const QStringList& headers) {
        QByteArray c;
        c += "201603";                                 // 1-6
        c += L("Bérszámfejtő Bt.", 100);               // 7-106
        c += L("06-1-444-5555", 20);                   // 107-126
        c += L("Első Magánnyugdíjpénztár", 100);       // 127-226
        c += "0104";                                   // 227-230
        c += R("102000001111111122222222", 24);        // 231-254
        c += "20160405";                               // 255-262
        c += "T";                                      // 263
        c += "1";                                      // 264
        c += "BF330";                                  // 265-269
        c += R(QString::number(headers.size()), 4);    // 270-273
        for (const QString& h : headers) c += L(h, 12);  // 274-
        return c + "\r\n";
    }

    QString exportFolder() const { return home.file(QStringLiteral("ADATSZLG/2016/MNYP_0104/03")) + "/"; }

    inline static const QString kEmp3 = QStringLiteral("11111111111");
    RecordingPrompter prompter;
    Prompter* previous = nullptr;
    std::unique_ptr<TDM1> dm;
};

}  // namespace dv::test
