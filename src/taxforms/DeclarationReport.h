#pragma once
// The report form of a print-only declaration: the whole official form in one detail band, one page
// high, printed once for each employee the shared query holds, with the employee's name and tax
// identifier filled in. The rest is filled in and signed by hand.
//
// FormSheet lays the form out from top to bottom: titles, headings, paragraphs that wrap at the
// band's width, numbered items with a box to tick at the right, thin lines to write on, and
// signature places.

#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "listkit/QueryList.h"

namespace dv {

class DeclarationReport : public QueryListReport {
public:
    // The employee's name and tax identifier go into the labels of these names.
    static inline const QString kNameLabel = QStringLiteral("NameValue");
    static inline const QString kTaxIdLabel = QStringLiteral("TaxIdValue");
    static inline const QString kTaxNumberLabel = QStringLiteral("TaxNumberValue");

    Band& form() { return *form_; }

protected:
    DeclarationReport(TDM1& dm, const QString& componentName, Orientation orientation,
                      const QString& bandName = QStringLiteral("QRBand1"));
    // Ends the layout: the band gets the height of a page.
    void finishForm();

private:
    void fillIn(Band& band);
    Band* form_;
};

class FormSheet {
public:
    // A sheet over the whole band, or over a column of it from `left` (mm) `width` wide.
    FormSheet(Band& band, double fontSize, double left = 0, double width = 0);

    double y() const { return y_; }
    double width() const { return width_; }
    void skip(double mm) { y_ += mm; }
    void moveTo(double y) { y_ = y; }
    // Text starting at `left`, wrapped within the width left of `right` (mm from the left margin;
    // 0 means the band's right edge); the sheet moves below it.
    Label& text(const QString& text, double left = 0, bool bold = false, double right = 0);
    Label& italic(const QString& text, double left = 0);
    // Bold, centred across the band.
    Label& title(const QString& text, double size);
    Label& heading(const QString& text) { return this->text(text, 0, true); }
    // A paragraph with a box to tick at the right edge, on its first line.
    void checkItem(const QString& text, double left = 0);
    // A caption followed by a line to write on, up to `right` (0: the band's right edge). With a
    // value name, the employee's data print on the line.
    void fillLine(const QString& caption, double left = 0, double right = 0, const QString& valueName = QString());
    // Parts laid out from the same line, each by its own calls; the sheet goes on below the lowest.
    void sideBySide(const std::vector<std::function<void()>>& parts);
    // "Kelt:……………………………………" at the left, and the signer's place on the right half.
    void dateAndSignature(const QString& role);
    // Blocks III and IV side by side: the employer acknowledges the declarant's block (I) and the
    // spouse's block (II), each with its name, tax number, date and signature.
    void employerBlocks(const QString& nameCaption, const QString& taxNumberCaption);
    // Captions from `left`, each followed by a box to tick, side by side while they fit.
    void boxLine(const std::vector<QString>& captions, double left = 0);
    // A row of `count` boxes of one character each, at the given place on the current line.
    void boxes(double left, int count, double top = -1);
    // A line to sign on with the signer's role centred under it, between left and right.
    void signature(const QString& role, double left, double right);
    double lineHeight() const;

private:
    Label& place(const QString& text, double left, double top, double width, bool bold, bool italic,
                 Align align = Align::Left, double size = 0);
    QString nextName(const char* stem);
    Band& band_;
    double left_;
    double width_;
    double fontSize_;
    double y_ = 0;
};

}  // namespace dv
