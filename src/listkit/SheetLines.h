#pragma once
// Lines of labels and values laid out top to bottom on a band of a record sheet: each call places a
// control on the current line; next() moves down one line, rule() draws a rule across the page with a
// little room around it. Values are the fields of a row in their text form.

#include <QString>
#include <vector>

#include "listkit/DataSetRows.h"
#include "platform/bands/Report.h"

namespace dv {

class SheetLines {
public:
    SheetLines(Band& band, double top, double pitch) : band_(band), y_(top), pitch_(pitch) {}

    double y() const { return y_; }
    double width() const { return band_.report()->page.printableWidth(); }

    Label& label(double left, double width, const QString& text, Align align = Align::Left) {
        return band_.addLabel(QStringLiteral("Label%1").arg(++labels_), left, y_, width, pitch_, text, align);
    }
    // A text set at print time, found by its name.
    Label& text(const QString& name, double left, double width, Align align = Align::Left) {
        return band_.addLabel(name, left, y_, width, pitch_, QString(), align);
    }
    DataText& value(double left, double width, const QString& field, DataSource& rows) {
        QString name = field;
        for (int n = 2; band_.control(name); ++n)
            name = field + QString::number(n);
        DataText& t = band_.addDataText(name, left, y_, width, pitch_, field);
        t.source = &rows;
        return t;
    }
    // A group heading in bold across the page, on a line of its own.
    Label& heading(const QString& text) {
        Label& l = label(0, width(), text);
        l.font.bold = true;
        next();
        return l;
    }
    void next(int lines = 1) { y_ += pitch_ * lines; }
    void skip(double mm) { y_ += mm; }
    void rule() {
        y_ += kRuleRoom;
        band_.addLine(QStringLiteral("Rule%1").arg(++rules_), 0, y_, width());
        y_ += kRuleRoom;
    }

    static constexpr double kRuleRoom = 1.0;

private:
    Band& band_;
    double y_;
    double pitch_;
    int labels_ = 0;
    int rules_ = 0;
};

// The fields of an address as the sheets print it, in three lines: the town; the street parts joined
// with one blank between each two (empty parts included); the postal code.
struct AddressFields {
    const char* town;
    const char* postalCode;
    std::vector<const char*> street;
};
// The company's street line has the staircase, the employee's has not.
extern const AddressFields kCompanyAddress;
extern const AddressFields kEmployeeAddress;

QString StreetLine(const DataSetRows& row, const AddressFields& fields);

// The three address lines from the current line down, the street line a text named streetName that
// FillAddress sets before the band prints. The lines advance past the address.
void AddAddress(SheetLines& lines, double left, double width, DataSetRows& row, const AddressFields& fields,
                const QString& streetName);
void FillAddress(Band& band, const DataSetRows& row, const AddressFields& fields, const QString& streetName);

// A signature place: a dotted line with the signer's role centred under it.
void AddSignature(Band& band, double left, double top, double width, const QString& role);

}  // namespace dv
