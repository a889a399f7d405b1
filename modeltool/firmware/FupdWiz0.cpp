/*
 * Builds the start page, where the user picks a direct or a cartridge download. Form_Load clears
 * both boxes, disables Next and Back, and queries the cartridge on the host's firmware port,
 * storing the answer in Globals::CartridgeInfo or disabling the cartridge option. A click on
 * either box clears the other, shows the printer's identification (and for a cartridge the stored
 * answer), records the choice in Globals::CartridgeMode and enables Next while one box is checked.
 */
#include "modeltool/firmware/FupdWiz0.h"

#include "modeltool/common/Globals.h"
#include "modeltool/firmware/FirmwareHost.h"
#include "modeltool/firmware/FirmwareWizard.h"
#include "modeltool/forms/Ctl.h"
#include "modeltool/forms/GuardedConnect.h"
#include "modeltool/forms/Hourglass.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
const QString CrLf = QStringLiteral("\r\n");
}

FupdWiz0::FupdWiz0(FirmwareWizard& owner)
    : FirmwareWizardPage(owner, QStringLiteral("FupdWiz0")), query_(Command, ReadTimeoutMs, owner.parentWindow())
{
    Fram1 = new QGroupBox(QStringLiteral("Download method"));
    // The last argument is the language text id that ApplyLanguage puts on the control.
    nameControl(Fram1, QStringLiteral("Fram1"), -1, 4001);
    ChkDirect = new QCheckBox(QStringLiteral("Direct download"));
    nameControl(ChkDirect, QStringLiteral("ChkDirect"), -1, 4004);
    ChkCartridge = new QCheckBox(QStringLiteral("Cartridge download"));
    nameControl(ChkCartridge, QStringLiteral("ChkCartridge"), -1, 4002);
    Label2 = newLabel(QStringLiteral("The firmware goes straight into the printer's flash memory."));
    nameControl(Label2, QStringLiteral("Label2"), -1, 4005);
    Label1 = newLabel(QStringLiteral("The firmware goes into a memory cartridge fitted in the printer."));
    nameControl(Label1, QStringLiteral("Label1"), -1, 4003);
    Label3 = newLabel(QStringLiteral("Printer firmware:"));
    nameControl(Label3, QStringLiteral("Label3"), -1, 4006);
    Text1 = new QLineEdit;
    Text1->setReadOnly(true);
    nameControl(Text1, QStringLiteral("Text1"), -1, 4007);
    Label4 = newLabel(QStringLiteral("Memory cartridge:"));
    nameControl(Label4, QStringLiteral("Label4"), -1, 4008);
    Text2 = new QPlainTextEdit;
    Text2->setReadOnly(true);
    // Five lines of the current font plus 12 pixels.
    Text2->setFixedHeight(Text2->fontMetrics().lineSpacing() * 5 + 12);
    nameControl(Text2, QStringLiteral("Text2"), -1, 4009);

    auto* methods = new QGridLayout(Fram1);
    methods->addWidget(ChkDirect, 0, 0, 1, 2);
    methods->addWidget(Label2, 1, 1);
    methods->addWidget(ChkCartridge, 2, 0, 1, 2);
    methods->addWidget(Label1, 3, 1);
    // Column 0 stays empty under the boxes and indents each description by at least 20 pixels.
    methods->setColumnMinimumWidth(0, 20);
    methods->setColumnStretch(1, 1);

    QGridLayout* grid = content();
    grid->addWidget(Fram1, 0, 0, 1, 2);
    grid->addWidget(Label3, 1, 0);
    grid->addWidget(Text1, 1, 1);
    grid->addWidget(Label4, 2, 0, Qt::AlignTop);
    grid->addWidget(Text2, 2, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);

    nameControl(btFinish, QStringLiteral("btFinish"), -1, 4020);
    nameControl(btNext, QStringLiteral("btNext"), -1, 4011);
    nameControl(btBack, QStringLiteral("btBack"), -1, 4010);
    nameControl(btCancel, QStringLiteral("btCancel"), -1, 4012);
    nameControl(btHelp, QStringLiteral("btHelp"), -1, 4013);
    resize(560, 460);

    // The boxes act as a pair of options when the user releases them; the page's own changes run nothing.
    guardedConnect(ChkDirect, &QCheckBox::clicked, this, [this] { ChkDirect_MouseUp(); });
    guardedConnect(ChkCartridge, &QCheckBox::clicked, this, [this] { ChkCartridge_MouseUp(); });
}

FupdWiz0::~FupdWiz0() = default;

void FupdWiz0::ReadCartridge(const QString& sPort, CartridgeQuery::Report& sMemData)
{
    query_.Read(sPort, sMemData);
}

bool FupdWiz0::GetCartridgeInfo(const QString& sFrmPort, QString& sCartInfo)
{
    return query_.Info(sFrmPort, sCartInfo);
}

void FupdWiz0::ApplyLanguage()
{
    Caption([this] { setWindowTitle(Text(4100)); });
    // Text1 and Text2 are left out here and get their tag texts through Ctl::setText below, each
    // under its own Caption.
    ApplyTags({Text1, Text2});
    // Label1 joins texts 4003, 4014, 4015 and 4016: two lines starting "  - " and a blank line
    // before the last; one missing text leaves the caption ApplyTags gave it.
    Caption([this] {
        Label1->setText(Text(4003) + CrLf + QStringLiteral("  - ") + Text(4014) + CrLf + QStringLiteral("  - ") +
                        Text(4015) + CrLf + CrLf + Text(4016));
    });
    Caption([this] { Ctl::setText(Text1, Text(4007)); });
    Caption([this] { Ctl::setText(Text2, Text(4009)); });
}

void FupdWiz0::Form_Load()
{
    btFinish->setEnabled(false);
    ApplyLanguage();
    btNext->setEnabled(false);
    btBack->setEnabled(false);
    Ctl::setValue(ChkDirect, false);
    Ctl::setValue(ChkCartridge, false);
    // Runs before the query, and the query runs either way.
    if (!Globals::CartridgeMemory) {
        // No memory cartridge declared on the Setup page.
        ChkCartridge->setEnabled(false);
        Label1->setEnabled(false);
    }
    QString text;
    // A failed query disables the cartridge box even when memory was declared; a successful one
    // leaves the box as the check above set it.
    if (!GetCartridgeInfo(wizard.host().FirmwarePort(), text))
        ChkCartridge->setEnabled(false);
    else
        Globals::CartridgeInfo = Variant(text);
}

void FupdWiz0::ChkDirect_MouseUp()
{
    // Clearing the other box makes the pair act as options; a click that unchecks this box leaves
    // both clear and Next disabled.
    Ctl::setValue(ChkCartridge, false);
    ShowPrinterFirmware();
    UpdateCartridgeMode();
    UpdateNextButton();
}

void FupdWiz0::ChkCartridge_MouseUp()
{
    Ctl::setValue(ChkDirect, false);
    ShowPrinterFirmware();
    Hourglass hourglass(this);
    Ctl::setText(Text2, Globals::CartridgeInfo.toText());
    UpdateCartridgeMode();
    UpdateNextButton();
}

void FupdWiz0::ShowPrinterFirmware()
{
    // Case-sensitive prefix check: "LPT1" shows text 4019, while "lpt1" or "COM1" shows
    // Globals::PrinterIdent.
    if (wizard.host().FirmwarePort().left(3) == u"LPT")
        Ctl::setText(Text1, Text(4019));
    else
        Ctl::setText(Text1, Globals::PrinterIdent);
}

void FupdWiz0::UpdateCartridgeMode()
{
    // Program-wide, so the choice outlives this page once it is released.
    Globals::CartridgeMode = ChkCartridge->isChecked();
}

void FupdWiz0::UpdateNextButton()
{
    btNext->setEnabled(ChkDirect->isChecked() || ChkCartridge->isChecked());
}

void FupdWiz0::btNext_Click()
{
    GoTo(FirmwareWizard::Page::Package);
}

void FupdWiz0::btBack_Click()
{
    btCancel_Click();
}
