#pragma once

#include "modeltool/common/Globals.h"
#include "modeltool/common/ModelParams.h"
#include "platform/devices/PortMap.h"
#include "platform/devices/UsbSerialAdapters.h"
#include "platform/registry/Registry.h"
#include "support/FakeClock.h"
#include "support/FakeMessageBox.h"
#include "support/FakeSysfs.h"
#include "support/SimulatedPrinter.h"
#include "support/TestApplication.h"
#include "support/TestEnv.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// The launcher's world for a test: its own program folder, a private registry store, sysfs and /dev, the
// adapters' registry view, message boxes recorded, a clock that moves on at every look (so read time-outs of a
// silent printer pass at once), and a printer on a pseudo-terminal mapped as COM1 that answers "UV" as the
// launcher asks it, without a line end.
class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication::ensure();
        ModelParams::setProgramFolder(folder.path());
        UsbSerialAdapters::mountRegistryView();
        PortMap::setExplicit(QStringLiteral("COM1"), printer.devicePath());
        printer.setBareQueries(true);
    }
    void TearDown() override { testenv::unmountAdapterRegistryView(); }

    FakeSysfs sys;
    QTemporaryDir folder;
    FakeMessageBox boxes;
    SimulatedPrinter printer;
    FakeClock clock{std::chrono::milliseconds(50)};
};
