#include "platform/system/ProcessStarter.h"

#include <QProcess>

bool ProcessStarter::startDetached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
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
