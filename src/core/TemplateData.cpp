#include "core/TemplateData.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTime>
#include <limits>
#include <map>
#include <mutex>

#include "core/Catalogue.h"
#include "platform/base/Dates.h"
#include "platform/db/Table.h"

// Resources of a static library are registered only when something names them.
static void initTemplateResources() {
    Q_INIT_RESOURCE(template_data);
}

namespace dv {

namespace {

QString where(const QString& file, int line) {
    return QString("%1, %2. sor: ").arg(file).arg(line);
}

QVariant parseCell(const FieldDef& f, const QString& cell, const QString& file, int line) {
    if (cell.isEmpty()) return {};
    switch (f.type) {
        case FieldType::String:
            if (f.size > 0 && cell.size() > f.size)
                throw TemplateDataError(where(file, line) +
                                        QString("a(z) \"%1\" mező legfeljebb %2 karakter lehet, a megadott "
                                                "szöveg %3 karakter: \"%4\"")
                                            .arg(f.name)
                                            .arg(f.size)
                                            .arg(cell.size())
                                            .arg(cell));
            return cell;
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::Word:
        case FieldType::AutoInc: {
            bool ok = false;
            const qlonglong v = cell.toLongLong(&ok);
            const qlonglong lo = f.type == FieldType::SmallInt ? -32768
                                 : f.type == FieldType::Word   ? 0
                                                               : std::numeric_limits<qint32>::min();
            const qlonglong hi = f.type == FieldType::SmallInt ? 32767
                                 : f.type == FieldType::Word   ? 65535
                                                               : std::numeric_limits<qint32>::max();
            if (!ok || v < lo || v > hi)
                throw TemplateDataError(
                    where(file, line) +
                    QString("hibás egész szám a(z) \"%1\" mezőben: \"%2\"").arg(f.name, cell));
            return v;
        }
        case FieldType::Float:
        case FieldType::Currency:
        case FieldType::BCD: {
            // Only plain decimal notation: no thousands separators, no decimal comma, no "nan".
            static const QRegularExpression number("^-?[0-9]+(\\.[0-9]+)?$");
            if (!number.match(cell).hasMatch())
                throw TemplateDataError(where(file, line) +
                                        QString("hibás szám a(z) \"%1\" mezőben: \"%2\"").arg(f.name, cell));
            return cell.toDouble();
        }
        case FieldType::Date: {
            const auto d = ParseDateText(cell);
            if (!d || *d == 0)
                throw TemplateDataError(where(file, line) +
                                        QString("hibás dátum a(z) \"%1\" mezőben: \"%2\"").arg(f.name, cell));
            return *d;
        }
        case FieldType::Time: {
            QTime t = QTime::fromString(cell, "HH:mm:ss");
            if (!t.isValid()) t = QTime::fromString(cell, "HH:mm");
            if (!t.isValid())
                throw TemplateDataError(
                    where(file, line) +
                    QString("hibás időpont a(z) \"%1\" mezőben: \"%2\"").arg(f.name, cell));
            return t.msecsSinceStartOfDay() / 86400000.0;
        }
        case FieldType::Boolean:
            if (cell != "I" && cell != "N")
                throw TemplateDataError(
                    where(file, line) +
                    QString("hibás logikai érték a(z) \"%1\" mezőben: \"%2\"").arg(f.name, cell));
            return cell == "I";
        default:
            throw TemplateDataError(
                where(file, line) +
                QString("a(z) \"%1\" mező típusa sablonadatban nem adható meg").arg(f.name));
    }
}

QString keyText(const TemplateRow& row, const QStringList& key) {
    QStringList parts;
    for (const auto& k : key)
        parts << row.value(k).toString();
    return parts.join(QLatin1String(", "));
}

}  // namespace

QVariant TemplateRow::value(const QString& field) const {
    for (const auto& v : values)
        if (v.field.compare(field, Qt::CaseInsensitive) == 0) return v.value;
    return {};
}

TemplateTable ParseTemplateRows(const QString& base, const QString& fileName, const QByteArray& text) {
    const TableDef* def = FindCatalogueTable(base);
    if (!def)
        throw TemplateDataError(
            QString("%1: a(z) \"%2\" tábla nem szerepel a katalógusban").arg(fileName, base));

    TemplateTable out;
    out.base = def->name;
    out.fileName = fileName;
    std::vector<const FieldDef*> columns;
    std::map<QString, int> keysSeen;  // key text -> line

    const QStringList lines = QString::fromUtf8(text).split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        QString line = lines[i];
        if (line.endsWith('\r')) line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith('#')) continue;
        const QStringList cells = line.split('\t');

        if (columns.empty()) {
            for (const QString& raw : cells) {
                const QString name = raw.trimmed();
                const FieldDef* f = def->field(name);
                if (!f)
                    throw TemplateDataError(
                        where(fileName, lineNo) +
                        QString("a(z) \"%1\" mező nem szerepel a(z) %2 tábla szerkezetében")
                            .arg(name, def->name));
                for (const FieldDef* seen : columns)
                    if (seen == f)
                        throw TemplateDataError(
                            where(fileName, lineNo) +
                            QString("a(z) \"%1\" mező kétszer szerepel a fejlécben").arg(f->name));
                columns.push_back(f);
                out.fields << f->name;
            }
            // A row without its key or a required field could never be posted.
            for (const auto& f : def->fields)
                if ((f.required || def->primaryKey.contains(f.name)) && !out.fields.contains(f.name))
                    throw TemplateDataError(
                        where(fileName, lineNo) +
                        QString("a kötelező \"%1\" mező hiányzik a fejlécből").arg(f.name));
            continue;
        }

        if (cells.size() > int(columns.size()))
            throw TemplateDataError(where(fileName, lineNo) +
                                    QString("%1 érték van a sorban, a fejléc %2 mezőt nevez meg")
                                        .arg(cells.size())
                                        .arg(columns.size()));
        TemplateRow row;
        row.line = lineNo;
        for (size_t c = 0; c < columns.size(); ++c) {
            const FieldDef* f = columns[c];
            const QString cell = int(c) < cells.size() ? cells[int(c)] : QString();
            const QVariant v = parseCell(*f, cell, fileName, lineNo);
            if (v.isNull() && (f->required || def->primaryKey.contains(f->name)))
                throw TemplateDataError(where(fileName, lineNo) +
                                        QString("a(z) \"%1\" mező kötelező, de üres").arg(f->name));
            row.values.push_back({f->name, f->type, v});
        }
        if (!def->primaryKey.isEmpty()) {
            const QString key = keyText(row, def->primaryKey);
            const auto [it, fresh] = keysSeen.emplace(key, lineNo);
            if (!fresh)
                throw TemplateDataError(
                    where(fileName, lineNo) +
                    QString("a kulcs (%1) már szerepel a(z) %2. sorban").arg(key).arg(it->second));
        }
        out.rows.push_back(std::move(row));
    }
    return out;
}

const TemplateTable& LoadTemplateRows(const QString& base) {
    initTemplateResources();
    const TableDef& def = CatalogueTable(base);
    // The files are compiled into the program and never change while it runs; the upgrade at each
    // company's opening reads the same ones again, so each is parsed once. A file that fails keeps failing.
    static std::mutex guard;
    static std::map<QString, TemplateTable> parsed;
    {
        const std::lock_guard<std::mutex> lock(guard);
        if (const auto it = parsed.find(def.name); it != parsed.end()) return it->second;
    }
    const QString resource = QString(":/template/%1.tsv").arg(def.name);
    const QString shown = QString("data/template/%1.tsv").arg(def.name);
    QFile file(resource);
    TemplateTable table;
    if (!file.exists()) {
        table.base = def.name;
        table.fileName = shown;
    } else {
        if (!file.open(QIODevice::ReadOnly))
            throw TemplateDataError(QString("A(z) %1 sablonadat-fájl nem olvasható").arg(shown));
        table = ParseTemplateRows(def.name, shown, file.readAll());
    }
    const std::lock_guard<std::mutex> lock(guard);
    // Entries are never removed, so the reference stays good; a parse on another thread meanwhile gave
    // the same rows.
    return parsed.try_emplace(def.name, std::move(table)).first->second;
}

TemplateTable LoadTemplateRowsWhere(const QString& base, const QString& field, const QStringList& values) {
    initTemplateResources();
    const TableDef& def = CatalogueTable(base);
    const QString shown = QString("data/template/%1.tsv").arg(def.name);
    QFile file(QString(":/template/%1.tsv").arg(def.name));
    if (!file.exists()) {
        TemplateTable empty;
        empty.base = def.name;
        empty.fileName = shown;
        return empty;
    }
    if (!file.open(QIODevice::ReadOnly))
        throw TemplateDataError(QString("A(z) %1 sablonadat-fájl nem olvasható").arg(shown));
    // A line passed over is left empty, which the parse skips, so every kept line keeps its number.
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    qsizetype column = -1;
    for (QString& line : lines) {
        const QStringView text = QStringView(line).trimmed();
        if (text.isEmpty() || line.startsWith('#')) continue;
        if (column < 0) {
            const QStringList header = line.split('\t');
            for (qsizetype c = 0; c < header.size() && column < 0; ++c)
                if (header[c].trimmed().compare(field, Qt::CaseInsensitive) == 0) column = c;
            if (column < 0)
                throw TemplateDataError(QString("%1: a(z) \"%2\" mező nem szerepel a fejlécben").arg(shown, field));
            continue;
        }
        QStringView cell;
        qsizetype c = 0, from = 0;
        for (;; ++c) {
            const qsizetype tab = line.indexOf('\t', from);
            if (c == column) {
                cell = QStringView(line).mid(from, tab < 0 ? line.size() - from : tab - from);
                break;
            }
            if (tab < 0) break;
            from = tab + 1;
        }
        if (cell.endsWith('\r')) cell.chop(1);
        bool wanted = false;
        for (const QString& v : values)
            if (cell == v) wanted = true;
        if (!wanted) line.clear();
    }
    return ParseTemplateRows(def.name, shown, lines.join('\n').toUtf8());
}

QStringList DeliveredTemplateTables() {
    initTemplateResources();
    QStringList out;
    for (const QString& f : QDir(":/template").entryList({"*.tsv"}, QDir::Files, QDir::Name)) {
        const QString base = f.chopped(4);
        out << (FindCatalogueTable(base) ? CatalogueBaseName(base) : base);
    }
    return out;
}

void AppendTemplateRow(Table& table, const TemplateRow& row) {
    table.append();
    for (const TemplateValue& v : row.values) {
        Field& f = table.fieldByName(v.field);
        if (v.value.isNull())
            f.clear();
        else if (v.type == FieldType::Date || v.type == FieldType::Time || v.type == FieldType::DateTime)
            f.setAsDateTime(v.value.toDouble());
        else
            f.setValue(v.value);
    }
    table.post();
}

}  // namespace dv
