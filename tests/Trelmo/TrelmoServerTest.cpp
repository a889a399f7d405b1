#include "Trelmo/CStringBuilder.h"
#include "Trelmo/Doc.h"
#include "Trelmo/FontFunctions.h"
#include "Trelmo/HTMLHelp.h"
#include "platform/ClassFactory.h"
#include "platform/ComError.h"
#include "platform/ComServer.h"
#include "platform/Registry.h"
#include "support/FakeSysfs.h"
#include "support/TestEnv.h"

#include <QFile>
#include <dlfcn.h>
#include <gtest/gtest.h>

extern "C" {
int32_t DllRegisterServer();
int32_t DllUnregisterServer();
int32_t DllGetClassObject(const QUuid*, const QUuid*, void**);
int32_t DllCanUnloadNow();
}

TEST(TrelmoServer, TheLibraryExportsTheFourEntryPoints)
{
    void* handle = ::dlopen(QFile::encodeName(testenv::binDir() + QStringLiteral("/libTrelmo.so")).constData(),
                            RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    for (const char* name : {"DllRegisterServer", "DllUnregisterServer", "DllGetClassObject", "DllCanUnloadNow"})
        EXPECT_NE(::dlsym(handle, name), nullptr) << name;
    ::dlclose(handle);
}

TEST(TrelmoServer, ClassesAreCreatedByIdentifierOnlyOnceRegistered)
{
    FakeSysfs store;
    const QString docId = QStringLiteral("{84C89F96-9F1F-4BC7-A9C7-68F527D17600}");
    try {
        ComServer::createObject(docId);
        FAIL() << "created without registration";
    } catch (const ComError& e) {
        EXPECT_EQ(e.number(), 429);
    }

    ASSERT_EQ(DllRegisterServer(), 0);
    EXPECT_EQ(Registry::readString(HKEY_CLASSES_ROOT, QStringLiteral("Trelmo.Doc\\CLSID"), QString()), docId);
    const QString typeLib = QStringLiteral("TypeLib\\{A1479582-840D-454E-AFA1-1F294A73E063}\\1.0");
    EXPECT_EQ(Registry::readString(HKEY_CLASSES_ROOT, typeLib, QString()), QStringLiteral("Trelmo"));
    EXPECT_TRUE(Registry::readString(HKEY_CLASSES_ROOT, typeLib + QStringLiteral("\\409\\linux64"), QString())
                    .endsWith(QStringLiteral("/libTrelmo.so")));
    const ComPtr<ComObject> doc = ComServer::createObject(docId);
    ASSERT_NE(dynamic_cast<Doc*>(doc.get()), nullptr);
    const ComPtr<ComObject> builder = ComServer::createObject(QStringLiteral("Trelmo.CStringBuilder"));
    ASSERT_NE(dynamic_cast<CStringBuilder*>(builder.get()), nullptr);

    // DocNode is not creatable by callers.
    void* out = nullptr;
    const QUuid node(QStringLiteral("{BDD6FE98-5FED-480B-BE71-797613D85610}"));
    EXPECT_EQ(DllGetClassObject(&node, nullptr, &out), ComResult::ClassNotAvailable);
    EXPECT_EQ(out, nullptr);

    ASSERT_EQ(DllUnregisterServer(), 0);
    EXPECT_THROW(ComServer::createObject(QStringLiteral("Trelmo.Doc")), ComError);
    HKEY key = 0;
    EXPECT_EQ(
        Registry::OpenKey(HKEY_CLASSES_ROOT, QStringLiteral("TypeLib\\{A1479582-840D-454E-AFA1-1F294A73E063}"), key),
        ERROR_FILE_NOT_FOUND);
}

TEST(TrelmoServer, FontAndHelpClassesAreCreatableByName)
{
    FakeSysfs store;
    ASSERT_EQ(DllRegisterServer(), 0);
    EXPECT_EQ(Registry::readString(HKEY_CLASSES_ROOT, QStringLiteral("Trelmo.FontFunctions\\CLSID"), QString()),
              QStringLiteral("{377D60F6-FBF7-4A18-8740-071A71294923}"));
    EXPECT_EQ(Registry::readString(HKEY_CLASSES_ROOT, QStringLiteral("Trelmo.HTMLHelp\\CLSID"), QString()),
              QStringLiteral("{38AD1ABF-88FA-4BBB-812D-B75B53835F4A}"));
    const ComPtr<ComObject> fonts = ComServer::createObject(QStringLiteral("Trelmo.FontFunctions"));
    EXPECT_NE(dynamic_cast<FontFunctions*>(fonts.get()), nullptr);
    EXPECT_TRUE(fonts->supportsInterface(QUuid(QStringLiteral("{1274620F-DE39-45B6-BA4C-B6CA5B08021F}"))));
    const ComPtr<ComObject> help = ComServer::createObject(QStringLiteral("Trelmo.HTMLHelp"));
    EXPECT_NE(dynamic_cast<HTMLHelp*>(help.get()), nullptr);
    EXPECT_TRUE(help->supportsInterface(QUuid(QStringLiteral("{E1E9A225-6B53-4F56-94B7-250663E2E4FA}"))));
}
