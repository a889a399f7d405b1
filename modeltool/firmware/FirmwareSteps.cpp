/*
 * Carries a firmware sequence's steps over a FirmwareLink and keeps the first failure code in
 * result_. Every step checks failed() first, so after a failure the later steps do nothing. A
 * failed write closes the port through fail(); a failed open only records its code, since no port
 * was opened. finish() or the destructor closes the port at the end, byte counts go into the
 * Counts shared with the downloader, and status texts go to the optional callback.
 */
#include "modeltool/firmware/FirmwareSteps.h"

#include "modeltool/common/Globals.h"
#include "modeltool/firmware/FirmwareLink.h"
#include "modeltool/firmware/FirmwareRecord.h"
#include "platform/system/EventPump.h"

#include <QtGlobal>

FirmwareSteps::FirmwareSteps(FirmwareLink& link, QString portText, QByteArray token, Counts& counts,
                             std::function<void(const QString&)> status)
    : link_(link), portText_(std::move(portText)), token_(std::move(token)), counts_(counts), status_(std::move(status))
{
}

FirmwareSteps::~FirmwareSteps()
{
    // Reached with the port open only when an error is on its way out of the sequence.
    try {
        link_.close();
    } catch (...) {
        qWarning("FirmwareSteps: the port could not be closed after an error");
    }
}

bool FirmwareSteps::fail(int32_t code)
{
    result_ = code;
    link_.close();
    return false;
}

void FirmwareSteps::setTotal(int64_t bytes)
{
    if (!failed())
        counts_.total = bytes;
}

bool FirmwareSteps::open()
{
    if (failed())
        return false;
    const int32_t code = link_.open(portText_, ReadTimeoutMs);
    if (code != 0) {
        result_ = code;
        return false;
    }
    return true;
}

bool FirmwareSteps::write(const QByteArray& bytes)
{
    if (failed())
        return false;
    const int32_t code = link_.write(bytes, static_cast<int32_t>(bytes.size()));
    // Short-circuits: code 0 returns true, and any other code goes through fail(), which stores
    // it, closes the port and returns false.
    return code == 0 || fail(code);
}

bool FirmwareSteps::writeRecord(const QString& command, const FirmwareImages::Image& image, Token token)
{
    // Checked before the record is built, because a record for a negative length raises even when
    // the write would be skipped.
    if (failed())
        return false;
    return write(token == Token::With ? FirmwareRecord::make(command, image.length, token_)
                                      : FirmwareRecord::make(command, image.length));
}

bool FirmwareSteps::writeImage(const FirmwareImages::Image& image)
{
    if (failed())
        return false;
    // Writes image.length bytes of data, the length the caller gave, not the size of data.
    const int32_t code = link_.write(image.data, image.length);
    return code == 0 || fail(code);
}

void FirmwareSteps::wait(int16_t seconds)
{
    if (!failed())
        Globals::WaitSeconds(seconds);
}

void FirmwareSteps::pump()
{
    if (!failed())
        EventPump::instance().pump();
}

void FirmwareSteps::status(const QString& text)
{
    if (!failed() && status_)
        status_(text);
}

void FirmwareSteps::setDone(int64_t bytes)
{
    if (!failed())
        counts_.done = bytes;
}

int32_t FirmwareSteps::finish()
{
    link_.close();
    return result_;
}
