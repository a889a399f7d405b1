/*
 * Starts programs either detached through QProcess or watched by a QProcess object that lives
 * until its finished signal and then reports once. instance() returns the installed starter or a
 * function-local system one.
 */
#include "platform/system/ProcessStarter.h"

#include <QProcess>

bool ProcessStarter::startDetached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

bool ProcessStarter::startWatched(const QString& program, const QStringList& arguments, EndReport ended)
{
    // Without a parent and deleted only once it has ended: a process object going away would stop the program.
    auto* process = new QProcess;
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    // The child writes to this program's own streams and reads the null device, so it never waits
    // for input from here.
    process->setStandardInputFile(QProcess::nullDevice());
    process->start(program, arguments);
    // Blocks until the program runs or fails; on failure the object is deleted at once and ended
    // is never called.
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    // With process as context the connection goes when the object does; deleteLater lets the slot
    // return first, and a crash or nonzero exit code is reported as failure.
    QObject::connect(process, &QProcess::finished, process,
                     [process, ended = std::move(ended)](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if (ended)
                             ended(status == QProcess::NormalExit && exitCode == 0);
                     });
    return true;
}

namespace {
ProcessStarter*& installed()
{
    static ProcessStarter* starter = nullptr;
    return starter;
}
} // namespace

ProcessStarter& ProcessStarter::instance()
{
    static ProcessStarter system;
    return installed() ? *installed() : system;
}

void ProcessStarter::setInstance(ProcessStarter* starter)
{
    installed() = starter;
}
