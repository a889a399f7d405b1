#include "modeltool/forms/Ctl.h"

#include "modeltool/common/QuietList.h"
#include "modeltool/forms/CtlHooks.h"
#include "modeltool/forms/GuardedConnect.h"
#include "platform/base/ComError.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVariant>
#include <type_traits>
#include <utility>

namespace {

ComError invalidPropertyValue()
{
    return ComError::standard(ErrorNumbers::InvalidPropertyValue);
}

std::function<void(const ComError&)>& errorReporter()
{
    static std::function<void(const ComError&)> reporter;
    return reporter;
}

// Runs a registered handler (a copy of it): one may replace its own registration or unhook its form while it runs.
void runHandler(const Ctl::Handler& registered)
{
    if (const Ctl::Handler handler = registered)
        handler();
}

// Runs the control's click or change handler, if it has one, for a change the program made.
void runHook(QObject* control, Ctl::Handler CtlHooks::*kind)
{
    if (CtlHooks* hooks = CtlHooks::of(control))
        runHandler(hooks->*kind);
}

void runClick(QObject* control) { runHook(control, &CtlHooks::click); }
void runChange(QObject* control) { runHook(control, &CtlHooks::change); }

// Stores a click or change handler of a control; the first one of its kind also connects the user's signal that
// runs it, so registering again only replaces the handler.
template <class Control, class Signal>
void hookSignal(Control* control, Signal signal, Ctl::Handler CtlHooks::*kind, bool CtlHooks::*connected,
                Ctl::Handler handler)
{
    CtlHooks* hooks = CtlHooks::attach(control);
    hooks->*kind = std::move(handler);
    if (std::exchange(hooks->*connected, true))
        return;
    guardedConnect(control, signal, hooks, [hooks, kind] { runHandler(hooks->*kind); });
}

// Stores a handler of a control's key, focus or mouse events, which the hooks' event filter runs.
template <class Handler>
void hookEvents(QWidget* control, Handler CtlHooks::*kind, std::type_identity_t<Handler> handler)
{
    CtlHooks* hooks = CtlHooks::attach(control);
    hooks->*kind = std::move(handler);
    hooks->watchEvents();
}

// The program's text for a text box of several lines: no signal, the change handler at once.
template <class Box>
void setPlainText(Box* box, const QString& text)
{
    if (box->toPlainText() == text)
        return;
    {
        const QSignalBlocker block(box);
        box->setPlainText(text);
    }
    runChange(box);
}

// Moves the selection of a list without any signal and without touching the text of an editable list, which Qt
// would otherwise replace by the entry's text (or empty for -1).
void selectKeepingText(QComboBox* list, int index)
{
    if (list->currentIndex() == index)
        return;
    const QSignalBlocker block(list);
    QLineEdit* edit = list->lineEdit();
    if (!edit) {
        list->setCurrentIndex(index);
        return;
    }
    const QSignalBlocker blockEdit(edit);
    const QString text = edit->text();
    const int cursor = edit->cursorPosition();
    list->setCurrentIndex(index);
    if (edit->text() != text) {
        edit->setText(text);
        edit->setCursorPosition(cursor);
    }
}

// An editable list selects the entry whose text the box holds exactly, else none.
void followTypedText(QComboBox* list)
{
    selectKeepingText(list, list->findText(list->lineEdit()->text(), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

} // namespace

void Ctl::onClick(QComboBox* list, Handler handler)
{
    // activated comes only from the user (mouse, arrow keys, typing a first letter), also for the entry that is
    // already selected.
    hookSignal(list, &QComboBox::activated, &CtlHooks::click, &CtlHooks::clickConnected, std::move(handler));
}

void Ctl::onChange(QComboBox* list, Handler handler)
{
    CtlHooks* hooks = CtlHooks::attach(list);
    hooks->change = std::move(handler);
    if (hooks->changeConnected || !list->lineEdit())
        return;
    hooks->changeConnected = true;
    // textEdited comes only from typing; choosing an entry from the drop-down list is a click, not a change.
    guardedConnect(list->lineEdit(), &QLineEdit::textEdited, hooks, [list, hooks] {
        followTypedText(list);
        runHandler(hooks->change);
    });
}

void Ctl::onClick(QAbstractButton* button, Handler handler)
{
    // clicked comes only from the user (mouse or keyboard), never from setChecked.
    hookSignal(button, &QAbstractButton::clicked, &CtlHooks::click, &CtlHooks::clickConnected, std::move(handler));
}

void Ctl::onChange(QLineEdit* box, Handler handler)
{
    hookSignal(box, &QLineEdit::textEdited, &CtlHooks::change, &CtlHooks::changeConnected, std::move(handler));
}

void Ctl::onChange(QTextEdit* box, Handler handler)
{
    // The program changes the text only through setText, which keeps this signal quiet.
    hookSignal(box, &QTextEdit::textChanged, &CtlHooks::change, &CtlHooks::changeConnected, std::move(handler));
}

void Ctl::onChange(QPlainTextEdit* box, Handler handler)
{
    hookSignal(box, &QPlainTextEdit::textChanged, &CtlHooks::change, &CtlHooks::changeConnected,
               std::move(handler));
}

void Ctl::onClick(QTabWidget* tabs, std::function<void(int previousTab)> handler)
{
    CtlHooks* hooks = CtlHooks::attach(tabs);
    hooks->tabClick = std::move(handler);
    if (hooks->clickConnected)
        return;
    hooks->clickConnected = true;
    hooks->lastTab = tabs->currentIndex();
    guardedConnect(tabs, &QTabWidget::currentChanged, hooks, [hooks](int page) {
        const int previous = hooks->lastTab;
        hooks->lastTab = page;
        if (const auto handler = hooks->tabClick)
            handler(previous);
    });
}

void Ctl::onTimer(QTimer* timer, Handler handler)
{
    hookSignal(timer, &QTimer::timeout, &CtlHooks::click, &CtlHooks::clickConnected, std::move(handler));
}

void Ctl::onKeyPress(QWidget* control, std::function<void(int& keyAscii)> handler)
{
    hookEvents(control, &CtlHooks::keyPress, std::move(handler));
}

void Ctl::onKeyDown(QWidget* control, std::function<void(int& keyCode, int shift)> handler)
{
    hookEvents(control, &CtlHooks::keyDown, std::move(handler));
}

void Ctl::onKeyUp(QWidget* control, std::function<void(int& keyCode, int shift)> handler)
{
    hookEvents(control, &CtlHooks::keyUp, std::move(handler));
}

void Ctl::onValidate(QWidget* control, std::function<void(bool& cancel)> handler)
{
    hookEvents(control, &CtlHooks::validate, std::move(handler));
}

void Ctl::onMouseDown(QWidget* control, std::function<void(int button, int shift, int x, int y)> handler)
{
    hookEvents(control, &CtlHooks::mouseDown, std::move(handler));
}

void Ctl::onMouseMove(QWidget* control, std::function<void(int button, int shift, int x, int y)> handler)
{
    hookEvents(control, &CtlHooks::mouseMove, std::move(handler));
    // Moves without a button held are reported too.
    control->setMouseTracking(true);
}

void Ctl::onMouseUp(QWidget* control, std::function<void(int button, int shift, int x, int y)> handler)
{
    hookEvents(control, &CtlHooks::mouseUp, std::move(handler));
}

void Ctl::setListIndex(QComboBox* list, int index)
{
    if (index < -1 || index >= list->count())
        throw invalidPropertyValue();
    {
        // Selecting an entry puts its text into an editable list's box, and -1 empties the box.
        const QSignalBlocker block(list);
        if (list->currentIndex() == index) {
            if (list->lineEdit())
                list->lineEdit()->setText(list->itemText(index));
        } else {
            list->setCurrentIndex(index);
            if (list->lineEdit() && index < 0)
                list->lineEdit()->clear();
        }
    }
    runClick(list);
}

void Ctl::setText(QComboBox* list, const QString& text)
{
    if (QLineEdit* edit = list->lineEdit()) {
        if (edit->text() == text)
            return;
        {
            const QSignalBlocker block(list);
            const QSignalBlocker blockEdit(edit);
            edit->setText(text);
        }
        followTypedText(list);
        runChange(list);
        return;
    }
    const int index = list->findText(text, Qt::MatchFixedString); // whole text, letter case ignored
    if (index < 0)
        throw ComError(ErrorNumbers::ReadOnlyProperty, QString(), QStringLiteral("'Text' property is read-only"));
    setListIndex(list, index);
}

void Ctl::setText(QLineEdit* box, const QString& text)
{
    if (box->text() == text)
        return;
    {
        const QSignalBlocker block(box);
        box->setText(text);
    }
    runChange(box);
}

void Ctl::setText(QTextEdit* box, const QString& text) { setPlainText(box, text); }

void Ctl::setText(QPlainTextEdit* box, const QString& text) { setPlainText(box, text); }

void Ctl::setValue(QCheckBox* box, bool checked)
{
    setValue(box, checked ? 1 : 0);
}

void Ctl::setValue(QCheckBox* box, int value)
{
    if (value < 0 || value > 2)
        throw invalidPropertyValue();
    const Qt::CheckState state = value == 0 ? Qt::Unchecked : value == 1 ? Qt::Checked : Qt::PartiallyChecked;
    if (box->checkState() == state)
        return;
    {
        const QSignalBlocker block(box);
        if (state == Qt::PartiallyChecked)
            box->setTristate(true);
        box->setCheckState(state);
    }
    runClick(box);
}

int Ctl::value(const QCheckBox* box)
{
    switch (box->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

void Ctl::setValue(QRadioButton* option, bool set)
{
    if (option->isChecked() == set)
        return;
    if (!set) {
        // Qt refuses to clear the set button of an exclusive group; a program may leave all of them clear.
        const QSignalBlocker block(option);
        const bool exclusive = option->autoExclusive();
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(exclusive);
        return;
    }
    {
        const QSignalBlocker block(option);
        option->setChecked(true);
    }
    runClick(option);
}

void Ctl::setTab(QTabWidget* tabs, int page)
{
    if (page < 0 || page >= tabs->count())
        throw invalidPropertyValue();
    const int previous = tabs->currentIndex();
    if (previous == page)
        return;
    {
        const QSignalBlocker block(tabs);
        tabs->setCurrentIndex(page);
    }
    CtlHooks* hooks = CtlHooks::of(tabs);
    if (!hooks)
        return;
    hooks->lastTab = page;
    if (const auto handler = hooks->tabClick)
        handler(previous);
}

void Ctl::setTabEnabled(QTabWidget* tabs, int page, bool enabled)
{
    // Qt moves away from a current page that is disabled; the form's page stays where it is.
    const QSignalBlocker block(tabs);
    const int current = tabs->currentIndex();
    tabs->setTabEnabled(page, enabled);
    if (tabs->currentIndex() != current)
        tabs->setCurrentIndex(current);
}

void Ctl::clearList(QComboBox* list)
{
    const QSignalBlocker block(list);
    list->clear();
    if (QLineEdit* edit = list->lineEdit()) {
        const QSignalBlocker blockEdit(edit);
        edit->clear();
    }
}

void Ctl::addItem(QComboBox* list, const QString& text, int index)
{
    const int count = list->count();
    if (index < -1 || index > count)
        throw ComError::standard(ErrorNumbers::InvalidProcedureCall);
    const int at = index < 0 ? count : index;
    const int selected = list->currentIndex();
    const QString typed = list->lineEdit() ? list->lineEdit()->text() : QString();
    {
        const QSignalBlocker block(list);
        // Qt selects the first entry of a list that was empty; the entries below the new one move down.
        list->insertItem(at, text);
    }
    selectKeepingText(list, selected < 0 ? -1 : (at <= selected ? selected + 1 : selected));
    QuietList::restoreTyped(list, typed);
}

void Ctl::removeItem(QComboBox* list, int index)
{
    if (index < 0 || index >= list->count())
        throw ComError::standard(ErrorNumbers::InvalidProcedureCall);
    const int selected = list->currentIndex();
    const QString typed = list->lineEdit() ? list->lineEdit()->text() : QString();
    {
        const QSignalBlocker block(list);
        // Qt would select a neighbour of a removed selected entry; the list is left without a selection instead.
        list->removeItem(index);
    }
    selectKeepingText(list, selected == index ? -1 : (selected > index ? selected - 1 : selected));
    QuietList::restoreTyped(list, typed);
}

void Ctl::click(QAbstractButton* button)
{
    runClick(button);
}

void Ctl::setTag(QObject* control, int textId)
{
    control->setProperty("Tag", textId > 0 ? QString::number(textId) : QString());
}

QString Ctl::tag(const QObject* control)
{
    return control->property("Tag").toString();
}

QString Ctl::caption(const QWidget* control)
{
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (auto* frame = qobject_cast<const QGroupBox*>(control))
        return frame->title();
    return control->windowTitle();
}

void Ctl::setCaption(QWidget* control, const QString& text)
{
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* frame = qobject_cast<QGroupBox*>(control))
        frame->setTitle(text);
    else
        control->setWindowTitle(text);
}

void Ctl::detach(QObject* root)
{
    const QList<CtlHooks*> all = root->findChildren<CtlHooks*>();
    for (CtlHooks* hooks : all)
        delete hooks;
}

void Ctl::setErrorReporter(std::function<void(const ComError&)> reporter)
{
    errorReporter() = std::move(reporter);
}

void Ctl::runGuarded(Handler handler)
{
    CtlHooks::runGuarded(std::move(handler));
}

void Ctl::reportError(const ComError& error)
{
    if (errorReporter())
        errorReporter()(error);
    else
        qCritical("%s", error.what());
}
