/*
 * Exercises ComClassTable against a registry kept in a temporary folder: a table built from one
 * creatable class hands out a class factory that makes instances, refuses unknown classes and
 * interfaces, and writes and removes the registry entries for its server path and program id.
 */
#include "platform/com/ComClassTable.h"
#include "platform/registry/Registry.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class Widget : public ComObject {
public:
    static QUuid classId() { return QUuid(QStringLiteral("{0D5BDF39-6C53-4D8B-9C59-1F0E8D1C2A01}")); }
};

const QUuid kUnknown(QStringLiteral("{0D5BDF39-6C53-4D8B-9C59-1F0E8D1C2A02}"));
} // namespace

TEST(ComClassTable, HandsOutFactoriesAndRegistersItsClassesUnderTheirProgramIds)
{
    QTemporaryDir dir;
    // Every registry call now goes to the temporary folder; the empty root set at the end undoes
    // this for later tests.
    Registry::setRoot(dir.path());
    const ComClassTable table = {ComClassTable::creatable<Widget>("Test", "Widget")};

    const QUuid id = Widget::classId();
    const QUuid factoryIid = IClassFactory::interfaceId();
    void* out = nullptr;
    ASSERT_EQ(table.getClassObject(&id, &factoryIid, &out), ComResult::Ok);
    auto factory = ComPtr<IClassFactory>::attach(static_cast<IClassFactory*>(out));
    ComObject* object = nullptr;
    ASSERT_EQ(factory->CreateInstance(QUuid(), &object), ComResult::Ok);
    ASSERT_NE(object, nullptr);
    object->Release();

    const QUuid otherIid = kUnknown;
    EXPECT_EQ(table.getClassObject(&kUnknown, &factoryIid, &out), ComResult::ClassNotAvailable);
    EXPECT_EQ(table.getClassObject(&id, &otherIid, &out), ComResult::NoInterface);
    // A refused request leaves the out pointer null.
    EXPECT_EQ(out, nullptr);

    // An empty library path is refused with SelfRegClass.
    EXPECT_EQ(table.registerAll(QString()), ComResult::SelfRegClass);
    ASSERT_EQ(table.registerAll(QStringLiteral("/opt/nudo/libTest.so")), ComResult::Ok);
    EXPECT_EQ(ComServer::serverKey(id), QStringLiteral("CLSID\\{0D5BDF39-6C53-4D8B-9C59-1F0E8D1C2A01}\\InprocServer32"));
    EXPECT_EQ(Registry::readString(HKEY_CLASSES_ROOT, ComServer::serverKey(id), QString()),
              QStringLiteral("/opt/nudo/libTest.so"));
    // The program id "Test.Widget" joins the two names given to creatable, and its CLSID value
    // holds the braced class id in upper case.
    EXPECT_EQ(Registry::readString(HKEY_CLASSES_ROOT, QStringLiteral("Test.Widget\\CLSID"), QString()),
              id.toString(QUuid::WithBraces).toUpper());

    table.unregisterAll();
    EXPECT_TRUE(Registry::readString(HKEY_CLASSES_ROOT, ComServer::serverKey(id), QString()).isEmpty());
    Registry::setRoot(QString());
}
