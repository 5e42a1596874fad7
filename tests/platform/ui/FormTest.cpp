/*
 * Tests what the Form window base does with keys, window instances, field events and design sizes.
 * TProbaForm overrides formKeyDown, pickList and canClose only to record each call and return an
 * answer the test sets. FormTest makes a new window before every test and gives focus to its code
 * field, so each key click reaches a live focused widget. Enter either moves focus or presses a
 * button, F2 opens the pick list of code fields, and Esc clicks the cancel button or asks
 * canClose. The FormInstances tests show that CreateForm and ShowModalForm keep one instance per
 * class, which is freed after a modal run or after a failed setup.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "UiTestSupport.h"
#include "platform/base/Rounding.h"
#include "platform/ui/DesignGeometry.h"
#include "platform/ui/Form.h"
#include "platform/ui/MaskEdit.h"
#include "platform/prompt/Prompt.h"
#include "support/RecordingPrompter.h"

namespace dv {
namespace {

// A small window with the kinds of fields the program's windows have.
class TProbaForm : public Form {
    Q_OBJECT
public:
    explicit TProbaForm(QWidget* owner = nullptr) : Form(owner) {
        auto* layout = new QVBoxLayout(this);
        // The add calls set parents in this order, and the Enter test expects focus to pass
        // through the fields in that same order.
        code = add(new QLineEdit, "Edit1");
        masked = add(new MaskEdit("999999;1;_"), "MaskEdit1");
        check = add(new QCheckBox("Jelző"), "CheckBox1");
        memo = add(new QLineEdit, "Edit2");
        post = add(new QPushButton("Rögzítés"), "BitBtn11");
        exit = add(new QPushButton("Kilépés"), "BitBtn10");
        for (QWidget* w : std::initializer_list<QWidget*>{code, masked, check, memo, post, exit})
            layout->addWidget(w);
        // Turning auto-default off keeps both buttons from becoming default buttons, which is the
        // case the Enter-press test covers.
        post->setAutoDefault(false);
        exit->setAutoDefault(false);
        // At the start only Edit1 is a code field, so F2 asks for a pick list only there.
        setCodeField(code);
        setCancelButton(exit);
        connect(exit, &QPushButton::clicked, this, [this] { ++exitClicks; });
    }
    template <class W>
    W* add(W* w, const char* name) {
        // Names and reparents the widget, then returns it as its own type so the constructor can
        // keep a typed member.
        w->setObjectName(name);
        w->setParent(this);
        return w;
    }

    QLineEdit* code;
    MaskEdit* masked;
    QCheckBox* check;
    QLineEdit* memo;
    QPushButton* post;
    QPushButton* exit;

    std::vector<int> previewKeys;
    std::vector<QString> pickedFrom;
    bool choose = true;
    bool allowClose = true;
    int closeQuestions = 0;
    int exitClicks = 0;

protected:
    // Records every key the preview sees; returning true for Insert marks it as handled, and any
    // other key goes on to the field.
    bool formKeyDown(QKeyEvent* e) override {
        previewKeys.push_back(e->key());
        return e->key() == Qt::Key_Insert;
    }
    // Records which field asked; the returned choose decides whether picked is emitted.
    bool pickList(QWidget* field) override {
        pickedFrom.push_back(field->objectName());
        return choose;
    }
    // Counts each close question and answers with allowClose.
    bool canClose() override {
        ++closeQuestions;
        return allowClose;
    }
};

class FormTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = new TProbaForm;
        test::Activate(form);
        form->code->setFocus();
    }
    void TearDown() override { delete form; }
    QString focused() const {
        QWidget* f = QApplication::focusWidget();
        // Gives "(none)" when nothing has focus, so a failed comparison still prints something
        // readable.
        return f ? f->objectName() : QString("(none)");
    }
    TProbaForm* form = nullptr;
};

TEST_F(FormTest, EnterMovesAlongTheFocusChain) {
    struct Step {
        int key;
        const char* after;
    };
    // Return and keypad Enter both move focus one field along the chain.
    const Step steps[] = {
        {Qt::Key_Return, "MaskEdit1"},
        {Qt::Key_Enter, "CheckBox1"},
        {Qt::Key_Return, "Edit2"},
        {Qt::Key_Return, "BitBtn11"},
    };
    for (const auto& s : steps) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(s.key));
        EXPECT_EQ(focused(), s.after);
    }
}

TEST_F(FormTest, EnterDoesNotMoveFromAFieldThatOptsOut) {
    // Once the field opts out, Enter stays with it and focus does not move.
    Form::setEnterMovesOn(form->code, false);
    QTest::keyClick(form->code, Qt::Key_Return);
    EXPECT_EQ(focused(), "Edit1");
}

TEST_F(FormTest, EnterMovesOnFromAWidgetThatOptsIn) {
    form->post->setFocus();
    // On a button that opts in, Enter moves focus to the next button.
    Form::setEnterMovesOn(form->post, true);
    QTest::keyClick(form->post, Qt::Key_Return);
    EXPECT_EQ(focused(), "BitBtn10");
}

TEST_F(FormTest, EnterPressesTheFocusedButtonThatIsNoDefaultButton) {
    int posts = 0;
    QObject::connect(form->post, &QPushButton::clicked, [&posts] { ++posts; });
    const struct {
        QPushButton* button;
        int key;
        int posts, exits;
    } cases[] = {{form->post, Qt::Key_Return, 1, 0}, {form->exit, Qt::Key_Enter, 1, 1}, {form->post, Qt::Key_Enter, 2, 1}};
    for (const auto& c : cases) {
        c.button->setFocus();
        // Key_Enter is sent with KeypadModifier, as a keypad key arrives; a Control modifier
        // instead makes Enter press nothing.
        QTest::keyClick(c.button, Qt::Key(c.key), c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(posts, c.posts) << c.button->objectName().toStdString();
        EXPECT_EQ(form->exitClicks, c.exits) << c.button->objectName().toStdString();
    }
    // A disabled button, or Enter with a modifier, presses nothing.
    form->post->setFocus();
    QTest::keyClick(form->post, Qt::Key_Return, Qt::ControlModifier);
    form->exit->setFocus();
    form->exit->setEnabled(false);
    QTest::keyClick(form->exit, Qt::Key_Return);
    // Neither Ctrl+Return nor Return on the disabled exit button clicked anything, so the totals
    // stay at 2 and 1.
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(form->exitClicks, 1);
}

TEST_F(FormTest, EnterWithAModifierIsLeftToTheField) {
    QTest::keyClick(form->code, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(focused(), "Edit1");
}

// Asked only from code fields: masked counts once it is set as one, and setCodeField with false
// removes code from them.
TEST_F(FormTest, F2AsksThePickListOfCodeFieldsOnly) {
    QTest::keyClick(form->code, Qt::Key_F2);
    form->masked->setFocus();
    QTest::keyClick(form->masked, Qt::Key_F2);
    EXPECT_EQ(form->pickedFrom, std::vector<QString>{"Edit1"});

    form->setCodeField(form->masked);
    QTest::keyClick(form->masked, Qt::Key_F2);
    form->setCodeField(form->code, false);
    form->code->setFocus();
    QTest::keyClick(form->code, Qt::Key_F2);
    EXPECT_EQ(form->pickedFrom, (std::vector<QString>{"Edit1", "MaskEdit1"}));
}

TEST_F(FormTest, PickedIsSignalledOnlyWhenAValueWasChosen) {
    QStringList picked;
    QObject::connect(form, &Form::picked, [&](QWidget* w) { picked << w->objectName(); });
    // When pickList reports that no value was chosen, picked is not emitted.
    form->choose = false;
    QTest::keyClick(form->code, Qt::Key_F2);
    EXPECT_TRUE(picked.isEmpty());
    form->choose = true;
    QTest::keyClick(form->code, Qt::Key_F2);
    EXPECT_EQ(picked, QStringList{"Edit1"});
}

TEST_F(FormTest, KeyPreviewSeesKeysBeforeTheFieldOnlyWhileOn) {
    QTest::keyClicks(form->code, "12");
    EXPECT_TRUE(form->previewKeys.empty()) << "preview is off by default";

    // Insert is consumed by the window, while 3 goes on to the field, which gives "123".
    form->setKeyPreview(true);
    QTest::keyClick(form->code, Qt::Key_Insert);  // handled by the window
    QTest::keyClick(form->code, Qt::Key_3);       // passed on to the field
    EXPECT_EQ(form->previewKeys, (std::vector<int>{Qt::Key_Insert, Qt::Key_3}));
    EXPECT_EQ(form->code->text(), "123");
}

TEST_F(FormTest, EscClicksTheEnabledCancelButton) {
    form->masked->setFocus();
    QTest::keyClick(form->masked, Qt::Key_Escape);
    EXPECT_EQ(form->exitClicks, 1);
    // The cancel button's handler only counts clicks, so the window stays open.
    EXPECT_TRUE(form->isVisible()) << "the button decides what Esc means";
}

TEST_F(FormTest, EscWithoutUsableCancelButtonCancelsTheWindowAfterAsking) {
    form->exit->setEnabled(false);
    form->allowClose = false;
    // Without a usable cancel button, Esc asks canClose; a refusal keeps the window open and a
    // consent rejects it.
    QTest::keyClick(form->code, Qt::Key_Escape);
    EXPECT_EQ(form->closeQuestions, 1);
    EXPECT_TRUE(form->isVisible());

    form->allowClose = true;
    QTest::keyClick(form->code, Qt::Key_Escape);
    EXPECT_EQ(form->closeQuestions, 2);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(form->exitClicks, 0);
}

TEST_F(FormTest, CloseIconAsksOnce) {
    form->allowClose = false;
    // Each close attempt asks canClose exactly once.
    form->close();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->closeQuestions, 1);
    form->allowClose = true;
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->closeQuestions, 2);
}

TEST(FormInstances, OwnerIsTheApplicationWindowAndTheListNamesEveryWindow) {
    QMainWindow main;
    main.setObjectName("FomenuForm");
    SetApplicationWindow(&main);
    test::Activate(&main);
    {
        // CreateForm parents the window to the application window, and OwnedWindows lists the
        // application window first and this window as "ProbaForm".
        auto* form = CreateForm<TProbaForm>();
        EXPECT_EQ(form->parentWidget(), &main);
        std::vector<OwnedWindow> windows = OwnedWindows();
        ASSERT_EQ(windows.size(), 2u);
        EXPECT_EQ(windows[0].name, "FomenuForm");
        EXPECT_TRUE(windows[0].active);
        EXPECT_EQ(windows[1].name, "ProbaForm");
        EXPECT_FALSE(windows[1].active);

        // The active flags follow activation from one window to the other.
        test::Activate(form);
        windows = OwnedWindows();
        EXPECT_FALSE(windows[0].active);
        EXPECT_TRUE(windows[1].active);
        delete form;
    }
    const std::vector<OwnedWindow> after = OwnedWindows();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].name, "FomenuForm");
    // Clearing the application window keeps later tests from parenting to this stack object.
    SetApplicationWindow(nullptr);
}

TEST(FormInstances, OneInstancePerClassFreedAfterItsModalRun) {
    QMainWindow main;
    SetApplicationWindow(&main);
    bool destroyed = false;
    bool wasModal = false;
    TProbaForm* seen = nullptr;
    // ShowModalForm runs the setup callback before the modal run starts and returns the dialog's
    // result.
    const int result = ShowModalForm<TProbaForm>([&](TProbaForm& form) {
        seen = &form;
        EXPECT_EQ(CreateForm<TProbaForm>(), &form) << "a second create gives the live instance";
        EXPECT_EQ(FormInstance<TProbaForm>(), &form);
        QObject::connect(&form, &QObject::destroyed, [&] { destroyed = true; });
        // A zero-delay timer fires only once the modal loop is running, so the window is the
        // active modal widget by then.
        QTimer::singleShot(0, &form, [&form, &wasModal] {
            wasModal = QApplication::activeModalWidget() == &form;
            form.accept();
        });
    });
    EXPECT_NE(seen, nullptr);
    EXPECT_TRUE(wasModal);
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(destroyed);
    // Once the modal run ends, the instance is freed and the class has no live instance.
    EXPECT_EQ(FormInstance<TProbaForm>(), nullptr);
    SetApplicationWindow(nullptr);
}

TEST(FormInstances, OpeningAnOpenWindowAgainLeavesItRunning) {
    int innerResult = -1;
    bool innerSetupRan = false;
    bool destroyed = false;
    const int result = ShowModalForm<TProbaForm>([&](TProbaForm& form) {
        QObject::connect(&form, &QObject::destroyed, [&] { destroyed = true; });
        QTimer::singleShot(0, &form, [&] {
            // Opening the same class while it is already open gives Rejected, skips the setup and
            // leaves the open window running.
            innerResult = ShowModalForm<TProbaForm>([&](TProbaForm&) { innerSetupRan = true; });
            EXPECT_FALSE(destroyed);
            EXPECT_TRUE(form.isVisible());
            form.accept();
        });
    });
    EXPECT_EQ(innerResult, QDialog::Rejected);
    EXPECT_FALSE(innerSetupRan);
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(destroyed);
}

TEST(FormInstances, SetupFailureFreesTheWindowAndPassesTheError) {
    // An exception from setup passes out of ShowModalForm after the window has been freed.
    EXPECT_THROW(ShowModalForm<TProbaForm>([](TProbaForm&) { throw std::runtime_error("beállítás"); }),
                 std::runtime_error);
    EXPECT_EQ(FormInstance<TProbaForm>(), nullptr);
    EXPECT_TRUE(OwnedWindows().empty());
}

// A month field whose leaving is checked the way the program's windows check a field: a month past 12
// is told in a box and kept for mending. `watchItself` also installs the window on the field.
class THonapForm : public Form {
    Q_OBJECT
public:
    explicit THonapForm(bool watchItself) : Form(nullptr) {
        auto* layout = new QVBoxLayout(this);
        month = new QLineEdit(this);
        month->setObjectName("Edit1");
        next = new QLineEdit(this);
        next->setObjectName("Edit2");
        layout->addWidget(month);
        layout->addWidget(next);
        // With watchItself set, the month field is filtered both by the window base and by this
        // window's own filter.
        if (watchItself) month->installEventFilter(this);
    }
    QLineEdit* month;
    QLineEdit* next;
    int checks = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Counts only a Tab focus-out of the month field, and always hands the event on to the
        // base filter.
        if (watched == month && event->type() == QEvent::FocusOut &&
            static_cast<QFocusEvent*>(event)->reason() == Qt::TabFocusReason) {
            ++checks;
            if (month->text().toInt() > 12) ShowMessage("Ilyen hónap nem létezik!");
        }
        return Form::eventFilter(watched, event);
    }
};

// The window base hands the window every event of its fields; a window that installs itself on a field
// as well checks that field twice on one leaving, and a refusal that keeps the text shows two boxes.
TEST(FormEvents, AFieldIsCheckedOnceOnLeavingUnlessTheWindowWatchesItTwice) {
    const struct {
        const char* name;
        bool watchItself;
        int checks;
    } cases[] = {{"through the window base", false, 1}, {"through the base and its own filter", true, 2}};
    for (const auto& c : cases) {
        // Catches ShowMessage texts so that they can be counted instead of shown.
        test::RecordingPrompter prompts;
        THonapForm form(c.watchItself);
        test::Activate(&form);
        auto* month = form.findChild<QLineEdit*>("Edit1");
        month->setFocus();
        QTest::keyClicks(month, "13");
        QTest::keyClick(month, Qt::Key_Tab);
        // Focus still moves on to Edit2 after the message.
        EXPECT_EQ(QApplication::focusWidget(), form.findChild<QLineEdit*>("Edit2")) << c.name;
        EXPECT_EQ(form.checks, c.checks) << c.name;
        // One message is shown for each check, so watching the field twice shows two boxes.
        EXPECT_EQ(prompts.messageTexts(), QStringList(c.checks, "Ilyen hónap nem létezik!")) << c.name;
    }
}

}  // namespace
// Design sizes are measured from the application font; the measure is kept between calls, so a changed
// font must still give the new sizes at once, and the old font the old ones again.
TEST(DesignGeometry, SizesFollowTheApplicationFont) {
    const QFont original = QApplication::font();
    const int before = DesignWidth(600);
    // Calling again with the same font gives the same size.
    EXPECT_EQ(DesignWidth(600), before);
    QFont larger = original;
    larger.setPointSizeF(original.pointSizeF() * 2);
    QApplication::setFont(larger);
    const int after = DesignWidth(600);
    EXPECT_GT(after, before);
    // After the font change, the width is 600 times the larger font's x scale, rounded half away
    // from zero.
    EXPECT_EQ(after, static_cast<int>(RoundHalfAway(600.0L * DesignScale::of(larger).x)));
    // Heights grow with the font too, so they exceed those measured from the original font.
    EXPECT_GT(DesignHeight(100), static_cast<int>(RoundHalfAway(100.0L * DesignScale::of(original).y)));
    QApplication::setFont(original);
    // Going back to the original font gives the original width again.
    EXPECT_EQ(DesignWidth(600), before);
}

}  // namespace dv

#include "FormTest.moc"

