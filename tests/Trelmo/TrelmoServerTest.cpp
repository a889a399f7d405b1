/*
 * Tests the Trelmo library as a component server: its four exported entry points, registration and
 * unregistration in the registry, and creation of its classes by class or program identifier
 * through ComServer. The checks use dynamic_cast on created objects, so they pass only when the
 * object comes from the library this test program links; one test checks that a registered second
 * copy is not loaded.
 */
#include "Trelmo/CStringBuilder.h"
#include "Trelmo/Doc.h"
#include "Trelmo/FontFunctions.h"
#include "Trelmo/Fontobj.h"
#include "Trelmo/HTMLHelp.h"
#include "Trelmo/IStatusCallBack.h"
#include "Trelmo/Inifile.h"
#include "Trelmo/Properties.h"
#include "Trelmo/Property.h"
#include "Trelmo/Timer.h"
#include "Trelmo/TimerEvent.h"
#include "platform/base/ComError.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComServer.h"
#include "platform/registry/Registry.h"
#include "support/FakeSysfs.h"
#include "support/RegisteredLibrary.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <gtest/gtest.h>

extern "C" {
// Resolved by linking against the library; these tests treat a return of 0 as success.
int32_t DllRegisterServer();
int32_t DllUnregisterServer();
int32_t DllGetClassObject(const QUuid*, const QUuid*, void**);
int32_t DllCanUnloadNow();
}

TEST(TrelmoServer, TheLibraryExportsTheFourEntryPoints)
{
    // RTLD_NOLOAD gives a handle only if the library is already loaded, as the link makes it, and
    // loads nothing new.
    void* handle = ::dlopen(QFile::encodeName(testenv::binDir() + QStringLiteral("/libTrelmo.so")).constData(),
                            RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    // Each of the four names must resolve to a symbol.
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
    // A file copy under a temporary directory, then registered as the server for Trelmo.Doc.
    const QString copy = elsewhere.filePath(QStringLiteral("libTrelmo.so"));
    ASSERT_TRUE(QFile::copy(testenv::binDir() + QStringLiteral("/libTrelmo.so"), copy));
    ASSERT_EQ(ComServer::registerClass({QUuid(QStringLiteral("{84C89F96-9F1F-4BC7-A9C7-68F527D17600}")),
                                        QStringLiteral("Trelmo.Doc"), QStringLiteral("Doc")},
                                       copy),
              0);

    // Creation still yields this program's own Doc type, so the cast succeeds.
    const ComPtr<ComObject> doc = ComServer::createObject(QStringLiteral("Trelmo.Doc"));
    EXPECT_NE(dynamic_cast<Doc*>(doc.get()), nullptr);
    // RTLD_NOLOAD on the copy gives null: the copy was not loaded.
    EXPECT_EQ(::dlopen(QFile::encodeName(copy).constData(), RTLD_NOW | RTLD_NOLOAD), nullptr);
}

TEST(TrelmoServer, ClassesAreCreatedByIdentifierOnlyOnceRegistered)
{
    FakeSysfs store;
    const QString docId = QStringLiteral("{84C89F96-9F1F-4BC7-A9C7-68F527D17600}");
    try {
        // Before registration, creating by class id raises 429.
        ComServer::createObject(docId);
        FAIL() << "created without registration";
    } catch (const ComError& e) {
        EXPECT_EQ(e.number(), 429);
    }

    ASSERT_EQ(DllRegisterServer(), 0);
    // Registration maps the program id to the class id and records the type library's name and a
    // path under 409\linux64 ending in the library's file name.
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
    // A class with no factory: ClassNotAvailable, and out stays null.
    EXPECT_EQ(DllGetClassObject(&node, nullptr, &out), ComResult::ClassNotAvailable);
    EXPECT_EQ(out, nullptr);

    ASSERT_EQ(DllUnregisterServer(), 0);
    // After unregistration the program id no longer creates anything, and the whole type library
    // key is gone.
    EXPECT_THROW(ComServer::createObject(QStringLiteral("Trelmo.Doc")), ComError);
    HKEY key = 0;
    EXPECT_EQ(
        Registry::OpenKey(HKEY_CLASSES_ROOT, QStringLiteral("TypeLib\\{A1479582-840D-454E-AFA1-1F294A73E063}"), key),
        ERROR_FILE_NOT_FOUND);
}

TEST(TrelmoServer, UtilityClassesAreCreatedByClassAndProgramIdentifier)
{
    RegisteredLibrary library;
    struct Row {
        const char* classId;
        const char* programId;
        bool (*isIt)(ComObject*);
    };
    const Row rows[] = {
        {"{E359AC7E-BDD0-4EFD-A599-69AB4D133DAD}", "Trelmo.Properties",
         [](ComObject* o) { return dynamic_cast<Properties*>(o) != nullptr; }},
        {"{FC6E397B-D7DF-40C8-9BED-6F20A010925E}", "Trelmo.Property",
         [](ComObject* o) { return dynamic_cast<Property*>(o) != nullptr; }},
        {"{F68B030E-4880-473D-96DA-2F7B7ADCFB79}", "Trelmo.Fontobj",
         [](ComObject* o) { return dynamic_cast<Fontobj*>(o) != nullptr; }},
        {"{BA2B2237-192D-4EA1-8280-2F80DE0E0110}", "Trelmo.TimerEvent",
         [](ComObject* o) { return dynamic_cast<TimerEvent*>(o) != nullptr; }},
        {"{3685747D-6C94-476B-BBC8-139832106318}", "Trelmo.Timer",
         [](ComObject* o) { return dynamic_cast<Timer*>(o) != nullptr; }},
        {"{9783DB6D-135D-424A-A232-C5F61BBAC0E4}", "Trelmo.Inifile",
         [](ComObject* o) { return dynamic_cast<Inifile*>(o) != nullptr; }},
        {"{44F95FEE-BC0B-477A-9319-46253A0CB212}", "Trelmo.IStatusCallBack",
         [](ComObject* o) { return dynamic_cast<IStatusCallBack*>(o) != nullptr; }},
    };
    // Each class must come out of both its class id and its program id, checked by its dynamic
    // type.
    for (const Row& row : rows) {
        EXPECT_TRUE(row.isIt(ComServer::createObject(QString::fromLatin1(row.classId)).get())) << row.programId;
        EXPECT_TRUE(row.isIt(ComServer::createObject(QString::fromLatin1(row.programId)).get())) << row.programId;
    }

    // The ini file's sections and keys come only from an Inifile.
    for (const char* id : {"{6FD4D937-1BA2-41A5-AEE4-E268724298EE}", "{D34F0D23-F8AC-4FF7-9E5D-83A4B67EEAB7}",
                           "{2D1C7E5A-5AD9-42CA-A463-9553E0F398F6}", "{5DF066E2-E73D-408C-B69B-67EAD6EC9483}"}) {
        void* out = nullptr;
        const QUuid classId = QUuid::fromString(QLatin1String(id));
        EXPECT_EQ(DllGetClassObject(&classId, nullptr, &out), ComResult::ClassNotAvailable) << id;
    }
}

TEST(TrelmoServer, FontAndHelpClassesAreCreatableByName)
{
    FakeSysfs store;
    // Registration also maps the FontFunctions and HTMLHelp program ids to their class ids.
    ASSERT_EQ(DllRegisterServer(), 0);
    EXPECT_EQ(Registry::readString(HKEY_CLASSES_ROOT, QStringLiteral("Trelmo.FontFunctions\\CLSID"), QString()),
              QStringLiteral("{377D60F6-FBF7-4A18-8740-071A71294923}"));
    EXPECT_EQ(Registry::readString(HKEY_CLASSES_ROOT, QStringLiteral("Trelmo.HTMLHelp\\CLSID"), QString()),
              QStringLiteral("{38AD1ABF-88FA-4BBB-812D-B75B53835F4A}"));
    const ComPtr<ComObject> fonts = ComServer::createObject(QStringLiteral("Trelmo.FontFunctions"));
    EXPECT_NE(dynamic_cast<FontFunctions*>(fonts.get()), nullptr);
    // Each created object answers for the interface id given.
    EXPECT_TRUE(fonts->supportsInterface(QUuid(QStringLiteral("{1274620F-DE39-45B6-BA4C-B6CA5B08021F}"))));
    const ComPtr<ComObject> help = ComServer::createObject(QStringLiteral("Trelmo.HTMLHelp"));
    EXPECT_NE(dynamic_cast<HTMLHelp*>(help.get()), nullptr);
    EXPECT_TRUE(help->supportsInterface(QUuid(QStringLiteral("{E1E9A225-6B53-4F56-94B7-250663E2E4FA}"))));
}
