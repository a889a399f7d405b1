#include "modeltool/forms/Hourglass.h"
#include "support/TestApplication.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

class HourglassTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TestApplication::ensure(); }
};

TEST_F(HourglassTest, ApplicationPointerComesBackOnceEvenWhenRestoredEarly)
{
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    {
        const Hourglass outer;
        {
            Hourglass inner;
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            inner.restore();
        }
        // The inner one gave back only its own: the outer step still shows the hourglass.
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(HourglassTest, WidgetGetsBackItsOwnPointerOrNone)
{
    // Child widgets: a window keeps its cursor attribute even when its pointer is unset.
    QWidget window;
    QWidget plain(&window);
    QWidget pointing(&window);
    pointing.setCursor(Qt::PointingHandCursor);
    {
        const Hourglass a(&plain);
        const Hourglass b(&pointing);
        EXPECT_EQ(plain.cursor().shape(), Qt::WaitCursor);
        EXPECT_EQ(pointing.cursor().shape(), Qt::WaitCursor);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_FALSE(plain.testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(pointing.cursor().shape(), Qt::PointingHandCursor);

    // No widget, or one gone before the step ends: nothing to change and nothing to touch.
    const Hourglass none(nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    auto gone = std::make_unique<QWidget>();
    const Hourglass late(gone.get());
    gone.reset();
}

} // namespace
