/*
 * Component tests of the USB print objects made through the COM server: a channel that opens a
 * print queue by name, and a command whose properties are read and written by name. The fixture
 * adds a queue to a scripted spooler and ties that queue's name to a simulated printer's device
 * node. With that tie, Execute talks to the simulated printer and PrintFile hands jobs to the
 * spooler. Open has to come before Execute. Failures surface as COM errors, and the tests read
 * their codes through errorOf.
 */
#include "platform/base/ComError.h"
#include "platform/base/Cp1252.h"
#include "platform/com/ComServer.h"
#include "platform/devices/IUsbChannel.h"
#include "platform/devices/UsbPrinterDevice.h"
#include "support/ErrorCapture.h"
#include "support/FakeClock.h"
#include "support/FakeSysfs.h"
#include "support/RegisteredUsbPrint.h"
#include "support/ScriptedSpooler.h"
#include "support/SimulatedPrinter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Makes the object registered under name, checks with EXPECT_TRUE that it reports the interface's
// id, and casts it to that interface. A failed check is recorded without stopping the test.
template <class Interface> ComPtr<Interface> create(const QString& name)
{
    const ComPtr<ComObject> object = ComServer::createObject(name);
    EXPECT_TRUE(object->supportsInterface(Interface::interfaceId()));
    return ComPtr<Interface>::staticCast(object);
}

// The fields are built in declaration order before SetUp runs, so the store, the registration, the
// spooler and the printer all exist when the queue is added and the objects are created.
class UsbPrintComponentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        spooler.addQueue(QStringLiteral("RX7 on USB"), QStringLiteral("usb://Zelvanix/RX7?serial=1"));
        // Ties the queue name to the simulated printer's device node. The "No node" queue added
        // later gets no such tie.
        UsbPrinterDevice::setExplicit(QStringLiteral("RX7 on USB"), printer.devicePath());
        // The channel is made from its class id written with braces, and the command from its
        // name.
        channel = create<IUsbChannel>(IUsbChannel::classId().toString(QUuid::WithBraces));
        command = create<IUsbCommand>(QStringLiteral("UsbPrint.UsbCommand"));
    }

    FakeSysfs sys; // private registry store
    RegisteredUsbPrint registered;
    ScriptedSpooler spooler;
    SimulatedPrinter printer;
    FakeClock clock{50ms};
    ComPtr<IUsbChannel> channel;
    ComPtr<IUsbCommand> command;
};

} // namespace

TEST_F(UsbPrintComponentTest, CommandPropertiesByName)
{
    // Names are matched without regard to case: "mode" is set and "MODE" is read back. A fresh
    // command's Status reads 0.
    command->setProperty(QStringLiteral("mode"), Variant(int32_t{1}));
    command->setProperty(QStringLiteral("ReceiveStartTimeout"), Variant(int16_t{10000}));
    command->setProperty(QStringLiteral("Command"), Variant(QStringLiteral("UV\r\n")));
    EXPECT_EQ(command->property(QStringLiteral("MODE")), Variant(int32_t{1}));
    EXPECT_EQ(command->property(QStringLiteral("ReceiveStartTimeout")), Variant(int16_t{10000}));
    EXPECT_EQ(command->property(QStringLiteral("Command")), Variant(QStringLiteral("UV\r\n")));
    EXPECT_EQ(command->property(QStringLiteral("Status")), Variant(int32_t{0}));

    // Each misuse raises its own code: an unknown name on set and on get, a write to Status, a
    // number where Command takes text, and a SendTimeout of 40000.0.
    EXPECT_EQ(errorOf([&] { command->setProperty(QStringLiteral("Colour"), Variant(int32_t{1})); }), 438);
    EXPECT_EQ(errorOf([&] { command->property(QStringLiteral("Colour")); }), 438);
    EXPECT_EQ(errorOf([&] { command->setProperty(QStringLiteral("Status"), Variant(int32_t{2})); }), 383);
    EXPECT_EQ(errorOf([&] { command->setProperty(QStringLiteral("Command"), Variant(int32_t{2})); }), 13);
    EXPECT_EQ(errorOf([&] { command->setProperty(QStringLiteral("SendTimeout"), Variant(40000.0)); }), 6);
}

TEST_F(UsbPrintComponentTest, ExecuteSendsEveryByteAndKeepsTheReply)
{
    // The simulated printer answers the bytes "UV" with the identification line, which the command
    // keeps as ResponseString.
    printer.setReply(QByteArray("UV", 2), "RX7-300,V1.2\r\n");
    channel->Open(QStringLiteral("RX7 on USB"));
    command->setProperty(QStringLiteral("Command"), Variant(Cp1252::decode(QByteArray("UV\r\n", 4))));
    channel->Execute(command.get());
    EXPECT_EQ(command->property(QStringLiteral("Status")), Variant(IUsbCommand::StatusReplied));
    EXPECT_EQ(command->property(QStringLiteral("ResponseString")), Variant(QStringLiteral("RX7-300,V1.2\r\n")));

    // A NUL is a byte like any other; no reply leaves a status other than 2.
    printer.clearReceived();
    // The length 7 is needed, because without it the QByteArray constructor would stop at the NUL.
    // Decoding as Cp1252 and sending must give back the same seven bytes.
    const QByteArray record("ES\0\x01\xFF\r\n", 7);
    command->setProperty(QStringLiteral("Command"), Variant(Cp1252::decode(record)));
    channel->Execute(command.get());
    EXPECT_EQ(printer.received(), record);
    EXPECT_EQ(command->property(QStringLiteral("Status")), Variant(IUsbCommand::StatusSent));
    EXPECT_EQ(command->property(QStringLiteral("ResponseString")), Variant(QString()));
}

TEST_F(UsbPrintComponentTest, ChannelFailuresRaise)
{
    // Each of these raises: Execute before any Open, an unknown printer name, and a serial port
    // name.
    EXPECT_NE(errorOf([&] { channel->Execute(command.get()); }), 0); // not open
    EXPECT_NE(errorOf([&] { channel->Open(QStringLiteral("No such printer")); }), 0);
    EXPECT_NE(errorOf([&] { channel->Open(QStringLiteral("COM1:")); }), 0);

    // The spooler knows this queue, but no device node is tied to it, so Open succeeds and only
    // Execute raises.
    spooler.addQueue(QStringLiteral("No node"), QStringLiteral("usb://Zelvanix/RX7?serial=2"));
    channel->Open(QStringLiteral("No node"));
    EXPECT_NE(errorOf([&] { channel->Execute(command.get()); }), 0);
    channel->Close();
    // After Close, PrintFile on a missing path raises.
    EXPECT_NE(errorOf([&] { channel->PrintFile(QStringLiteral("/nonexistent")); }), 0);
}

TEST_F(UsbPrintComponentTest, PrintFileQueuesTheFileAsOneRawJob)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.bin"));
    // The string is 13 bytes: 0x00, 0x01, " firmware " and 0xFF. The explicit length keeps the
    // leading NUL.
    const QByteArray data("\x00\x01 firmware \xFF", 13);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    f.close();

    channel->Open(QStringLiteral("RX7 on USB"));
    channel->PrintFile(path);
    // The whole file goes to the spooler as exactly one job, under the channel's queue and the
    // fixed job title, with its bytes unchanged.
    ASSERT_EQ(spooler.submitted.size(), 1);
    EXPECT_EQ(spooler.submitted[0].queue, QStringLiteral("RX7 on USB"));
    EXPECT_EQ(spooler.submitted[0].data, data);
    EXPECT_EQ(spooler.submitted[0].title, IUsbChannel::jobTitle());

    // A spooler that refuses jobs makes PrintFile raise.
    spooler.refuseJobs = true;
    EXPECT_NE(errorOf([&] { channel->PrintFile(path); }), 0);
}
