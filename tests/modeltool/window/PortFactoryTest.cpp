#include "modeltool/firmware/PortIOLink.h"
#include "modeltool/firmware/TFirmwareDownloader.h"
#include "modeltool/fonts/TFontDownloader.h"
#include "modeltool/link/TPortIO.h"
#include "modeltool/window/FrmFntDown.h"
#include "support/TestApplication.h"

#include <QStringList>
#include <memory>
#include <typeinfo>
#include <gtest/gtest.h>

namespace {

// A model's port class: it notes every port it is asked to open and opens none.
class NotingPort : public TPortIO {
public:
    explicit NotingPort(QStringList& opened) : opened_(opened) {}
    int32_t OpenPort(bool, int32_t) override
    {
        opened_ << PortName();
        return -1;
    }

private:
    QStringList& opened_;
};

class WindowWithPort : public FrmFntDown {
public:
    using FrmFntDown::PortIO;
};

} // namespace

// Once a program installs its port factory, every port object of the tool is of its class: the window's, the
// soft-font sender's and the firmware link's.
TEST(PortFactory, EveryPortObjectComesFromTheInstalledFactory)
{
    TestApplication::ensure();
    QStringList opened;
    TPortIO::installFactory([&opened] { return std::make_unique<NotingPort>(opened); });

    WindowWithPort window;
    window.PortIO().setPortName(QStringLiteral("COM1:"));
    EXPECT_EQ(window.PortIO().OpenPort(false, 0), -1);

    TFontDownloader fonts;
    int32_t result = 0;
    fonts.SendFontData(QStringLiteral("COM2:"), false, result);
    EXPECT_EQ(result, -1);

    PortIOLink link;
    EXPECT_EQ(link.open(QStringLiteral("COM3:"), 0), -1);

    EXPECT_EQ(opened, QStringList({"COM1:", "COM2:", "COM3:"}));

    TPortIO::installFactory(nullptr);
    const std::unique_ptr<TPortIO> shared = TPortIO::create();
    const TPortIO& made = *shared;
    EXPECT_EQ(typeid(made), typeid(TPortIO));
}
