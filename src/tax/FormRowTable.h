#pragma once
// The numbered rows of the printed tax forms: each row carries its number in the first column and
// again in the last, its caption, and its amounts in the value columns between; the heading row puts
// the column titles over their letters. Every value label is named after its field, so the report
// fills it from the current row.

#include <QString>
#include <utility>
#include <vector>

#include "platform/bands/Report.h"

namespace dv {

inline ReportFont FormFont(double size, bool bold = false, bool italic = false) {
    ReportFont f;
    f.size = size;
    f.bold = bold;
    f.italic = italic;
    return f;
}

inline void SetBandText(Band& band, const char* name, const QString& text) {
    if (Label* l = band.control<Label>(QString::fromLatin1(name))) l->setText(text);
}

// Column widths left to right: number, caption, values..., number.
struct FormColumns {
    std::vector<double> widths;
    double left(size_t i) const {
        double x = 0;
        for (size_t k = 0; k < i; ++k) x += widths[k];
        return x;
    }
    double total() const { return left(widths.size()); }
};

class FormRowTable {
public:
    static constexpr double kRow = 7.2;

    FormRowTable(Band& band, FormColumns columns) : band_(band), columns_(std::move(columns)) {}

    // The heading row: column titles over their letters.
    double heading(double y, const std::vector<QString>& titles, const std::vector<QString>& letters,
                   double titleHeight) {
        const size_t n = columns_.widths.size();
        const double width = columns_.total();
        if (titleHeight > 0) band_.addGrid(name(), 0, y, width, titleHeight, inner(), 1);
        band_.addGrid(name(), 0, y + titleHeight, width, 4, inner(), 1);
        for (size_t i = 0; i < n; ++i) {
            if (titleHeight > 0 && i < titles.size() && !titles[i].isEmpty()) {
                Label& t = band_.addLabel(name(), columns_.left(i) + 0.5, y + 0.3, columns_.widths[i] - 1,
                                          titleHeight - 0.6, titles[i], Align::Center, FormFont(7.5, true));
                t.wordWrap = true;
            }
            if (i < letters.size() && !letters[i].isEmpty())
                band_.addLabel(name(), columns_.left(i), y + titleHeight + 0.2, columns_.widths[i], 3.6, letters[i],
                               Align::Center, FormFont(7.5));
        }
        return y + titleHeight + 4;
    }

    // One row; `fields` are the value columns' fields (empty: no value). The caption wraps.
    double row(double y, const QString& number, const QString& caption, const std::vector<QString>& fields,
               double height = kRow, Align valueAlign = Align::Right) {
        const size_t n = columns_.widths.size();
        band_.addGrid(name(), 0, y, columns_.total(), height, inner(), 1);
        // Number, caption and values share the row's first line, as the form reads across.
        const double top = y + 0.6;
        band_.addLabel(QStringLiteral("RowNumber") + number, 0, top, columns_.widths[0], 4, number, Align::Center,
                       FormFont(8, true));
        band_.addLabel(QStringLiteral("RowNumberRight") + number, columns_.left(n - 1), top, columns_.widths[n - 1], 4,
                       number, Align::Center, FormFont(8, true));
        Label& c = band_.addLabel(QStringLiteral("Caption") + number, columns_.left(1) + 0.8, top,
                                  columns_.widths[1] - 1.6, height - 1.0, caption, Align::Left, FormFont(7.5));
        c.wordWrap = true;
        for (size_t i = 0; i < fields.size() && i + 3 <= n; ++i) {
            if (fields[i].isEmpty()) continue;
            band_.addLabel(fields[i], columns_.left(i + 2) + 1, top, columns_.widths[i + 2] - 2, 4, QString(),
                           valueAlign, FormFont(8.5));
        }
        return y + height;
    }

private:
    QString name() { return QStringLiteral("TableLine%1").arg(++count_); }
    // The grid's own widths: every column but the last, which takes the rest.
    std::vector<double> inner() const {
        return std::vector<double>(columns_.widths.begin(), columns_.widths.end() - 1);
    }
    Band& band_;
    FormColumns columns_;
    static inline int count_ = 0;
};

}  // namespace dv
