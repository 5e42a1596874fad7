#pragma once
// Descriptions of tables as the catalogue declares them: the single source from which templates,
// company tables and work tables are created, and against which handles check their declared fields.

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/db/FieldType.h"

namespace dv {

struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;  // characters, for String fields only
    bool required = false;
    QString displayLabel;
    int displayWidth = 0;
    QString editMask;
    int tag = 0;
};

struct IndexDef {
    QString name;
    QStringList fields;
    bool unique = false;
    bool caseInsensitive = false;
    bool descending = false;
};

struct TableDef {
    QString name;  // base name, without company suffix or ".DB"
    std::vector<FieldDef> fields;
    QStringList primaryKey;  // empty: no primary key
    std::vector<IndexDef> indexes;

    const FieldDef* field(const QString& fieldName) const {
        for (const auto& f : fields)
            if (f.name.compare(fieldName, Qt::CaseInsensitive) == 0) return &f;
        return nullptr;
    }
};

}  // namespace dv
