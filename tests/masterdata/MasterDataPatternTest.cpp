// The master-data window pattern on a small window of its family (payment places, the simplest one):
// trimmed keys, the add and modify questions, post errors that keep the record in editing, the usage
// check and the delete question, the buttons following the table's emptiness, cancelling.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFormLayout>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "CompanyFixture.h"
#include "UiTestSupport.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/MasterDataForm.h"

namespace dv {
namespace {

// A payment-place window as the family builds one: code (key) and name (the last field), a usage
// check on the workplaces.
class TProbaKifhelyForm : public MasterDataForm {
public:
    // The places table is opened here while workplaces stays closed, because recordInUse opens it
    // only for its lookup; the post error messages are installed before opening.
    explicit TProbaKifhelyForm(const QString& folder) {
        places.setDatabaseName(folder);
        places.setTableName(QStringLiteral("KifHely_001"));
        InstallPostErrorMessages(places);
        places.open();
        workplaces.setDatabaseName(folder);
        workplaces.setTableName(QStringLiteral("MHely_001"));
        setDataSet(&places);

        auto* outer = new QVBoxLayout(this);
        auto* form = new QFormLayout;
        outer->addLayout(form);
        code = new MaskEdit(QStringLiteral("999999;1;_"), this);
        code->setObjectName(QStringLiteral("DBEdit1"));
        name = new ValueLineEdit(this);
        name->setObjectName(QStringLiteral("DBEdit2"));
        // The third argument of bindEdit is the field's order in the form, the name being the last
        // field the return key walks to.
        form->addRow(QStringLiteral("Kifizetőhely :"), bindEdit(code, QStringLiteral("KH_KOD"), 0));
        form->addRow(QStringLiteral("Kifzetőhely neve :"), bindEdit(name, QStringLiteral("KH_NEV"), 1));
        outer->addWidget(createButtonPanel(this));
        // Both edits are required, so the commit command stays disabled until both hold text; the
        // code is also the key, which modifying locks.
        setRequiredFields({code, name});
        setKeyFields({code});
        setAddFocus(code);
        setModifyFocus(name);
        // Browsing starts only after every edit, field list and focus target is set, since it
        // fills the edits and sets the buttons.
        startBrowsing();
    }
    // Unbinds the edits in the body, while the tables they are bound to still exist; the member
    // tables are destroyed only after this body runs.
    ~TProbaKifhelyForm() override { unbindAll(); }

    Table places;
    Table workplaces;
    MaskEdit* code;
    ValueLineEdit* name;
    int picks = 0;
    int lists = 0;

protected:
    // Opens the workplaces read-only, looks for a workplace whose MH_KHKOD equals the current
    // place's code, then closes it and clears the read-only flag so the next check starts from the
    // same state.
    bool recordInUse() override {
        workplaces.setReadOnly(true);
        workplaces.open();
        const bool used = workplaces.locate(QStringLiteral("MH_KHKOD"), places.fieldByName("KH_KOD").value());
        workplaces.close();
        workplaces.setReadOnly(false);
        return used;
    }
    // The hooks only count their calls so a test can see whether a key reached them.
    void browsePickList() override { ++picks; }
    void listButton() override { ++lists; }
};

class PatternTest : public test::CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        CreateCompanyTableSet(*db, QStringLiteral("001"));
    }
    // Deletes the form before the base tear-down, so its tables close while the company data still
    // exists.
    void TearDown() override {
        delete form;
        CompanyTest::TearDown();
    }
    TProbaKifhelyForm& open() {
        form = new TProbaKifhelyForm(folder);
        test::Activate(form);
        return *form;
    }
    // Sends the key to the focused widget, falling back to the form when nothing has focus, just
    // as a user's key press would arrive.
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form, Qt::Key(k), mods);
    }
    // Selecting all first makes the typed text replace what the edit holds instead of being
    // inserted into it.
    void typeInto(QLineEdit* e, const QString& text) {
        e->setFocus();
        e->selectAll();
        test::TypeText(e, text);
    }
    void place(const char* code, const char* name) {
        db->exec(QStringLiteral("INSERT INTO KifHely_001 (KH_KOD, KH_NEV) VALUES (?, ?)"),
                 {QString::fromUtf8(code), QString::fromUtf8(name)});
    }
    QPushButton* btn(int tag) const { return form->button(tag); }
    TProbaKifhelyForm* form = nullptr;
};

TEST_F(PatternTest, AddWalksTheFieldsAndStoresTheTrimmedCode) {
    open();
    // With an empty table, buttons 6 and 8 start disabled.
    EXPECT_FALSE(btn(6)->isEnabled());
    EXPECT_FALSE(btn(8)->isEnabled());
    key(Qt::Key_Insert);
    ASSERT_EQ(QApplication::focusWidget(), form->code);
    // While adding, every listed command is disabled and only 9, which cancels the add, stays
    // usable.
    for (int tag : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11})
        EXPECT_FALSE(btn(tag)->isEnabled()) << tag;
    EXPECT_TRUE(btn(9)->isEnabled());
    test::TypeText(form->code, QStringLiteral("12"));
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->name);
    // The last field leads to "Rögzítés" only once it may be pressed.
    key(Qt::Key_Return);
    // The name is still empty, so return keeps focus there instead of moving on to the disabled
    // commit button.
    EXPECT_EQ(QApplication::focusWidget(), form->name);
    test::TypeText(form->name, QStringLiteral("Pénztár"));
    key(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), btn(11));
    // The confirmation answer is scripted before the click, because the question is asked during
    // the click.
    prompts.answerMessage(MbYes);
    btn(11)->click();
    EXPECT_EQ(prompts.lastMessage()->text, QStringLiteral("Valóban hozzá szeretné adni a rekordot?"));
    EXPECT_EQ(prompts.lastMessage()->caption, QStringLiteral("Üzenet"));
    EXPECT_EQ(form->EditMode(), MasterDataForm::Browsing);
    auto st = db->prepare(QStringLiteral("SELECT KH_KOD, KH_NEV FROM KifHely_001"));
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.value(0).toString(), QStringLiteral("12"));
    EXPECT_EQ(st.value(1).toString(), QStringLiteral("Pénztár"));
    EXPECT_TRUE(btn(6)->isEnabled());
    EXPECT_TRUE(btn(8)->isEnabled());
    // After a successful post the form is back in browsing, the table no longer empty, and focus
    // moves to button 5.
    EXPECT_EQ(QApplication::focusWidget(), btn(5));
}

TEST_F(PatternTest, DuplicateKeyKeepsTheNewRecordInEditing) {
    place("12", "Első");
    open();
    key(Qt::Key_Insert);
    typeInto(form->code, QStringLiteral("12"));
    typeInto(form->name, QStringLiteral("Második"));
    prompts.answerMessage(MbYes);
    btn(11)->click();
    // The duplicate code makes the post fail; the failure is shown as a message rather than thrown
    // to the test.
    EXPECT_EQ(prompts.messageTexts().last(), QStringLiteral("Ez a rekord már szerepel a nyilvántartásban!"));
    // The record stays in adding with the typed name kept, so the user can correct the key and
    // commit again without retyping.
    EXPECT_EQ(form->EditMode(), MasterDataForm::Adding);
    EXPECT_EQ(form->name->valueText(), QStringLiteral("Második"));
    EXPECT_TRUE(btn(11)->isEnabled());
    EXPECT_TRUE(btn(9)->isEnabled());
    // A corrected code goes through.
    typeInto(form->code, QStringLiteral("13"));
    prompts.answerMessage(MbYes);
    btn(11)->click();
    EXPECT_EQ(form->EditMode(), MasterDataForm::Browsing);
    EXPECT_EQ(rows(QStringLiteral("KifHely_001")), 2);
}

TEST_F(PatternTest, ModifyLocksTheKeyAndNeedsAChange) {
    place("10", "Egy");
    place("20", "Kettő");
    open();
    // End moves to the last record, code 20, and F12 starts modifying it.
    key(Qt::Key_End);
    key(Qt::Key_F12);
    EXPECT_FALSE(form->code->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), form->name);
    // The commit stays disabled until a field differs from the stored record.
    EXPECT_FALSE(btn(11)->isEnabled());
    typeInto(form->name, QStringLiteral("Három"));
    EXPECT_TRUE(btn(11)->isEnabled());
    // Cancelling a modification stays on the record and shows the stored values again.
    key(Qt::Key_Escape);
    EXPECT_EQ(form->code->valueText().trimmed(), QStringLiteral("20"));
    EXPECT_EQ(form->name->valueText(), QStringLiteral("Kettő"));
    EXPECT_TRUE(form->code->isEnabled());

    key(Qt::Key_F12);
    typeInto(form->name, QStringLiteral("Három"));
    prompts.answerMessage(MbYes);
    // Postazas posts directly and reports success, here after the modify question is answered Yes.
    EXPECT_TRUE(form->Postazas());
    EXPECT_EQ(prompts.lastMessage()->text, QStringLiteral("Valóban módosítani szeretné a rekordot?"));
    auto st = db->prepare(QStringLiteral("SELECT KH_NEV FROM KifHely_001 WHERE KH_KOD='20'"));
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.value(0).toString(), QStringLiteral("Három"));
}

TEST_F(PatternTest, RecordInUseIsKeptAndTheLastDeleteDisablesTheCommands) {
    place("12", "Pénztár");
    db->exec(QStringLiteral("INSERT INTO MHely_001 (MH_KOD, MH_NEV, MH_KHKOD) VALUES ('1', 'Műhely', '12')"));
    open();
    // The workplace row refers to code 12, so the delete is refused with the in-use message and no
    // confirmation is asked.
    key(Qt::Key_Delete);
    EXPECT_EQ(prompts.messageTexts(),
              QStringList{QStringLiteral("A rekord nem torolhető, használatban van!")});
    EXPECT_EQ(rows(QStringLiteral("KifHely_001")), 1);

    db->exec(QStringLiteral("DELETE FROM MHely_001"));
    prompts.clear();
    // No answer is scripted, so the prompt returns its default button; the record surviving proves
    // the default is No.
    key(Qt::Key_Delete);  // unscripted: the default button, which must be No
    ASSERT_NE(prompts.lastMessage(), nullptr);
    EXPECT_EQ(prompts.lastMessage()->text, QStringLiteral("Valóban törölni szeretné a rekordot?"));
    EXPECT_EQ(prompts.lastMessage()->defaultButton, MbNo);
    EXPECT_EQ(rows(QStringLiteral("KifHely_001")), 1);

    prompts.answerMessage(MbYes);
    // Button 7 deletes once the question is answered Yes; removing the only row disables 6, 7 and
    // 8.
    btn(7)->click();
    EXPECT_EQ(rows(QStringLiteral("KifHely_001")), 0);
    for (int tag : {6, 7, 8})
        EXPECT_FALSE(btn(tag)->isEnabled()) << tag;
    EXPECT_EQ(form->EditMode(), MasterDataForm::Browsing);
    prompts.clear();
    // Delete on an empty table shows only the empty-database message, without asking to confirm.
    key(Qt::Key_Delete);
    EXPECT_EQ(prompts.messageTexts(), QStringList{QStringLiteral("Üres az adatbázis!")});
}

TEST_F(PatternTest, BrowseOnlyKeysReachTheirHooks) {
    place("12", "Pénztár");
    open();
    // F2 reaches browsePickList while browsing, and button 8 reaches listButton.
    key(Qt::Key_F2);
    btn(8)->click();
    EXPECT_EQ(form->picks, 1);
    EXPECT_EQ(form->lists, 1);
    key(Qt::Key_Insert);
    // While adding, F2 no longer reaches the pick-list hook, so the count stays at 1.
    key(Qt::Key_F2);
    EXPECT_EQ(form->picks, 1);
    // Cancelling an add goes back to the first record.
    btn(9)->click();
    EXPECT_EQ(form->code->valueText().trimmed(), QStringLiteral("12"));
    EXPECT_EQ(rows(QStringLiteral("KifHely_001")), 1);
}

}  // namespace
}  // namespace dv
