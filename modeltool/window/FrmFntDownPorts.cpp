// The port lists.
#include "modeltool/window/FrmFntDown.h"

#include "modeltool/forms/Ctl.h"
#include "modeltool/forms/ErrorBox.h"
#include "modeltool/link/TPortIO.h"
#include "modeltool/window/WindowBusy.h"
#include "platform/base/ComError.h"
#include "platform/base/Variant.h"
#include "platform/devices/PortMap.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

// Fills both port lists from one probe of each port, then adds the file choice to the font list
// and picks each list's first entry.
void FrmFntDown::FillAllPortLists()
{
    {
        // Every port is opened once; a port that takes its time must not let a transfer start meanwhile.
        const WindowBusy busy(*this);
        // The parallel ports come first, so LPT entries precede COM entries in both lists.
        FillPortLists(true);
        FillPortLists(false);
    }
    // Only the font list gets "FILE:", added after the probes; with no port found, it becomes the
    // font list's only entry and the firmware list stays empty.
    Ctl::addItem(cmbFontPort, QStringLiteral("FILE:"));
    Ctl::setListIndex(cmbFontPort, 0);
    if (cmbFmwPort->count() == 0) {
        cmbFmwPort->setEnabled(false);
        btStart->setEnabled(false);
    } else {
        Ctl::setListIndex(cmbFmwPort, 0);
    }
}

// The same text may select an entry in both lists; a text that matches nothing changes neither.
void FrmFntDown::SelectCommandLinePort()
{
    const QString port = CommandLine_.trimmed();
    if (port.isEmpty())
        return;
    for (QComboBox* list : {cmbFontPort, cmbFmwPort}) {
        for (int i = 0; i < list->count(); ++i) {
            if (list->itemText(i) == port) { // whole text, letter case as given
                Ctl::setListIndex(list, i);
                break;
            }
        }
    }
}

void FrmFntDown::FillPortLists(bool parallel)
{
    try {
        // The names run from 1 to PortMap::MaxPort, for example "COM3:".
        for (int i = 1; i <= PortMap::MaxPort; ++i) {
            const QString name =
                (parallel ? QStringLiteral("LPT") : QStringLiteral("COM")) + QString::number(i) + QLatin1Char(':');
            if (!ProbePort(name))
                continue;
            QString display = name;
            if (name.startsWith(QLatin1String("COM"))) {
                // The lookup takes the name without its colon: "COM3:" gives "COM3", and a hit
                // shows "USB (COM3:)".
                Variant bare(name.left(name.size() - 1));
                if (PortRegistry.Get_PortName_info(bare))
                    display = QStringLiteral("USB (") + name + QLatin1Char(')');
            }
            Ctl::addItem(cmbFontPort, display);
            Ctl::addItem(cmbFmwPort, display);
        }
    } catch (const ComError& e) {
        ErrorBox::Show(e);
    }
    // The label shows the font list's current entry, or stays empty when none is selected.
    LbTgPort->setText(cmbFontPort->currentIndex() >= 0 ? cmbFontPort->currentText() : QString());
}

bool FrmFntDown::ProbePort(const QString& name)
{
    TPortIO& port = PortIO();
    port.setPortName(name);
    try {
        // Any nonzero result counts as no port; an opened port is closed at once so that later use
        // can open it again.
        if (port.OpenPort(false, 10000) != 0)
            return false;
        port.ClosePort();
        return true;
    } catch (const ComError& e) {
        qWarning("Port %s left out of the lists: %s", qPrintable(name), e.what());
    }
    // A port whose set-up failed half way may still be open; the next probes need it closed.
    TPortIO::CloseAfterError(PortIO_);
    return false;
}
