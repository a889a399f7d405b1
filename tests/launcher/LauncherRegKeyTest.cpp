#include "launcher/LauncherRegKey.h"
#include "modeltool/common/ModelParams.h"
#include "platform/devices/PortMap.h"
#include "platform/devices/UsbSerialAdapters.h"
#include "platform/registry/Registry.h"
#include "support/FakeSysfs.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Three adapters, scanned in this order, so they are COM1 (an RM3's), COM2 (an R2's) and COM3 (another
// product's).
class LauncherRegKeyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ModelParams::setProgramFolder(folder.path());
        sys.addUsbSerial(QStringLiteral("ttyUSB0"), QStringLiteral("0b7a"), QStringLiteral("0011"),
                         QStringLiteral("A1B2C3"));
        sys.addUsbSerial(QStringLiteral("ttyUSB1"), QStringLiteral("0b7a"), QStringLiteral("000f"),
                         QStringLiteral("R2R2"), QStringLiteral("1-3"));
        sys.addUsbSerial(QStringLiteral("ttyUSB2"), QStringLiteral("0b7a"), QStringLiteral("0099"),
                         QStringLiteral("ZZ"), QStringLiteral("1-2"));
        // Their COM numbers in this order, whatever order a scan finds them in.
        for (const char* id : {"VID_0B7A+PID_0011+A1B2C3", "VID_0B7A+PID_000F+R2R2", "VID_0B7A+PID_0099+ZZ"})
            PortMap::comNumberOf(QString::fromLatin1(id));
        UsbSerialAdapters::mountRegistryView();
    }
    void TearDown() override { testenv::unmountAdapterRegistryView(); }
    QString listPath() const { return folder.filePath(QLatin1String(LauncherRegKey::ListFileName)); }
    void writeList(const QByteArray& text)
    {
        QFile f(listPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    FakeSysfs sys;
    QTemporaryDir folder;
    LauncherRegKey key;
};

} // namespace

TEST_F(LauncherRegKeyTest, WithoutAListTheDefaultsAnswerAtOnceAndAreWrittenForTheUser)
{
    EXPECT_EQ(key.Get_PortName(QStringLiteral("COM1")), QStringLiteral("RM3"));
    QFile f(listPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("VID_0B7A+PID_000F:R2\r\nVID_0B7A+PID_0010:RS5\r\nVID_0B7A+PID_0011:RM3\r\n"));
    EXPECT_EQ(key.Get_PortName(QStringLiteral("COM2")), QStringLiteral("R2"));
    EXPECT_EQ(key.Get_PortName(QStringLiteral("COM3")), QString());
    EXPECT_EQ(key.Get_PortName(QStringLiteral("COM1:")), QString()); // the port name exactly
    EXPECT_EQ(key.Get_PortName(QStringLiteral("com1")), QString());
    EXPECT_EQ(key.Get_PortName(QStringLiteral("COM4")), QString());
}

TEST_F(LauncherRegKeyTest, ListLinesGiveTheModelOfTheFirstIdPartTheAdapterHolds)
{
    struct Case {
        const char* list;
        const char* com3; // the model of the other product's adapter
    };
    const Case cases[] = {
        {"VID_0B7A+PID_0099:RS5:old\r\n", "RS5"},           // the model ends at a second colon
        {"X:RM3\r\n\r\nVID_0B7A+PID_0099:RS5\r\n", "RM3"}, // an empty line matches all, with the model before
        {"\r\nVID_0B7A+PID_0099:RS5\r\n", ""},             // ... and with no model as the first line
        {"X:R2\nVID_0B7A+PID_0099\n", "R2"},                // a line without colon keeps the model before
        {"vid_0b7a+pid_0099:RS5\r\n", ""},                  // letter case counts
        {"PID_0099+ZZ:RM3\r\nPID_0099:RS5\r\n", "RM3"},     // the first line that matches wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        writeList(c.list);
        EXPECT_EQ(key.Get_PortName(QStringLiteral("COM3")), QString::fromLatin1(c.com3));
    }
}

TEST_F(LauncherRegKeyTest, AnUnreadableListIsLeftAloneAndAReadOnlyFolderStillGetsTheDefaults)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir(QLatin1String(LauncherRegKey::ListFileName)));
    EXPECT_EQ(key.Get_PortName(QStringLiteral("COM1")), QString());
    EXPECT_TRUE(QFileInfo(listPath()).isDir());

    ModelParams::setProgramFolder(folder.filePath(QStringLiteral("no/such/folder")));
    EXPECT_EQ(key.Get_PortName(QStringLiteral("COM2")), QStringLiteral("R2"));
}
