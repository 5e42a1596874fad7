#include "tax/Ado_M292mod.h"

#include <QPushButton>

#include "core/DataModule1.h"

namespace dv {

namespace {

DbGridColumn Column(const Table& table, const QString& field, const QString& title, int width,
                    QStringList choices = {}) {
    DbGridColumn c;
    c.fieldName = field;
    c.title = title;
    c.width = width;
    const Field& f = table.fieldByName(field);
    c.editable = !f.isLookup();
    c.maxLength = f.size();
    c.choices = std::move(choices);
    return c;
}

// The mark columns offer an empty entry and "X"; the empty entry clears the mark.
const QStringList kMark{QStringLiteral(" "), QStringLiteral("X")};

}  // namespace

SubSheetGridForm::SubSheetGridForm(TDM1& dm, Table& table, const QString& prefix,
                                   const std::function<std::vector<DbGridColumn>(const Table&)>& makeColumns,
                                   QWidget* owner)
    : FormTableEditor(dm, table, prefix, 900, 480, owner) {
    EditButton = addEmployeePickerButton(QStringLiteral("Dolgozó törzsszám"));
    connect(EditButton, &QPushButton::clicked, this, [this] { DBGrid1EditButtonClick(); });

    std::vector<DbGridColumn> columns = makeColumns(table);
    // The claimant is chosen, never typed.
    columns.front().editable = false;
    std::vector<bool> hidden;
    for (DbGridColumn& c : columns) {
        hidden.push_back(c.width < 0);
        if (c.width < 0) c.width = 64;
    }
    setUpEditor(std::move(columns));
    for (size_t i = 0; i < hidden.size(); ++i) grid()->setColumnHidden(static_cast<int>(i), hidden[i]);
}

void SubSheetGridForm::DBGrid1EditButtonClick() {
    takeEmployeeIntoRow();
}

// ---- dependants and children

TAdo_M292modForm::TAdo_M292modForm(TDM1& dm, QWidget* owner)
    : SubSheetGridForm(dm, dm.TableM292, QStringLiteral("M292"),
                       [](const Table& t) {
                           auto c = [&t](const char* field, const char* title, int width, QStringList choices = {}) {
                               return Column(t, QString::fromLatin1(field), QString::fromUtf8(title), width,
                                             std::move(choices));
                           };
                           // Width -1: a hidden column.
                           std::vector<DbGridColumn> cols{
                               c("M292_DGTORZSSZAM", "Dolgozó törzsszám", 100),
                               c("M292_szarmDGADOAZ", "Dolgozó adóazon.", 90),
                               c("M292_szarmDGNEV", "Dolgozó neve", 160),
                               c("M292_ADOAZON", "Adóazon.", 90),
                               c("M292_VEZETEK", "Családi név", 120),
                               c("M292_KERESZT", "Utónév", 120),
                               c("M292_SZULDAT", "Szül. dát.", -1),
                               c("M292_SZULHELY", "Szül. hely", -1),
                               c("M292_JOGCIM1", "Jogcím 1 (gyermek után CSP)", 80, kMark),
                               c("M292_JOGCIM2", "Jogcím 2 (saját jogon CSP)", 80, kMark),
                               c("M292_JOGCIM3", "Jogcím 3 (rokkantsági jár.)", 80, kMark),
                               c("M292_JOGCIM4", "Jogcím 4 (várandóság)", 80, kMark),
                               c("M292_VARKEZD", "Várandóság kezd.", 90),
                               c("M292_VARVEG", "Várandóság vége", 90),
                               c("M292_SORSZAM", "Sorszám", 60),
                               c("M292_ANYJA_VEZNEV", "Anyja családi neve", -1),
                               c("M292_ANYJA_KERNEV", "Anyja utóneve", -1),
                               c("M292_KULFOLDI", "Külföldi cím", -1, kMark),
                               c("M292_ORSZAG", "Ország", -1),
                               c("M292_VAROS", "Város", -1),
                               c("M292_KOZTER", "Közterület", -1),
                               c("M292_KOZTERJEL", "Közt. jellege", -1),
                               c("M292_HAZSZ", "Házszám", -1),
                               c("M292_EPULET", "Épület", -1),
                               c("M292_LEPCSOHAZ", "Lépcsőház", -1),
                               c("M292_EMELET", "Emelet", -1),
                               c("M292_AJTO", "Ajtó", -1),
                               c("M292_IRSZ", "IRSZ", -1)};
                           const QStringList months{QStringLiteral(" "),
                                                    QStringLiteral("1 Kedvezményezett eltartott"),
                                                    QStringLiteral("2 Eltartott (létszámba beszámító)"),
                                                    QStringLiteral("3 Felváltva gondozott gyermek"),
                                                    QStringLiteral("0 Kedvezménybe nem számítható")};
                           const char* const fields[] = {"JANUAR",  "FEBRUAR", "MARCIUS",    "APRILIS",
                                                         "MAJUS",   "JUNIUS",  "JULIUS",     "AUGUSZTUS",
                                                         "SZEPTEMBER", "OKTOBER", "NOVEMBER", "DECEMBER"};
                           const char* const titles[] = {"Január", "Február",  "Március",    "Április",
                                                         "Május",  "Június",   "Július",     "Augusztus",
                                                         "Szeptember", "Október", "November", "December"};
                           for (int m = 0; m < 12; ++m)
                               cols.push_back(Column(t, QStringLiteral("M292_") + QLatin1String(fields[m]),
                                                     QString::fromUtf8(titles[m]), 150, months));
                           return cols;
                       },
                       owner) {
    setObjectName(QStringLiteral("Ado_M292modForm"));
    setWindowTitle(QStringLiteral("Adó/Gyermekek"));
}

// ---- co-debtors

TAdo_M294modForm::TAdo_M294modForm(TDM1& dm, QWidget* owner)
    : SubSheetGridForm(
          dm, dm.TableM294, QStringLiteral("M294"),
          [](const Table& t) {
              std::vector<DbGridColumn> cols;
              // Titled by their field names; the table holds no tax id of the co-debtor,
              // so no column offers one.
              for (const char* f :
                   {"M294_DGTORZSSZAM", "M294_szarmDGADOAZ", "M294_szarmDGNEV",   "M294_VEZETEK",
                    "M294_KERESZT",     "M294_SZULDAT",      "M294_TELEPULES",    "M294_HRSZ",
                    "M294_SZULHELY",    "M294_ANYJA_ELOTAG", "M294_ANYJA_VEZNEV", "M294_ANYJA_KERNEV",
                    "M294_ALLAMPOLG",   "M294_IRSZ",         "M294_VAROS",        "M294_KERULET",
                    "M294_KOZTER",      "M294_KT_JELLEG",    "M294_HSZ",          "M294_EP",
                    "M294_LEP",         "M294_EM",           "M294_AJTO"}) {
                  const QString name = QString::fromLatin1(f);
                  const QString title =
                      name == QLatin1String("M294_szarmDGNEV") ? QStringLiteral("Dolgozó neve") : name;
                  cols.push_back(Column(t, name, title, 100));
              }
              return cols;
          },
          owner) {
    setObjectName(QStringLiteral("Ado_M294modForm"));
    setWindowTitle(QStringLiteral("Adó/Adóstárs"));
}

}  // namespace dv
