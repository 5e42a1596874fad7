#pragma once
// Set-up helpers around the table engine: the year's alias, the LOCAL SHARE switch, work tables made
// from parallel lists of names, types and sizes, a column added to an older table, a record copied
// field by field, an alias's folder, and the computer-name suffix that keeps the work tables of several
// workstations apart. None keeps state. The ones that create or change something report their own
// failures in message boxes (through the prompt interface) and never raise to the caller.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace dv {

class DataSet;

// Creates a standard alias (driver "PARADOX") when none of that name exists.
void EnsureParadoxAlias(const QString& aliasName, const QString& path);
// True when the entry LOCAL SHARE under "\SYSTEM\INIT" reads TRUE (blanks and case ignored).
// Engine errors reach the caller.
bool BdeLocalShareOn();
// Writes Value into the entry "<path>;<entry name>" (e.g. "\SYSTEM\INIT\;LOCAL SHARE") of the engine
// configuration.
void SetBdeConfigParam(const QString& pathAndName, const QString& value);
// A work table from parallel lists: field names, type codes (FieldType numbers: 1 string, 2 small
// integer, 3 integer, 6 float, 9 date ...) and sizes (used for strings only). IndexFields: the primary
// key as "A; B; C", blank for none. An existing table of that name is replaced. False on failure.
bool CreateParadoxTable(const QString& databaseName, const QString& tableName, const QStringList& fieldNames,
                        const QString& indexFields, const std::vector<std::uint8_t>& fieldTypes,
                        const std::vector<std::int32_t>& sizes);
// Adds the column (type in SQL, e.g. "CHAR(6)") when the table lacks it.
void AddColumnIfMissing(const QString& databaseName, const QString& tableName, const QString& fieldName,
                        const QString& fieldType);
// Target's fields get Source's values by position; Target is in insert or edit state. A target with
// fewer fields than the source raises EngineError; fields beyond the source's count stay untouched.
void CopyRecordToTable(DataSet& source, DataSet& target);
// The alias's folder: its first parameter line without "PATH=". Raises EngineError for an unknown alias.
QString AliasPath(const QString& aliasName);
// "_" and the computer name, or the empty text when the name cannot be read.
QString ComputerNameSuffix();
// The same for a given host name: the name up to its first ".", only letters, digits and "_" kept,
// at most 15 characters (the name becomes part of table names).
QString ComputerNameSuffixFor(const QString& hostName);
// A per-workstation work table: the stem and the computer-name suffix ("List_Berlap_PC01").
QString WorkTableName(const QString& stem);

// The stems of the lists' work tables. Every list that builds a work table takes its stem from here:
// backups made while a list was open hold its table, and a restore leaves out only tables of these stems.
namespace work_table {
inline const QString kPaySlip = QStringLiteral("List_Berlap");
inline const QString kReturnCheck = QStringLiteral("List_BevEll");
inline const QString kLabourStatistics = QStringLiteral("List_Stat");
inline const QString kPensionFundList = QStringLiteral("List_MNYP");
inline const QString kCostAllocation = QStringLiteral("List_KoltsFeloszt");
inline const QString kPayCard = QStringLiteral("List_Berkarton");
inline const QString kAnnualSheet = QStringLiteral("List_Adatlap");
inline const QString kIncomeCertificate = QStringLiteral("List_JovedelemIg");
inline const QString kFundChoice = QStringLiteral("List_PenztarVal");
inline const QString kJobSeeker = QStringLiteral("List_MunkanelkJar");
}  // namespace work_table
const QStringList& ListWorkTableStems();

// The helper index the company upgrade keeps over an employee table's rows that lack a flag. It is the
// program's own, not the catalogue's: a backup holds it, and the restore takes it back.
QString EmployeeFlagsIndexName(const QString& employeeTable);

// The helper index the company upgrade keeps over a payroll table's items whose own (cost) workplace is
// not the employee's workplace of the row, and the rows it holds (an empty or NULL workplace is left out:
// it names nothing). Nearly every item has the employee's workplace, so the index is nearly empty and a
// save writes none of its pages; the start-up's reference check reads the other workplaces from it.
QString PayItemWorkplaceIndexName(const QString& payrollTable);
QString PayItemOwnWorkplaceCondition();

}  // namespace dv
