#pragma once

#include "modeltool/firmware/FirmwareImages.h"
#include "modeltool/firmware/FirmwareLink.h"
#include "modeltool/firmware/FirmwareProcedures.h"
#include "modeltool/firmware/FirmwareSteps.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

// Writes the images of an unpacked firmware package to the printer: into a memory cartridge, or into the
// printer's flash through its boot loader. Each sequence opens the port once, writes a record in front of every
// image, waits between the steps and closes the port; nothing is read back, so success means every write
// succeeded. The sequences are the model's (FirmwareProcedures::current(), installed by the model's program); the page that runs them polls
// GetDownloadState from a timer and may call AbortDownload meanwhile.
// Results are the port object's codes: 0 all written, -1 the port did not open, -2 a write failed or timed out,
// -3 aborted; always the code of the first step that failed.
class TFirmwareDownloader {
public:
    enum class Target { Cartridge, Bootloader };

    // With a port object of its own.
    TFirmwareDownloader();
    // With another link (a model's own port class, a test).
    explicit TFirmwareDownloader(std::unique_ptr<FirmwareLink> link);
    TFirmwareDownloader(const TFirmwareDownloader&) = delete;
    TFirmwareDownloader& operator=(const TFirmwareDownloader&) = delete;

    // Asks the running write to stop after its current block; an abort while no write runs (during a wait) is
    // lost, as every write starts afresh.
    void AbortDownload();
    // Bytes done (the finished images plus the running or last write, records included) and their share of the
    // images' total in percent, truncated; True while no write runs. The figure can pass 100: an image just
    // written counts twice until the next write begins. With a total of 0 the percentage is 0.
    bool GetDownloadState(int32_t& CompletionByteCount, int32_t& CompletionPercentage) const;

    void DownloadToCartridge(const QString& portText, const QByteArray& cardImage, int32_t cardLength,
                             const QByteArray& boardImage, int32_t boardLength, const QByteArray& bootImage,
                             int32_t bootLength, int32_t& result);
    void DownloadViaBootloader(const QString& portText, const QByteArray& boardImage, int32_t boardLength,
                               const QByteArray& bootImage, int32_t bootLength, int32_t& result);
    // Runs the model's sequence for target on the images it uses; returns the result code. A model without that
    // sequence, or a call while a sequence runs, raises error 1.
    int32_t Download(Target target, const QString& portText, const FirmwareImages& images);

    // Receives the status texts of the running sequence (the download page's status line).
    void setStatusHandler(std::function<void(const QString&)> handler) { status_ = std::move(handler); }

    int64_t TotalBytes() const { return counts_.total; }
    int64_t DoneBytes() const { return counts_.done; }

private:
    std::unique_ptr<FirmwareLink> link_;
    FirmwareSteps::Counts counts_;
    std::function<void(const QString&)> status_;
    bool running_ = false;
};
