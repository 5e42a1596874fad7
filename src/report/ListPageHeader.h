#pragma once
// The page header every list of the program shares: the program title, the maker's line centred, the
// page number, the user's name, the date of the run, the company's name and the list's own title. The
// list adds its column headings below (from headingTop()).

#include <QDate>
#include <QString>

#include "platform/bands/Report.h"

namespace dv {

struct ListHeaderTexts {
    QString programTitle;
    QString makerLine;
    QString userName;
    QString companyName;
    QString title;
    QDate date;
};

class ListPageHeader {
public:
    // Where the column headings start and the height one heading line takes (mm).
    static constexpr double headingTop() { return 23.0; }
    static constexpr double headingLine() { return 4.5; }
    // The band's height for that many heading lines, with the rule under them.
    static double bandHeight(int headingLines) { return headingTop() + headingLines * headingLine() + 2.0; }
};

// Lays the shared header out on the band (its height is left to the caller) and writes its texts.
// Labels: "ListProgramTitle", "ListMakerLine", "ListPageNumber", "ListUser", "ListDate", "ListCompany",
// "ListTitle".
void FillListPageHeader(Band& band, double width, const ListHeaderTexts& texts);
// A column heading and the rule under the headings.
void AddListHeading(Band& band, const QString& name, double left, int line, double width, const QString& text,
                    Align align = Align::Left);
void AddListHeadingRule(Band& band, double width, int headingLines);

}  // namespace dv
