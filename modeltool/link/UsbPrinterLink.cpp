/*
 * Drives the USB printer component through COM objects: one channel made on first use and kept for
 * the link's life, and a new command object for each command that carries time-outs and bytes in
 * and status and reply out. Print jobs go through a temporary file that is removed on every exit
 * path.
 */
#include "modeltool/link/UsbPrinterLink.h"

#include "platform/base/ComError.h"
#include "platform/base/Cp1252.h"
#include "platform/com/ComServer.h"
#include "platform/system/TempFolder.h"

#include <QDir>
#include <QFile>

namespace {
constexpr int32_t PathFileAccessError = 75;
constexpr int32_t CannotCreate = 429;

// Made from the braced class identifier and checked for the interface before the cast, so an
// object of the wrong kind raises 429 instead of being cast.
template <class Interface> ComPtr<Interface> create()
{
    const ComPtr<ComObject> object = ComServer::createObject(Interface::classId().toString(QUuid::WithBraces));
    if (!object->supportsInterface(Interface::interfaceId()))
        throw ComError(CannotCreate, QStringLiteral("UsbPrinterLink"),
                       QStringLiteral("The USB printer component does not offer the expected interface"));
    return ComPtr<Interface>::staticCast(object);
}

// Removes the file when it goes out of scope, whatever happened.
struct RemoveFile {
    QString path;
    ~RemoveFile() { QFile::remove(path); }
};
} // namespace

UsbPrinterLink::~UsbPrinterLink() = default;

IUsbChannel& UsbPrinterLink::channel()
{
    // Open, close, execute and printBytes all reach the component through this one channel.
    if (!channel_)
        channel_ = create<IUsbChannel>();
    return *channel_;
}

void UsbPrinterLink::open(const QString& printerName) { channel().Open(printerName); }

void UsbPrinterLink::close() { channel().Close(); }

std::optional<QString> UsbPrinterLink::execute(const QByteArray& command, const Timeouts& timeouts)
{
    const ComPtr<IUsbCommand> cmd = create<IUsbCommand>();
    cmd->setProperty(QStringLiteral("Mode"), Variant(int32_t{1}));
    cmd->setProperty(QStringLiteral("ReceiveIntervalTimeout"), Variant(timeouts.receiveInterval));
    cmd->setProperty(QStringLiteral("ReceiveStartTimeout"), Variant(timeouts.receiveStart));
    cmd->setProperty(QStringLiteral("SendTimeout"), Variant(timeouts.send));
    // One character per byte, NULs included, so the printer gets every byte of the command.
    cmd->setProperty(QStringLiteral("Command"), Variant(Cp1252::decode(command)));
    channel().Execute(cmd.get());
    const Variant status = cmd->property(QStringLiteral("Status"));
    // Only a numeric Status equal to StatusReplied counts as a reply; any other Status gives
    // nullopt.
    if (!status.isNumeric() || status.numberValue() != IUsbCommand::StatusReplied)
        return std::nullopt;
    const Variant reply = cmd->property(QStringLiteral("ResponseString"));
    // A reply that is not a string becomes empty text, which stays distinct from no reply.
    return reply.isString() ? reply.stringValue() : QString();
}

void UsbPrinterLink::printBytes(const QByteArray& data, const QString& fileName)
{
    const QString path = QDir(TempFolder::run().path()).filePath(fileName);
    // A leftover file of that name would make the NewOnly open below fail.
    QFile::remove(path);
    // Set up before the write, so both the throw below and a throwing PrintFile still remove the
    // file.
    const RemoveFile removeLater{path};
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(data) != data.size() || !file.flush())
        throw ComError::standard(PathFileAccessError, QStringLiteral("UsbPrinterLink"));
    file.close();
    channel().PrintFile(path);
}
