#pragma once
// The program's fixed constants and its folders. One build serves one processing year; every folder
// the program writes to lies under one home folder, so the program never depends on (or changes) the
// current directory.

#include <QString>

#include "platform/db/Paths.h"  // HomeFolder()

namespace dv {

// The year this build serves, "2016".
QString ProcessingYear();
// Its last two characters, "16": the short year of menu captions and the help document's name.
QString ShortYear();
// "Dovrima 2016": window caption and first header line of the reports.
QString ProgramTitle();
// The maker's name line shown beside the title.
QString MakerLine();
// The program's version text as the main window's caption shows it.
QString VersionText();
// Database alias of the year's database and of the previous year's.
QString CurrentAlias();
QString PreviousAlias();

// The data folder: one subfolder per processing year. It is the home folder itself.
QString DataFolder();
// The folder of the year's database, DataFolder()/ProcessingYear().
QString YearFolder();

}  // namespace dv
