#pragma once

#include "platform/raster/FontCatalog.h"
#include "support/TestFonts.h"

#include <gtest/gtest.h>

// A test suite (on the fixture Base) whose fonts come from the test fonts alone, set up once for the suite.
template <class Base = ::testing::Test>
class WithTestFonts : public Base {
protected:
    static void SetUpTestSuite()
    {
        s_fonts = new TestFonts;
        FontCatalog::setCurrent(s_fonts->catalog());
    }
    static void TearDownTestSuite()
    {
        FontCatalog::setCurrent(nullptr);
        delete s_fonts;
        s_fonts = nullptr;
    }
    void SetUp() override
    {
        Base::SetUp();
        ASSERT_TRUE(s_fonts->isValid());
    }

    static inline TestFonts* s_fonts = nullptr;
};

using TestFontsSuite = WithTestFonts<>;
