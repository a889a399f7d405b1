/*
 * Builds the launcher window in design, wires its events through Ctl in connectHandlers, and
 * leaves filling the list to Load. Clicking the list asks ReadID for the printer's model and
 * narrows the model buttons. A button passes the chosen text to LaunchTool, which starts the
 * model's program and closes the window. The list is filled in three passes, parallel ports, then
 * serial ports, then USB printers, so its entries keep that order.
 */
#include "launcher/Form1.h"

#include "launcher/LauncherPortIO.h"
#include "launcher/LauncherRegKey.h"
#include "launcher/ReadID.h"
#include "modeltool/common/Globals.h"
#include "modeltool/common/ModelParams.h"
#include "modeltool/forms/Ctl.h"
#include "modeltool/forms/CtlHooks.h"
#include "modeltool/forms/ErrorBox.h"
#include "modeltool/link/EnumUSBPrinters.h"
#include "platform/base/ComError.h"
#include "platform/system/MessageBoxService.h"
#include "platform/system/ProcessStarter.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Passed to OpenPort for each of the 64 probed ports.
constexpr int32_t ProbeReadTimeoutMs = 10000;

// The list text without the model words, as the RM3, R2 and RS5 tools list a port: "USB (COM3:) R2" becomes
// "USB (COM3:)".
QString withoutModels(QString text)
{
    // Removal is case-sensitive and applies anywhere in the text, so "R2" is taken out wherever it
    // stands.
    for (const char* model : {"RM3", "RX7", "R2", "RS5"})
        text.remove(QLatin1String(model));
    return text.trimmed();
}

QPushButton* modelButton(const char* model, const char* tooltip)
{
    auto* button = new QPushButton;
    button->setObjectName(QLatin1String(model));
    button->setIcon(QIcon(QStringLiteral(":/launcher/%1.png").arg(QLatin1String(model))));
    button->setIconSize(QSize(96, 72));
    // Leaves 8 pixels on each side of the 96 by 72 icon.
    button->setFixedSize(112, 88);
    button->setToolTip(QLatin1String(tooltip));
    button->setAccessibleName(QLatin1String(model));
    return button;
}

} // namespace

Form1::Form1()
    : RegKey_(std::make_unique<LauncherRegKey>()), ReadID_(std::make_unique<ReadID>())
{
    // Set first, so later boxes such as LaunchTool's carry this caption as their title.
    Globals::AppTitle = QLatin1String(Caption);
    design();
    // Runs after design, because the handlers attach to the widgets that design creates.
    connectHandlers();
}

Form1::~Form1() { Ctl::detach(this); }

void Form1::design()
{
    setWindowTitle(QLatin1String(Caption));

    Image1 = new QLabel;
    Image1->setPixmap(QPixmap(QStringLiteral(":/launcher/Logo.png")));
    lbTitle = new QLabel(QStringLiteral("Zelvanix Nudo Config Tool"));
    QFont titleFont = lbTitle->font();
    // A 9-point default font becomes 14.4 points.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    titleFont.setBold(true);
    lbTitle->setFont(titleFont);

    lbSelectPort = new QLabel(QStringLiteral("Select Port"));
    cmbPort = new QComboBox;
    cmbPort->setMinimumWidth(260);
    cmbPort->setFocusPolicy(Qt::StrongFocus);
    lbPortHint = new QLabel(QStringLiteral("Please select the port to which the printer is connected."));
    lbPrinterType = new QLabel(QStringLiteral("Please Select Printer Type"));

    CmdRM3 = modelButton("RM3", "Start Zelvanix Kestralyn RM3 ConfigTool");
    cmdR2 = modelButton("R2", "Start Zelvanix Kestralyn R2 ConfigTool");
    cmdRX7 = modelButton("RX7", "Start Zelvanix Kestralyn RX7 ConfigTool");
    cmdRS5 = modelButton("RS5", "Start Zelvanix Kestralyn RS5 ConfigTool");

    auto* header = new QHBoxLayout;
    header->addWidget(Image1);
    header->addSpacing(12);
    header->addWidget(lbTitle, 1);

    auto* port = new QGridLayout;
    port->addWidget(lbSelectPort, 0, 0);
    port->addWidget(cmbPort, 0, 1);
    port->addWidget(lbPortHint, 1, 0, 1, 2);
    // Only the list's column stretches, so any extra width goes to the list.
    port->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {CmdRM3, cmdR2, cmdRX7, cmdRS5})
        buttons->addWidget(b);

    // Given this, the layout becomes the window's layout, and the widgets added to it are
    // reparented to the window.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(10);
    layout->addLayout(header);
    layout->addSpacing(8);
    layout->addLayout(port);
    layout->addSpacing(12);
    layout->addWidget(lbPrinterType);
    layout->addLayout(buttons);
    // The window takes its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void Form1::connectHandlers()
{
    Ctl::onClick(cmbPort, [this] { cmbPort_Click(); });
    // Keys are discarded: a port is chosen with the mouse only, so no key starts an identification.
    Ctl::onKeyDown(cmbPort, [](int& keyCode, int) { keyCode = 0; });
    Ctl::onKeyPress(cmbPort, [](int& keyAscii) { keyAscii = 0; });
    Ctl::onClick(cmdR2, [this] { cmdR2_Click(); });
    Ctl::onClick(cmdRS5, [this] { cmdRS5_Click(); });
    Ctl::onClick(CmdRM3, [this] { CmdRM3_Click(); });
    Ctl::onClick(cmdRX7, [this] { cmdRX7_Click(); });
}

void Form1::Load()
{
    ListPorts(true);
    ListPorts(false);
    QStringList printers;
    EnumUSBPrinters::AddUsbPrinters(printers);
    for (const QString& printer : printers)
        Ctl::addItem(cmbPort, printer);
}

int Form1::ListPorts(bool parallel)
{
    const QString kind = parallel ? QStringLiteral("LPT") : QStringLiteral("COM");
    auto port = std::make_unique<LauncherPortIO>();
    try {
        for (int i = 1; i <= 32; ++i) {
            const QString name = kind + QString::number(i) + QLatin1Char(':');
            port->setPortName(name);
            // A nonzero result means the port did not open, so it is skipped; only ports that
            // opened are closed again below.
            if (port->OpenPort(false, ProbeReadTimeoutMs) != 0)
                continue;
            QString item = name;
            if (!parallel) {
                // The registry is asked with the name minus its colon, "COM3:" as "COM3"; a model
                // turns the entry into "USB (COM3:) R2".
                const QString model = RegKey_->Get_PortName(QString(name).remove(QLatin1Char(':')));
                if (!model.isEmpty())
                    item = QStringLiteral("USB (") + name + QStringLiteral(") ") + model;
            }
            Ctl::addItem(cmbPort, item);
            port->ClosePort();
        }
    } catch (...) {
        // The ports not yet probed stay out of the list; the port object goes (closing what it holds).
        const ComError error = CtlHooks::errorOf(std::current_exception());
        port.reset();
        ErrorBox::Show(error);
    }
    // The count includes entries from earlier calls, so Load's second call answers the LPT and COM
    // entries together.
    return cmbPort->count();
}

void Form1::cmbPort_Click()
{
    const QString chosen = cmbPort->currentText();
    QString port = chosen;
    const bool usbPrinter = EnumUSBPrinters::IsUSBPrinter(port);
    if (!usbPrinter) {
        // "USB (COM3:) R2" becomes "COM3:  (USB)"; the port object reads only up to the colon.
        for (const char* drop : {"USB (", ")", "RM3", "R2", "RS5"})
            port.remove(QLatin1String(drop));
        // A plain "COM3:" becomes "COM3: (USB)" the same way.
        port += QStringLiteral(" (USB)");
    }
    QString model;
    // LPT entries are never queried, so model stays empty and all four buttons are enabled.
    if (!chosen.contains(QLatin1String("LPT"), Qt::CaseInsensitive)) {
        ReadID_->ReadPrinterID(port, model);
        // An adapter's own model wins over the printer's answer.
        if (!usbPrinter && !chosen.endsWith(QLatin1Char(')')) && !chosen.endsWith(QLatin1Char(':')))
            model = chosen.right(3).trimmed();
    }
    EnableModelButtons(model);
}

void Form1::EnableModelButtons(const QString& model)
{
    // R2USB is treated as an R2.
    const bool r2 = model == QLatin1String("R2") || model == QLatin1String("R2USB");
    const bool rm3 = model == QLatin1String("RM3");
    const bool rs5 = model == QLatin1String("RS5");
    const bool rx7 = model == QLatin1String("RX7");
    const bool known = r2 || rm3 || rs5 || rx7;
    // An unknown or empty model enables every button; "RS5" enables only cmdRS5.
    cmdR2->setEnabled(!known || r2);
    cmdRS5->setEnabled(!known || rs5);
    CmdRM3->setEnabled(!known || rm3);
    cmdRX7->setEnabled(!known || rx7);
}

// These three tools get the port without model words; the RX7 tool gets the list text unchanged.
void Form1::cmdR2_Click() { LaunchTool(QStringLiteral("R2Conf"), withoutModels(cmbPort->currentText())); }

void Form1::cmdRS5_Click() { LaunchTool(QStringLiteral("RS5Conf"), withoutModels(cmbPort->currentText())); }

void Form1::CmdRM3_Click() { LaunchTool(QStringLiteral("RM3Conf"), withoutModels(cmbPort->currentText())); }

// A printer's name (or a port) as it stands.
void Form1::cmdRX7_Click() { LaunchTool(QStringLiteral("RX7Conf"), cmbPort->currentText()); }

bool Form1::LaunchTool(const QString& programName, const QString& portText)
{
    const QString program = QDir(ModelParams::programFolder()).filePath(programName);
    // The port text is one argument as it stands, never read by a shell: blanks, quotes or shell characters in
    // a printer's name cannot change what runs.
    const QStringList arguments = portText.isEmpty() ? QStringList() : QStringList{portText};
    // On success the window closes at once; the launched tool runs on independently of it.
    if (ProcessStarter::instance().startDetached(program, arguments)) {
        close();
        return true;
    }
    // Used only for the message: the program and the port text joined by a blank, or the program
    // alone.
    const QString commandLine = portText.isEmpty() ? program : program + QLatin1Char(' ') + portText;
    MessageBoxService::instance().show(QStringLiteral("Can't Find ") + commandLine, MessageBoxService::Exclamation,
                                       Globals::AppTitle);
    return false;
}
