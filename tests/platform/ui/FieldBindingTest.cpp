/*
 * Tests how FieldLink and FlagCheckLink tie edits and check boxes to a FieldBinding, and how
 * FieldCaption and InvalidValueMessage build the text shown for a refused value. FakeField keeps
 * one value, counts every setText, and reports itself editable only between edit() and post().
 * Each of its state changes calls notifyChanged, and that is what makes a link refresh the control
 * and its read-only state. The tests change the record through moveTo, edit and post, type through
 * QTest, and then check both the control and the stored value.
 */
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTest>

#include "UiTestSupport.h"
#include "platform/ui/AmountEdit.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/MaskEdit.h"

#include <QVBoxLayout>

namespace dv {
namespace {

// A field of a dataset with one current record; editing must be started explicitly.
class FakeField : public FieldBinding {
public:
    // Returned by text() and overwritten only by setText or moveTo.
    QString value;
    bool editing = false;
    // Counts setText calls, so a test can prove that browsing or showing a record wrote nothing
    // back.
    int writes = 0;
    QString text() const override { return value; }
    // Accepts every text; NumberField overrides this to refuse some.
    bool setText(const QString& t) override {
        value = t;
        ++writes;
        return true;
    }
    // Follows only the editing flag, so a linked control stays read-only until edit() is called.
    bool editable() const override { return editing; }
    void edit() {
        editing = true;
        // Notifying after the flag flips is what lets the link drop the control's read-only state.
        notifyChanged();
    }
    void post() {
        editing = false;
        notifyChanged();
    }
    // Changes the value without setText, so writes stays unchanged, as when another record is
    // shown.
    void moveTo(const QString& v) {
        value = v;
        notifyChanged();
    }
    // Fires a change without touching the value, as when another field of the same record changes.
    void notifyAgain() { notifyChanged(); }
};

TEST(FieldLink, TypingWhileBrowsingChangesNothing) {
    FakeField field;
    field.value = "000123";
    QWidget window;
    auto* edit = new MaskEdit("999999;1;_", &window);
    new FieldLink(edit, &field);
    test::Activate(&window);
    edit->setFocus();
    EXPECT_EQ(edit->value(), "000123");
    EXPECT_TRUE(edit->isReadOnly());
    // The control is read-only, so the key neither alters the text nor reaches the field.
    QTest::keyClicks(edit, "9");
    EXPECT_EQ(field.value, "000123");
    EXPECT_EQ(field.writes, 0);
}

TEST(FieldLink, EditingWritesWhatIsTypedAndANewRecordIsShown) {
    FakeField field;
    field.value = "000123";
    QWidget window;
    auto* edit = new MaskEdit("999999;1;_", &window);
    new FieldLink(edit, &field);
    test::Activate(&window);
    edit->setFocus();

    field.edit();
    EXPECT_FALSE(edit->isReadOnly());
    edit->selectAll();
    QTest::keyClicks(edit, "42");
    // The field receives the whole masked text: the two typed digits padded with spaces to six
    // places.
    EXPECT_EQ(field.value, "42    ");

    field.post();
    EXPECT_TRUE(edit->isReadOnly());
    field.moveTo("777777");
    EXPECT_EQ(edit->value(), "777777");
    EXPECT_EQ(field.value, "777777") << "showing a record writes nothing back";
}

TEST(FieldLink, ServesDateAndAmountEdits) {
    FakeField date;
    date.value = "2016.05.01";
    DateEdit dateEdit;
    new FieldLink(&dateEdit, &date);
    // The stored text "2016.05.01" is read as the date 2016-05-01.
    EXPECT_EQ(dateEdit.date(), std::optional<DateTime>(EncodeDate(2016, 5, 1)));
    // An empty stored value clears the edit back to its blank mask.
    date.moveTo("");
    EXPECT_EQ(dateEdit.value(), "    .  .  ");

    FakeField amount;
    amount.value = "1234567";
    AmountEdit amountEdit;
    new FieldLink(&amountEdit, &amount);
    // The stored 1234567 is shown grouped by spaces in threes.
    EXPECT_EQ(amountEdit.text(), "1 234 567");
    amount.edit();
    // Setting a number on the edit writes it back as plain digits.
    amountEdit.setValue(89);
    EXPECT_EQ(amount.value, "89");
}

// A number field: takes only texts that read as whole numbers, and holds its record back while its
// control shows one it refused.
class NumberField : public FakeField {
public:
    QString held;
    bool setText(const QString& t) override {
        bool ok = false;
        t.toInt(&ok);
        // An empty text is accepted; any other text must parse as an int, so "12" passes and "12o"
        // fails.
        if (!ok && !t.isEmpty()) return false;
        return FakeField::setText(t);
    }
    QString valueNoun() const override { return QStringLiteral("szám"); }
    // The link passes the refusal message here, and passes an empty one once the refusal is
    // cleared.
    void holdPost(const QString& message) override { held = message; }
};

TEST(FieldLink, ARefusedTextStaysOnShowAndHoldsTheRecordUntilMended) {
    NumberField field;
    field.value = "200";
    QWidget window;
    auto* form = new QFormLayout(&window);
    auto* edit = new ValueLineEdit(&window);
    form->addRow(QStringLiteral("Alapbér :"), edit);
    new FieldLink(edit, &field);
    test::Activate(&window);
    field.edit();
    edit->setFocus();
    edit->selectAll();
    // Each key writes at once: "1" and "12" are stored, while "12o" and "12o0" are refused, so the
    // field keeps "12".
    QTest::keyClicks(edit, "12o0");
    EXPECT_EQ(edit->text(), "12o0") << "every key is taken";
    EXPECT_EQ(field.value, "12") << "the field keeps the last number";
    // The caption comes from the form row's label with its colon removed, and the noun comes from
    // valueNoun.
    EXPECT_EQ(field.held, "Az Alapbér mezőben nem érvényes szám: '12o0'");
    // Another field of the record changing leaves the text on show.
    field.notifyAgain();
    EXPECT_EQ(edit->text(), "12o0");
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Backspace);
    // Two backspaces leave "12", and typing "00" then gives the number 1200, which clears the held
    // message.
    QTest::keyClicks(edit, "00");
    EXPECT_EQ(field.value, "1200");
    EXPECT_EQ(field.held, "");
    // Refused again, then the record is left (cancelled): the stored value shows, nothing is held.
    QTest::keyClicks(edit, "x");
    EXPECT_FALSE(field.held.isEmpty());
    field.post();
    EXPECT_EQ(edit->text(), "1200");
    EXPECT_EQ(field.held, "");
}

// FieldCaption finds the label of a form row, even when the field sits inside a row layout, as
// well as a grid cell's left neighbour, a buddy label and a "Caption" property, and trims the
// colon and any "(F2)" hint.
TEST(FieldCaption, TheLabelBeforeTheFieldWithoutColonAndHint) {
    QWidget window;
    auto* outer = new QVBoxLayout(&window);
    auto* form = new QFormLayout;
    outer->addLayout(form);
    auto* inForm = new ValueLineEdit(&window);
    form->addRow(QStringLiteral("Napi kötelező óra :"), inForm);
    auto* inRow = new ValueLineEdit(&window);
    auto* row = new QHBoxLayout;
    row->addWidget(inRow);
    row->addWidget(new QLabel(QStringLiteral("Név"), &window));
    form->addRow(QStringLiteral("Munkahely (F2) :"), row);
    auto* grid = new QGridLayout;
    outer->addLayout(grid);
    auto* inGrid = new ValueLineEdit(&window);
    grid->addWidget(new QLabel(QStringLiteral("Óra :"), &window), 0, 0);
    grid->addWidget(inGrid, 0, 1);
    auto* buddied = new ValueLineEdit(&window);
    outer->addWidget(buddied);
    auto* buddy = new QLabel(QStringLiteral("Százalék:"), &window);
    buddy->setBuddy(buddied);
    outer->addWidget(buddy);
    auto* named = new ValueLineEdit(&window);
    named->setProperty("Caption", QStringLiteral("Tól :"));
    outer->addWidget(named);
    EXPECT_EQ(FieldCaption(inForm), "Napi kötelező óra");
    EXPECT_EQ(FieldCaption(inRow), "Munkahely");
    EXPECT_EQ(FieldCaption(inGrid), "Óra");
    EXPECT_EQ(FieldCaption(buddied), "Százalék");
    EXPECT_EQ(FieldCaption(named), "Tól");
}

// The article is "Az" or "A" depending on the caption's first sound, digits included: 55 and 1
// take "Az" and 25 takes "A". An empty caption gives a message with no article.
TEST(InvalidValueMessage, TheArticleFollowsTheCaptionsFirstSound) {
    struct Case {
        const char* caption;
        const char* message;
    };
    const Case cases[] = {
        {"Alapbér", "Az Alapbér mezőben nem érvényes szám: 'x'"},
        {"Összeg", "Az Összeg mezőben nem érvényes szám: 'x'"},
        {"Napi átlag", "A Napi átlag mezőben nem érvényes szám: 'x'"},
        {"55 év felett", "Az 55 év felett mezőben nem érvényes szám: 'x'"},
        {"25 év alatt", "A 25 év alatt mezőben nem érvényes szám: 'x'"},
        {"1 hó", "Az 1 hó mezőben nem érvényes szám: 'x'"},
        {"", "Nem érvényes szám: 'x'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InvalidValueMessage(QString::fromUtf8(c.caption), QStringLiteral("szám"), QStringLiteral("x")),
                  QString::fromUtf8(c.message));
}

TEST(FieldLink, DestroyingTheEditDetachesTheBinding) {
    FakeField field;
    {
        // The edit lives on the stack, so the closing brace destroys it while the field lives on.
        MaskEdit edit("999;0; ");
        new FieldLink(&edit, &field);
        EXPECT_TRUE(field.hasListener());
    }
    EXPECT_FALSE(field.hasListener()) << "a later record change would reach the destroyed edit";
    // This change comes after the edit is gone and must not reach it.
    field.moveTo("1");
}

TEST(FlagCheckLink, CheckedOnlyForTheExactYesFlag) {
    struct Case {
        QString flag;
        bool checked;
    };
    // Only the exact "I" checks the box; "N", empty text, lowercase "i" and "I " with a trailing
    // space all leave it unchecked.
    const Case cases[] = {{"I", true}, {"N", false}, {"", false}, {"i", false}, {"I ", false}};
    FakeField field;
    QCheckBox box;
    new FlagCheckLink(&box, &field);
    for (const auto& c : cases) {
        field.moveTo(c.flag);
        EXPECT_EQ(box.isChecked(), c.checked) << c.flag.toStdString();
    }
}

TEST(FlagCheckLink, TickingWhileBrowsingIsUndoneAndWhileEditingWritesTheFlag) {
    FakeField field;
    field.value = "N";
    QWidget window;
    auto* box = new QCheckBox("Jelző", &window);
    new FlagCheckLink(box, &field);
    test::Activate(&window);
    box->setFocus();

    // Space while browsing is undone: the box stays unchecked and nothing is written.
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(field.writes, 0);

    field.edit();
    // Once editing, ticking the box writes "I" and unticking it writes "N".
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(field.value, "I");
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_EQ(field.value, "N");
}

}  // namespace
}  // namespace dv
