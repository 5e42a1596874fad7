#include <gtest/gtest.h>
#include <QCheckBox>
#include <QTest>

#include "UiTestSupport.h"
#include "platform/ui/AmountEdit.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/MaskEdit.h"

namespace dv {
namespace {

// A field of a dataset with one current record; editing must be started explicitly.
class FakeField : public FieldBinding {
public:
    QString value;
    bool editing = false;
    int writes = 0;
    QString text() const override { return value; }
    bool setText(const QString& t) override {
        value = t;
        ++writes;
        return true;
    }
    bool editable() const override { return editing; }
    void edit() {
        editing = true;
        notifyChanged();
    }
    void post() {
        editing = false;
        notifyChanged();
    }
    void moveTo(const QString& v) {
        value = v;
        notifyChanged();
    }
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
    EXPECT_EQ(dateEdit.date(), std::optional<DateTime>(EncodeDate(2016, 5, 1)));
    date.moveTo("");
    EXPECT_EQ(dateEdit.value(), "    .  .  ");

    FakeField amount;
    amount.value = "1234567";
    AmountEdit amountEdit;
    new FieldLink(&amountEdit, &amount);
    EXPECT_EQ(amountEdit.text(), "1 234 567");
    amount.edit();
    amountEdit.setValue(89);
    EXPECT_EQ(amount.value, "89");
}

TEST(FieldLink, DestroyingTheEditDetachesTheBinding) {
    FakeField field;
    {
        MaskEdit edit("999;0; ");
        new FieldLink(&edit, &field);
        EXPECT_TRUE(field.hasListener());
    }
    EXPECT_FALSE(field.hasListener()) << "a later record change would reach the destroyed edit";
    field.moveTo("1");
}

TEST(FlagCheckLink, CheckedOnlyForTheExactYesFlag) {
    struct Case {
        QString flag;
        bool checked;
    };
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

    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(field.writes, 0);

    field.edit();
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(field.value, "I");
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_EQ(field.value, "N");
}

}  // namespace
}  // namespace dv
