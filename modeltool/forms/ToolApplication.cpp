/*
 * Wraps each event delivery in a catch-all, so an escaping exception goes to Ctl's error reporter
 * and the event counts as unhandled.
 */
#include "modeltool/forms/ToolApplication.h"

#include "modeltool/forms/Ctl.h"
#include "modeltool/forms/CtlHooks.h"

ToolApplication::ToolApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ToolApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        Ctl::reportError(CtlHooks::errorOf(std::current_exception()));
        return false;
    }
}
