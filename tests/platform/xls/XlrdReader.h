#pragma once
// Reads a written workbook back through xlrd, a reader that shares no code with our writer.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace dv::test {

struct XlrdResult {
    bool rejected = false;  // xlrd refused the file; `error` says why
    QString error;
    QJsonObject book;  // the dump of xls_dump.py when accepted
    QJsonObject sheet() const { return book.value("sheets").toArray().at(0).toObject(); }
    // The dumped cell at a 0-based position; nullopt when xlrd saw no cell there.
    std::optional<QJsonObject> cell(int row, int column) const;
};

// Runs the dump script; a failure to run it at all (no Python, no xlrd) is reported as a test failure
// and gives nullopt.
std::optional<XlrdResult> ReadWithXlrd(const QString& path, bool edgesOnly = false);

}  // namespace dv::test
