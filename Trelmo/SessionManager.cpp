/*
 * Ends the session or the machine's run through logind over the system D-Bus. end turns each
 * Action into one call, with an object path, interface and method. call builds the message for the
 * login1 service and sends it without waiting. instance returns the manager set with setInstance,
 * or else a function-local default whose call reaches the real bus.
 */
#include "Trelmo/SessionManager.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace {
const QString kService = QStringLiteral("org.freedesktop.login1");
SessionManager* g_instance = nullptr;
} // namespace

void SessionManager::end(Action action)
{
    switch (action) {
    case Action::LogOff:
        // The "auto" session path stands for the caller's own session.
        call(QStringLiteral("/org/freedesktop/login1/session/auto"), QStringLiteral("org.freedesktop.login1.Session"),
             QStringLiteral("Terminate"), {});
        break;
    case Action::PowerOff:
        // The single true argument is logind's interactive flag.
        call(QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
             QStringLiteral("PowerOff"), {true});
        break;
    case Action::Reboot:
        call(QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
             QStringLiteral("Reboot"), {true});
        break;
    }
}

SessionManager& SessionManager::instance()
{
    static SessionManager systemBus;
    // g_instance is not owned, so the caller of setInstance must keep it alive while it is set.
    return g_instance ? *g_instance : systemBus;
}

void SessionManager::setInstance(SessionManager* manager)
{
    g_instance = manager;
}

void SessionManager::call(const QString& objectPath, const QString& interface, const QString& method,
                          const QVariantList& arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(kService, objectPath, interface, method);
    message.setArguments(arguments);
    // With NoBlock the call returns at once, and neither the reply nor any error is looked at.
    QDBusConnection::systemBus().call(message, QDBus::NoBlock);
}
