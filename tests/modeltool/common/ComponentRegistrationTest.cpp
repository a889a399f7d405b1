/*
 * Tests how ComponentRegistration registers the Trelmo library in a fresh registry store. It
 * registers only when a libTrelmo.so is found in the folder given, it replaces a registration that
 * names a missing file, and it leaves one that works as it is. The registration is checked by
 * reading the stored path and by creating a Trelmo.Doc object.
 */
#include "Trelmo/Doc.h"
#include "modeltool/common/ComponentRegistration.h"
#include "platform/base/ComError.h"
#include "platform/com/ComServer.h"
#include "platform/registry/Registry.h"
#include "support/FakeSysfs.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Reads the default value under CLSID\{CLASS-ID}\InprocServer32, with the id in braces and upper
// case. The result is empty when the key is absent.
QString registeredLibrary()
{
    return Registry::readString(
        HKEY_CLASSES_ROOT,
        QStringLiteral("CLSID\\") + Doc::classId().toString(QUuid::WithBraces).toUpper() + QStringLiteral("\\InprocServer32"),
        QString());
}
} // namespace

TEST(ComponentRegistration, AStoreWithoutTheLibraryGetsTheOneBesideTheProgram)
{
    FakeSysfs store; // a fresh store: a new user, or another NUDO_REGISTRY_DIR
    EXPECT_FALSE(ComponentRegistration::isRegistered());
    EXPECT_THROW(ComServer::createObject(QStringLiteral("Trelmo.Doc")), ComError);

    QTemporaryDir empty;
    // A failed attempt writes nothing, which the empty read below confirms.
    EXPECT_FALSE(ComponentRegistration::ensureRegistered(empty.path())) << "no library beside the program";
    EXPECT_EQ(registeredLibrary(), QString());

    const QString beside = QDir(testenv::binDir()).filePath(QStringLiteral("libTrelmo.so"));
    ASSERT_TRUE(ComponentRegistration::ensureRegistered(testenv::binDir()));
    // Canonical paths are compared, so a link or relative form of the same file still matches.
    EXPECT_EQ(QFileInfo(registeredLibrary()).canonicalFilePath(), QFileInfo(beside).canonicalFilePath());
    EXPECT_TRUE(ComServer::createObject(QStringLiteral("Trelmo.Doc")));

    // A registration naming a library that is gone is made again; one that works is left as it is.
    ASSERT_TRUE(Registry::writeString(HKEY_CLASSES_ROOT,
                                      QStringLiteral("CLSID\\") + Doc::classId().toString(QUuid::WithBraces).toUpper() +
                                          QStringLiteral("\\InprocServer32"),
                                      QString(), empty.filePath(QStringLiteral("libTrelmo.so"))));
    // A stored path that points to a missing file counts as unregistered.
    EXPECT_FALSE(ComponentRegistration::isRegistered());
    ASSERT_TRUE(ComponentRegistration::ensureRegistered(testenv::binDir()));
    EXPECT_EQ(QFileInfo(registeredLibrary()).canonicalFilePath(), QFileInfo(beside).canonicalFilePath());
}
