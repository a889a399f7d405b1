/*
 * Installs itself as the ProcessStarter while it lives and records every start request. Each start
 * returns false while fail is set and true otherwise.
 */
#include "support/FakeProcessStarter.h"

FakeProcessStarter::FakeProcessStarter() : previous_(&ProcessStarter::instance())
{
    ProcessStarter::setInstance(this);
}

FakeProcessStarter::~FakeProcessStarter()
{
    ProcessStarter::setInstance(previous_);
}

bool FakeProcessStarter::startDetached(const QString& program, const QStringList& arguments)
{
    // A detached start has no end, so its entry keeps an empty EndReport.
    started.push_back({program, arguments, {}});
    return !fail;
}

bool FakeProcessStarter::startWatched(const QString& program, const QStringList& arguments, EndReport ended)
{
    // A refused start drops its report, so a test finds nothing to call for it.
    started.push_back({program, arguments, fail ? EndReport() : std::move(ended)});
    return !fail;
}
