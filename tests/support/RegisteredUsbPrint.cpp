#include "support/RegisteredUsbPrint.h"

#include "platform/com/ComServer.h"
#include "support/TestEnv.h"

#include <stdexcept>

RegisteredUsbPrint::RegisteredUsbPrint()
{
    // The library stays loaded for the test program, as a program keeps a component library until it ends.
    QString error;
    if (ComServer::registerServer(testenv::binDir() + QStringLiteral("/libUsbPrint.so"), false, &error) != 0)
        throw std::runtime_error("the USB printer component did not register: " + error.toStdString());
}
