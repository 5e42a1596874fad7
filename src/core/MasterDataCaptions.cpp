#include "core/MasterDataCaptions.h"

#include <QHash>

namespace dv {

namespace {

// The employee window's labels, as it shows them, of the fields whose stored text the files and lists
// take.
const QHash<QString, QString>& EmployeeLabels() {
    static const QHash<QString, QString> labels = {
        {"DG_TORZSSZAM", "Törzsszám :"},
        {"DG_NEV", "Dolgozó neve :"},
        {"DG_ADOAZ", "Adóazonosító jel :"},
        {"DG_TAJSZ", "TAJ szám :"},
        {"DG_NEM", "Nem (F2) :"},
        {"DG_LEANYKNEV", "Születési név :"},
        {"DG_ANYJANEV", "Anyja neve :"},
        {"DG_SZULHELY", "Születési hely :"},
        {"DG_TITULUS", "Titulus :"},
        {"DG_ALLAMP", "Állampolg. :"},
        {"DG_OSTERMIGSZAM", "Őstermelői ig. száma :"},
        {"DG_CSALGAZDNYILVSZAM", "Családi gazd. száma  :"},
        {"DG_MEZGAZDTERMSZAM", "Regisztrációs száma :"},
        {"DG_NYUGALKMIN2", "Nyugdíjas (F2) :"},
        {"DG_VAROS", "Város :"},
        {"DG_KOZTER", "Közterület :"},
        {"DG_KOZTERJEL", "Közterület jellege :"},
        {"DG_HAZSZ", "Házszám :"},
        {"DG_EPULET", "Épület :"},
        {"DG_LEPCSOHAZ", "Lépcsőház :"},
        {"DG_EMELET", "Emelet :"},
        {"DG_AJTO", "Ajtó :"},
        {"DG_IRSZ", "Irányítószám:"},
        {"DG_NYUGTORZSSZ", "Ny. törzsszám :"},
        {"DG_FEOR", "FEOR (F2) :"},
        {"DG_MNYP", "MNYP (F2) :"},
        {"DG_KTGNYIL", "Költség nyilatkozat :"},
        {"DG_UTMUNKAKOR", "Utolsó munkakör :"},
    };
    return labels;
}

}  // namespace

QString EmployeeFieldLabel(const QString& field) {
    return EmployeeLabels().value(field);
}

QString EmployeeFieldCaption(const QString& field) {
    QString caption = EmployeeFieldLabel(field);
    if (caption.isEmpty()) return field;
    caption.remove(QLatin1String("(F2)"));
    caption = caption.trimmed();
    if (caption.endsWith(QLatin1Char(':'))) caption.chop(1);
    return caption.trimmed();
}

QString PayElementNameCaption() {
    return QStringLiteral("Jogcím neve");
}

}  // namespace dv
