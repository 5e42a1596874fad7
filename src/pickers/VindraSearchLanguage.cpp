/*
 * Maps a label key and a language letter to the dialog's display text, taking the English column
 * for 'E' and the Hungarian one for any other letter.
 */
#include "pickers/VindraSearchLanguage.h"

namespace dv {

namespace {

// One label: its lookup key and its text in each language, as UTF-8 literals.
struct LabelRow {
    const char* key;
    const char* english;
    const char* hungarian;
};

// Scanned in order, so the first row with a matching key wins. The XLSfiles texts pair a
// description and a file pattern, separated by '|'.
const LabelRow kLabels[] = {
    {"Title", "Selection", "Kiválasztás"},
    {"Help", "Help", "Súgó"},
    {"About", "About", "Névjegy"},
    {"Send", "Export", "Küldés"},
    {"SendToFile", "To File", "Fájlba"},
    {"SendToPrinter", "To Printer", "Nyomtatóra"},
    {"Filtered", "Filtered", "Szűrve"},
    {"Null", "Empty", "Üres"},
    {"ErrorUniversal", "Error", "Hiba keletkezett."},
    {"SelectFile", "Select File", "Fájl kiválasztás"},
    {"AllFiles", "All Files", "Minden fájl"},
    {"Fwd", "Forward", "Előre"},
    {"FilterCondition", "Show Filter Condition", "Szűrő feltételek"},
    {"FilterDelete", "Filter Delete", "Szűrés törlése"},
    {"Total", "Show Total", "Összegek"},
    {"TotalCalculation", "Total Calculation", "Összegek számítása"},
    {"TotalDelete", "Total Delete", "Összegek törlése"},
    {"CompleteRow", "Complete Row", "Teljes sor kijelölése"},
    {"CellsTotal", "cells total", "cellák összege"},
    {"SendCompleted", "Export completed.", "A küldés befejeződött."},
    {"SaveDlgTitle", "Save", "Mentés"},
    {"XLSfiles", "XLS files (*.xls)|*.XLS", "XLS fájlok (*.xls)|*.XLS"},
    {"XLSfileName", "Export", "Export"},
};

}  // namespace

// The key must match exactly, including case. For example, ('E', "Null") gives "Empty", while
// ('H', "Null") gives "Üres".
QString GetLabelText(QChar language, const QString& key) {
    for (const LabelRow& row : kLabels)
        if (key == QLatin1String(row.key))
            return QString::fromUtf8(language == QLatin1Char('E') ? row.english : row.hungarian);
    // An unknown key yields this fixed Hungarian text, whatever the language.
    return QStringLiteral("Hiányzó cimke.");
}

}  // namespace dv
