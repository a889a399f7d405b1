/*
 * Records a firmware link's calls as timed events and fails on request. open(), write() and
 * close() each append an event stamped with the program's Clock, and the write counter decides
 * when a write fails or throws.
 */
#include "support/ScriptedFirmwareLink.h"

#include "platform/base/ComError.h"
#include "platform/base/Cp1252.h"
#include "platform/system/Clock.h"

#include <algorithm>

int32_t ScriptedFirmwareLink::open(const QString& portText, int32_t timeoutMs)
{
    // Opening an open link throws; an openResult other than 0 is returned and leaves the link
    // closed.
    if (open_)
        throw ComError::standard(ErrorNumbers::ApplicationDefined, QStringLiteral("ScriptedFirmwareLink"));
    readTimeoutMs = timeoutMs;
    events.push_back({Event::Open, Cp1252::encode(portText), Clock::instance().now()});
    open_ = openResult == 0;
    return openResult;
}

int32_t ScriptedFirmwareLink::write(const QByteArray& data, int32_t length)
{
    ++writes_;
    // writes_ counts from 1, so raiseAtWrite 0 never raises; a write while closed, or a length
    // outside 0 to data.size(), also throws.
    if (writes_ == raiseAtWrite || !open_ || length < 0 || length > data.size())
        throw ComError::standard(ErrorNumbers::ApplicationDefined, QStringLiteral("ScriptedFirmwareLink"));
    events.push_back({Event::Write, data.left(length), Clock::instance().now()});
    lastLength_ = length;
    // With failAtWrite 2 the second write returns failCode, though its bytes are still recorded.
    return writes_ == failAtWrite ? failCode : 0;
}

void ScriptedFirmwareLink::close()
{
    if (!open_)
        return;
    open_ = false;
    events.push_back({Event::Close, QByteArray(), Clock::instance().now()});
}

bool ScriptedFirmwareLink::ioState(int32_t& bytes) const
{
    // Reports the length of the last accepted write as the bytes transferred.
    bytes = lastLength_;
    return true;
}

void ScriptedFirmwareLink::note(const QString& status)
{
    events.push_back({Event::Status, Cp1252::encode(status), Clock::instance().now()});
}

int ScriptedFirmwareLink::count(Event::Kind kind) const
{
    return static_cast<int>(
        std::count_if(events.begin(), events.end(), [&](const Event& e) { return e.kind == kind; }));
}
