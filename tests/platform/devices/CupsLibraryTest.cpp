#include "platform/devices/CupsLibrary.h"

#include <gtest/gtest.h>

// The library is loaded whole or not at all, and a failure says what was missing.
TEST(CupsLibrary, LoadsWholeOrSaysWhatIsMissing)
{
    QString error;
    const auto system = CupsLibrary::load("libcups.so.2", &error);
    ASSERT_NE(system, nullptr) << error.toStdString();
    EXPECT_NE(system->cupsDoRequest, nullptr);
    EXPECT_NE(system->httpAssembleURIf, nullptr);
    EXPECT_NE(CupsLibrary::get(), nullptr);
    EXPECT_TRUE(CupsLibrary::loadError().isEmpty());

    EXPECT_EQ(CupsLibrary::load("libnudo-absent.so.1", &error), nullptr);
    EXPECT_TRUE(error.contains(QLatin1String("libnudo-absent.so.1"))) << error.toStdString();
    // A library that is there but is not the print service's.
    EXPECT_EQ(CupsLibrary::load("libc.so.6", &error), nullptr);
    EXPECT_TRUE(error.contains(QLatin1String("libc.so.6 lacks cupsCreateJob"))) << error.toStdString();
}
