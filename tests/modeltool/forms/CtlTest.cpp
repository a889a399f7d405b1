/*
 * Tests the form-control helpers in Ctl against one rule for handlers. Program changes run a
 * control's Click or Change handler when they set a value; lists run Click even for the index
 * already selected, while other controls set to their current value run nothing. User actions run
 * the handler once, and refused changes raise a numbered ComError and change and run nothing. Each
 * table case builds a fresh Controls fixture, runs its arrange step, clears the log, acts, then
 * compares the log and runs an optional check. Further tests cover key, mouse and validate hooks,
 * the error reporter, handlers that replace or detach themselves while running, and
 * guardedConnect.
 */
#include "modeltool/forms/Ctl.h"
#include "modeltool/forms/CtlHooks.h"
#include "modeltool/forms/GuardedConnect.h"
#include "platform/base/ComError.h"
#include "support/TestApplication.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Used as the first base class because bases are built before members, so the application exists
// before Controls constructs its QWidget members.
struct QtAppFirst {
    QtAppFirst() { TestApplication::ensure(); }
};

// One control of each kind with a handler that writes its name into the log. The lists start as a form would
// design them: "list" holds a, b, c and the editable "edit" 1, 2, 3, both without selection.
struct Controls : QtAppFirst {
    // Adding every widget to a layout on window makes window their parent, so the raw pointers
    // below are freed when window is destroyed.
    Controls()
    {
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* w : std::initializer_list<QWidget*>{list, edit, check, opt0, opt1, line, text, tabs, button})
            layout->addWidget(w);
        // NoInsert keeps typed text out of the entries, and without a completer a typed "5" is not
        // expanded to a matching entry.
        edit->setEditable(true);
        edit->setInsertPolicy(QComboBox::NoInsert);
        edit->setCompleter(nullptr);
        // Entries go through Ctl::addItem rather than QComboBox::addItem; the first table case
        // expects index -1 afterwards, while a plain QComboBox selects the first item added to an
        // empty list.
        for (const char* s : {"a", "b", "c"})
            Ctl::addItem(list, QString::fromLatin1(s));
        for (const char* s : {"1", "2", "3"})
            Ctl::addItem(edit, QString::fromLatin1(s));
        for (const char* s : {"p0", "p1", "p2"})
            tabs->addTab(new QWidget, QString::fromLatin1(s));

        Ctl::onClick(list, [this] { log.push_back("list.click"); });
        Ctl::onClick(edit, [this] { log.push_back("edit.click"); });
        // Change handlers log the text read inside the handler, so the log shows the value the
        // control held when the handler ran.
        Ctl::onChange(edit, [this] { log.push_back("edit.change:" + edit->currentText().toStdString()); });
        Ctl::onClick(check, [this] { log.push_back("check.click"); });
        Ctl::onClick(opt0, [this] { log.push_back("opt0.click"); });
        Ctl::onClick(opt1, [this] { log.push_back("opt1.click"); });
        Ctl::onChange(line, [this] { log.push_back("line.change:" + line->text().toStdString()); });
        Ctl::onChange(text, [this] { log.push_back("text.change"); });
        // The tabs handler gets the page that was current before the change, so moving from page 0
        // to page 2 logs "tabs.click:0".
        Ctl::onClick(tabs, [this](int previous) { log.push_back("tabs.click:" + std::to_string(previous)); });
        Ctl::onClick(button, [this] { log.push_back("button.click"); });
    }

    // Declared before the widget pointers, so it is constructed first and destroyed last, taking
    // its child widgets with it.
    QWidget window;
    QComboBox* list = new QComboBox;
    QComboBox* edit = new QComboBox;
    QCheckBox* check = new QCheckBox(QStringLiteral("check"));
    QRadioButton* opt0 = new QRadioButton(QStringLiteral("opt0"));
    QRadioButton* opt1 = new QRadioButton(QStringLiteral("opt1"));
    QLineEdit* line = new QLineEdit(QStringLiteral("abc"));
    QTextEdit* text = new QTextEdit;
    QTabWidget* tabs = new QTabWidget;
    QPushButton* button = new QPushButton(QStringLiteral("button"));
    Log log;
};

// Check boxes and option buttons take clicks on their box and caption only, at the left of a wide row.
QPoint onIndicator(const QWidget* button)
{
    // Half the height puts the click on the vertical middle of the row.
    return QPoint(6, button->height() / 2);
}

struct Case {
    const char* name;
    // Optional: a null arrange or check is skipped by runTable.
    std::function<void(Controls&)> arrange; // run before the log starts
    std::function<void(Controls&)> act;
    // The exact sequence of handler names the act step must produce, in order; an empty log means
    // no handler may run.
    Log expected;
    std::function<void(Controls&)> check;
};

// Each case gets its own fixture, so selections and handlers from one case never reach the next;
// SCOPED_TRACE adds the case name to any failure.
void runTable(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Controls f;
        if (c.arrange)
            c.arrange(f);
        // Cleared after arrange, so only handlers run by act are compared.
        f.log.clear();
        c.act(f);
        EXPECT_EQ(f.log, c.expected);
        if (c.check)
            c.check(f);
    }
}

TEST(CtlRule, ProgramChangesRunHandlersByTheRule)
{
    runTable({
        {"filled lists stay without selection",
         nullptr,
         [](Controls&) {},
         {},
         [](Controls& f) {
             // Ctl::addItem leaves both lists, editable or not, without a selection and the
             // editable one with empty text.
             EXPECT_EQ(f.list->currentIndex(), -1);
             EXPECT_EQ(f.edit->currentIndex(), -1);
             EXPECT_EQ(f.edit->currentText(), QString());
         }},
        {"index of another entry",
         nullptr,
         [](Controls& f) { Ctl::setListIndex(f.list, 1); },
         {"list.click"},
         [](Controls& f) { EXPECT_EQ(f.list->currentText(), QStringLiteral("b")); }},
        {"index of the entry already selected",
         [](Controls& f) { Ctl::setListIndex(f.list, 1); },
         [](Controls& f) { Ctl::setListIndex(f.list, 1); },
         {"list.click"},
         nullptr},
        {"index -1",
         [](Controls& f) { Ctl::setListIndex(f.list, 2); },
         [](Controls& f) { Ctl::setListIndex(f.list, -1); },
         {"list.click"},
         [](Controls& f) { EXPECT_EQ(f.list->currentIndex(), -1); }},
        {"text of an entry, letter case ignored",
         nullptr,
         [](Controls& f) { Ctl::setText(f.list, "B"); },
         {"list.click"},
         [](Controls& f) { EXPECT_EQ(f.list->currentIndex(), 1); }},
        {"text of the entry already selected",
         [](Controls& f) { Ctl::setListIndex(f.list, 0); },
         [](Controls& f) { Ctl::setText(f.list, "a"); },
         {"list.click"},
         nullptr},
        {"index of an editable list sets its text without a change",
         nullptr,
         [](Controls& f) { Ctl::setListIndex(f.edit, 2); },
         {"edit.click"},
         [](Controls& f) { EXPECT_EQ(f.edit->currentText(), QStringLiteral("3")); }},
        {"index -1 empties an editable list's text",
         [](Controls& f) { Ctl::setListIndex(f.edit, 1); },
         [](Controls& f) { Ctl::setListIndex(f.edit, -1); },
         {"edit.click"},
         [](Controls& f) { EXPECT_EQ(f.edit->currentText(), QString()); }},
        {"new text of an editable list",
         nullptr,
         [](Controls& f) { Ctl::setText(f.edit, "2"); },
         {"edit.change:2"},
         [](Controls& f) { EXPECT_EQ(f.edit->currentIndex(), 1); }},
        {"text of an editable list that is no entry",
         [](Controls& f) { Ctl::setListIndex(f.edit, 0); },
         [](Controls& f) { Ctl::setText(f.edit, "12,5"); },
         {"edit.change:12,5"},
         [](Controls& f) { EXPECT_EQ(f.edit->currentIndex(), -1); }},
        {"same text of an editable list",
         [](Controls& f) { Ctl::setText(f.edit, "7"); },
         [](Controls& f) { Ctl::setText(f.edit, "7"); },
         {},
         nullptr},
        {"check box changed",
         nullptr,
         [](Controls& f) { Ctl::setValue(f.check, true); },
         {"check.click"},
         [](Controls& f) { EXPECT_EQ(Ctl::value(f.check), 1); }},
        {"check box set to its value",
         [](Controls& f) { Ctl::setValue(f.check, 1); },
         [](Controls& f) { Ctl::setValue(f.check, true); },
         {},
         nullptr},
        {"option set clears the other",
         [](Controls& f) { Ctl::setValue(f.opt0, true); },
         [](Controls& f) { Ctl::setValue(f.opt1, true); },
         {"opt1.click"},
         [](Controls& f) { EXPECT_FALSE(f.opt0->isChecked()); }},
        {"option cleared runs nothing and may leave all clear",
         [](Controls& f) { Ctl::setValue(f.opt0, true); },
         [](Controls& f) { Ctl::setValue(f.opt0, false); },
         {},
         [](Controls& f) { EXPECT_FALSE(f.opt0->isChecked() || f.opt1->isChecked()); }},
        {"text box changed", nullptr, [](Controls& f) { Ctl::setText(f.line, "abd"); }, {"line.change:abd"}, nullptr},
        {"text box set to its text", nullptr, [](Controls& f) { Ctl::setText(f.line, "abc"); }, {}, nullptr},
        {"multi-line box changed, then set to the same",
         nullptr,
         [](Controls& f) {
             // The second call passes back what the box now holds, and the expected log has one
             // entry, so setting a multi-line box to its own text runs no Change handler.
             Ctl::setText(f.text, "x\r\ny");
             Ctl::setText(f.text, f.text->toPlainText());
         },
         {"text.change"},
         nullptr},
        {"other page",
         nullptr,
         [](Controls& f) { Ctl::setTab(f.tabs, 2); },
         {"tabs.click:0"},
         [](Controls& f) { EXPECT_EQ(f.tabs->currentIndex(), 2); }},
        {"same page", nullptr, [](Controls& f) { Ctl::setTab(f.tabs, 0); }, {}, nullptr},
        {"disabling the current page keeps it",
         [](Controls& f) { Ctl::setTab(f.tabs, 1); },
         [](Controls& f) {
             // Disabling the current page 1 and then page 0 leaves page 1 current and runs no
             // Click handler.
             Ctl::setTabEnabled(f.tabs, 1, false);
             Ctl::setTabEnabled(f.tabs, 0, false);
         },
         {},
         [](Controls& f) { EXPECT_EQ(f.tabs->currentIndex(), 1); }},
        {"clearing lists",
         [](Controls& f) {
             // Gives the plain list a selection and the editable list a typed text that is no
             // entry, so clearing must remove both.
             Ctl::setListIndex(f.list, 1);
             Ctl::setText(f.edit, "9");
         },
         [](Controls& f) {
             // clearList runs no handler, even though the selection and text it removes would have
             // counted as changes if set by setListIndex or setText.
             Ctl::clearList(f.list);
             Ctl::clearList(f.edit);
         },
         {},
         [](Controls& f) {
             EXPECT_EQ(f.list->count(), 0);
             EXPECT_EQ(f.list->currentIndex(), -1);
             EXPECT_EQ(f.edit->currentText(), QString());
         }},
        {"filling an emptied list",
         [](Controls& f) { Ctl::clearList(f.list); },
         [](Controls& f) {
             // Adding to an emptied list still selects nothing, as in the constructor.
             Ctl::addItem(f.list, "x");
             Ctl::addItem(f.list, "y");
         },
         {},
         [](Controls& f) { EXPECT_EQ(f.list->currentIndex(), -1); }},
        {"inserting above the selection moves it with its entry",
         [](Controls& f) { Ctl::setListIndex(f.list, 1); },
         [](Controls& f) { Ctl::addItem(f.list, "first", 0); },
         {},
         [](Controls& f) {
             // The selection was index 1 ("b"); inserting "first" at 0 shifts "b" to index 2, and
             // the selection follows without a Click.
             EXPECT_EQ(f.list->currentIndex(), 2);
             EXPECT_EQ(f.list->currentText(), QStringLiteral("b"));
         }},
        {"removing the selected entry leaves no selection",
         [](Controls& f) { Ctl::setListIndex(f.list, 1); },
         [](Controls& f) { Ctl::removeItem(f.list, 1); },
         {},
         [](Controls& f) { EXPECT_EQ(f.list->currentIndex(), -1); }},
        {"removing an entry above the selection",
         [](Controls& f) { Ctl::setListIndex(f.list, 2); },
         [](Controls& f) { Ctl::removeItem(f.list, 0); },
         {},
         [](Controls& f) { EXPECT_EQ(f.list->currentText(), QStringLiteral("c")); }},
        {"editable list keeps its typed text while entries come and go",
         [](Controls& f) { Ctl::setText(f.edit, "9"); },
         [](Controls& f) {
             // "9" is no entry; inserting "0" at index 0 and removing index 1 (the old "1") must
             // leave the typed text alone.
             Ctl::addItem(f.edit, "0", 0);
             Ctl::removeItem(f.edit, 1);
         },
         {},
         [](Controls& f) { EXPECT_EQ(f.edit->currentText(), QStringLiteral("9")); }},
        {"a handler's own changes run before the statement goes on",
         [](Controls& f) {
             // Replaces the list's Click handler with one that itself makes a program change to
             // the check box.
             Ctl::onClick(f.list, [&f] {
                 f.log.push_back("list.click");
                 Ctl::setValue(f.check, true);
             });
         },
         [](Controls& f) {
             // The check box's Click runs inside the list's handler, before setListIndex returns,
             // so "check.click" comes before "next statement".
             Ctl::setListIndex(f.list, 0);
             f.log.push_back("next statement");
         },
         {"list.click", "check.click", "next statement"},
         nullptr},
        {"a button pressed by the program",
         nullptr,
         [](Controls& f) { Ctl::click(f.button); },
         {"button.click"},
         nullptr},
    });
}

TEST(CtlRule, RefusedChangesRaiseNumberedErrorsAndRunNothing)
{
    // Each case pairs a change that must be refused with the ComError number it must raise.
    struct Refusal {
        const char* name;
        std::function<void(Controls&)> act;
        int number;
    };
    const std::vector<Refusal> refusals = {
        {"index past the end", [](Controls& f) { Ctl::setListIndex(f.list, 3); }, 380},
        {"index below -1", [](Controls& f) { Ctl::setListIndex(f.list, -2); }, 380},
        {"text that no entry has", [](Controls& f) { Ctl::setText(f.list, "zz"); }, 383},
        {"inserting past the end", [](Controls& f) { Ctl::addItem(f.list, "x", 4); }, 5},
        {"removing what is not there", [](Controls& f) { Ctl::removeItem(f.list, 3); }, 5},
        {"page that does not exist", [](Controls& f) { Ctl::setTab(f.tabs, 3); }, 380},
        {"check box value 3", [](Controls& f) { Ctl::setValue(f.check, 3); }, 380},
    };
    // Every case starts from list index 1 with three entries; after the refusal the log must be
    // empty and index and count unchanged.
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        Controls f;
        Ctl::setListIndex(f.list, 1);
        f.log.clear();
        try {
            r.act(f);
            // Reached only when act returns normally, which counts as a failure.
            ADD_FAILURE() << "no error";
        } catch (const ComError& e) {
            EXPECT_EQ(e.number(), r.number);
        }
        EXPECT_TRUE(f.log.empty());
        EXPECT_EQ(f.list->currentIndex(), 1);
        EXPECT_EQ(f.list->count(), 3);
    }
}

// A handler's exception leaves the program change through the Ctl call that ran it.
TEST(CtlRule, HandlerErrorsReachTheStatementThatMadeTheChange)
{
    Controls f;
    // Replaces the logging handler so the program change meets a throwing one.
    Ctl::onClick(f.list, [] { throw ComError::standard(ErrorNumbers::TypeMismatch); });
    try {
        Ctl::setListIndex(f.list, 0);
        FAIL() << "no error";
    } catch (const ComError& e) {
        EXPECT_EQ(e.number(), ErrorNumbers::TypeMismatch);
    }
    EXPECT_EQ(f.list->currentIndex(), 0); // the change itself stands
}

TEST(CtlRule, UserActionsRunTheHandlerOnce)
{
    runTable({
        {"check box clicked",
         [](Controls& f) { f.window.show(); },
         [](Controls& f) { QTest::mouseClick(f.check, Qt::LeftButton, {}, onIndicator(f.check)); },
         {"check.click"},
         [](Controls& f) { EXPECT_TRUE(f.check->isChecked()); }},
        {"button clicked",
         [](Controls& f) { f.window.show(); },
         [](Controls& f) { QTest::mouseClick(f.button, Qt::LeftButton); },
         {"button.click"},
         nullptr},
        {"option clicked",
         [](Controls& f) {
             // Mouse cases show the window first; key cases send key events without showing it.
             f.window.show();
             // opt0 is set by the program before the click, so the user's click on opt1 must clear
             // it.
             Ctl::setValue(f.opt0, true);
         },
         [](Controls& f) { QTest::mouseClick(f.opt1, Qt::LeftButton, {}, onIndicator(f.opt1)); },
         {"opt1.click"},
         [](Controls& f) { EXPECT_FALSE(f.opt0->isChecked()); }},
        {"list moved by arrow key",
         [](Controls& f) { Ctl::setListIndex(f.list, 0); },
         [](Controls& f) { QTest::keyClick(f.list, Qt::Key_Down); },
         {"list.click"},
         [](Controls& f) { EXPECT_EQ(f.list->currentIndex(), 1); }},
        {"entry of an editable list chosen",
         [](Controls& f) { Ctl::setListIndex(f.edit, 0); },
         [](Controls& f) { QTest::keyClick(f.edit, Qt::Key_Down); },
         {"edit.click"},
         [](Controls& f) { EXPECT_EQ(f.edit->currentText(), QStringLiteral("2")); }},
        {"typing into an editable list",
         [](Controls& f) { Ctl::setListIndex(f.edit, 0); },
         [](Controls& f) { QTest::keyClicks(f.edit, "5"); },
         {"edit.change:15"},
         [](Controls& f) { EXPECT_EQ(f.edit->currentIndex(), -1); }},
        {"typing into a text box",
         [](Controls& f) { f.line->setCursorPosition(3); },
         [](Controls& f) { QTest::keyClicks(f.line, "de"); },
         {"line.change:abcd", "line.change:abcde"},
         nullptr},
        {"typing into a multi-line box",
         nullptr,
         [](Controls& f) { QTest::keyClicks(f.text, "x"); },
         {"text.change"},
         nullptr},
        {"page chosen on the tab bar",
         [](Controls& f) { f.window.show(); },
         [](Controls& f) {
             // Clicks the centre of the third tab's rectangle on the bar, so the page changes from
             // 0 to 2 through the user path.
             QTabBar* bar = f.tabs->tabBar();
             QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
         },
         {"tabs.click:0"},
         [](Controls& f) { EXPECT_EQ(f.tabs->currentIndex(), 2); }},
    });
}

// Errors from user actions have no statement to return to, so they go to the reporter set here.
TEST(CtlRule, UserActionErrorsGoToTheReporter)
{
    Controls f;
    std::vector<int> reported;
    // The reporter is set through a static call and captures a local vector, so it is cleared
    // again before the test ends.
    Ctl::setErrorReporter([&](const ComError& e) { reported.push_back(e.number()); });
    Ctl::onClick(f.button, [] { throw ComError::standard(ErrorNumbers::Overflow); });
    // The click runs the throwing handler; the exception goes to the reporter instead of leaving
    // mouseClick.
    QTest::mouseClick(f.button, Qt::LeftButton);
    Ctl::setErrorReporter(nullptr);
    EXPECT_EQ(reported, std::vector<int>{ErrorNumbers::Overflow});
}

TEST(CtlRule, KeyPressHandlerDiscardsOrReplacesKeys)
{
    Controls f;
    // Empties the box so the typed keys alone make up the result.
    Ctl::setText(f.line, QString());
    // Digits pass, "x" becomes "y", everything else is discarded.
    Ctl::onKeyPress(f.line, [](int& ascii) {
        if (ascii == 'x')
            ascii = 'y';
        else if ((ascii < '0' || ascii > '9') && ascii != 8)
            ascii = 0;
    });
    // "a" and "-" are discarded, "1" and "2" pass and "x" becomes "y", giving "12y"; Backspace
    // reaches the handler as 8 and must pass to erase the "y", and "3" gives "123".
    QTest::keyClicks(f.line, "a1-2x");
    QTest::keyClick(f.line, Qt::Key_Backspace);
    QTest::keyClicks(f.line, "3");
    EXPECT_EQ(f.line->text(), QStringLiteral("123"));
}

TEST(CtlRule, KeyDownAndUpGiveWindowsKeyCodes)
{
    Controls f;
    // Each pair holds the key code and the modifier state the handler was given.
    std::vector<std::pair<int, int>> down, up;
    Ctl::onKeyDown(f.list, [&](int& code, int shift) { down.emplace_back(code, shift); });
    Ctl::onKeyUp(f.list, [&](int& code, int shift) { up.emplace_back(code, shift); });
    // Each chord yields a KeyDown for the modifier and then for the key; on release the key's
    // KeyUp comes first, still with the modifier state, and the modifier's own KeyUp follows with
    // state 0.
    QTest::keyClick(f.list, Qt::Key_Delete, Qt::ShiftModifier);
    QTest::keyClick(f.list, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(f.list, Qt::Key_F1);
    // The modifier keys come and go as keys of their own.
    EXPECT_EQ(down, (std::vector<std::pair<int, int>>{{16, 1}, {46, 1}, {17, 2}, {65, 2}, {112, 0}}));
    EXPECT_EQ(up, (std::vector<std::pair<int, int>>{{46, 1}, {16, 0}, {65, 2}, {17, 0}, {112, 0}}));
}

TEST(CtlRule, AKeyDownHandlerThatClearsTheCodeDiscardsTheKey)
{
    Controls f;
    Ctl::setListIndex(f.list, 1);
    f.log.clear();
    int pressed = 0;
    Ctl::onKeyPress(f.list, [&](int&) { ++pressed; });
    // Clearing the code in KeyDown discards the whole key: no KeyPress, no change to the list.
    Ctl::onKeyDown(f.list, [](int& code, int) { code = 0; });
    // Arrow, End and a letter would each move the selection; index 1 must stay and no Click run.
    QTest::keyClick(f.list, Qt::Key_Down);
    QTest::keyClick(f.list, Qt::Key_End);
    QTest::keyClicks(f.list, "a");
    EXPECT_EQ(f.list->currentIndex(), 1);
    EXPECT_EQ(pressed, 0);
    EXPECT_TRUE(f.log.empty());
}

// A key without a code of its own (here ",") reaches the control whatever a KeyDown handler does with the 0.
TEST(CtlRule, AKeyWithoutACodeIsNotDiscarded)
{
    Controls f;
    std::vector<int> codes;
    f.line->clear();
    // Logs each KeyDown code without changing it.
    Ctl::onKeyDown(f.line, [&](int& code, int) { codes.push_back(code); });
    // The comma arrives with code 0 between the two letters' codes and is still typed.
    QTest::keyClicks(f.line, "a,b");
    EXPECT_EQ(f.line->text(), QStringLiteral("a,b"));
    EXPECT_EQ(codes, (std::vector<int>{65, 0, 66}));
}

TEST(CtlRule, ValidateCancelKeepsTheFocus)
{
    Controls f;
    f.window.show();
    f.window.activateWindow();
    // Focus changes need an active window, so the test stops here if it never becomes active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.window));
    int validations = 0;
    bool refuse = true;
    // Validate runs when focus is about to leave the line; setting cancel keeps the focus on it.
    Ctl::onValidate(f.line, [&](bool& cancel) {
        ++validations;
        cancel = refuse;
    });
    f.line->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(f.line->hasFocus());
    // The first move is refused, so after the queued events the line still has the focus and
    // Validate ran once.
    f.button->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(validations, 1);
    EXPECT_TRUE(f.line->hasFocus());
    refuse = false;
    // With refuse false the second move goes through, running Validate a second time.
    f.button->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(validations, 2);
    EXPECT_TRUE(f.button->hasFocus());
}

// A handler big enough to live on the heap, that goes on using what it captured after replacing its own
// registration, as the Download button that turns into Cancel does.
TEST(CtlRule, AHandlerMayReplaceItselfWhileItRuns)
{
    Controls f;
    std::vector<std::string> seen;
    // A 64-character capture makes the closure large, so std::function stores it outside its own
    // object.
    const std::string name(64, 'x');
    const auto install = [&] {
        // The outer handler first replaces its own registration and then still reads its captured
        // name, which must still be alive at that point.
        Ctl::onClick(f.button, [&, name] {
            Ctl::onClick(f.button, [&] { seen.push_back("second"); });
            seen.push_back(name);
        });
    };
    install();
    // The program click runs the outer handler once, after which the inner one is registered.
    Ctl::click(f.button); // a program change
    // Reinstalls the outer handler so the user path is tested the same way.
    install();
    // The first user click runs the outer handler and logs name again; the second runs the inner
    // one and logs "second".
    QTest::mouseClick(f.button, Qt::LeftButton); // a user action
    QTest::mouseClick(f.button, Qt::LeftButton);
    EXPECT_EQ(seen, (std::vector<std::string>{name, name, "second"}));
}

// A key handler that unhooks its form (a page unloading from its own key) ends the key there.
TEST(CtlRule, AHandlerMayUnhookItsFormWhileItRuns)
{
    Controls f;
    int presses = 0;
    const std::string name(64, 'x');
    // Detaching the form during KeyDown must stop the key: neither KeyPress nor later hooks run
    // for it.
    Ctl::onKeyDown(f.line, [&, name](int&, int) { Ctl::detach(&f.window); });
    Ctl::onKeyPress(f.line, [&](int&) { ++presses; });
    Ctl::onKeyUp(f.line, [&, name](int&, int) { Ctl::detach(&f.window); });
    QTest::keyClick(f.line, Qt::Key_A);
    // After the detach the second key finds no hooks, so presses stays 0.
    QTest::keyClick(f.line, Qt::Key_B);
    EXPECT_EQ(presses, 0);

    // Registering a new hook after the detach hooks the line again, so this mouse press runs a
    // handler that detaches once more.
    Ctl::onMouseDown(f.line, [&, name](int, int, int, int) { Ctl::detach(&f.window); });
    QTest::mousePress(f.line, Qt::LeftButton);
    QTest::mouseRelease(f.line, Qt::LeftButton);
    // The Validate handler detaches the form and also asks to cancel while it runs.
    Ctl::onValidate(f.line, [&, name](bool& cancel) {
        Ctl::detach(&f.window);
        cancel = true;
    });
    // A focus-out event is sent straight to the line, so Validate runs whether the line has the
    // focus or not.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(f.line, &out);
    // After the last detach the line has no hooks left.
    EXPECT_EQ(CtlHooks::of(f.line), nullptr);
}

// What escapes a slot connected outside the form helpers, or a handler, is reported, never the end of the
// program: a numbered error as it is, memory exhaustion as error 7, anything else as error 1.
TEST(CtlRule, NothingEscapesToTheEventLoop)
{
    Controls f;
    std::vector<int> reported;
    Ctl::setErrorReporter([&](const ComError& e) { reported.push_back(e.number()); });
    // Starts a zero-delay single-shot timer and processes events in 10 ms slices, up to 100 times,
    // until its slot has run; ticks is taken by reference so the loop sees the slot's count.
    const auto runTimer = [](QTimer& timer, const int& ticks) {
        timer.setSingleShot(true);
        timer.start(0);
        for (int i = 0; i < 100 && ticks == 0; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };

    // std::bad_alloc from a handler is reported as 7.
    Ctl::onClick(f.button, [] { throw std::bad_alloc(); });
    QTest::mouseClick(f.button, Qt::LeftButton);
    // A thrown int is neither a ComError nor bad_alloc, so it is reported as 1.
    Ctl::onClick(f.button, [] { throw 42; });
    QTest::mouseClick(f.button, Qt::LeftButton);

    QTimer guarded;
    int guardedTicks = 0;
    // guardedConnect wraps the slot, so its std::runtime_error is reported as 1 instead of leaving
    // the event loop.
    guardedConnect(&guarded, &QTimer::timeout, &guarded, [&] {
        ++guardedTicks;
        throw std::runtime_error("broken");
    });
    runTimer(guarded, guardedTicks);
    // Replaces the tabs' Click handler with one that reports 100 plus the previous page.
    Ctl::onClick(f.tabs, [&](int previous) { reported.push_back(100 + previous); });
    guardedConnect(f.tabs, &QTabWidget::currentChanged, f.tabs, [&](int page) { reported.push_back(200 + page); });
    // A direct Qt page change from 0 to 2 runs both the Click handler (100) and the guarded slot
    // (202), in that order.
    f.tabs->setCurrentIndex(2);

    // A slot of Qt's own connection: the application object catches it.
    QTimer raw;
    int rawTicks = 0;
    // A plain connect has no wrapper; the expected list shows the ComError number still reaching
    // the reporter.
    QObject::connect(&raw, &QTimer::timeout, [&] {
        ++rawTicks;
        throw ComError::standard(ErrorNumbers::Overflow);
    });
    runTimer(raw, rawTicks);

    EXPECT_EQ(guardedTicks, 1);
    EXPECT_EQ(rawTicks, 1);
    // Traced: bad_alloc 7, int 1, runtime_error 1, tabs 100 and 202, then the raw timer's
    // Overflow.
    EXPECT_EQ(reported, (std::vector<int>{7, 1, 1, 100, 202, ErrorNumbers::Overflow}));
}

TEST(CtlRule, ForgottenHandlersRunNoMore)
{
    Controls f;
    // Detaching the window removes the hooks of every control below it.
    Ctl::detach(&f.window);
    // Program changes and a user click after the detach log nothing.
    Ctl::setListIndex(f.list, 0);
    Ctl::setTab(f.tabs, 1);
    QTest::mouseClick(f.button, Qt::LeftButton);
    EXPECT_TRUE(f.log.empty());
}

} // namespace
