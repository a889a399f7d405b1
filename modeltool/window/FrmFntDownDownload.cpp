// The font download (Font Download page): the fonts of the set, one after the other, to the font port or a print
// file, with progress and Cancel.
#include "modeltool/window/FrmFntDown.h"

#include "modeltool/common/CInfo.h"
#include "modeltool/common/Globals.h"
#include "modeltool/common/ModelParams.h"
#include "modeltool/common/MyCommon.h"
#include "modeltool/fonts/CChrCollection.h"
#include "modeltool/fonts/CFntCollection.h"
#include "modeltool/fonts/FontObjects.h"
#include "modeltool/fonts/TFontDownloader.h"
#include "modeltool/forms/Ctl.h"
#include "modeltool/forms/EnableClose.h"
#include "modeltool/forms/ErrorBox.h"
#include "modeltool/window/WindowBusy.h"
#include "platform/base/ComError.h"
#include "platform/system/EventPump.h"
#include "platform/system/MessageBoxService.h"
#include "platform/system/SystemLocale.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <cmath>

namespace {

constexpr int32_t Exclamation = MessageBoxService::Exclamation;
// The printer files each font away before it takes the next.
constexpr int16_t SecondsAfterFont = 5;

} // namespace

// Suggests a print file named after the target printer and the next job number, e.g. printer "P"
// with DownloadJobCounter 2 gives "P, Job 3_1". The counter only rises after a path was chosen, so
// a cancelled dialog offers the same name next time.
bool FrmFntDown::ChooseDownloadFile(QString& path)
{
    return AskPrintFile(cmbTgPrinter->currentText() + QStringLiteral(", Job ") +
                            QString::number(DownloadJobCounter + 1) + QStringLiteral("_1"),
                        path);
}

// Cancel is always the opposite of the rest. While a download runs (enable false), only Cancel
// works and the other pages are locked, so the user stays on the Font Download page.
void FrmFntDown::EnableDownloadControls(bool enable)
{
    btCancel->setEnabled(!enable);
    btLoad->setEnabled(enable);
    BtClose->setEnabled(enable);
    btSelect->setEnabled(enable);
    for (int page : {PageFontSelection, PageFirmware, PageSetup, PageAbout})
        Ctl::setTabEnabled(SSTab1, page, enable);
}

// Sends each font of the set in order, using one progress unit per percent of each font.
// ProgressBase advances 100 per finished font and Timer1_Timer adds the renderer's percent. With 3
// fonts the range is 0..300, and the second font at 40% shows 140.
void FrmFntDown::BtDownload_Click()
{
    CInfo& info = MyCommon::AppInfo();
    CFntCollection& set = MyCommon::CurFontSet();
    ProgressBase = 0;
    const int32_t count = set.Count();
    PgB->setRange(0, count * 100);
    PgB->setValue(0);

    QString port = cmbFontPort->currentText();
    const bool isPrintFile = port == u"FILE:";
    if (isPrintFile) {
        QString path;
        // A cancelled file choice returns before any control has been disabled, so nothing needs
        // restoring.
        if (!ChooseDownloadFile(path))
            return;
        port = QStringLiteral("FILE:") + path;
        ++DownloadJobCounter;
    }

    // Total ReqMemory of the fonts already sent, in the same unit as FreeMemoryKB.
    double sent = 0;
    bool completed = false;
    AbortRequested = false;
    EnableSetButtons(false);
    EnableDownloadControls(false);
    EnableClose::EnableCloseButton(this, false);
    downloading_ = true;
    try {
        const WindowBusy busy(*this);
        // The set is 1-based and the list rows are 0-based, hence i - 1 below. The loop also ends
        // as soon as unloadPending_ is set.
        for (int32_t i = 1; i <= count && !unloadPending_; ++i) {
            const CChrCollection& f = *set.Item(i);
            Globals::NoticeHeldFontPort = int16_t(i);
            if (QTreeWidgetItem* row = ViewFonts->topLevelItem(i - 1)) {
                ViewFonts->scrollToItem(row);
                ViewFonts->setCurrentItem(row);
            }
            // The printer's free memory is the budget; a print file has none.
            if (sent + f.ReqMemory() >= FreeMemoryKB && !port.contains(u"FILE:", Qt::CaseInsensitive)) {
                // The check uses >=, so a font that would fill the memory exactly also stops the
                // download. For example, sent 100 plus a 20K font against 120K free stops here.
                MessageBoxService::instance().show(info.GetLanguage(1016) + QStringLiteral(" \"") +
                                                       f.DeviceFontName() + QStringLiteral("\" !\r\n\r\n") +
                                                       info.GetLanguage(1017),
                                                   Exclamation, Globals::AppTitle);
                completed = false;
                break;
            }
            // The timer runs from here, so progress is polled while the font is prepared and sent.
            // It is stopped after a success, or inside SendFont on a failure.
            Timer1->start();
            // Order matters: the renderer font first, then CodeList, which SendFont hands to the
            // renderer.
            SetupDownloaderFont(i);
            BuildCodeList(i);
            completed = SendFont(i, port, isPrintFile);
            if (!completed)
                break;
            // Only a font that was sent counts against the free memory.
            sent += f.ReqMemory();
            ProgressBase += 100;
            Timer1->stop();
            // A Cancel click is seen here only once the current font has gone. The letter lists
            // are refilled from a–z.
            if (AbortRequested) {
                if (!unloadPending_)
                    info.MyMsg(1009, Exclamation);
                completed = false;
                FillLetterCombos();
                break;
            }
            // Lets Cancel clicks and timer ticks be handled before the pause.
            EventPump::instance().pump();
            // A second at a time, so that a session end need not wait out the rest.
            for (int16_t s = 0; s < SecondsAfterFont && !unloadPending_; ++s)
                Globals::WaitSeconds(1);
        }
        // A session end counts as not completed, even when every font went.
        completed = completed && !unloadPending_;
        if (completed) {
            ViewFonts->clear();
            // Rounded to three decimals, e.g. 512 − 37.25 = 474.75.
            FreeMemoryKB = std::round((FreeMemoryKB - sent) * 1000.0) / 1000.0;
            set.Clear();
            // Timer1_Timer never sets the maximum, so the full bar is set only here.
            PgB->setValue(PgB->maximum());
            lbReqMemSum->setText(QStringLiteral("0K"));
            info.MyMsg(1018, MessageBoxService::Information);
            // The printer prints the list of its soft fonts.
            const QString fontPort = cmbFontPort->currentText();
            if (!fontPort.contains(u"FILE:"))
                SendCommand(fontPort, QStringLiteral("EI"));
        } else if (!unloadPending_) {
            // Under the program's own title.
            MessageBoxService::instance().show(info.GetLanguage(1032), Exclamation,
                                               ModelParams::current().programName);
        }
    } catch (const ComError& e) {
        // After a ComError the restore below still runs, because the exception is handled here.
        Timer1->stop();
        EnableClose::EnableCloseButton(this, true);
        ErrorBox::Show(e, 2);
    }
    downloading_ = false;

    // The set buttons stay usable only if fonts remain in the list, which is the case after a stop
    // or failure.
    EnableSetButtons(ViewFonts->topLevelItemCount() > 0);
    EnableClose::EnableCloseButton(this, true);
    EnableDownloadControls(true);
    btSelect->setEnabled(CmbGF[0]->isEnabled() || CmbGF[1]->isEnabled());
    UpdateRotationChoice();
    PgB->setValue(0);
    // Unloading waits until every control is restored.
    if (unloadPending_)
        UnloadAfterSessionEnd();
}

bool FrmFntDown::SendFont(int32_t i, const QString& port, bool isPrintFile)
{
    // The first font makes the print file; the others are added to it.
    const bool append = isPrintFile && i != 1;
    const CChrCollection& f = *MyCommon::CurFontSet().Item(i);
    // The printer letter is the low byte of the device font name's first character, e.g. "a" gives
    // 0x61, or 0 when the name is empty.
    const uint8_t letter = uint8_t(f.DeviceFontName().isEmpty() ? 0 : f.DeviceFontName().at(0).unicode() & 0xFF);
    Renderer().BuildFontData(letter, f.FontRotation(), CodeList, int32_t(CodeList.size()));
    int32_t result = 0;
    Renderer().SendFontData(port, append, result);
    int32_t textId = 0;
    // Only −1, −2 and −3 are failures, each with its own text. Any other result counts as sent.
    switch (result) {
    case -1: textId = 1007; break;
    case -2: textId = 1008; break;
    case -3: textId = 1009; break;
    default: return true;
    }
    if (!unloadPending_)
        MyCommon::AppInfo().MyMsg(textId, Exclamation);
    // On failure the timer is stopped here, since the caller breaks out without stopping it.
    Timer1->stop();
    return false;
}

void FrmFntDown::Timer1_Timer()
{
    int32_t bytes = 0;
    int32_t percent = 0;
    Renderer().GetDownloadState(bytes, percent);
    // For example, base 200 with 100% on a 300 maximum gives 300. That is not below the maximum,
    // so the bar is left as it was.
    const int32_t v = ProgressBase + percent;
    // The bar is filled only when the download has completed.
    if (PgB->maximum() > v)
        PgB->setValue(v);
}

void FrmFntDown::btCancel_Click()
{
    // The flag is read by BtDownload_Click after the current font. The renderer is also told to
    // stop the font in progress.
    AbortRequested = true;
    Renderer().AbortDownload();
}
