#pragma once
// Where the program keeps its files. Everything lives under one home folder so that tests can point the
// whole program at a fresh temporary folder through DOVRIMA_HOME.

#include <QString>

namespace dv {

// The one SQLite file inside an alias folder that holds all tables of that year.
inline constexpr const char* kDatabaseFileName = "Dovrima.db";

// DOVRIMA_HOME when set and not empty, otherwise ~/Dovrima. Read on every call: tests change it.
QString HomeFolder();
// The engine configuration file (aliases and system entries).
QString EngineConfigPath();

}  // namespace dv
