#pragma once

#include "modeltool/common/CInfo.h"
#include "modeltool/common/Globals.h"
#include "modeltool/common/ModelParams.h"
#include "modeltool/common/MyCommon.h"
#include "modeltool/common/MyCommonRegistry.h"
#include "modeltool/forms/Ctl.h"
#include "modeltool/window/FrmFntDown.h"
#include "platform/devices/UsbSerialAdapters.h"
#include "platform/registry/Registry.h"
#include "platform/system/SystemLocale.h"
#include "support/ErrorCapture.h"
#include "support/FakeClock.h"
#include "support/FakeMessageBox.h"
#include "support/FakeProcessStarter.h"
#include "support/RegisteredLibrary.h"
#include "support/TestApplication.h"
#include "support/TestEnv.h"
#include "support/TestLanguageFile.h"
#include "support/TestModel.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// The main window with its inner state open to the tests and the handlers still to come recorded.
class TestWindow : public FrmFntDown {
public:
    using FrmFntDown::FillPortLists;
    using FrmFntDown::PortIO;
    using FrmFntDown::SetupTabFirstVisit;
    using FrmFntDown::ShowPortErrors;

    int displayMemCalls = 0;
    std::function<void()> fontPortClick;

    void Display_Mem() override { ++displayMemCalls; }
    void cmbFontPort_Click() override
    {
        if (fontPortClick)
            fontPortClick();
    }
};

// A program folder of its own, a private registry with the shared library registered, the values of a test model, an English
// user, message boxes and program starts recorded, and a clock that moves on at every look.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication::ensure();
        SystemLocale::setOverride(SystemLocale::Info{});
        ModelParams::install(TestModelParams());
        ModelParams::setProgramFolder(folder.path());
        UsbSerialAdapters::mountRegistryView();
    }
    // The program-wide state goes back to its start in the test programs' main().
    void TearDown() override
    {
        testenv::unmountAdapterRegistryView();
        SystemLocale::setOverride(std::nullopt);
    }

    std::unique_ptr<TestWindow> loadedWindow(const QString& commandLine = QString())
    {
        auto window = std::make_unique<TestWindow>();
        window->setCommandLine(commandLine);
        window->Load();
        return window;
    }

    QString languageFilePath() const { return folder.filePath(TestModelParams().languageFileName); }

    static QString storedLanguage()
    {
        HKEY root = HKEY_CURRENT_USER;
        QString key = TestModelParams().languageRegistryKey;
        QString value = QStringLiteral("Language");
        return MyCommon::GetRegSetting(root, key, value).toText();
    }
    static void storeLanguage(const QString& name)
    {
        HKEY root = HKEY_CURRENT_USER;
        QString key = TestModelParams().languageRegistryKey;
        QString value = QStringLiteral("Language");
        QString data = name;
        MyCommon::SaveRegSetting(root, key, value, data);
    }

    RegisteredLibrary library; // also the private registry store and an empty sysfs
    QTemporaryDir folder;
    FakeMessageBox boxes;
    FakeProcessStarter starter;
    // Read time-outs of queries that no printer answers pass after a few looks, not in real time.
    FakeClock clock{std::chrono::milliseconds(100)};
};
