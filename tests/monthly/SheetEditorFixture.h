#pragma once
// The return tables of company "001" with a few headers and sheet rows written straight into them,
// and the data module's return handles pointed at them, for the two sheet editors.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

#include "MonthlyFixture.h"
#include "core/DataModule1.h"
#include "monthly/ReturnSheetEditor.h"

namespace dv::test {

class SheetEditorTest : public MonthlyTest {
protected:
    void SetUp() override {
        MonthlyTest::SetUp();
        const std::pair<Table*, const char*> handles[] = {
            {&dm->TableMAB00, "MAB00"},         {&dm->TableMAB04, "MAB04"},       {&dm->TableMAB04a, "MAB04a"},
            {&dm->TableMAB05, "MAB05"},         {&dm->TableMAB06, "MAB06"},       {&dm->TableMAB07, "MAB07"},
            {&dm->TableMAB08, "MAB08"},         {&dm->TableMAB09, "MAB09"},       {&dm->TableMAB09a, "MAB09a"},
            {&dm->TableMAB10, "MAB10"},         {&dm->TableMAB11, "MAB11"},       {&dm->TableMAB12, "MAB12"},
            {&dm->TableMAB13, "MAB13"},         {&dm->TableMABOSZ, "MABOSZ"},     {&dm->TableMABOSZ01, "MABOSZ01"},
            {&dm->TableMABOSZ01b, "MABOSZ01b"}, {&dm->TableMABOSZ02, "MABOSZ02"}, {&dm->TableMABOSZ02b, "MABOSZ02b"},
            {&dm->TableMABOSZ02c, "MABOSZ02c"}};
        for (const auto& [t, base] : handles)
            t->setTableName(QString::fromLatin1(base) + QStringLiteral("_001"));
    }

    // A person's header of a month and kind (the period is the month of 2016), with the names split.
    void header(const char* number, int month, const char* kind, const char* family, const char* given) {
        insertRow(QStringLiteral("MAB00_001"), {{"TORZSSZAM", QString::fromLatin1(number)},
                                                {"ADOSZAM", QStringLiteral("84123456") + QString::fromLatin1(number).right(2)},
                                                {"HONAP", month},
                                                {"JELLEG", QString::fromLatin1(kind)},
                                                {"TOL", period(month, false)},
                                                {"IG", period(month, true)},
                                                {"DOLGNEV", QString::fromUtf8(family)},
                                                {"DOLGUTONEV", QString::fromUtf8(given)}});
    }
    // A sheet row of a person's header with one value field set.
    void sheetRow(const char* base, const char* number, int month, const char* kind, const char* field,
                  const QVariant& value) {
        insertRow(CompanyTableName(QString::fromLatin1(base), QStringLiteral("001")),
                  {{"TORZSSZAM", QString::fromLatin1(number)},
                   {"ADOSZAM", QStringLiteral("84123456") + QString::fromLatin1(number).right(2)},
                   {"HONAP", month},
                   {"JELLEG", QString::fromLatin1(kind)},
                   {"TOL", period(month, false)},
                   {"IG", period(month, true)},
                   {QString::fromLatin1(field), value}});
    }
    static QString period(int month, bool last) {
        const QDate first(2016, month, 1);
        return (last ? first.addMonths(1).addDays(-1) : first).toString(Qt::ISODate);
    }
    // Rows of a table as "<field>=<value>" lists of the fields asked for, in stored order.
    QStringList rows(const QString& table, const QStringList& fields) {
        QStringList out;
        auto st = db->prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(fields.join(','), table));
        while (st.step()) {
            QStringList cells;
            for (int i = 0; i < fields.size(); ++i)
                cells << (st.value(i).isNull() ? QStringLiteral("-") : st.value(i).toString());
            out << cells.join('|');
        }
        return out;
    }
    // A stored failure of the database for one kind of change of a table, as a disk or lock error
    // would come: the engine refuses the statement midway through the editor's work.
    void failOn(const char* when, const QString& table) {
        db->exec(QStringLiteral("CREATE TRIGGER fail_%2_%1 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, 'lemezhiba'); END")
                     .arg(table, QString::fromLatin1(when)));
    }
    QStringList shown() {
        QStringList texts = prompts.messageTexts();
        prompts.clear();
        return texts;
    }
    // The page `index` is the one shown and fits the window across: no scrolling sideways, no caption
    // or field reaching past the right edge of its visible part.
    void expectPageFitsAcross(ReturnSheetEditor& w, int index) {
        const SheetPage& page = w.sheetPage(index);
        EXPECT_EQ(w.PageControl1->currentWidget(), page.page) << index;
        EXPECT_TRUE(page.scroll->isVisible()) << index;
        EXPECT_FALSE(page.scroll->horizontalScrollBar()->isVisible()) << index;
        const int width = page.scroll->viewport()->width();
        for (QWidget* c : page.panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            EXPECT_LT(c->geometry().right(), width) << index << " " << c->objectName().toStdString();
    }
    // A caption or field the user sees whole: visible, inside `area` (the visible part of a page, or
    // the window), and its text not cut off.
    void expectSeenWhole(QWidget* widget, QWidget* area) {
        ASSERT_NE(widget, nullptr);
        const std::string name = widget->objectName().toStdString();
        EXPECT_TRUE(widget->isVisible()) << name;
        EXPECT_TRUE(area->rect().contains(QRect(widget->mapTo(area, QPoint(0, 0)), widget->size())))
            << name;
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            if (label->wordWrap())
                EXPECT_GE(label->height(), label->heightForWidth(label->width())) << name;
            else
                EXPECT_GE(label->width(), label->sizeHint().width()) << name;
        }
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            EXPECT_LT(edit->fontMetrics().horizontalAdvance(edit->text()), edit->width()) << name;
        }
    }
    QWidget* visiblePart(ReturnSheetEditor& w, int index) { return w.sheetPage(index).scroll->viewport(); }

    void click(QPushButton* b) {
        ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        b->click();
        QApplication::processEvents();
    }
};

}  // namespace dv::test
