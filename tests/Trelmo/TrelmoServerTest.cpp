#include "Trelmo/CStringBuilder.h"
#include "Trelmo/Doc.h"
#include "platform/base/ComError.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComServer.h"
#include "platform/registry/Registry.h"
#include "support/FakeSysfs.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QTemporaryDir>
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

// A program that links the library and finds another copy registered keeps to the one it has: two copies would
// each keep their own program-wide state.
TEST(TrelmoServer, AProgramThatLinksTheLibraryUsesItsOwnCopy)
{
    FakeSysfs store;
    QTemporaryDir elsewhere;
    const QString copy = elsewhere.filePath(QStringLiteral("libTrelmo.so"));
    ASSERT_TRUE(QFile::copy(testenv::binDir() + QStringLiteral("/libTrelmo.so"), copy));
    ASSERT_EQ(ComServer::registerClass({QUuid(QStringLiteral("{84C89F96-9F1F-4BC7-A9C7-68F527D17600}")),
                                        QStringLiteral("Trelmo.Doc"), QStringLiteral("Doc")},
                                       copy),
              0);

    const ComPtr<ComObject> doc = ComServer::createObject(QStringLiteral("Trelmo.Doc"));
    EXPECT_NE(dynamic_cast<Doc*>(doc.get()), nullptr);
    EXPECT_EQ(::dlopen(QFile::encodeName(copy).constData(), RTLD_NOW | RTLD_NOLOAD), nullptr);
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
