#pragma once

#include "modeltool/firmware/FirmwareLink.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <vector>

// A firmware link for tests: notes every open, write and close (and the status texts given to note()) with the
// time of the program's clock, and fails or raises at a chosen write. Writes end at once, so the times show the
// waits between the steps.
class ScriptedFirmwareLink : public FirmwareLink {
public:
    struct Event {
        enum Kind { Open, Write, Close, Status };
        Kind kind;
        QByteArray bytes; // the port text, the bytes written or the status text
        std::chrono::steady_clock::time_point time;
    };

    int32_t open(const QString& portText, int32_t readTimeoutMs) override;
    int32_t write(const QByteArray& data, int32_t length) override;
    void close() override;
    bool isOpen() const override { return open_; }
    void abort() override { ++aborts; }
    bool ioState(int32_t& bytes) const override;

    void note(const QString& status);
    int count(Event::Kind kind) const;

    std::vector<Event> events;
    int32_t openResult = 0;
    int32_t readTimeoutMs = 0;
    int failAtWrite = 0; // this write (from 1) returns failCode
    int32_t failCode = -2;
    int raiseAtWrite = 0; // this write raises error 1, as the port object does when misused
    int aborts = 0;

private:
    bool open_ = false;
    int writes_ = 0;
    int32_t lastLength_ = 0;
};
