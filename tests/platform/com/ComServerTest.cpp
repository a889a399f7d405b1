/*
 * Checks that ComServer::createObject raises error 429 whenever a class cannot be made, whether
 * named by program id or by braced class id, and that unregisterClass removes the program id key.
 */
#include "platform/base/ComError.h"
#include "platform/com/ComServer.h"
#include "platform/registry/Registry.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Gives the number of the ComError that creation throws, or 0 when creation succeeds.
int creationError(const QString& what)
{
    try {
        ComServer::createObject(what);
    } catch (const ComError& e) {
        return e.number();
    }
    return 0;
}
} // namespace

TEST(ComServer, UnregisteredOrBrokenClassesGiveError429)
{
    QTemporaryDir dir;
    Registry::setRoot(dir.path());
    const ComServer::ClassInfo info{QUuid(QStringLiteral("{84C89F96-9F1F-4BC7-A9C7-68F527D17600}")),
                                    QStringLiteral("Test.Thing"), QStringLiteral("Test.Thing")};
    EXPECT_EQ(creationError(QStringLiteral("Test.Thing")), 429);
    EXPECT_EQ(creationError(QStringLiteral("{84C89F96-9F1F-4BC7-A9C7-68F527D17600}")), 429);

    // Registered under a library that is not there, or that is no component server.
    ASSERT_EQ(ComServer::registerClass(info, dir.path() + QStringLiteral("/missing.so")), 0);
    EXPECT_EQ(creationError(QStringLiteral("Test.Thing")), 429);
    // modulePath of a function in this test binary names a library that exists but is no component
    // server.
    ASSERT_EQ(ComServer::registerClass(info, ComServer::modulePath(reinterpret_cast<const void*>(&creationError))),
              0);
    EXPECT_EQ(creationError(QStringLiteral("Test.Thing")), 429);

    ComServer::unregisterClass(info);
    HKEY key = 0;
    EXPECT_EQ(Registry::OpenKey(HKEY_CLASSES_ROOT, QStringLiteral("Test.Thing"), key), ERROR_FILE_NOT_FOUND);
    Registry::setRoot(QString());
}
