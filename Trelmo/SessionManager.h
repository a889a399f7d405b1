#pragma once

#include <QString>
#include <QVariantList>

// Ends the user's session or the computer's run through the desktop's session manager (systemd-logind on the
// system bus). The calls go through call(), which tests replace (setInstance), so no test ends anything.
class SessionManager {
public:
    enum class Action { LogOff, PowerOff, Reboot };

    virtual ~SessionManager() = default;

    // Asks logind for the action: the own session's Terminate for LogOff, the manager's PowerOff or Reboot
    // (interactive, so the desktop may ask for authorisation) otherwise. Does not wait; reports nothing.
    void end(Action action);

    static SessionManager& instance();
    // nullptr restores the system bus.
    static void setInstance(SessionManager* manager);

protected:
    // One method call to logind's service.
    virtual void call(const QString& objectPath, const QString& interface, const QString& method,
                      const QVariantList& arguments);
};
