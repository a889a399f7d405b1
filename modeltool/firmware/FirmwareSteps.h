#pragma once

#include "modeltool/firmware/FirmwareImages.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

class FirmwareLink;

// The steps every firmware sequence is made of: open the port, write records and images, wait, let events run,
// show a status text, count the bytes done, close. A sequence is the plain list of its steps ending in finish().
//
// The first step that fails ends the sequence: a failed open leaves the port closed, a failed write closes it at
// once, and from then on every step does nothing (no write, wait, status text or count), so finish() returns the
// code of that first failure. The port is also closed when an error raised in mid-sequence (by a write, or by an
// event handler during a wait) leaves this object, so the next sequence can open it again.
class FirmwareSteps {
public:
    enum class Token { Without, With };

    // Counts shared with the downloader, which reports them as progress.
    struct Counts {
        int64_t total = 0; // sum of the image lengths of the running or last sequence
        int64_t done = 0;  // lengths of the images the sequence has finished
    };

    FirmwareSteps(FirmwareLink& link, QString portText, QByteArray token, Counts& counts,
                  std::function<void(const QString&)> status);
    ~FirmwareSteps();
    FirmwareSteps(const FirmwareSteps&) = delete;
    FirmwareSteps& operator=(const FirmwareSteps&) = delete;

    static constexpr int32_t ReadTimeoutMs = 10000;

    // Set before the port is opened.
    void setTotal(int64_t bytes);
    // Opens the port (not for appending, read time-out 10 s).
    bool open();
    bool write(const QByteArray& bytes);
    bool writeRecord(const QString& command, const FirmwareImages::Image& image, Token token);
    bool writeImage(const FirmwareImages::Image& image);
    // Waits while events run.
    void wait(int16_t seconds);
    // Lets the waiting events run once.
    void pump();
    void status(const QString& text);
    void setDone(int64_t bytes);
    // Closes the port and returns the result of the sequence: 0 or the code of its first failure.
    int32_t finish();

    bool failed() const { return result_ != 0; }

private:
    bool fail(int32_t code);

    FirmwareLink& link_;
    QString portText_;
    QByteArray token_;
    Counts& counts_;
    std::function<void(const QString&)> status_;
    int32_t result_ = 0;
};
