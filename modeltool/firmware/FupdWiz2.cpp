/*
 * Runs the firmware download and walks the user through up to three steps on one form, switching
 * its controls by PageNumber. Form_Load takes the firmware port from the host and shows page 1.
 * Next on page 1 asks for confirmation, reads the images the package page left in wizard.Images,
 * and hands them to a TFirmwareDownloader while a 500 ms timer copies its progress into the bar.
 * After a successful sequence it sends "U" to the host's firmware port, then either jumps to the
 * final page in direct mode or shows page 2, which in cartridge mode reads the cartridge's report.
 * Downloading marks a running sequence: the page is kept open and Cancel aborts it instead of
 * ending the wizard.
 */
#include "modeltool/firmware/FupdWiz2.h"

#include "modeltool/common/CInfo.h"
#include "modeltool/common/Globals.h"
#include "modeltool/common/ModelParams.h"
#include "modeltool/common/MyCommon.h"
#include "modeltool/firmware/FirmwareFile.h"
#include "modeltool/firmware/FirmwareHost.h"
#include "modeltool/firmware/FirmwareWizard.h"
#include "modeltool/firmware/TFirmwareDownloader.h"
#include "modeltool/forms/Ctl.h"
#include "modeltool/forms/ErrorBox.h"
#include "modeltool/forms/Hourglass.h"
#include "platform/base/ComError.h"
#include "platform/packages/ExtractionFolder.h"
#include "platform/system/MessageBoxService.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <new>

namespace {
const QString CrLf = QStringLiteral("\r\n");

// Shows language text textId in a message box of the given style through the application's CInfo.
void message(int32_t textId, int32_t style) { MyCommon::AppInfo().MyMsg(textId, style); }

// The cartridge's switch as the user finds it on the cartridge: a slide with its two positions.
QPixmap switchPicture(bool firmwarePosition)
{
    // Draws a 120x84 picture: a dark body, a slot from x 22 to 98, and a 30-pixel knob. The knob
    // sits at the slot's left end (x 24) for normal, or at its right end (x 98 - 32 = 66) for
    // firmware.
    QPixmap picture(120, 84);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(70, 70, 70));
    p.drawRoundedRect(QRectF(4, 4, 112, 76), 6, 6);
    p.setBrush(QColor(30, 30, 30));
    const QRectF slot(22, 16, 76, 22);
    p.drawRoundedRect(slot, 4, 4);
    p.setBrush(QColor(230, 230, 230));
    const qreal knobX = firmwarePosition ? slot.right() - 32 : slot.left() + 2;
    p.drawRoundedRect(QRectF(knobX, slot.top() + 2, 30, slot.height() - 4), 3, 3);
    QFont font = p.font();
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(8, 46, 52, 28), Qt::AlignCenter, QStringLiteral("NORMAL"));
    p.drawText(QRectF(58, 46, 56, 28), Qt::AlignCenter, QStringLiteral("FIRMW."));
    p.setPen(QPen(QColor(255, 200, 0), 3));
    // A yellow 24-pixel bar under the active label marks the position: it is centred on x 86 under
    // FIRMW. or on x 34 under NORMAL.
    const qreal mark = firmwarePosition ? 86 : 34;
    p.drawLine(QPointF(mark - 12, 74), QPointF(mark + 12, 74));
    return picture;
}
} // namespace

// The cartridge query is built once with Command and the model's time-out. Label1 0 to 6 go into
// steps_, 7 and 8 head the package and port lines, and 9 to 12 and 15 go into Frame1. steps_ and
// Frame1 share grid cell (0,0) across two columns, so whichever one ShowPage raises covers the
// other.
FupdWiz2::FupdWiz2(FirmwareWizard& owner)
    : FirmwareWizardPage(owner, QStringLiteral("FupdWiz2")),
      query_(Command, ModelParams::current().cartridgeQueryTimeoutMs, owner.parentWindow())
{
    // Label1 0 to 8 take the tags 4204 to 4212 in order.
    const int tags[] = {4204, 4205, 4206, 4207, 4208, 4209, 4210, 4211, 4212};
    steps_ = new QWidget;
    auto* steps = new QVBoxLayout(steps_);
    steps->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i <= 8; ++i) {
        Label1[size_t(i)] = newLabel();
        nameControl(Label1[size_t(i)], QStringLiteral("Label1"), i, tags[i]);
        if (i <= 6)
            steps->addWidget(Label1[size_t(i)]);
    }
    steps->addStretch();
    QFont heading = Label1[0]->font();
    heading.setBold(true);
    Label1[0]->setFont(heading);
    lbFirmware = newLabel();
    nameControl(lbFirmware, QStringLiteral("lbFirmware"));
    lbFmwPort = newLabel();
    nameControl(lbFmwPort, QStringLiteral("lbFmwPort"));
    Text1 = new QPlainTextEdit;
    Text1->setReadOnly(true);
    // Tall enough for five text lines plus 12 pixels.
    Text1->setFixedHeight(Text1->fontMetrics().lineSpacing() * 5 + 12);
    nameControl(Text1, QStringLiteral("Text1"));

    Frame1 = new QGroupBox;
    nameControl(Frame1, QStringLiteral("Frame1"));
    // The frame lies over the cartridge's steps and hides them where it shows.
    Frame1->setAutoFillBackground(true);
    auto* frame = new QVBoxLayout(Frame1);
    // Frame labels paired with their tags; Label1[13] and Label1[14] stay null.
    const std::pair<int, int> frameLabels[] = {{9, 4204}, {10, 4215}, {11, 4216}, {12, 4218}, {15, 4210}};
    for (auto [index, tag] : frameLabels) {
        Label1[size_t(index)] = newLabel();
        nameControl(Label1[size_t(index)], QStringLiteral("Label1"), index, tag);
    }
    Label1[9]->setFont(heading);
    // Heading, steps 1 to 3, the note.
    for (int index : {9, 10, 11, 12, 15})
        frame->addWidget(Label1[size_t(index)]);
    frame->addStretch();

    lComponent = newLabel();
    nameControl(lComponent, QStringLiteral("lComponent"));
    pgb1 = new QProgressBar;
    // The range 0 to 100 matches the percent that GetDownloadState reports.
    pgb1->setRange(0, 100);
    pgb1->setValue(0);
    nameControl(pgb1, QStringLiteral("pgb1"));
    Timer1 = new QTimer(this);
    // Polls every 500 ms, but only while RunDownload has the timer running.
    Timer1->setInterval(500);
    nameControl(Timer1, QStringLiteral("Timer1"));
    imgCartridgeSwitchNormal = new QLabel;
    imgCartridgeSwitchNormal->setPixmap(switchPicture(false));
    nameControl(imgCartridgeSwitchNormal, QStringLiteral("imgCartridgeSwitchNormal"));
    imgCartridgeSwitchFirmware = new QLabel;
    imgCartridgeSwitchFirmware->setPixmap(switchPicture(true));
    nameControl(imgCartridgeSwitchFirmware, QStringLiteral("imgCartridgeSwitchFirmware"));
    // Only one switch picture shows at a time; ShowPage chooses which.
    imgCartridgeSwitchFirmware->setVisible(false);

    QGridLayout* grid = content();
    grid->addWidget(steps_, 0, 0, 1, 2);
    grid->addWidget(Frame1, 0, 0, 1, 2);
    auto* pictures = new QVBoxLayout;
    pictures->addWidget(imgCartridgeSwitchNormal);
    pictures->addWidget(imgCartridgeSwitchFirmware);
    pictures->addStretch();
    // The pictures sit in column 2, beside the steps.
    grid->addLayout(pictures, 0, 2);
    // A heading and its value on one line; where the value is hidden the heading has the whole line.
    const auto line = [&](QLabel* heading, QLabel* value, int row) {
        heading->setWordWrap(false);
        auto* pair = new QHBoxLayout;
        pair->addWidget(heading);
        pair->addWidget(value, 1);
        grid->addLayout(pair, row, 0, 1, 3);
    };
    // Label1[7] heads the package line in row 1, and Label1[8] heads the port line in row 2.
    line(Label1[7], lbFirmware, 1);
    line(Label1[8], lbFmwPort, 2);
    grid->addWidget(Text1, 3, 0, 1, 3);
    grid->addWidget(lComponent, 4, 0, 1, 3);
    grid->addWidget(pgb1, 5, 0, 1, 3);
    // Column 1 takes the extra width and row 6 the extra height, so the rows stay packed at the
    // top.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(6, 1);

    nameControl(btFinish, QStringLiteral("btFinish"), -1, 4020);
    nameControl(btNext, QStringLiteral("btNext"), -1, 4011);
    nameControl(btBack, QStringLiteral("btBack"), -1, 4201);
    nameControl(btCancel, QStringLiteral("btCancel"), -1, 4203);
    nameControl(btHelp, QStringLiteral("btHelp"), -1, 4013);
    resize(620, 500);

    Ctl::onTimer(Timer1, [this] { Timer1_Timer(); });
}

FupdWiz2::~FupdWiz2() = default;

// Both modes need UsbEquipped. Without USB neither is true, and RunDownload takes its third, plain
// path.
bool FupdWiz2::DirectMode() const { return Globals::UsbEquipped && !Globals::CartridgeMode; }
bool FupdWiz2::CartridgeMode() const { return Globals::UsbEquipped && Globals::CartridgeMode; }

QList<QWidget*> FupdWiz2::TabOrder() const
{
    QList<QWidget*> order;
    for (int i = 0; i <= 8; ++i)
        order << Label1[size_t(i)];
    // ShowPage's hideAllBut depends on these positions: Label1 0 to 8 are entries 0 to 8. For
    // example, hideAllBut(3) hides Label1 4 to 8 and every later control except the five buttons.
    order << lbFirmware << lbFmwPort << Text1 << picNav << btFinish << btNext << btBack << btCancel << btHelp << Frame1;
    for (int i : {9, 10, 12, 15, 11})
        order << Label1[size_t(i)];
    order << lComponent;
    return order;
}

void FupdWiz2::ReadCartridge(const QString& sPort, CartridgeQuery::Report& sMemData)
{
    query_.Read(sPort, sMemData);
}

bool FupdWiz2::GetCartridgeInfo(const QString& sFrmPort, QString& sCartInfo)
{
    return query_.Info(sFrmPort, sCartInfo);
}

void FupdWiz2::SetFirmwareStatus(const QString& text) { lComponent->setText(text); }

void FupdWiz2::Form_Load()
{
    // Page 1 every time the page opens, including after btBack_Click has left PageNumber at 0.
    PageNumber = 1;
    // The port the held-port test looks at is this page's port before anything is armed for it.
    FirmwarePort = wizard.host().FirmwarePort();
    Globals::CurrentPort = FirmwarePort;
    // NoticeHeldFirmwarePort is set to 1 only for a spooled port and is not cleared here.
    if (Globals::IsSpooledPort())
        Globals::NoticeHeldFirmwarePort = 1;
    btFinish->setEnabled(false);
    Downloading = false;
    ShowPage();
    // The package name comes from the package page, or text 4219 shows when it is empty.
    lbFirmware->setText(wizard.PackageFileName.isEmpty() ? Text(4219) : wizard.PackageFileName);
    // A spooled port is shown with HeldMark after its name.
    lbFmwPort->setText(FirmwarePort + (Globals::IsSpooledPort() ? HeldMark : QString()));
}

void FupdWiz2::Form_Unload()
{
    // Never while a sequence runs: the page refuses to close then.
    FirmwareDownloader.reset();
}

void FupdWiz2::ShowPage()
{
    // The bar is hidden first, and only page 1 shows it again.
    pgb1->setVisible(false);
    const QList<QWidget*> order = TabOrder();
    const QList<QWidget*> buttons = {btFinish, btNext, btBack, btCancel, btHelp};
    // Hides every entry after lastKept unless it is one of the buttons. picNav falls in that
    // range, so it is shown again.
    const auto hideAllBut = [&](int lastKept) {
        for (qsizetype i = lastKept + 1; i < order.size(); ++i)
            order[i]->setVisible(buttons.contains(order[i]));
        picNav->setVisible(true);
    };
    switch (PageNumber) {
    case 1: {
        // The title is 4300 with USB and 4200 without; pages 2 and 3 each add 100 to both in the
        // same way.
        Caption([this] { setWindowTitle(Text(Globals::UsbEquipped ? 4300 : 4200)); });
        QList<QObject*> keep;
        if (DirectMode()) {
            Frame1->setVisible(true);
            Frame1->setEnabled(true);
            // Raising the frame puts it above steps_, which shares its grid cell.
            Frame1->raise();
            Caption([this] { Label1[9]->setText(Text(4214)); });
            Caption([this] { Label1[10]->setText(Text(4215)); });
            Caption([this] { Label1[11]->setText(Text(4216) + QLatin1Char(' ') + Text(4217)); });
            Caption([this] { Label1[12]->setText(Text(4218)); });
            Caption([this] { Label1[15]->setText(Text(4210)); });
            // keep stays empty outside direct mode.
            keep = {Label1[9], Label1[10], Label1[11], Label1[12], Label1[15]};
        } else {
            Frame1->setVisible(false);
            Frame1->setEnabled(false);
            // Shows every listed control except Frame1, including Text1, which is hidden again
            // just below.
            for (QWidget* w : order)
                if (w != Frame1)
                    w->setVisible(true);
        }
        ApplyTags(keep);
        Text1->setVisible(false);
        pgb1->setVisible(true);
        // The normal-position picture shows in cartridge and plain mode, and no picture shows in
        // direct mode.
        imgCartridgeSwitchNormal->setVisible(!DirectMode());
        imgCartridgeSwitchFirmware->setVisible(false);
        break;
    }
    case 2: {
        Text1->setVisible(false);
        setWindowTitle(Text(Globals::UsbEquipped ? 4400 : 4300));
        // Label1 0 to 3 take texts 4224 to 4227 (4204 + i + 20), so Label1[2] gets 4226. Label1[0]
        // is then overwritten with 4213 below.
        for (int i = 0; i <= 3; ++i)
            Label1[size_t(i)]->setText(Text(4204 + i + 20));
        hideAllBut(3);
        imgCartridgeSwitchFirmware->setVisible(!DirectMode());
        imgCartridgeSwitchNormal->setVisible(false);
        if (CartridgeMode()) {
            // The hourglass lasts until the end of this block, that is, for the cartridge query.
            Hourglass hourglass(this);
            QString text;
            GetCartridgeInfo(wizard.host().FirmwarePort(), text);
            Ctl::setText(Text1, text);
            // The report is kept in Globals::CartridgeInfo, and RunDownload includes it in its
            // cartridge-mode question.
            Globals::CartridgeInfo = Variant(text);
            Text1->setVisible(true);
            // hideAllBut(3) hid Label1[5], so it is shown again with text 4008 above the report.
            Label1[5]->setVisible(true);
            Label1[5]->setText(Text(4008));
        }
        Label1[0]->setText(Text(4213));
        btNext->setEnabled(true);
        break;
    }
    case 3: {
        Text1->setVisible(false);
        setWindowTitle(Text(Globals::UsbEquipped ? 4500 : 4400));
        // Label1 0 to 8 take texts 4234 to 4242.
        for (int i = 0; i <= 8; ++i) {
            Label1[size_t(i)]->setVisible(true);
            Label1[size_t(i)]->setText(Text(4204 + i + 30));
        }
        // Keeps Label1 0 to 8 and hides lbFirmware onwards, except the buttons.
        hideAllBut(8);
        btNext->setEnabled(false);
        // Finish is routed through btNext_Click, which ends the wizard on page 3.
        btFinish->setEnabled(true);
        imgCartridgeSwitchNormal->setVisible(true);
        imgCartridgeSwitchFirmware->setVisible(false);
        break;
    }
    default: break;
    }
}

void FupdWiz2::btFinish_Click() { btNext_Click(); }

void FupdWiz2::btNext_Click()
{
    if (PageNumber == 3) {
        EndWizard();
        return;
    }
    if (PageNumber == 1) {
        // On a refusal or a failed sequence, btBack_Click runs with PageNumber 1 and goes to the
        // package page.
        if (!RunDownload()) {
            // Back to the package page; nothing more happens on this one.
            btBack_Click();
            return;
        }
        // A spooled port gets no message here; otherwise it is text 1024 in direct mode and 1021
        // in any other mode.
        if (!Globals::IsSpooledPort())
            message(DirectMode() ? 1024 : 1021, MessageBoxService::Information);
        Hourglass hourglass(this);
        // The printer starts afresh with what it has been given.
        wizard.host().SendFirmwareCommand(wizard.host().FirmwarePort(), QStringLiteral("U"));
        // The 6-second wait happens only with USB.
        if (Globals::UsbEquipped)
            Globals::WaitSeconds(6);
    }
    // Moves from page 1 to 2 or from 2 to 3.
    ++PageNumber;
    if (PageNumber == 2 && DirectMode()) {
        // The final page opens with the host's window enabled already.
        GoTo(FirmwareWizard::Page::Final);
        // The host is enabled after GoTo has moved to the final page.
        wizard.EnableHost();
        return;
    }
    ShowPage();
}

bool FupdWiz2::ReadFirmwareFile(const QString& fileName, QByteArray& data)
{
    // A null Images, meaning no unpacked folder, is reported as the named image missing.
    if (!wizard.Images) {
        FirmwareFile::ShowMissingImage(fileName);
        return false;
    }
    return FirmwareFile::ReadFirmwareFile(*wizard.Images, fileName, data);
}

bool FupdWiz2::RunDownload()
{
    CInfo& texts = MyCommon::AppInfo();
    std::unique_ptr<Hourglass> hourglass;
    // Stops the progress poll, drops the hourglass and clears Downloading. Next and Back stay as
    // they were.
    const auto finished = [&] {
        Timer1->stop();
        hourglass.reset();
        Downloading = false;
    };
    try {
        // The question uses texts 1027 and 1028 in direct mode, texts 1025 and 1026 plus the
        // stored cartridge report in cartridge mode, and text 1020 otherwise. Each ends with 1003.
        QString question;
        if (DirectMode())
            question = texts.GetLanguage(1027) + CrLf + texts.GetLanguage(1028) + CrLf + CrLf + texts.GetLanguage(1003);
        else if (CartridgeMode())
            question = texts.GetLanguage(1025) + CrLf + texts.GetLanguage(1026) + CrLf + CrLf +
                       Globals::CartridgeInfo.toText() + CrLf + texts.GetLanguage(1003);
        else
            question = texts.GetLanguage(1020) + CrLf + CrLf + texts.GetLanguage(1003);
        // Cancel returns false before anything is disabled or armed.
        if (MessageBoxService::instance().show(question, MessageBoxService::OkCancel | MessageBoxService::Question,
                                               Globals::AppTitle) == MessageBoxService::AnswerCancel)
            return false;

        // While this is true, KeepOpen holds the page open and btCancel_Click aborts instead of
        // ending.
        Downloading = true;
        btNext->setEnabled(false);
        btBack->setEnabled(false);
        // Without USB, Cancel stays enabled and serves as the abort button.
        if (Globals::UsbEquipped)
            btCancel->setEnabled(false);
        hourglass = std::make_unique<Hourglass>(this);

        FirmwareImages images;
        const QStringList names = FirmwareFile::ImagesOf(Globals::CartridgeMode);
        for (const QString& name : names) {
            QByteArray data;
            if (!ReadFirmwareFile(name, data)) {
                finished();
                return false;
            }
            // CardImage fills the card slot and BoardImage the board slot; any other name fills
            // boot.
            FirmwareImages::Image& image = name == FirmwareFile::CardImage    ? images.card
                                           : name == FirmwareFile::BoardImage ? images.board
                                                                              : images.boot;
            image = FirmwareImages::Image::of(data);
        }

        // The timer runs only until finished(), which is called right after Download returns.
        Timer1->start();
        // The downloader is made once per page and reused; Form_Unload drops it. Its status texts
        // go to lComponent.
        if (!FirmwareDownloader) {
            FirmwareDownloader = std::make_unique<TFirmwareDownloader>();
            FirmwareDownloader->setStatusHandler([this](const QString& text) { SetFirmwareStatus(text); });
        }
        const int32_t code = FirmwareDownloader->Download(Globals::CartridgeMode
                                                              ? TFirmwareDownloader::Target::Cartridge
                                                              : TFirmwareDownloader::Target::Bootloader,
                                                          FirmwarePort, images);
        finished();

        // -1 shows text 1007 and -2 shows text 1008; any other non-zero code returns false without
        // a message here.
        if (code == -1)
            message(1007, MessageBoxService::Exclamation);
        else if (code == -2)
            message(1008, MessageBoxService::Exclamation);
        if (!Globals::UsbEquipped)
            btNext->setEnabled(false);
        return code == 0;
    } catch (const ComError& e) {
        // Each exit after confirmation runs finished(), so the timer, the hourglass and
        // Downloading are reset even on an error.
        finished();
        ErrorBox::Show(e, 2);
    } catch (const std::bad_alloc&) {
        finished();
        // Running out of memory is reported as a standard ComError.
        ErrorBox::Show(ComError::standard(7), 2);
    }
    return false;
}

void FupdWiz2::btBack_Click()
{
    // From page 2 or 3 it steps one page back on this form. From page 1 it leaves for the package
    // page, with PageNumber at 0 until Form_Load sets 1 again.
    const int32_t page = PageNumber;
    --PageNumber;
    if (page != 1) {
        ShowPage();
        return;
    }
    GoTo(FirmwareWizard::Page::Package);
}

void FupdWiz2::btCancel_Click()
{
    // During a running sequence Cancel only asks the downloader to abort; the page stays, and
    // RunDownload's result decides what follows.
    if (PageNumber == 1 && Downloading) {
        if (FirmwareDownloader)
            FirmwareDownloader->AbortDownload();
        return;
    }
    EndWizard();
}

void FupdWiz2::Timer1_Timer()
{
    if (!FirmwareDownloader)
        return;
    int32_t bytes = 0;
    int32_t percent = 0;
    FirmwareDownloader->GetDownloadState(bytes, percent);
    // A figure of 100 or more (an image counted twice for a moment) leaves the bar where it was.
    if (pgb1->maximum() > percent)
        pgb1->setValue(percent);
}
