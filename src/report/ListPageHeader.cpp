#include "report/ListPageHeader.h"

namespace dv {

namespace {
ReportFont Font(double size, bool bold = false) {
    ReportFont f;
    f.size = size;
    f.bold = bold;
    return f;
}
}  // namespace

void FillListPageHeader(Band& band, double width, const ListHeaderTexts& texts) {
    band.addLabel(QStringLiteral("ListProgramTitle"), 0, 0, 60, 5, texts.programTitle, Align::Left, Font(9, true));
    band.addLabel(QStringLiteral("ListMakerLine"), 60, 0, width - 120, 5, texts.makerLine, Align::Center, Font(8));
    band.addPageNumber(QStringLiteral("ListPageNumber"), width - 50, 0, 50, 5, QStringLiteral("Lapszám :"),
                       Align::Right, Font(9));
    band.addLabel(QStringLiteral("ListUser"), 0, 5, 110, 5, QStringLiteral("Felhasználó : ") + texts.userName,
                  Align::Left, Font(9));
    band.addLabel(QStringLiteral("ListDate"), width - 60, 5, 60, 5,
                  QStringLiteral("Dátum : ") + texts.date.toString(QStringLiteral("yyyy.MM.dd")), Align::Right,
                  Font(9));
    band.addLabel(QStringLiteral("ListCompany"), 0, 10, width, 5, texts.companyName, Align::Left, Font(10, true));
    band.addLabel(QStringLiteral("ListTitle"), 0, 16, width, 6, texts.title, Align::Center, Font(12, true));
}

void AddListHeading(Band& band, const QString& name, double left, int line, double width, const QString& text,
                    Align align) {
    band.addLabel(name, left, ListPageHeader::headingTop() + line * ListPageHeader::headingLine(), width,
                  ListPageHeader::headingLine(), text, align, Font(8, true));
}

void AddListHeadingRule(Band& band, double width, int headingLines) {
    band.addLine(QStringLiteral("ListHeadingRule"), 0,
                 ListPageHeader::headingTop() + headingLines * ListPageHeader::headingLine() + 1.0, width);
}

}  // namespace dv
