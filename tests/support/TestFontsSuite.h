#pragma once

#include "platform/raster/FontCatalog.h"
#include "support/TestFonts.h"

#include <gtest/gtest.h>

// A test suite whose fonts come from the test fonts alone, set up once for the suite.
class TestFontsSuite : public ::testing::Test {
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
    void SetUp() override { ASSERT_TRUE(s_fonts->isValid()); }

    static inline TestFonts* s_fonts = nullptr;
};
