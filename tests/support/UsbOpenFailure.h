#pragma once

#include "modeltool/common/Globals.h"
#include "modeltool/link/UsbQueuePortIO.h"
#include "support/FakeMessageBox.h"

#include <gtest/gtest.h>

namespace testenv {
// A printer on USB that cannot be opened: OpenPort gives 1 after one plain "USB Open error" box under the port
// class's title, and the port kind is that of a printer on USB.
inline void expectUsbOpenFailure(UsbQueuePortIO& port, const FakeMessageBox& boxes, const QString& title)
{
    EXPECT_EQ(port.OpenPort(), 1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("USB Open error"));
    EXPECT_EQ(boxes.shown[0].style, 0);
    EXPECT_EQ(boxes.shown[0].title, title);
    EXPECT_EQ(Globals::PortKind, UsbQueuePortIO::UsbPrinterKind);
}
} // namespace testenv
