#pragma once

#include <QString>
#include <functional>

class ComError;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QObject;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;
class QTextEdit;
class QTimer;
class QWidget;

// The event rule every form of the suite is written against, in one place.
//
// A change the program makes to a control runs that control's handler at once, before the statement goes on:
// - setting a list's index or (for a list the user cannot type in) its text runs its click handler, also when the
//   same entry is already selected, and also for index -1;
// - a check box or option button runs its click handler only when its value changes (an option button only when
//   it becomes set);
// - an editable box (text box, or the text of a list the user can type in) runs its change handler only when the
//   text differs;
// - changing the tab page runs the page handler only when the page changes;
// - clearing, filling and removing list entries runs nothing; a list keeps its selection (an empty list that is
//   filled stays without selection, -1) and an editable list keeps its text, except that clearing empties it.
// A user action (click, choice, typing, page change, timer tick) runs the same handler exactly once. Qt's own
// signals follow other rules, so forms register their handlers here and change controls only through these calls.
//
// Errors raised by a handler that a program change ran reach the statement that made the change. Errors of a
// handler that a user action ran go to the error reporter.
class Ctl {
public:
    using Handler = std::function<void()>;

    // Handlers.
    static void onClick(QComboBox* list, Handler handler);
    static void onChange(QComboBox* list, Handler handler); // typing into a list made editable beforehand
    static void onClick(QAbstractButton* button, Handler handler);
    static void onChange(QLineEdit* box, Handler handler);
    static void onChange(QTextEdit* box, Handler handler);
    static void onChange(QPlainTextEdit* box, Handler handler);
    static void onClick(QTabWidget* tabs, std::function<void(int previousTab)> handler);
    static void onTimer(QTimer* timer, Handler handler);
    // Key handlers with the codes of the Windows keyboard: keyAscii is the typed character (8 backspace, 13 enter,
    // 27 escape); setting it to 0 discards the key, another value types that character instead. keyCode is the
    // virtual-key code (46 Delete, 48-57 digits, 65-90 letters ...), shift the sum of 1 Shift, 2 Ctrl, 4 Alt;
    // setting keyCode to 0 discards the key (no key press follows, the control never sees it).
    static void onKeyPress(QWidget* control, std::function<void(int& keyAscii)> handler);
    static void onKeyDown(QWidget* control, std::function<void(int& keyCode, int shift)> handler);
    static void onKeyUp(QWidget* control, std::function<void(int& keyCode, int shift)> handler);
    // Runs when the focus leaves the control for another control of the program; cancel keeps the focus there.
    static void onValidate(QWidget* control, std::function<void(bool& cancel)> handler);
    // button: 1 left, 2 right, 4 middle; x and y in pixels of the control.
    static void onMouseDown(QWidget* control, std::function<void(int button, int shift, int x, int y)> handler);
    // The pointer moving over the control: button is the sum of the buttons held (1 left, 2 right, 4 middle).
    static void onMouseMove(QWidget* control, std::function<void(int button, int shift, int x, int y)> handler);
    // A button released over the control, as onMouseDown.
    static void onMouseUp(QWidget* control, std::function<void(int button, int shift, int x, int y)> handler);

    // Changes made by the program.
    static void setListIndex(QComboBox* list, int index); // -1 to count - 1, else error 380
    // A list the user cannot type in selects the first entry equal to text, letter case ignored (error 383 when
    // there is none) and runs its click handler; an editable list takes the text and runs its change handler.
    static void setText(QComboBox* list, const QString& text);
    static void setText(QLineEdit* box, const QString& text);
    static void setText(QTextEdit* box, const QString& text);
    static void setText(QPlainTextEdit* box, const QString& text);
    static void setValue(QCheckBox* box, bool checked);
    static void setValue(QCheckBox* box, int value); // 0 cleared, 1 checked, 2 grey
    static int value(const QCheckBox* box);
    static void setValue(QRadioButton* option, bool set); // setting clears the other options of its group
    static void setTab(QTabWidget* tabs, int page);       // error 380 for a page that does not exist
    static void setTabEnabled(QTabWidget* tabs, int page, bool enabled); // keeps the current page
    static void clearList(QComboBox* list);
    static void addItem(QComboBox* list, const QString& text, int index = -1); // -1 appends; error 5 out of range
    static void removeItem(QComboBox* list, int index);                        // error 5 out of range
    static void click(QAbstractButton* button); // runs the click handler as a press of the button would

    // Caption text ids: the decimal id of the control's caption text in its "Tag" property ("" for none).
    static void setTag(QObject* control, int textId);
    static QString tag(const QObject* control);
    // The caption of a button, check box, option button, label or frame.
    static QString caption(const QWidget* control);
    static void setCaption(QWidget* control, const QString& text);

    // Forgets every handler of the controls below root (a form that is going away).
    static void detach(QObject* root);

    // Receives the errors of handlers run by user actions; by default they are written to the log.
    static void setErrorReporter(std::function<void(const ComError&)> reporter);
    static void reportError(const ComError& error);
    // Runs a handler outside any program statement (an event of Qt's), sending its errors to the reporter.
    static void runGuarded(Handler handler);
};
