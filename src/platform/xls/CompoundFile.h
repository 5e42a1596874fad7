#pragma once
// The compound document container (the "structured storage" file that Excel 5.0/95 workbooks live in),
// reduced to what a workbook needs: one stream directly under the root storage.

#include <QByteArray>
#include <QString>

namespace dv {

// Streams shorter than this would belong in the container's mini stream; we never write one there.
constexpr int kCompoundMiniStreamCutoff = 4096;

// The whole file: header, the stream's sectors, the directory, the sector allocation table and, for
// files over about 7 MB, its extension sectors. A stream shorter than kCompoundMiniStreamCutoff is
// padded with zero bytes up to it, so that readers take it from the regular sectors. The stream name
// is at most 31 characters (throws std::invalid_argument otherwise).
QByteArray BuildCompoundFile(const QString& streamName, const QByteArray& stream);

}  // namespace dv
