#pragma once

#include <QString>
#include <QStringList>

// Starts another program without waiting for it: the help browser, the model tools. The program gets its
// arguments as a list, each one exactly as given; no shell ever sees them. Tests install a stand-in that records
// the call and can refuse it.
class ProcessStarter {
public:
    virtual ~ProcessStarter() = default;
    // True when the program started.
    virtual bool startDetached(const QString& program, const QStringList& arguments);

    static ProcessStarter& instance();
    // nullptr restores the starter of the system.
    static void setInstance(ProcessStarter* starter);
};
