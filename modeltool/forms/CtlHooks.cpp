#include "modeltool/forms/CtlHooks.h"

#include "modeltool/forms/Ctl.h"
#include "platform/base/ComError.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace {

// Set while a cancelled validation gives the focus back, so the control that had it meanwhile is not validated.
bool restoringFocus = false;

int shiftState(Qt::KeyboardModifiers mods)
{
    int shift = 0;
    if (mods & Qt::ShiftModifier)
        shift |= 1;
    if (mods & Qt::ControlModifier)
        shift |= 2;
    if (mods & Qt::AltModifier)
        shift |= 4;
    return shift;
}

// Mouse buttons as the handlers number them: 1 left, 2 right, 4 middle, added up.
int buttonCodes(Qt::MouseButtons buttons)
{
    int codes = 0;
    if (buttons & Qt::LeftButton)
        codes |= 1;
    if (buttons & Qt::RightButton)
        codes |= 2;
    if (buttons & Qt::MiddleButton)
        codes |= 4;
    return codes;
}

// The Windows virtual-key code of a Qt key; 0 for keys without one here.
int virtualKey(const QKeyEvent* e)
{
    const int key = e->key();
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    if (keypad && key >= Qt::Key_0 && key <= Qt::Key_9)
        return 96 + (key - Qt::Key_0);
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return key; // the same codes as the characters
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Asterisk: return keypad ? 106 : 0;
    case Qt::Key_Plus: return keypad ? 107 : 0;
    case Qt::Key_Minus: return keypad ? 109 : 0;
    case Qt::Key_Period: return keypad ? 110 : 0;
    case Qt::Key_Slash: return keypad ? 111 : 0;
    default: return 0;
    }
}

// The character a key types, as the key-press handler sees it; 0 for keys that type nothing (arrows, Delete, Tab,
// which moves the focus).
int typedCharacter(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete: return 0;
    default: break;
    }
    const QString text = e->text();
    if (text.size() != 1)
        return 0;
    return text.at(0).unicode();
}

Qt::Key keyOfCharacter(int ch)
{
    if (ch >= 'a' && ch <= 'z')
        return Qt::Key(ch - 'a' + Qt::Key_A);
    if (ch >= 0x20 && ch < 0x7f)
        return Qt::Key(ch);
    return Qt::Key_unknown;
}

} // namespace

CtlHooks::CtlHooks(QObject* control) : QObject(control) {}

CtlHooks* CtlHooks::of(const QObject* control)
{
    return control ? control->findChild<CtlHooks*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

CtlHooks* CtlHooks::attach(QObject* control)
{
    CtlHooks* hooks = of(control);
    return hooks ? hooks : new CtlHooks(control);
}

void CtlHooks::runGuarded(std::function<void()> handler)
{
    if (!handler)
        return;
    try {
        handler();
    } catch (...) {
        Ctl::reportError(errorOf(std::current_exception()));
    }
}

ComError CtlHooks::errorOf(std::exception_ptr caught)
{
    try {
        std::rethrow_exception(caught);
    } catch (const ComError& e) {
        return e;
    } catch (const std::bad_alloc&) {
        return ComError::standard(ErrorNumbers::OutOfMemory);
    } catch (const std::exception& e) {
        return ComError(ErrorNumbers::ApplicationDefined, QString(), QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return ComError::standard(ErrorNumbers::ApplicationDefined);
    }
}

void CtlHooks::watchEvents()
{
    if (filtering_)
        return;
    filtering_ = true;
    parent()->installEventFilter(this);
}

bool CtlHooks::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != parent())
        return false;
    // A handler may unhook the form (and so delete this object) or replace its own registration: each runs as a
    // copy, and once this object is gone the event ends here.
    const QPointer<CtlHooks> alive(this);
    switch (event->type()) {
    case QEvent::KeyPress: {
        if (replayingKey_)
            return false;
        auto* e = static_cast<QKeyEvent*>(event);
        if (keyDown) {
            const int original = virtualKey(e);
            int code = original;
            const auto handler = keyDown;
            runGuarded([&] { handler(code, shiftState(e->modifiers())); });
            // A key code the handler set to 0 discards the key; a key without a code of its own goes on.
            if (!alive || (original != 0 && code == 0))
                return true;
        }
        const int typed = typedCharacter(e);
        if (!keyPress || typed == 0)
            return false;
        int ascii = typed;
        const auto handler = keyPress;
        runGuarded([&] { handler(ascii); });
        if (!alive)
            return true;
        if (ascii == typed)
            return false;
        if (ascii != 0) {
            // The handler asked for another character: the control receives that one in place of the key.
            QKeyEvent replacement(QEvent::KeyPress, keyOfCharacter(ascii), e->modifiers() & ~Qt::ShiftModifier,
                                  QString(QChar(char16_t(ascii))));
            replayingKey_ = true;
            QCoreApplication::sendEvent(watched, &replacement);
            if (!alive)
                return true;
            replayingKey_ = false;
        }
        return true;
    }
    case QEvent::KeyRelease: {
        auto* e = static_cast<QKeyEvent*>(event);
        if (keyUp && !replayingKey_) {
            int code = virtualKey(e);
            const auto handler = keyUp;
            runGuarded([&] { handler(code, shiftState(e->modifiers())); });
            if (!alive)
                return true;
        }
        return false;
    }
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (!validate || restoringFocus || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
            reason == Qt::MenuBarFocusReason)
            return false;
        bool cancel = false;
        const auto handler = validate;
        runGuarded([&] { handler(cancel); });
        if (!alive)
            return true;
        if (cancel) {
            // The focus has already moved on; it comes back once the move is complete.
            QPointer<QWidget> control = qobject_cast<QWidget*>(watched);
            QMetaObject::invokeMethod(
                this,
                [control] {
                    if (!control)
                        return;
                    restoringFocus = true;
                    control->setFocus(Qt::OtherFocusReason);
                    restoringFocus = false;
                },
                Qt::QueuedConnection);
        }
        return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        const auto handler = event->type() == QEvent::MouseButtonPress     ? mouseDown
                             : event->type() == QEvent::MouseButtonRelease ? mouseUp
                                                                           : mouseMove;
        if (!handler)
            return false;
        auto* e = static_cast<QMouseEvent*>(event);
        // A press or release names its one button; a move the buttons held.
        const int button = event->type() == QEvent::MouseMove ? buttonCodes(e->buttons()) : buttonCodes(e->button());
        const QPoint at = e->position().toPoint();
        runGuarded([&] { handler(button, shiftState(e->modifiers()), at.x(), at.y()); });
        return !alive;
    }
    default: return false;
    }
}
