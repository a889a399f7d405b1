/*
 * Forwards each FirmwareLink call to the owned TPortIO: open sets the port name before opening it,
 * and close only closes an open port.
 */
#include "modeltool/firmware/PortIOLink.h"

int32_t PortIOLink::open(const QString& portText, int32_t readTimeoutMs)
{
    PortIO_->setPortName(portText);
    return PortIO_->OpenPort(false, readTimeoutMs);
}

int32_t PortIOLink::write(const QByteArray& data, int32_t length)
{
    return PortIO_->WritePort(data, length);
}

void PortIOLink::close()
{
    if (PortIO_->isOpen())
        PortIO_->ClosePort();
}
