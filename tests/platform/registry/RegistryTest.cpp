#include "platform/registry/Registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { Registry::setRoot(dir.path()); }
    void TearDown() override { Registry::setRoot(QString()); }
    QTemporaryDir dir;
};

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
    EXPECT_EQ(Registry::readString(HKEY_CURRENT_USER, QStringLiteral("KestralynR2"), QStringLiteral("Language")),
              QString());
    Registry::setRoot(dir.path());

    EXPECT_EQ(Registry::readString(HKEY_CURRENT_USER, QStringLiteral("kestralynr2"), QStringLiteral("LANGUAGE")),
              QStringLiteral("Deutsch \u00e4"));
    ASSERT_EQ(Registry::OpenKey(HKEY_CURRENT_USER, QStringLiteral("a\\b"), key), ERROR_SUCCESS);
    int32_t type = 0;
    QByteArray data;
    ASSERT_EQ(Registry::QueryValue(key, QStringLiteral("bin"), &type, &data), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(data, QByteArray("\xff\xff", 2));
    QString name;
    ASSERT_EQ(Registry::EnumValue(key, 1, name), ERROR_SUCCESS);
    EXPECT_EQ(name, QStringLiteral("Num"));
    EXPECT_EQ(Registry::EnumValue(key, 2, name), ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(Registry::DeleteValue(key, QStringLiteral("NUM")), ERROR_SUCCESS);
    EXPECT_EQ(Registry::QueryValue(key, QStringLiteral("Num"), nullptr, nullptr), ERROR_FILE_NOT_FOUND);
    Registry::CloseKey(key);
    EXPECT_EQ(Registry::QueryValue(key, QStringLiteral("Bin"), nullptr, nullptr), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, MissingKeysDeleteRulesAndEnumeration)
{
    HKEY key = 0;
    EXPECT_EQ(Registry::OpenKey(HKEY_LOCAL_MACHINE, QStringLiteral("No\\Such"), key), ERROR_FILE_NOT_FOUND);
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

    EXPECT_EQ(Registry::DeleteKey(HKEY_CLASSES_ROOT, QStringLiteral("P")), ERROR_ACCESS_DENIED);
    EXPECT_EQ(Registry::DeleteKey(HKEY_CLASSES_ROOT, QStringLiteral("P\\Alpha")), ERROR_SUCCESS);
    EXPECT_TRUE(Registry::deleteTree(HKEY_CLASSES_ROOT, QStringLiteral("P")));
    EXPECT_EQ(Registry::OpenKey(HKEY_CLASSES_ROOT, QStringLiteral("P"), key), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, DamagedHiveLinesAreSkippedNotFatal)
{
    QFile f(dir.path() + QStringLiteral("/HKEY_CURRENT_USER.reg"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("NudoRegistry 1\n[K]\ngarbage\nV=1:41420043\n=zz\n[K%5C]\n");
    f.close();
    EXPECT_EQ(Registry::readString(HKEY_CURRENT_USER, QStringLiteral("K"), QStringLiteral("V")), QStringLiteral("AB"));
}

TEST_F(RegistryTest, OverlayIsShownReadOnlyWithItsParents)
{
    Registry::mount(HKEY_LOCAL_MACHINE, QStringLiteral("SYSTEM\\Enum\\BUS"), std::make_shared<FixedTree>());
    HKEY key = 0;
    ASSERT_EQ(Registry::OpenKey(HKEY_LOCAL_MACHINE, QStringLiteral("SYSTEM\\Enum"), key), ERROR_SUCCESS);
    QString name;
    ASSERT_EQ(Registry::EnumKey(key, 0, name), ERROR_SUCCESS);
    EXPECT_EQ(name, QStringLiteral("BUS"));
    Registry::CloseKey(key);
    EXPECT_EQ(Registry::readString(HKEY_LOCAL_MACHINE, QStringLiteral("system\\enum\\bus\\dev1"),
                                   QStringLiteral("PortName")),
              QStringLiteral("COM3"));
    ASSERT_EQ(Registry::OpenKey(HKEY_LOCAL_MACHINE, QStringLiteral("SYSTEM\\Enum\\BUS\\Dev1"), key), ERROR_SUCCESS);
    EXPECT_EQ(Registry::SetValue(key, QStringLiteral("X"), REG_SZ, "x"), ERROR_ACCESS_DENIED);
    Registry::CloseKey(key);
    EXPECT_FALSE(Registry::writeString(HKEY_LOCAL_MACHINE, QStringLiteral("SYSTEM\\Enum\\BUS\\New"),
                                       QStringLiteral("X"), QStringLiteral("x")));
    Registry::unmount(HKEY_LOCAL_MACHINE, QStringLiteral("SYSTEM\\Enum\\BUS"));
    EXPECT_EQ(Registry::OpenKey(HKEY_LOCAL_MACHINE, QStringLiteral("SYSTEM\\Enum"), key), ERROR_FILE_NOT_FOUND);
}
