/*
 * Runs the built command-line registry tool as a child process against a temporary store and
 * checks the outcome through the Registry calls of that same store. SetUp points Registry at the
 * temporary folder, and each run passes the same folder to the child through an environment
 * variable, so both sides work on one set of hive files. TearDown resets the root to an empty
 * path. The tests cover adding, querying and deleting with and without confirmation, and the exit
 * codes for bad data and bad usage.
 */
#include "platform/registry/Registry.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The built nudo-reg on a private store, with the registry read back through the store's own calls.
class RegCommandTest : public ::testing::Test {
protected:
    void SetUp() override { Registry::setRoot(dir.path()); }
    void TearDown() override { Registry::setRoot(QString()); }

    struct Run {
        int exitCode = -1;
        QString out;
        QString err;
    };
    // Runs the tool with the given arguments and writes input to its standard input. Closing the
    // write channel ends the input, so a prompt with no given answer reads nothing. A crash yields
    // exit code -1, and a run not finished within 30 seconds fails the expectation.
    Run reg(const QStringList& arguments, const QByteArray& input = QByteArray())
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("NUDO_REGISTRY_DIR"), dir.path());
        p.setProcessEnvironment(env);
        p.start(QDir(testenv::binDir()).filePath(QStringLiteral("nudo-reg")), arguments);
        p.write(input);
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(30000));
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAllStandardOutput()),
                QString::fromLocal8Bit(p.readAllStandardError())};
    }
    // Reads a string value of the Ports key straight from the store, without going through the
    // tool.
    static QString ports(const char* value)
    {
        return Registry::readString(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Nudo\\Ports"),
                                    QString::fromLatin1(value));
    }

    QTemporaryDir dir;
    const QString key = QStringLiteral("HKLM\\SOFTWARE\\Nudo\\Ports");
};

} // namespace

TEST_F(RegCommandTest, AssignsAPortAndShowsIt)
{
    // The string data is then read back directly from the store.
    Run r = reg({QStringLiteral("add"), key, QStringLiteral("/v"), QStringLiteral("COM5"), QStringLiteral("/t"),
                 QStringLiteral("REG_SZ"), QStringLiteral("/d"), QStringLiteral("/dev/ttyUSB3")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(ports("COM5"), QStringLiteral("/dev/ttyUSB3"));

    ASSERT_TRUE(Registry::writeString(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Nudo\\Ports\\Adapters"),
                                      QStringLiteral("VID_0403+PID_6001+A1"), QStringLiteral("COM4")));
    // The listing opens with a blank line and the key's full name and lists each value indented
    // four spaces as name, type and data. Each subkey appears as a header of its own, without its
    // values.
    r = reg({QStringLiteral("query"), key});
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, QStringLiteral("\nHKEY_LOCAL_MACHINE\\SOFTWARE\\Nudo\\Ports\n"
                                    "    COM5    REG_SZ    /dev/ttyUSB3\n"
                                    "\nHKEY_LOCAL_MACHINE\\SOFTWARE\\Nudo\\Ports\\Adapters\n"));
    // The root abbreviation given in lower case still matches, and /s lists subkeys together with
    // their values.
    r = reg({QStringLiteral("query"), QStringLiteral("hkey_local_machine\\software"), QStringLiteral("/s")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("\\Ports\\Adapters\n    VID_0403+PID_6001+A1    REG_SZ    COM4\n")))
        << r.out.toStdString();
    // The value is found regardless of case and printed under the spelling given in the query.
    r = reg({QStringLiteral("query"), key, QStringLiteral("/v"), QStringLiteral("com5")});
    EXPECT_TRUE(r.out.endsWith(QStringLiteral("    com5    REG_SZ    /dev/ttyUSB3\n"))) << r.out.toStdString();

    r = reg({QStringLiteral("add"), QStringLiteral("HKCU\\Test"), QStringLiteral("/v"), QStringLiteral("N"),
             QStringLiteral("/t"), QStringLiteral("REG_DWORD"), QStringLiteral("/d"), QStringLiteral("0x1F")});
    ASSERT_EQ(r.exitCode, 0);
    r = reg({QStringLiteral("add"), QStringLiteral("HKCU\\Test"), QStringLiteral("/v"), QStringLiteral("B"),
             QStringLiteral("/t"), QStringLiteral("REG_BINARY"), QStringLiteral("/d"), QStringLiteral("0aff")});
    ASSERT_EQ(r.exitCode, 0);
    r = reg({QStringLiteral("query"), QStringLiteral("HKCU\\Test")});
    // The DWORD written as 0x1F is shown in lower-case hex, while binary data written as 0aff is
    // shown in upper case.
    EXPECT_TRUE(r.out.contains(QStringLiteral("    N    REG_DWORD    0x1f\n    B    REG_BINARY    0AFF\n")))
        << r.out.toStdString();
}

TEST_F(RegCommandTest, ReplacesAndDeletesOnlyWhenConfirmed)
{
    ASSERT_TRUE(Registry::writeString(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Nudo\\Ports"),
                                      QStringLiteral("COM5"), QStringLiteral("/dev/ttyS4")));
    // There is no /t here, yet ports() reads the value back as a string.
    const QStringList set = {QStringLiteral("add"), key, QStringLiteral("/v"), QStringLiteral("COM5"),
                             QStringLiteral("/d"), QStringLiteral("/dev/ttyUSB3")};
    // Replacing an existing value asks first, and "no" keeps the old data.
    EXPECT_EQ(reg(set, "no\n").exitCode, 0);
    EXPECT_EQ(ports("COM5"), QStringLiteral("/dev/ttyS4"));
    // With the input closed, no answer arrives, and that counts as a refusal.
    EXPECT_EQ(reg(set).exitCode, 0) << "no answer is no";
    EXPECT_EQ(ports("COM5"), QStringLiteral("/dev/ttyS4"));
    EXPECT_EQ(reg(set, "yes\n").exitCode, 0);
    EXPECT_EQ(ports("COM5"), QStringLiteral("/dev/ttyUSB3"));

    const QStringList del = {QStringLiteral("delete"), key, QStringLiteral("/v"), QStringLiteral("COM5")};
    // Deletion asks as well, while /f skips the question.
    EXPECT_EQ(reg(del, "n\n").exitCode, 0);
    EXPECT_EQ(ports("COM5"), QStringLiteral("/dev/ttyUSB3"));
    EXPECT_EQ(reg(del + QStringList{QStringLiteral("/f")}).exitCode, 0);
    EXPECT_EQ(ports("COM5"), QString());
    // Deleting a value that is already gone exits 1 with an ERROR: message on stderr.
    Run r = reg(del + QStringList{QStringLiteral("/f")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("ERROR: "))) << r.err.toStdString();

    ASSERT_TRUE(Registry::writeString(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Nudo\\Ports\\Adapters"),
                                      QStringLiteral("X"), QStringLiteral("COM4")));
    // Deleting the key with /f removes it together with its Adapters subkey, so opening and
    // querying it then fail.
    EXPECT_EQ(reg({QStringLiteral("delete"), key, QStringLiteral("/f")}).exitCode, 0);
    HKEY k = 0;
    EXPECT_EQ(Registry::OpenKey(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Nudo\\Ports"), k), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(reg({QStringLiteral("query"), key}).exitCode, 1);
}

TEST_F(RegCommandTest, RefusesWhatItCannotStore)
{
    // Tries to add value V under HKCU\T with the given type and data and returns the exit code.
    const auto add = [&](const char* type, const char* data) {
        return reg({QStringLiteral("add"), QStringLiteral("HKCU\\T"), QStringLiteral("/v"), QStringLiteral("V"),
                    QStringLiteral("/t"), QString::fromLatin1(type), QStringLiteral("/d"), QString::fromUtf8(data)})
            .exitCode;
    };
    // 4294967296 is 2^32, one past the largest DWORD.
    EXPECT_EQ(add("REG_DWORD", "4294967296"), 1);
    EXPECT_EQ(add("REG_DWORD", "ten"), 1);
    // Three hex digits cannot form whole bytes.
    EXPECT_EQ(add("REG_BINARY", "abc"), 1);
    EXPECT_EQ(add("REG_BINARY", "zz"), 1);
    // A string holding this character is refused with exit code 1, as is the unknown type below.
    EXPECT_EQ(add("REG_SZ", "\u4e2d"), 1);
    EXPECT_EQ(add("REG_EXPAND", "x"), 1);
    // An unknown root and an unknown command are usage errors and exit 2, while data errors exit
    // 1.
    EXPECT_EQ(reg({QStringLiteral("add"), QStringLiteral("HKXX\\T")}).exitCode, 2);
    EXPECT_EQ(reg({QStringLiteral("rename"), QStringLiteral("HKCU\\T")}).exitCode, 2);
    // A root hive itself cannot be deleted.
    EXPECT_EQ(reg({QStringLiteral("delete"), QStringLiteral("HKCU"), QStringLiteral("/f")}).exitCode, 1);
    HKEY k = 0;
    // None of the refused adds left key T behind.
    EXPECT_EQ(Registry::OpenKey(HKEY_CURRENT_USER, QStringLiteral("T"), k), ERROR_FILE_NOT_FOUND);
}
