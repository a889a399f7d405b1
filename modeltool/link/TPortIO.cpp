/*
 * Drives one port device (serial, parallel or file): OpenPort turns a port name into a kind and a
 * device path, then WritePort and ReadPort move data in fixed-size blocks, running events between
 * blocks so the window stays live and the abort flag is checked. IdleFlag_, IoState_ and
 * ByteCount_ are shared state that each transfer resets at its start and settles at its end;
 * GetIOState reports them. Opening, closing, writing or reading while a transfer runs raises the
 * application-defined error.
 */
#include "modeltool/link/TPortIO.h"

#include "modeltool/common/CInfo.h"
#include "modeltool/common/Globals.h"
#include "modeltool/common/ModelParams.h"
#include "modeltool/common/MyCommon.h"
#include "platform/base/ComError.h"
#include "platform/devices/PortMap.h"
#include "platform/system/EventPump.h"
#include "platform/system/MessageBoxService.h"

#include <QtGlobal>
#include <span>

namespace {

// 1-based position of needle in text at or after position start (1-based), or 0.
qsizetype findFrom(const QString& text, QChar needle, qsizetype start)
{
    // Converts between 1-based positions and indexOf's 0-based ones; findFrom("COM1:", ':', 5)
    // gives 5, and a miss gives 0.
    const qsizetype at = text.indexOf(needle, start - 1);
    return at < 0 ? 0 : at + 1;
}

} // namespace

namespace {
TPortIO::Factory& factorySlot()
{
    static TPortIO::Factory factory;
    return factory;
}
} // namespace

std::unique_ptr<TPortIO> TPortIO::create()
{
    // An installed factory that holds a callable builds the port instead of the plain TPortIO.
    if (const Factory& factory = factorySlot())
        return factory();
    return std::make_unique<TPortIO>();
}

void TPortIO::installFactory(Factory factory) { factorySlot() = std::move(factory); }

void TPortIO::CloseAfterError(std::unique_ptr<TPortIO>& port)
{
    if (!port || !port->isOpen())
        return;
    try {
        port->ClosePort();
    } catch (const ComError&) {
    }
    // When the close raised and the device is still open, port is left null for the caller.
    if (port->isOpen())
        port.reset(); // its destructor closes the device
}

TPortIO::~TPortIO()
{
    Q_ASSERT_X(IdleFlag_, "TPortIO", "released while a transfer runs");
    if (device_.isOpen()) {
        qWarning("TPortIO: port %s released while open; closing it", qPrintable(PortName_));
        device_.close();
    }
}

void TPortIO::RaiseFail() { throw ComError::standard(ErrorNumbers::ApplicationDefined, QStringLiteral("TPortIO")); }

int32_t TPortIO::OpenPort(bool OpenForAppend, int32_t lReadBlockTimeout)
{
    if (!IdleFlag_)
        RaiseFail();
    if (!PortName_.contains(QStringLiteral("FILE:"), Qt::CaseInsensitive)) {
        // The first colon from position 5 on must sit at position 5, 6, 10 or 11; the kept name
        // runs up to and including it, starting just after a "(" found from position 5, so "COM1:"
        // stays "COM1:" and "ABC (COM1:)" becomes "COM1:".
        const qsizetype colon = findFrom(PortName_, QLatin1Char(':'), 5);
        if (colon != 5 && colon != 6 && colon != 10 && colon != 11)
            RaiseFail();
        const qsizetype paren = findFrom(PortName_, QLatin1Char('('), 5);
        PortName_ = paren > 0 ? PortName_.mid(paren, colon - paren) : PortName_.left(colon);
    }
    PortDevice::Kind kind;
    // PortKind_ 0, 1 and 2 stand for serial, parallel and file; for a file the five characters of
    // the "file:" prefix are cut off to leave the path.
    if (PortName_.left(3).compare(QLatin1String("com"), Qt::CaseInsensitive) == 0) {
        PortKind_ = 0;
        kind = PortDevice::Kind::Serial;
    } else if (PortName_.left(3).compare(QLatin1String("lpt"), Qt::CaseInsensitive) == 0) {
        PortKind_ = 1;
        kind = PortDevice::Kind::Parallel;
    } else if (PortName_.left(4).compare(QLatin1String("file"), Qt::CaseInsensitive) == 0) {
        PortKind_ = 2;
        kind = PortDevice::Kind::File;
        PortName_ = PortName_.mid(5);
    } else {
        RaiseFail();
    }
    if (device_.isOpen())
        RaiseFail();

    QString path = PortName_;
    if (PortKind_ != 2) {
        // The colon is removed for the port map lookup, so "COM1:" is looked up as "COM1"; an
        // unmapped name returns -1 instead of raising.
        path = PortMap::devicePath(QString(PortName_).remove(QLatin1Char(':')));
        if (path.isEmpty())
            return -1;
    }
    PortDevice::Options options;
    // Append applies only to files, and a negative timeout is clamped to 0.
    options.append = OpenForAppend && PortKind_ == 2;
    options.readTimeout = std::chrono::milliseconds(qMax(0, lReadBlockTimeout));
    adjustDeviceOptions(options);
    const PortDevice::OpenResult opened = device_.open(kind, path, options);
    if (opened == PortDevice::OpenResult::Failed)
        return -1;
    if (opened == PortDevice::OpenResult::Held) {
        // Held by another driver or a print queue: usable for writing, never to be read back.
        if (Globals::NoticeHeldFontPort == 1) {
            showHeldNotice(18751, 18753);
            Globals::NoticeHeldFontPort = 0;
        }
        if (Globals::NoticeHeldFirmwarePort == 1) {
            showHeldNotice(18752, 18754);
            Globals::NoticeHeldFirmwarePort = 0;
        }
        Globals::SetHeldPort(PortName_);
        Globals::CurrentPort = heldPortText();
    }
    return 0;
}

void TPortIO::adjustDeviceOptions(PortDevice::Options&) const {}

QString TPortIO::heldPortText() const { return PortName_; }

int32_t TPortIO::blockPauseMs() const { return ModelParams::current().portBlockPauseMs; }

void TPortIO::showHeldNotice(int32_t secondText, int32_t thirdText) const
{
    // A text missing from the language file leaves its line empty rather than failing an open that worked.
    auto text = [](int32_t id) {
        try {
            return MyCommon::AppInfo().GetLanguage(id);
        } catch (const ComError&) {
            return QString();
        }
    };
    const QString crlf2 = QStringLiteral("\r\n\r\n");
    const QString message = text(18750) + QLatin1Char(' ') + PortName_ + crlf2 + text(secondText) +
                            QLatin1Char(' ') + PortName_ + crlf2 + text(thirdText);
    MessageBoxService::instance().show(message, MessageBoxService::Information, Globals::AppTitle);
}

void TPortIO::ClosePort()
{
    if (!IdleFlag_ || !device_.isOpen())
        RaiseFail();
    // The device is closed whatever the outcome, so a failed close never leaves the port locked.
    if (!device_.close())
        RaiseFail();
}

bool TPortIO::beginTransfer()
{
    // A closed device still leaves the port busy here, which the caller's endTransfer(-2) undoes.
    AbortFlag_ = false;
    IdleFlag_ = false;
    IoState_ = 0;
    ByteCount_ = 0;
    return device_.isOpen();
}

int32_t TPortIO::endTransfer(int32_t state)
{
    IoState_ = state;
    IdleFlag_ = true;
    return state;
}

int32_t TPortIO::WritePort(const QByteArray& Packet, int32_t PacketLen)
{
    if (!IdleFlag_ || PacketLen < 0 || PacketLen > Packet.size())
        RaiseFail();
    if (!beginTransfer())
        return endTransfer(-2);

    // Events run while a block waits on the line (a printer that holds it with XOFF) as they run between blocks,
    // so the window stays live; Cancel stops the waiting block.
    const PortDevice::WaitHook whileWaiting = [this] {
        pumpEvents();
        return !AbortFlag_;
    };
    const auto failed = [this](const PortDevice::IoResult& r) {
        ByteCount_ += static_cast<int32_t>(r.bytes);
        // -3 stands for a stop through the wait hook and -2 for any other failure; the bytes the
        // device reports are counted first.
        return endTransfer(r.status == PortDevice::IoStatus::Stopped ? -3 : -2);
    };
    // Full blocks go first and the rest follows in one call: with PacketLen 2 * BlockSize + 5, two
    // blocks are written and then 5 bytes.
    const int32_t rest = PacketLen % BlockSize;
    const int32_t pause = blockPauseMs();
    for (int32_t offset = 0; offset + BlockSize <= PacketLen - rest; offset += BlockSize) {
        const auto r = device_.write(std::span<const char>(Packet.constData() + offset, BlockSize), whileWaiting);
        if (r.status != PortDevice::IoStatus::Complete)
            return failed(r);
        ByteCount_ += BlockSize;
        // Events run after each full block, and an abort found then ends the transfer with -3
        // before the pause.
        pumpEvents();
        if (AbortFlag_)
            return endTransfer(-3);
        Globals::WaitMilliseconds(pause);
    }
    if (rest > 0) {
        const auto r = device_.write(std::span<const char>(Packet.constData() + PacketLen - rest, rest), whileWaiting);
        if (r.status != PortDevice::IoStatus::Complete)
            return failed(r);
    }
    ByteCount_ += rest;
    // Ends with the IoState_ that beginTransfer set to 0.
    return endTransfer(IoState_);
}

int32_t TPortIO::ReadPort(QByteArray& Packet, int32_t PacketLen)
{
    // Only a serial port (PortKind_ 0) can be read; a parallel or file port raises.
    if (!IdleFlag_ || PortKind_ != 0 || PacketLen < 0 || PacketLen > Packet.size())
        RaiseFail();
    if (!beginTransfer())
        return endTransfer(-2);

    const int32_t rest = PacketLen % BlockSize;
    char* data = Packet.data();
    for (int32_t offset = 0; offset + BlockSize <= PacketLen - rest; offset += BlockSize) {
        const auto r = device_.read(std::span<char>(data + offset, BlockSize));
        if (r.status != PortDevice::IoStatus::Complete) {
            ByteCount_ += static_cast<int32_t>(r.bytes);
            return endTransfer(-2);
        }
        pumpEvents();
        ByteCount_ += BlockSize;
        if (AbortFlag_)
            return endTransfer(-3);
    }
    // The rest is read even when it is empty, as every read ends with one call for the rest.
    const auto r = device_.read(std::span<char>(data + PacketLen - rest, rest));
    // Only Failed ends the final read as -2; otherwise the whole rest is counted.
    if (r.status == PortDevice::IoStatus::Failed) {
        ByteCount_ += static_cast<int32_t>(r.bytes);
        return endTransfer(-2);
    }
    ByteCount_ += rest;
    return endTransfer(IoState_);
}

void TPortIO::pumpEvents()
{
    // A handler that raises while events run between blocks ends the transfer as failed, not stuck as busy.
    try {
        EventPump::instance().pump();
    } catch (...) {
        // The transfer is ended as -2 before the exception passes on, so IdleFlag_ is true again
        // and the port can be used or released.
        endTransfer(-2);
        throw;
    }
}

bool TPortIO::GetIOState(int32_t& NumBytesTransfered) const
{
    NumBytesTransfered = ByteCount_;
    return IdleFlag_;
}
