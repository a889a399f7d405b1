#pragma once

#include "platform/base/ComError.h"

#include <QObject>
#include <exception>
#include <functional>

// The handlers registered for one control. It lives as a child of the control, so it goes with it, and it is the
// event filter that turns the control's key, focus and mouse events into handler calls. Only Ctl uses it.
class CtlHooks : public QObject {
    Q_OBJECT

public:
    explicit CtlHooks(QObject* control);

    // The hooks of a control, or nullptr when none were registered.
    static CtlHooks* of(const QObject* control);
    // The hooks of a control, made on first use.
    static CtlHooks* attach(QObject* control);

    // Runs a handler for a user action: no error may reach Qt's event loop, so each is reported instead (memory
    // exhaustion as error 7, anything that is not a numbered error as error 1). The handler is taken by value:
    // a handler may replace its own registration, or unhook its form, while it runs.
    static void runGuarded(std::function<void()> handler);
    // The numbered error that stands for an exception caught outside any handler's own error handling.
    static ComError errorOf(std::exception_ptr caught);

    void watchEvents(); // installs the event filter on the control once

    std::function<void()> click;
    std::function<void()> change;
    std::function<void(int previousTab)> tabClick;
    std::function<void(int& keyAscii)> keyPress;
    std::function<void(int& keyCode, int shift)> keyDown;
    std::function<void(int& keyCode, int shift)> keyUp;
    std::function<void(bool& cancel)> validate;
    std::function<void(int button, int shift, int x, int y)> mouseDown;
    std::function<void(int button, int shift, int x, int y)> mouseMove;
    std::function<void(int button, int shift, int x, int y)> mouseUp;

    // Which user-action signals are connected already, so registering again only replaces the handler.
    bool clickConnected = false;
    bool changeConnected = false;
    int lastTab = -1; // the page a tab control showed before its current one, for the page handler

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool filtering_ = false;
    bool replayingKey_ = false;
};
