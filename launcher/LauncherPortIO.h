#pragma once

#include "modeltool/link/UsbQueuePortIO.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

// The launcher's port object, for its two short jobs: probing which ports open, and sending the identification
// query and reading its reply. On an RX7 printer on USB every write is one command with the short time-outs,
// its reply read back as text.
//
// Port texts are read narrowly: the first colon from the fifth character on must be the fifth or sixth character
// ("COM3:", "COM12:"), and the text is cut after it, so "COM3:  (USB)" opens COM3; a display text such as
// "USB (COM3:) R2" raises error 1. Blocks are written without pauses; a held port is remembered in the held-port
// flags and leaves its whole name ("LPT1:") in Globals::CurrentPort, without a notice. Every open sets
// Globals::PortKind.
//
// Result codes as the shared class; 1 when a printer on USB cannot be opened, a command to it fails, or no
// command has been sent before its reply is read.
class LauncherPortIO : public UsbQueuePortIO {
public:
    // The title of the port object's own plain boxes.
    static constexpr char ProgramTitle[] = "NudoConf";

protected:
    QString boxTitle() const override;
    // Cuts the port text after its colon (see above), or raises error 1.
    void preparePortName() override;
    // Whatever the wait, one command with the short time-outs.
    int32_t writeUsb(const QByteArray& Packet, int32_t PacketLen, bool bWaitForResponse) override;
    int32_t blockPauseMs() const override { return 0; }
    int32_t NoReplyResult() const override { return 1; }
};
