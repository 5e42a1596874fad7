#include "records/List_TorzslapQR.h"

#include "listkit/SheetLines.h"

namespace dv {

namespace {

constexpr double kPitch = 4.6;
// Columns (mm): label and value on the left, label and value on the right.
constexpr double kLabelWidth = 48, kValueLeft = 50, kValueWidth = 48;
constexpr double kRightLabelLeft = 100, kRightLabelWidth = 44, kRightValueLeft = 145, kRightValueWidth = 45;

struct SheetLine {
    const char* label;
    const char* field;
    const char* rightLabel = nullptr;
    const char* rightField = nullptr;
    bool ruleBefore = false;
};

// The sheet from "Törzsszám :" to the last line before the address.
const SheetLine kLines[] = {
    {"Törzsszám :", "DG_TORZSSZAM"},
    {"Név :", "DG_NEV"},
    {"Születési név :", "DG_LEANYKNEV"},
    {"Anyja neve :", "DG_ANYJANEV"},
    {"Születési hely :", "DG_SZULHELY"},
    {"Születési idő :", "DG_SZULDAT"},
    {"Adóazonosító jel :", "DG_ADOAZ"},
    {"TAj szám :", "DG_TAJSZ"},
    {"Munkahely :", "DG_MHKOD", nullptr, nullptr, true},
    {"FEOR :", "DG_FEOR"},
    {"Alk. min. :", "DG_ALKMIN", "Alk. min. adatszolg :", "DG_ALKMINADATSZ"},
    {"Bérforma :", "DG_BERFORM"},
    {"Napi köt. óra :", "DG_NAPIKOTORA", "Heti köt. óra :", "DG_HETIKOTORA"},
    {"Belépés dátuma:", "DG_BELEPDAT"},
    {"Kilépés dátuma:", "DG_KILEPDAT"},
    {"Szabadság keret:", "DG_SZABKER"},
    {"Bet. szab. :", "DG_BETEGSZABKER"},
    {"Munkakör :", "DG_MUNKAKOR"},
    {"Alapbér :", "DG_ALAPBER", nullptr, nullptr, true},
    {"Nyugdíjas :", "DG_NYUGDIJAS", "Nyug. törzsszám :", "DG_NYUGTORZSSZ"},
    {"NYJ von :", "DG_NYUGJAR", nullptr, nullptr, true},
    {"EBJ term. von :", "DG_EGBIZJARTERM", "EBJ pénz. von :", "DG_EGBIZJARPENZ"},
    {"Munkaerő piaci jár. d. :", "DG_MPJDOLG"},
    {"Érdekképviselet :", "DG_ERDKEPV"},
    {"MNYP :", "DG_MNYP"},
    {"MNYP azon :", "DG_MNYPAZON"},
    {"MNYP belépés :", "DG_MNYPBEDAT"},
    {"Előző MNYP :", "DG_ELOZOMNYP"},
    {"Előző MNYP belép. dát. :", "DG_ELOZOMNYPBEDAT"},
    {"Előző MNYP kilép. dát. :", "DG_ELOZOMNYPKIDAT"},
    {"Napi átlagbér :", "DG_NAPIATL", nullptr, nullptr, true},
    {"Gyermekek száma :", "DG_GYERMSZAM", "Beszámító gy. sz. :", "DG_BESZAMGYERM", true},
    {"Családi kedvezmény :", "DG_CSALKEDV", "Családi járulékkedv. :", "DG_CSJARKEDVERV"},
    {"Fogyatékos kedv. :", "DG_FOGYKEDV", "Fogy. :", nullptr},
    {"Önkéntes EP tagság :", "DG_ONKEPTTAGS", nullptr, nullptr, true},
    {"Önkéntes NYP tagság :", "DG_ONKPTTAGS"},
    {"Munkav. megsz. mód. :", "DG_MEGSZMOD", nullptr, nullptr, true},
    {"Átlagkereset :", "DG_ATLAGKER"},
    {"Utolsó munkakör :", "DG_UTMUNKAKOR"},
    {"Vegkielégítés hó (TV) :", "DG_VEGKIHOTV", "Végki. hó (TV felett) :", "DG_VEGKIHOTVFEL"},
    {"Felmentési idő kezdete :", "DG_FELMIDOKEZD", "Felmentési idő vége :", "DG_FELMIDOVEG"},
    {"Rehabilitációs kieg. :", "DG_REHABKIEG"},
    {"Utolsó munkanap :", "DG_UTMUNKNAP"},
};

}  // namespace

TList_TorzslapQRForm::TList_TorzslapQRForm(TDM1& dm)
    : QueryListReport(dm, QStringLiteral("List_TorzslapQRForm")) {
    addPageHeaderBand(QStringLiteral("Dolgozó törzslapja"));

    Band& detail = addDetailBand(QStringLiteral("QRBand2"), 0);
    detail.forceNewPage = true;
    SheetLines lines(detail, 1.0, kPitch);
    const double full = lines.width() - kValueLeft;
    for (const SheetLine& l : kLines) {
        if (l.ruleBefore) lines.rule();
        lines.label(0, kLabelWidth, QString::fromUtf8(l.label));
        lines.value(kValueLeft, l.rightLabel ? kValueWidth : full, QString::fromLatin1(l.field), rows());
        if (l.rightLabel) {
            lines.label(kRightLabelLeft, kRightLabelWidth, QString::fromUtf8(l.rightLabel));
            if (l.rightField)
                lines.value(kRightValueLeft, kRightValueWidth, QString::fromLatin1(l.rightField), rows());
            else
                lines.text(QStringLiteral("DisabilityPeriod"), kRightValueLeft, kRightValueWidth);
        }
        lines.next();
    }
    lines.rule();
    lines.label(0, kLabelWidth, QStringLiteral("Lakhely :"));
    AddAddress(lines, kValueLeft, full, rows(), kEmployeeAddress, QStringLiteral("StreetLine"));
    lines.label(0, kLabelWidth, QStringLiteral("Tel. :"));
    lines.value(kValueLeft, full, QStringLiteral("DG_TELSZ"), rows());
    lines.next();
    lines.rule();
    detail.height = lines.y();
    detail.beforePrint = [this](Band& band, bool&) { QRBand2BeforePrint(band); };
}

void TList_TorzslapQRForm::QRBand2BeforePrint(Band& band) {
    const DataSetRows& row = rows();
    band.control<Label>(QStringLiteral("DisabilityPeriod"))
        ->setText(row.text(QStringLiteral("DG_FOGYKEZD")) + QLatin1Char('-') + row.text(QStringLiteral("DG_FOGYVEG")));
    FillAddress(band, row, kEmployeeAddress, QStringLiteral("StreetLine"));
}

}  // namespace dv
