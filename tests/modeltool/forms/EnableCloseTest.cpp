/*
 * Tests EnableCloseButton, which returns 0 when it acts on a top-level window and -1 for a null
 * pointer or a child widget. Disabling clears Qt::WindowCloseButtonHint on both the widget's flags
 * and its native window's flags and makes close() refuse while the window stays visible. Enabling
 * brings back exactly the flags recorded in SetUp, and repeating either call changes nothing.
 */
#include "modeltool/forms/EnableClose.h"
#include "support/TestApplication.h"

#include <QCoreApplication>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

using EnableClose::EnableCloseButton;

class EnableCloseTest : public ::testing::Test {
protected:
    // One application serves the whole suite.
    static void SetUpTestSuite() { TestApplication::ensure(); }

    void SetUp() override
    {
        // The window is shown and pending events processed before its flags are recorded, so
        // original holds the flags of a created native window.
        window.show();
        QCoreApplication::processEvents();
        original = window.windowFlags();
    }

    QWidget window;
    Qt::WindowFlags original;
};

TEST_F(EnableCloseTest, DisabledWindowKeepsShowingAndRefusesToClose)
{
    EXPECT_EQ(EnableCloseButton(&window, false), 0);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    ASSERT_NE(window.windowHandle(), nullptr);
    EXPECT_FALSE(window.windowHandle()->flags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());

    // A second disable finds nothing to do and changes nothing.
    const Qt::WindowFlags disabled = window.windowFlags();
    EXPECT_EQ(EnableCloseButton(&window, false), 0);
    EXPECT_EQ(window.windowFlags(), disabled);

    // One enable restores the box and lets the window close.
    EXPECT_EQ(EnableCloseButton(&window, true), 0);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowFlags(), original);
    EXPECT_EQ(window.windowHandle()->flags(), original);
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
}

TEST_F(EnableCloseTest, EnablingAnEnabledBoxChangesNothing)
{
    EXPECT_EQ(EnableCloseButton(&window, true), 0);
    EXPECT_EQ(window.windowFlags(), original);
    EXPECT_TRUE(window.close());
}

TEST_F(EnableCloseTest, WorksOnAWindowNotYetShown)
{
    QWidget hidden;
    EXPECT_EQ(EnableCloseButton(&hidden, false), 0);
    hidden.show();
    EXPECT_FALSE(hidden.close());
    EXPECT_EQ(EnableCloseButton(&hidden, true), 0);
    EXPECT_TRUE(hidden.close());
}

TEST_F(EnableCloseTest, NullOrChildWidgetIsNoWindow)
{
    EXPECT_EQ(EnableCloseButton(nullptr, false), -1);
    // Parented to window, so it is freed with it; as a child it has no close box of its own and
    // gets -1.
    auto* child = new QWidget(&window);
    EXPECT_EQ(EnableCloseButton(child, false), -1);
    EXPECT_TRUE(window.close());
}
