#pragma once
// The parameter display of the menu "Program paraméterek": the database configuration the program
// runs with. Every item is read on its own; one that cannot be read shows "nem hozzáférhető" and is
// reported in its own error box, and the display is shown all the same.

#include <QString>
#include <cstdint>
#include <vector>

namespace dv {

// The version number our table engine reports in the display (a 16-bit number, shown in decimal).
inline constexpr std::uint16_t kEngineVersion = 100;

struct ParameterItem {
    QString label;         // "3. Alias : "
    QString failureLabel;  // "3. Alias" (as the failure box quotes it)
    QString value;         // "nem hozzáférhető" when it could not be read
    bool readable = true;
    QString error;  // the reading error's message when not readable
};

// Reads the nine items (2 to 10). Never throws.
std::vector<ParameterItem> ReadProgramParameters();
// The display's text: label and value per item, an empty line between items.
QString ParameterDisplayText(const std::vector<ParameterItem>& items);
// The failure box's text for an item that could not be read.
QString ParameterFailureText(const ParameterItem& item);
// Reads the items, reports each unreadable one (caption "Üzenetkezelő", error icon), then shows the display.
void ShowProgramParameters();

}  // namespace dv
