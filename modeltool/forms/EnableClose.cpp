#include "modeltool/forms/EnableClose.h"

#include <QCloseEvent>
#include <QThread>
#include <QWidget>
#include <QWindow>

namespace {
const char* const GuardName = "nudo_close_guard";

// Refuses close requests to the window it is attached to, and keeps the window's hints from before so that
// enabling restores exactly them.
class CloseGuard : public QObject {
public:
    CloseGuard(QWidget* window, Qt::WindowFlags before) : QObject(window), before_(before)
    {
        setObjectName(QLatin1String(GuardName));
    }
    Qt::WindowFlags before() const { return before_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    Qt::WindowFlags before_;
};

CloseGuard* guardOf(QWidget* window)
{
    for (QObject* child : window->children()) {
        if (child->objectName() == QLatin1String(GuardName)) {
            if (auto* guard = dynamic_cast<CloseGuard*>(child))
                return guard;
        }
    }
    return nullptr;
}

// Changes the hints without the hide and re-show that QWidget::setWindowFlags does to a window already shown.
bool applyFlags(QWidget* window, Qt::WindowFlags flags)
{
    if (QWindow* handle = window->windowHandle()) {
        window->overrideWindowFlags(flags);
        handle->setFlags(flags);
    } else {
        window->setWindowFlags(flags);
    }
    return window->windowFlags() == flags;
}
} // namespace

namespace EnableClose {
int16_t EnableCloseButton(QWidget* window, bool enable)
{
    if (!window || !window->isWindow())
        return -1;
    if (window->thread() != QThread::currentThread())
        return -2;
    CloseGuard* guard = guardOf(window);
    if (!enable) {
        if (guard)
            return 0;
        const Qt::WindowFlags before = window->windowFlags();
        guard = new CloseGuard(window, before);
        window->installEventFilter(guard);
        // Without CustomizeWindowHint the window system puts the default buttons back, Close included.
        if (!applyFlags(window, (before | Qt::CustomizeWindowHint) & ~Qt::WindowCloseButtonHint))
            return -3;
        return 0;
    }
    if (!guard)
        return 0;
    const Qt::WindowFlags before = guard->before();
    window->removeEventFilter(guard);
    delete guard;
    if (!applyFlags(window, before))
        return -3;
    return 0;
}
} // namespace EnableClose
