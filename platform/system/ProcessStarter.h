#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Starts another program without waiting for it: the help browser, the model tools. The program gets its
// arguments as a list, each one exactly as given; no shell ever sees them. Tests install a stand-in that records
// the call and can refuse it.
class ProcessStarter {
public:
    virtual ~ProcessStarter() = default;
    // True when the program started.
    virtual bool startDetached(const QString& program, const QStringList& arguments);

    // Told once, from the event loop, whether a watched program ended well (exit code 0).
    using EndReport = std::function<void(bool succeeded)>;
    // Starts a program that hands its work on and ends (an opener such as xdg-open), without waiting for it, and
    // reports its end through ended. False at once, with no report, when it does not start. The program is never
    // stopped from here, also not when this program ends first.
    virtual bool startWatched(const QString& program, const QStringList& arguments, EndReport ended);

    static ProcessStarter& instance();
    // nullptr restores the starter of the system.
    static void setInstance(ProcessStarter* starter);
};
