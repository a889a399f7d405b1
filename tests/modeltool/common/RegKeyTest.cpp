/*
 * Tests RegKey's check of whether a port belongs to a listed USB serial adapter, and MyCommon's
 * registry helpers. The fixture points ModelParams at a temporary program folder and adds two fake
 * adapters of vendor 0b7a, with products 0011 and 0099, before mounting the adapter registry view.
 * Each listed() call asks the same RegKey, and the tests rewrite the vendor/product list file
 * between calls to show which lines match. The second test part round-trips a language setting and
 * reads values of each registry type as text.
 */
#include "modeltool/common/RegKey.h"
#include "modeltool/common/ModelParams.h"
#include "modeltool/common/MyCommonRegistry.h"
#include "platform/devices/UsbSerialAdapters.h"
#include "support/FakeSysfs.h"
#include "support/TestEnv.h"
#include "support/TestModel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class RegKeyTest : public ::testing::Test {
protected:
    // The adapters are added before mountRegistryView so the mounted view holds both ports;
    // ttyUSB0 is added first.
    void SetUp() override
    {
        ModelParams::install(TestModelParams());
        ModelParams::setProgramFolder(folder.path());
        sys.addUsbSerial(QStringLiteral("ttyUSB0"), QStringLiteral("0b7a"), QStringLiteral("0011"),
                         QStringLiteral("A1B2C3"));
        sys.addUsbSerial(QStringLiteral("ttyUSB1"), QStringLiteral("0b7a"), QStringLiteral("0099"),
                         QStringLiteral("ZZ"), QStringLiteral("1-2"));
        UsbSerialAdapters::mountRegistryView();
    }
    void TearDown() override { testenv::unmountAdapterRegistryView(); }
    // Passes the port name as a Variant, because Get_PortName_info takes its argument in that
    // form.
    bool listed(const char* port)
    {
        Variant v{QString::fromLatin1(port)};
        return key.Get_PortName_info(v);
    }
    void writeList(const QByteArray& text)
    {
        QFile f(listPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // The list sits in the program folder under the model's file name, so moving the folder in a
    // test also moves the list.
    QString listPath() const { return folder.filePath(TestModelParams().vidPidFileName); }

    FakeSysfs sys;
    QTemporaryDir folder;
    RegKey key;
};

} // namespace

TEST_F(RegKeyTest, MissingListAnswersFromDefaultsAndIsWrittenOnce)
{
    // ttyUSB0 was scanned first and got COM1, the unlisted product COM2.
    EXPECT_TRUE(listed("COM1"));
    // The written list holds only the default product, in upper case, ending in CRLF; the other
    // adapter's product is absent, which is why COM2 answers false.
    QFile f(listPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("VID_0B7A+PID_0011\r\n"));
    EXPECT_FALSE(listed("COM2"));
    // The port name must match exactly; a trailing colon makes no match.
    EXPECT_FALSE(listed("COM1:"));
    EXPECT_FALSE(listed("COM3"));
}

TEST_F(RegKeyTest, ListLinesMatchCaseSensitivelyAndAnEmptyLineMatchesAll)
{
    // Each call rereads the file, so a new list takes effect on the same key; the lower-case line
    // matches nothing.
    writeList("vid_0b7a+pid_0011\r\n");
    EXPECT_FALSE(listed("COM1"));
    // A line ending in a bare LF is accepted, and only COM2's product matches it.
    writeList("VID_0B7A+PID_0099\n");
    EXPECT_TRUE(listed("COM2"));
    EXPECT_FALSE(listed("COM1"));
    // The line that matches nothing is ignored, and the empty line after it matches every adapter.
    writeList("XYZ\r\n\r\n");
    EXPECT_TRUE(listed("COM1"));
    EXPECT_TRUE(listed("COM2"));
}

TEST_F(RegKeyTest, UnreadableOrUncreatableListGivesFalseAndIsLeftAlone)
{
    // A folder with the list's name can't be read as a file: the query answers false, and no file
    // replaces the folder.
    ASSERT_TRUE(QDir(folder.path()).mkdir(TestModelParams().vidPidFileName)); // there, but not a readable file
    EXPECT_FALSE(listed("COM1"));
    EXPECT_TRUE(QFileInfo(listPath()).isDir());

    // The list can't be created in a folder that does not exist, yet the built-in defaults still
    // accept COM1.
    ModelParams::setProgramFolder(folder.filePath(QStringLiteral("no/such/folder")));
    EXPECT_TRUE(listed("COM1")); // defaults in memory still answer
}

TEST(MyCommonRegistry, ValueTextsAndLanguageSetting)
{
    FakeSysfs sys; // own registry store
    HKEY root = HKEY_CURRENT_USER;
    QString path = TestModelParams().languageRegistryKey;
    QString name = QStringLiteral("Language");
    QString data = QStringLiteral("English");
    // Saves and reads back the value under the model's language key; a path that was never written
    // reads as an empty-text Variant.
    MyCommon::SaveRegSetting(root, path, name, data);
    EXPECT_EQ(MyCommon::GetRegSetting(root, path, name), Variant(QStringLiteral("English")));
    QString missing = QStringLiteral("Nope");
    EXPECT_EQ(MyCommon::GetRegSetting(root, missing, name), Variant(QString()));

    HKEY key = 0;
    ASSERT_EQ(Registry::CreateKey(HKEY_CURRENT_USER, QStringLiteral("T"), key), ERROR_SUCCESS);
    struct Case {
        int32_t type;
        QByteArray data;
        QString text;
    };
    // The binary rows match the first two bytes read as a signed little-endian 16-bit number: ff
    // ff gives -1, 10 00 gives 16 with the 7f ignored, and a lone 05 gives 5. Text stops at its
    // first NUL, and a DWORD gives no text.
    const Case cases[] = {
        {REG_BINARY, QByteArray("\xff\xff", 2), "-1"},
        {REG_BINARY, QByteArray("\x10\x00\x7f", 3), "16"},
        {REG_BINARY, QByteArray("\x05", 1), "5"},
        {REG_SZ, QByteArray("COM3\0junk", 9), "COM3"},
        {REG_SZ, QByteArray("abc"), "abc"},
        {REG_DWORD, QByteArray("\1\0\0\0", 4), ""},
    };
    for (const Case& c : cases) {
        Registry::SetValue(key, QStringLiteral("V"), c.type, c.data);
        EXPECT_EQ(MyCommon::QueryValueText(key, QStringLiteral("V")), c.text);
    }
    EXPECT_EQ(MyCommon::QueryValueText(key, QStringLiteral("Absent")), QString());
    Registry::CloseKey(key);

    RegKey rk;
    // StripTerminator cuts at the first NUL, so a leading NUL leaves nothing.
    QString withNul = QStringLiteral("AB") + QChar(0) + QStringLiteral("C");
    QString leadingNul = QString(QChar(0)) + QStringLiteral("x");
    QString plain = QStringLiteral("plain");
    EXPECT_EQ(rk.StripTerminator(withNul), QStringLiteral("AB"));
    EXPECT_EQ(rk.StripTerminator(leadingNul), QString());
    EXPECT_EQ(rk.StripTerminator(plain), QStringLiteral("plain"));
}
