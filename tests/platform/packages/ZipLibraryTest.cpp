#include "platform/packages/ZipLibrary.h"

#include <gtest/gtest.h>

// The library is loaded whole or not at all, and a failure says what was missing.
TEST(ZipLibrary, LoadsWholeOrSaysWhatIsMissing)
{
    QString error;
    const auto system = ZipLibrary::load("libzip.so.4", &error);
    ASSERT_NE(system, nullptr) << error.toStdString();
    EXPECT_NE(system->zip_open, nullptr);
    EXPECT_NE(ZipLibrary::get(), nullptr);
    EXPECT_TRUE(ZipLibrary::loadError().isEmpty());

    EXPECT_EQ(ZipLibrary::load("libnudo-absent.so.1", &error), nullptr);
    EXPECT_TRUE(error.contains(QLatin1String("libnudo-absent.so.1"))) << error.toStdString();
    EXPECT_EQ(ZipLibrary::load("libc.so.6", &error), nullptr);
    EXPECT_TRUE(error.contains(QLatin1String("libc.so.6 lacks zip_compression_method_supported")))
        << error.toStdString();
}
