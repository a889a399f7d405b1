/*
 * Runs real programs through ProcessStarter's watched start and waits for its end report. A zero
 * exit reports success, while a nonzero exit or death by signal reports failure. A program that
 * cannot start is refused and gives no report.
 */
#include "platform/system/ProcessStarter.h"
#include "support/TestApplication.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>

namespace {
// Starts a program through the system's starter and runs events until its end is reported.
std::optional<bool> endOf(const QString& program, const QStringList& arguments, bool& started)
{
    // QEventLoop needs an application object to exist first.
    TestApplication::ensure();
    std::optional<bool> result;
    QEventLoop loop;
    started = ProcessStarter::instance().startWatched(program, arguments, [&](bool succeeded) {
        result = succeeded;
        loop.quit();
    });
    if (started) {
        // The wait is bounded at 20 seconds; with no report by then, result stays empty.
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return result;
}
} // namespace

TEST(ProcessStarter, AWatchedProgramReportsHowItEnded)
{
    bool started = false;
    EXPECT_EQ(endOf(QStringLiteral("true"), {}, started), std::optional<bool>(true));
    EXPECT_TRUE(started);
    EXPECT_EQ(endOf(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exit 3")}, started),
              std::optional<bool>(false));
    EXPECT_EQ(endOf(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("kill -9 $$")}, started),
              std::optional<bool>(false));
    // This gives nullopt because startWatched returned false, so the loop never ran.
    EXPECT_EQ(endOf(QStringLiteral("/no/such/opener"), {}, started), std::nullopt);
    EXPECT_FALSE(started);
}
