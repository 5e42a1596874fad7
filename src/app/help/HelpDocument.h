#pragma once
// The program's help document, shipped inside the program, and the menu's way of showing it.

#include <QString>

class QWidget;

namespace dv {

class HelpWindow;

// "DOVRIMA16_FELHASZNALOI_KEZIKONYV.html": the name follows the processing year.
QString HelpDocumentName();
// The document's resource path.
QString HelpDocumentPath();
// Opens (or brings forward) the non-modal help window on the document.
HelpWindow* ShowHelp(QWidget* owner = nullptr);

}  // namespace dv
