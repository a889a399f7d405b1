/*
 * Runs a model's firmware write sequence over a link and reports its progress. Download takes the
 * target's sequence from FirmwareProcedures::current() and refuses to start while another one
 * runs. It builds a FirmwareSteps from the link, port text, access token, counts_ and status
 * handler, and returns the sequence's code. GetDownloadState adds the link's in-flight byte count
 * to counts_, so a timer can poll it mid-sequence.
 */
#include "modeltool/firmware/TFirmwareDownloader.h"

#include "modeltool/common/ModelParams.h"
#include "modeltool/firmware/FirmwareAccessToken.h"
#include "modeltool/firmware/PortIOLink.h"
#include "platform/base/ComError.h"

#include <algorithm>
#include <limits>

namespace {
// Raised for a null link, a missing sequence or a nested call.
[[noreturn]] void raiseMisuse()
{
    throw ComError::standard(ErrorNumbers::ApplicationDefined, QStringLiteral("TFirmwareDownloader"));
}

int32_t clampTo32(int64_t value)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
} // namespace

TFirmwareDownloader::TFirmwareDownloader() : TFirmwareDownloader(std::make_unique<PortIOLink>()) {}

TFirmwareDownloader::TFirmwareDownloader(std::unique_ptr<FirmwareLink> link) : link_(std::move(link))
{
    // Checked here so every other method can use link_ without testing it.
    if (!link_)
        raiseMisuse();
}

void TFirmwareDownloader::AbortDownload()
{
    link_->abort();
}

bool TFirmwareDownloader::GetDownloadState(int32_t& CompletionByteCount, int32_t& CompletionPercentage) const
{
    int32_t moved = 0;
    const bool idle = link_->ioState(moved);
    // 64 bits: byte counts of large packages times 100 would not fit in 32.
    const int64_t count = counts_.done + moved;
    CompletionByteCount = clampTo32(count);
    // Total 0 gives 0 rather than dividing by zero; done 900, moved 100, total 2000 gives 1000 *
    // 100 / 2000 = 50.
    CompletionPercentage = counts_.total > 0 ? clampTo32(count * 100 / counts_.total) : 0;
    return idle;
}

void TFirmwareDownloader::DownloadToCartridge(const QString& portText, const QByteArray& cardImage, int32_t cardLength,
                                              const QByteArray& boardImage, int32_t boardLength,
                                              const QByteArray& bootImage, int32_t bootLength, int32_t& result)
{
    FirmwareImages images;
    images.card = {cardImage, cardLength};
    images.board = {boardImage, boardLength};
    images.boot = {bootImage, bootLength};
    result = Download(Target::Cartridge, portText, images);
}

void TFirmwareDownloader::DownloadViaBootloader(const QString& portText, const QByteArray& boardImage,
                                                int32_t boardLength, const QByteArray& bootImage, int32_t bootLength,
                                                int32_t& result)
{
    FirmwareImages images;
    images.board = {boardImage, boardLength};
    // The card image is left default, as a bootloader write has none.
    images.boot = {bootImage, bootLength};
    result = Download(Target::Bootloader, portText, images);
}

int32_t TFirmwareDownloader::Download(Target target, const QString& portText, const FirmwareImages& images)
{
    const FirmwareProcedures& procedures = FirmwareProcedures::current();
    const FirmwareSequence sequence = target == Target::Cartridge ? procedures.toCartridge : procedures.viaBootloader;
    // A second sequence started from an event handler of the first would share its port.
    if (!sequence || running_)
        raiseMisuse();
    running_ = true;
    // Clears running_ on return and when the sequence throws, so a failed download does not block
    // later ones.
    struct Running {
        bool& flag;
        ~Running() { flag = false; }
    } running{running_};
    FirmwareSteps steps(*link_, portText, FirmwareAccessToken::value(), counts_, status_);
    return sequence(steps, images);
}
