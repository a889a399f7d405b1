#pragma once

#include "modeltool/forms/CtlHooks.h"

#include <QObject>
#include <concepts>
#include <utility>

// Connects a signal to a handler that runs as every handler of the suite's forms runs: no error leaves it for
// Qt's event loop (a numbered error goes to the error reporter, memory exhaustion as error 7, anything else as
// error 1), and the handler runs as a copy, so it may replace or drop its own connection. The handler takes the
// signal's leading arguments, or none. The shared code connects signals only through this.
template <class Sender, class Signal, class Handler>
QMetaObject::Connection guardedConnect(const Sender* sender, Signal signal, const QObject* context, Handler handler)
{
    return QObject::connect(sender, signal, context,
                            [handler = std::move(handler)](auto&&... args)
                                requires std::invocable<const Handler&, decltype(args)...>
                            {
                                const Handler running = handler;
                                CtlHooks::runGuarded([&] { running(args...); });
                            });
}
