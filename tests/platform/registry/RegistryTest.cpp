/*
 * Tests the file-backed registry store, which keeps one text hive file per root key in the folder
 * given to setRoot and answers Win32-style calls with ERROR_ codes. A parsed hive is kept between
 * calls but follows changes others make to its file. A write takes the .lock file and replaces the
 * hive with a new file that keeps the old mode and owner. Unreadable hives are never written over,
 * damaged lines are dropped with the original copied aside once, and mounted overlays appear
 * read-only. The last test covers the case-insensitive name lookup of RegistryNode.
 */
#include "platform/registry/Registry.h"
#include "support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class RegistryTest : public ::testing::Test {
protected:
    // Each test gets its own empty store folder, and TearDown clears the root so the store is not
    // left on a folder that is removed with the fixture.
    void SetUp() override { Registry::setRoot(dir.path()); }
    void TearDown() override { Registry::setRoot(QString()); }
    QTemporaryDir dir;
};

// Counts the warnings logged while it lives.
class WarningCount {
public:
    // Installs its handler and zeroes the count. The count lives in a function-local static
    // because the handler is a plain function pointer with no object to reach. The previous
    // handler comes back on destruction; messages arriving in between are not passed on.
    WarningCount() { previous_ = qInstallMessageHandler(&WarningCount::handle); count() = 0; }
    ~WarningCount() { qInstallMessageHandler(previous_); }
    static int& count()
    {
        static int n = 0;
        return n;
    }

private:
    // Only warnings are counted; every other message is dropped without a count.
    static void handle(QtMsgType type, const QMessageLogContext&, const QString&)
    {
        if (type == QtWarningMsg)
            ++count();
    }
    QtMessageHandler previous_;
};

// An overlay whose snapshot is a fixed tree: one subkey Dev1 holding PortName as a REG_SZ value.
class FixedTree : public RegistryOverlay {
public:
    RegistryNode snapshot() const override
    {
        RegistryNode root;
        root.subkey(QStringLiteral("Dev1")).setValue(QStringLiteral("PortName"), REG_SZ, "COM3");
        return root;
    }
};

} // namespace

TEST_F(RegistryTest, ValuesSurviveInAFreshLoadAndNamesIgnoreCase)
{
    // A non-ASCII string checks that the text survives the hive file's encoding and a reload.
    ASSERT_TRUE(Registry::writeString(HKEY_CURRENT_USER, QStringLiteral("KestralynR2"), QStringLiteral("Language"),
                                      QStringLiteral("Deutsch \u00e4")));
    HKEY key = 0;
    ASSERT_EQ(Registry::CreateKey(HKEY_CURRENT_USER, QStringLiteral("A\\B"), key), ERROR_SUCCESS);
    ASSERT_EQ(Registry::SetValue(key, QStringLiteral("Bin"), REG_BINARY, QByteArray("\xff\xff", 2)), ERROR_SUCCESS);
    ASSERT_EQ(Registry::SetValue(key, QStringLiteral("Num"), REG_DWORD, QByteArray("\x01\0\0\0", 4)), ERROR_SUCCESS);
    Registry::CloseKey(key);

    // Another folder and back forces a reload from the files.
    QTemporaryDir other;
    Registry::setRoot(other.path());
    // The other folder holds no such value, so what the store shows belongs to the root it was
    // loaded from.
    EXPECT_EQ(Registry::readString(HKEY_CURRENT_USER, QStringLiteral("KestralynR2"), QStringLiteral("Language")),
              QString());
    Registry::setRoot(dir.path());

    // Key and value names in a case other than the one written still match.
    EXPECT_EQ(Registry::readString(HKEY_CURRENT_USER, QStringLiteral("kestralynr2"), QStringLiteral("LANGUAGE")),
              QStringLiteral("Deutsch \u00e4"));
    ASSERT_EQ(Registry::OpenKey(HKEY_CURRENT_USER, QStringLiteral("a\\b"), key), ERROR_SUCCESS);
    int32_t type = 0;
    QByteArray data;
    ASSERT_EQ(Registry::QueryValue(key, QStringLiteral("bin"), &type, &data), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(data, QByteArray("\xff\xff", 2));
    QString name;
    // Index 1 is Num, and index 2 is past the end of the two values.
    ASSERT_EQ(Registry::EnumValue(key, 1, name), ERROR_SUCCESS);
    EXPECT_EQ(name, QStringLiteral("Num"));
    EXPECT_EQ(Registry::EnumValue(key, 2, name), ERROR_NO_MORE_ITEMS);
    // Deletion matches the value name regardless of case.
    EXPECT_EQ(Registry::DeleteValue(key, QStringLiteral("NUM")), ERROR_SUCCESS);
    EXPECT_EQ(Registry::QueryValue(key, QStringLiteral("Num"), nullptr, nullptr), ERROR_FILE_NOT_FOUND);
    Registry::CloseKey(key);
    // The handle was closed above, so it is rejected.
    EXPECT_EQ(Registry::QueryValue(key, QStringLiteral("Bin"), nullptr, nullptr), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, MissingKeysDeleteRulesAndEnumeration)
{
    HKEY key = 0;
    EXPECT_EQ(Registry::OpenKey(HKEY_LOCAL_MACHINE, QStringLiteral("No\\Such"), key), ERROR_FILE_NOT_FOUND);
    // zeta is created before Alpha, yet the enumeration below returns Alpha first: subkeys come in
    // name order, not creation order.
    ASSERT_EQ(Registry::CreateKey(HKEY_CLASSES_ROOT, QStringLiteral("P\\zeta"), key), ERROR_SUCCESS);
    Registry::CloseKey(key);
    ASSERT_EQ(Registry::CreateKey(HKEY_CLASSES_ROOT, QStringLiteral("P\\Alpha"), key), ERROR_SUCCESS);
    Registry::CloseKey(key);
    ASSERT_EQ(Registry::OpenKey(HKEY_CLASSES_ROOT, QStringLiteral("P"), key), ERROR_SUCCESS);
    QString name;
    ASSERT_EQ(Registry::EnumKey(key, 0, name), ERROR_SUCCESS);
    EXPECT_EQ(name, QStringLiteral("Alpha"));
    ASSERT_EQ(Registry::EnumKey(key, 1, name), ERROR_SUCCESS);
    EXPECT_EQ(name, QStringLiteral("zeta"));
    EXPECT_EQ(Registry::EnumKey(key, 2, name), ERROR_NO_MORE_ITEMS);
    Registry::CloseKey(key);

    // DeleteKey refuses a key that still has subkeys, while deleteTree removes a key with
    // everything below it.
    EXPECT_EQ(Registry::DeleteKey(HKEY_CLASSES_ROOT, QStringLiteral("P")), ERROR_ACCESS_DENIED);
    EXPECT_EQ(Registry::DeleteKey(HKEY_CLASSES_ROOT, QStringLiteral("P\\Alpha")), ERROR_SUCCESS);
    EXPECT_TRUE(Registry::deleteTree(HKEY_CLASSES_ROOT, QStringLiteral("P")));
    EXPECT_EQ(Registry::OpenKey(HKEY_CLASSES_ROOT, QStringLiteral("P"), key), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, DamagedHiveLinesAreSkippedNotFatal)
{
    // Each root key's hive lives in a file named after the root with a .reg suffix.
    QFile f(dir.path() + QStringLiteral("/HKEY_CURRENT_USER.reg"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Lines that do not parse are skipped, and V, whose data the test expects to read as AB, is
    // still found under K.
    f.write("NudoRegistry 1\n[K]\ngarbage\nV=1:41420043\n=zz\n[K%5C]\n");
    f.close();
    EXPECT_EQ(Registry::readString(HKEY_CURRENT_USER, QStringLiteral("K"), QStringLiteral("V")), QStringLiteral("AB"));
}

TEST_F(RegistryTest, OverlayIsShownReadOnlyWithItsParents)
{
    // Mounting at SYSTEM\Enum\BUS makes SYSTEM and SYSTEM\Enum appear although no hive file holds
    // them.
    Registry::mount(HKEY_LOCAL_MACHINE, QStringLiteral("SYSTEM\\Enum\\BUS"), std::make_shared<FixedTree>());
    HKEY key = 0;
    ASSERT_EQ(Registry::OpenKey(HKEY_LOCAL_MACHINE, QStringLiteral("SYSTEM\\Enum"), key), ERROR_SUCCESS);
    QString name;
    ASSERT_EQ(Registry::EnumKey(key, 0, name), ERROR_SUCCESS);
    EXPECT_EQ(name, QStringLiteral("BUS"));
    Registry::CloseKey(key);
    // Paths into the overlay match regardless of case, as stored keys do.
    EXPECT_EQ(Registry::readString(HKEY_LOCAL_MACHINE, QStringLiteral("system\\enum\\bus\\dev1"),
                                   QStringLiteral("PortName")),
              QStringLiteral("COM3"));
    ASSERT_EQ(Registry::OpenKey(HKEY_LOCAL_MACHINE, QStringLiteral("SYSTEM\\Enum\\BUS\\Dev1"), key), ERROR_SUCCESS);
    // Keys from an overlay are read-only: both setting a value and creating a key below the mount
    // fail.
    EXPECT_EQ(Registry::SetValue(key, QStringLiteral("X"), REG_SZ, "x"), ERROR_ACCESS_DENIED);
    Registry::CloseKey(key);
    EXPECT_FALSE(Registry::writeString(HKEY_LOCAL_MACHINE, QStringLiteral("SYSTEM\\Enum\\BUS\\New"),
                                       QStringLiteral("X"), QStringLiteral("x")));
    Registry::unmount(HKEY_LOCAL_MACHINE, QStringLiteral("SYSTEM\\Enum\\BUS"));
    // Unmounting also removes the parent keys the mount brought in.
    EXPECT_EQ(Registry::OpenKey(HKEY_LOCAL_MACHINE, QStringLiteral("SYSTEM\\Enum"), key), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, AHiveThatCannotBeReadIsNeverWrittenOver)
{
    const QString hive = dir.filePath(QStringLiteral("HKEY_CURRENT_USER.reg"));
    const QByteArray settings = "NudoRegistry 1\n[Ports]\nCOM5=1:2f6465762f74747955534233\n";
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    // Each case leaves the hive unreadable in a different way before the same calls run.
    const Case cases[] = {
        // A read error: the file opens but every read fails.
        {"read error", [&] { ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), hive)); }},
        // No read permission; the superuser reads it all the same.
        {"no permission",
         [&] {
             ASSERT_TRUE(testenv::writeBytes(hive, settings));
             ::chmod(QFile::encodeName(hive).constData(), 0200);
         }},
    };
    for (const Case& c : cases) {
        // The superuser reads the file despite its mode, so that case tests nothing when run as
        // root.
        if (std::string(c.name) == "no permission" && ::geteuid() == 0)
            continue;
        SCOPED_TRACE(c.name);
        // The path is cleared first so a link or a new file can be made there.
        QFile::remove(hive);
        c.make();
        // The file's bytes are compared after the calls to show that nothing was written.
        const QByteArray before = testenv::fileBytes(hive);
        WarningCount warnings;
        // With the hive unreadable, reads find nothing, writes fail, and creating a key returns a
        // read or access error instead of starting an empty hive over the file.
        EXPECT_EQ(Registry::readString(HKEY_CURRENT_USER, QStringLiteral("Ports"), QStringLiteral("COM5")), QString());
        EXPECT_FALSE(Registry::writeString(HKEY_CURRENT_USER, QStringLiteral("Ports"), QStringLiteral("COM6"),
                                           QStringLiteral("/dev/ttyS9")));
        HKEY key = 0;
        const int32_t rc = Registry::CreateKey(HKEY_CURRENT_USER, QStringLiteral("New"), key);
        EXPECT_TRUE(rc == ERROR_READ_FAULT || rc == ERROR_ACCESS_DENIED) << rc;
        // Three failed calls on the same hive log a single warning.
        EXPECT_EQ(warnings.count(), 1) << "logged once";
        // The link must still be a link; a rewrite that replaced the file would have left a plain
        // file there.
        EXPECT_EQ(QFileInfo(hive).isSymLink(), std::string(c.name) == "read error");
        ::chmod(QFile::encodeName(hive).constData(), 0600);
        // Read permission was restored on the line before, so the bytes can be read back.
        EXPECT_EQ(testenv::fileBytes(hive), before);
        QFile::remove(hive);
    }
    // Readable again: changes go through.
    EXPECT_TRUE(Registry::writeString(HKEY_CURRENT_USER, QStringLiteral("Ports"), QStringLiteral("COM6"),
                                      QStringLiteral("/dev/ttyS9")));
}

TEST_F(RegistryTest, ADamagedKeyLineDropsItsValuesAndTheHiveIsKeptOnceBeforeTheRewrite)
{
    const QString hive = dir.filePath(QStringLiteral("HKEY_LOCAL_MACHINE.reg"));
    // Section B's header lacks its closing bracket, and w's data has an odd number of hex digits.
    const QByteArray damaged = "NudoRegistry 1\n[A]\nx=1:4100\n[B\ny=1:4200\n[C]\nz=1:4300\nw=1:4\n";
    ASSERT_TRUE(testenv::writeBytes(hive, damaged));
    const auto read = [](const char* key, const char* value) {
        return Registry::readString(HKEY_LOCAL_MACHINE, QString::fromLatin1(key), QString::fromLatin1(value));
    };
    // x under A and z under C still read, y is dropped instead of landing under A, and w is
    // dropped on its own.
    EXPECT_EQ(read("A", "x"), QStringLiteral("A"));
    EXPECT_EQ(read("A", "y"), QString()) << "the value of the damaged key does not land under the one before";
    EXPECT_EQ(read("C", "z"), QStringLiteral("C"));
    EXPECT_EQ(read("C", "w"), QString()) << "odd hex digits";

    // The first write after a damaged hive was loaded copies the original bytes to a .damaged file
    // beside it and writes the hive without the dropped lines.
    ASSERT_TRUE(Registry::writeString(HKEY_LOCAL_MACHINE, QStringLiteral("D"), QStringLiteral("v"), QStringLiteral("D")));
    EXPECT_EQ(testenv::fileBytes(hive + QStringLiteral(".damaged")), damaged);
    EXPECT_FALSE(testenv::fileBytes(hive).contains("y="));
    // A second write leaves the .damaged copy as it was.
    ASSERT_TRUE(Registry::writeString(HKEY_LOCAL_MACHINE, QStringLiteral("D"), QStringLiteral("v"), QStringLiteral("E")));
    EXPECT_EQ(testenv::fileBytes(hive + QStringLiteral(".damaged")), damaged)
        << "kept once, not replaced by the clean hive";
    EXPECT_EQ(read("A", "x"), QStringLiteral("A"));
    EXPECT_EQ(read("D", "v"), QStringLiteral("E"));

    bool wasDamaged = true;
    // A trailing blank line is not damage; parseHive reports damage through its second argument.
    Registry::parseHive("NudoRegistry 1\n[K]\nV=1:41\n\n", &wasDamaged);
    EXPECT_FALSE(wasDamaged);
}

TEST_F(RegistryTest, ARewriteKeepsTheOwnerGroupAndModeOfTheHive)
{
    const QString hive = dir.filePath(QStringLiteral("HKEY_CURRENT_USER.reg"));
    // A hive the store creates gets mode 0600.
    ASSERT_TRUE(Registry::writeString(HKEY_CURRENT_USER, QStringLiteral("K"), QStringLiteral("V"), QStringLiteral("1")));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(hive).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u) << "a new hive";

    const QByteArray native = QFile::encodeName(hive);
    // Widens the mode to 0640 to see the rewrite keep it.
    ASSERT_EQ(::chmod(native.constData(), 0640), 0);
    // The superuser writing a user's store: the file stays the user's.
    const bool root = ::geteuid() == 0;
    if (root) {
        // Only the superuser can give the file to other ids; 4321 and 4322 are arbitrary.
        ASSERT_EQ(::chown(native.constData(), 4321, 4322), 0);
    }
    ASSERT_TRUE(Registry::writeString(HKEY_CURRENT_USER, QStringLiteral("K"), QStringLiteral("V"), QStringLiteral("2")));
    ASSERT_EQ(::stat(native.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 4322u);
    }
    EXPECT_EQ(Registry::readString(HKEY_CURRENT_USER, QStringLiteral("K"), QStringLiteral("V")), QStringLiteral("2"));
    // The file used for the rewrite is gone afterwards, and only the hive and the .lock file
    // written with it remain.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({QStringLiteral(".lock"), QStringLiteral("HKEY_CURRENT_USER.reg")}))
        << "no temporary file is left";
}

TEST_F(RegistryTest, AChangeWithoutTheLockFails)
{
    ASSERT_TRUE(Registry::writeString(HKEY_CURRENT_USER, QStringLiteral("K"), QStringLiteral("V"), QStringLiteral("1")));
    const QString lock = dir.filePath(QStringLiteral(".lock"));
    // A directory in place of .lock cannot be taken as the lock, so the change must fail.
    ASSERT_TRUE(QFile::remove(lock));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral(".lock")));
    HKEY key = 0;
    // Opening a key works without the lock; only the change is refused.
    ASSERT_EQ(Registry::OpenKey(HKEY_CURRENT_USER, QStringLiteral("K"), key), ERROR_SUCCESS);
    EXPECT_EQ(Registry::SetValue(key, QStringLiteral("V"), REG_SZ, QByteArray("2", 2)), ERROR_LOCK_VIOLATION);
    Registry::CloseKey(key);
    // The value still holds 1 after the failed change.
    EXPECT_EQ(Registry::readString(HKEY_CURRENT_USER, QStringLiteral("K"), QStringLiteral("V")), QStringLiteral("1"));
}

// The hive is kept parsed between calls; a change another program (or an editor) makes to the file is seen by the
// next read, and the next write keeps it.
TEST_F(RegistryTest, TheKeptHiveFollowsChangesMadeToTheFileByOthers)
{
    const QString hive = dir.filePath(QStringLiteral("HKEY_CURRENT_USER.reg"));
    struct Case {
        const char* how;
        std::function<void(const QByteArray&)> write;
    };
    // A rename gives the hive a new inode, while an in-place rewrite keeps the old one; the store
    // must notice both.
    const Case cases[] = {
        // As another program using the store writes: a new file renamed over the hive.
        {"renamed over",
         [&](const QByteArray& text) {
             ASSERT_TRUE(testenv::writeBytes(hive + QStringLiteral(".other"), text));
             ASSERT_TRUE(::rename(QFile::encodeName(hive + QStringLiteral(".other")).constData(),
                                  QFile::encodeName(hive).constData()) == 0);
         }},
        // As an editor may write: the same file, rewritten in place.
        {"rewritten in place", [&](const QByteArray& text) { ASSERT_TRUE(testenv::writeBytes(hive, text)); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Fresh names per case, so the second case cannot pass on data left by the first.
        const QString own = QStringLiteral("Own%1").arg(n);
        const QString other = QStringLiteral("Other%1").arg(n++);
        // The write and read leave the hive parsed and kept before its file is changed.
        ASSERT_TRUE(Registry::writeString(HKEY_CURRENT_USER, QStringLiteral("Ports"), own, QStringLiteral("a")));
        EXPECT_EQ(Registry::readString(HKEY_CURRENT_USER, QStringLiteral("Ports"), own), QStringLiteral("a"));
        // Appends a new section with one value to the current file contents.
        c.write(testenv::fileBytes(hive) + "[" + other.toLatin1() + "]\nName=1:7800\n");
        // The value is named in another case, and the read must pick up the changed file.
        EXPECT_EQ(Registry::readString(HKEY_CURRENT_USER, other, QStringLiteral("name")), QStringLiteral("x"));
        // The write starts from the changed file, so the appended section must survive it.
        ASSERT_TRUE(Registry::writeString(HKEY_CURRENT_USER, QStringLiteral("Ports"), own, QStringLiteral("b")));
        const QByteArray text = testenv::fileBytes(hive);
        EXPECT_TRUE(text.contains("[" + other.toLatin1() + "]\nName=1:7800\n")) << text.constData();
        EXPECT_EQ(Registry::readString(HKEY_CURRENT_USER, QStringLiteral("Ports"), own), QStringLiteral("b"));
    }
}

// Saving a value the store already holds leaves the hive file alone; any difference (data, type, a value the file
// changed under the program) is written.
TEST_F(RegistryTest, SavingTheSameValueAgainDoesNotRewriteTheHive)
{
    const QString hive = dir.filePath(QStringLiteral("HKEY_CURRENT_USER.reg"));
    // Gives 0 when the hive cannot be stat'ed. Each real rewrite replaces the file and so changes
    // the inode.
    const auto inode = [&] {
        struct stat st {};
        return ::stat(QFile::encodeName(hive).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    HKEY key = 0;
    ASSERT_EQ(Registry::CreateKey(HKEY_CURRENT_USER, QStringLiteral("Tool"), key), ERROR_SUCCESS);
    ASSERT_EQ(Registry::SetValue(key, QStringLiteral("Language"), REG_SZ, "English"), ERROR_SUCCESS);
    const ino_t first = inode();
    ASSERT_NE(first, ino_t(0));
    // The same type and data under a name differing only in case leave the inode unchanged,
    // because nothing was written.
    EXPECT_EQ(Registry::SetValue(key, QStringLiteral("LANGUAGE"), REG_SZ, "English"), ERROR_SUCCESS);
    EXPECT_EQ(inode(), first);
    // The same bytes under another type count as a change.
    EXPECT_EQ(Registry::SetValue(key, QStringLiteral("Language"), REG_BINARY, "English"), ERROR_SUCCESS);
    const ino_t retyped = inode();
    EXPECT_NE(retyped, first);
    EXPECT_EQ(Registry::SetValue(key, QStringLiteral("Language"), REG_SZ, "English"), ERROR_SUCCESS);
    EXPECT_NE(inode(), retyped);
    EXPECT_EQ(Registry::readString(HKEY_CURRENT_USER, QStringLiteral("Tool"), QStringLiteral("Language")),
              QStringLiteral("English"));
    // Another program changed the value in the file: saving the program's value writes it back.
    QByteArray text = testenv::fileBytes(hive);
    // Changes the value's data in the file as another program would, while the store's kept copy
    // still holds English.
    text.replace(QByteArray("English").toHex(), QByteArray("Deutsch").toHex());
    ASSERT_TRUE(testenv::writeBytes(hive, text));
    // The saved value matches the kept copy, but the file now differs, so the save must write it
    // back.
    EXPECT_EQ(Registry::SetValue(key, QStringLiteral("Language"), REG_SZ, "English"), ERROR_SUCCESS);
    Registry::CloseKey(key);
    EXPECT_EQ(Registry::readString(HKEY_CURRENT_USER, QStringLiteral("Tool"), QStringLiteral("Language")),
              QStringLiteral("English"));
}

// Names are found through an index that must follow every change of the lists, also one made from outside.
TEST(RegistryNode, NamesAreFoundWithoutRegardToCaseThroughAdditionsAndRemovals)
{
    RegistryNode node;
    // 50 values and 50 subkeys, each subkey holding one value N.
    for (int i = 0; i < 50; ++i) {
        node.setValue(QStringLiteral("Value%1").arg(i), REG_DWORD, QByteArray::number(i));
        node.subkey(QStringLiteral("Key%1").arg(i)).setValue(QStringLiteral("N"), REG_DWORD, QByteArray::number(i));
    }
    // Removal matches names regardless of case, and a second removal of the same name finds
    // nothing.
    EXPECT_TRUE(node.removeValue(QStringLiteral("VALUE10")));
    EXPECT_TRUE(node.removeSubkey(QStringLiteral("key10")));
    EXPECT_FALSE(node.removeValue(QStringLiteral("Value10")));
    EXPECT_EQ(node.findValue(QStringLiteral("value10")), nullptr);
    ASSERT_NE(node.findValue(QStringLiteral("VALUE11")), nullptr);
    EXPECT_EQ(node.findValue(QStringLiteral("VALUE11"))->data, QByteArray("11"));
    ASSERT_NE(node.findSubkey(QStringLiteral("KEY49")), nullptr);
    EXPECT_EQ(node.findSubkey(QStringLiteral("KEY49"))->findValue(QStringLiteral("n"))->data, QByteArray("49"));

    // A name set again keeps its first spelling and place; a new one goes last.
    node.setValue(QStringLiteral("value5"), REG_SZ, "five");
    node.setValue(QStringLiteral("VALUE10"), REG_SZ, "ten");
    // Value5 keeps index 5 and its first spelling while taking the new type and data.
    EXPECT_EQ(node.values[5].name, QStringLiteral("Value5"));
    EXPECT_EQ(node.values[5].data, QByteArray("five"));
    // VALUE10 was removed above, so setting it again adds it at the end under the new spelling.
    EXPECT_EQ(node.values.back().name, QStringLiteral("VALUE10"));
    // subkey() returns the existing node for a name in any case instead of adding a second one.
    EXPECT_EQ(&node.subkey(QStringLiteral("KEY20")), node.findSubkey(QStringLiteral("Key20")));

    // Pushing onto the lists directly goes around setValue and subkey, yet lookups must still find
    // these names.
    node.values.push_back(RegistryValue{QStringLiteral("Outside"), REG_SZ, "o"});
    node.subkeys.emplace_back(QStringLiteral("OutsideKey"));
    EXPECT_NE(node.findValue(QStringLiteral("OUTSIDE")), nullptr);
    EXPECT_NE(node.findSubkey(QStringLiteral("outsidekey")), nullptr);
}
