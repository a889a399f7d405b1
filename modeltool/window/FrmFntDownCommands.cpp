// Printer command lines, the memory and identification queries, and the delete and label-printout commands.
#include "modeltool/window/FrmFntDown.h"

#include "modeltool/common/CInfo.h"
#include "modeltool/common/Globals.h"
#include "modeltool/common/ModelParams.h"
#include "modeltool/common/MyCommon.h"
#include "modeltool/forms/Ctl.h"
#include "modeltool/forms/ErrorBox.h"
#include "modeltool/link/TPortIO.h"
#include "modeltool/window/WindowBusy.h"
#include "platform/base/ComError.h"
#include "platform/system/MessageBoxService.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTreeWidget>

namespace {

constexpr int32_t Exclamation = MessageBoxService::Exclamation;
const QString HeldPortAnswer = QStringLiteral("NO CONNECTION, spooled");

void message(int32_t textId) { MyCommon::AppInfo().MyMsg(textId, Exclamation); }

QByteArray queryFrame(const char* query)
{
    return QByteArray("\r\n\r\n\r\n") + query + "\r\n";
}

} // namespace

// Holds a WindowBusy guard for the whole call. The line gets CR LF and is turned into a byte
// buffer as long as the text, so "EK\"*\"" goes out as 7 bytes. A port text of "FILE:" becomes
// "FILE:" plus the path chosen in the print-file dialog. A ComError closes the port through
// ClosePortAfterError before its error box, so the next open can succeed.
FrmFntDown::SendResult FrmFntDown::SendCommand(QString sPort, QString sCommand)
{
    const WindowBusy busy(*this);
    try {
        const QString line = sCommand + QStringLiteral("\r\n");
        QByteArray bytes(line.size(), '\0');
        MyCommon::StringToBytes(bytes, line);
        // The print-job number counts up only after the user chose a file, so a cancelled dialog
        // offers the same default name next time.
        if (sPort == u"FILE:") {
            QString path;
            if (!ChoosePrintFile(path))
                return SendResult::Cancelled;
            sPort = QStringLiteral("FILE:") + path;
            ++PrintJobCounter;
        }
        TPortIO& port = PortIO();
        port.setPortName(sPort);
        // A non-zero result of OpenPort means the port did not open. The message is only shown
        // once start-up has switched ShowPortErrors on; the result is NotOpened either way.
        if (port.OpenPort(false, 10000) != 0) {
            if (ShowPortErrors)
                message(1007);
            return SendResult::NotOpened;
        }
        // WritePort reports success with 0. The port is closed whether or not the write succeeded,
        // and only a written line counts as Sent.
        const int32_t written = port.WritePort(bytes, static_cast<int32_t>(bytes.size()));
        if (written != 0)
            message(1008);
        port.ClosePort();
        return written == 0 ? SendResult::Sent : SendResult::NotWritten;
    } catch (const ComError& e) {
        ClosePortAfterError();
        ErrorBox::Show(e);
        return SendResult::Failed;
    }
}

QString FrmFntDown::PrintFileFolder() const
{
    return FolderBesideProgram(QStringLiteral("xml"));
}

// mkdir's own result is not used: the folder's existence and writability are tested afterwards.
// This covers both a folder that could not be made and one that exists read-only.
QString FrmFntDown::FolderBesideProgram(const QString& name)
{
    QDir program(ModelParams::programFolder());
    const QString beside = program.filePath(name);
    if (!QFileInfo(beside).exists())
        program.mkdir(name);
    const QFileInfo folder(beside);
    if (folder.isDir() && folder.isWritable())
        return folder.absoluteFilePath();
    // An installation the user cannot write to: the files go where the user keeps documents.
    for (auto location : {QStandardPaths::DocumentsLocation, QStandardPaths::HomeLocation}) {
        const QString path = QStandardPaths::writableLocation(location);
        if (!path.isEmpty() && QFileInfo(path).isDir())
            return path;
    }
    return QDir::homePath();
}

// The suggested name is the model's print-job name, ", Job ", the next job number and "_1". With
// PrintJobCounter 0 and a job name "X" this gives "X, Job 1_1".
bool FrmFntDown::ChoosePrintFile(QString& path)
{
    return AskPrintFile(ModelParams::current().printJobName + QStringLiteral(", Job ") +
                            QString::number(PrintJobCounter + 1) + QStringLiteral("_1"),
                        path);
}

bool FrmFntDown::AskPrintFile(const QString& suggestedName, QString& path)
{
    // The dialog opens as a save dialog in the print-file folder, with no default suffix and
    // without asking before overwriting an existing file.
    return ChooseFile(true, false, QStringLiteral("Printer Files (*.prn)"), QString(), PrintFileFolder(), suggestedName,
                      path);
}

// cdlConfig is made on first use and shared with other commands. Its options and default suffix
// are saved before this call and restored after exec, so no call passes its settings on to the
// next one.
bool FrmFntDown::ChooseFile(bool save, bool confirmOverwrite, const QString& filter, const QString& suffix,
                            const QString& folder, const QString& name, QString& path)
{
    // The dialog serves other commands too: it gets back the options it had.
    const QFileDialog::Options options = cdlConfig->options();
    // DontConfirmOverwrite is added only for this call; the restore after exec removes it again.
    if (!confirmOverwrite)
        cdlConfig->setOptions(options | QFileDialog::DontConfirmOverwrite);
    cdlConfig->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    cdlConfig->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    cdlConfig->setNameFilter(filter);
    cdlConfig->setDefaultSuffix(suffix);
    cdlConfig->setDirectory(folder);
    cdlConfig->selectFile(name);
    const int answer = cdlConfig->exec();
    cdlConfig->setOptions(options);
    cdlConfig->setDefaultSuffix(QString());
    const QStringList chosen = cdlConfig->selectedFiles();
    // Cancel, an empty selection or an empty first name all count as no choice, and path is then
    // left untouched.
    if (answer != QDialog::Accepted || chosen.isEmpty() || chosen.first().isEmpty())
        return false;
    path = chosen.first();
    return true;
}

void FrmFntDown::ClosePortAfterError()
{
    TPortIO::CloseAfterError(PortIO_);
}

// Resets memory first, so a failure before any reply leaves empty figures. Each pass opens the
// port anew with a timeout of 500, writes the "UM" frame and reads 41 bytes. It closes the port
// before parsing, which makes at most three asks: the first one, plus one more each for a wrong
// start and a too long first field.
bool FrmFntDown::QueryPrinterMemory(const QString& port, PrinterReplies::Memory& memory)
{
    memory = PrinterReplies::Memory{};
    const WindowBusy busy(*this);
    const QByteArray frame = queryFrame("UM");
    // Asked again once after a reply of the wrong start and once after one with a too long first field.
    bool askedAgainForStart = false;
    bool askedAgainForFirstField = false;
    try {
        for (;;) {
            TPortIO& io = PortIO();
            io.setPortName(port);
            const int32_t opened = io.OpenPort(false, 500);
            // The held-port test comes before the open result, so a spooled port answers
            // HeldPortAnswer whether or not the open reported success.
            if (Globals::IsSpooledPort()) {
                io.ClosePort();
                memory.asianName = HeldPortAnswer;
                return false;
            }
            if (opened != 0) {
                message(1007);
                return false;
            }
            if (io.WritePort(frame, static_cast<int32_t>(frame.size())) != 0) {
                message(1008);
                io.ClosePort();
                return false;
            }
            // A fresh buffer for each reply, so that no byte of an earlier one is taken for part of this one.
            QByteArray reply(41, '\0');
            if (io.ReadPort(reply, 41) != 0) {
                message(1011);
                io.ClosePort();
                return false;
            }
            io.ClosePort();
            switch (PrinterReplies::parseMemory(PrinterReplies::arrived(reply), memory)) {
            case PrinterReplies::MemoryOutcome::Parsed: return true;
            case PrinterReplies::MemoryOutcome::WrongStart:
                // std::exchange returns the old flag, so the first wrong start asks again and a
                // second one falls through to message 1011.
                if (!std::exchange(askedAgainForStart, true))
                    continue;
                break;
            case PrinterReplies::MemoryOutcome::LongFirstField:
                if (!std::exchange(askedAgainForFirstField, true))
                    continue;
                break;
            case PrinterReplies::MemoryOutcome::TooFewFields:
            case PrinterReplies::MemoryOutcome::BadField: break;
            }
            message(1011);
            return false;
        }
    } catch (const ComError&) {
        ClosePortAfterError();
        memory = PrinterReplies::Memory{};
        message(1011);
        return false;
    }
}

// Works like QueryPrinterMemory with the "UV" query, a timeout of 1000 and a 28-byte reply. Most
// messages are shown only when ShowPortErrors is on, but a failed open always shows 1011. A reply
// without a comma is asked again once, and so is a long part number.
bool FrmFntDown::QueryPrinterVersion(const QString& port, QString& identification)
{
    const WindowBusy busy(*this);
    const QByteArray frame = queryFrame("UV");
    bool askedAgainForComma = false;
    bool askedAgainForPartNumber = false;
    try {
        for (;;) {
            TPortIO& io = PortIO();
            io.setPortName(port);
            // Globals::CurrentPort gets the port text up to its colon, e.g. "COM3:" gives "COM3".
            Globals::CurrentPort = port.left(port.indexOf(QLatin1Char(':')));
            const int32_t opened = io.OpenPort(false, 1000);
            if (Globals::IsSpooledPort()) {
                io.ClosePort();
                identification = HeldPortAnswer;
                if (ShowPortErrors)
                    message(1007);
                return false;
            }
            if (opened != 0) {
                message(1011);
                return false;
            }
            if (io.WritePort(frame, static_cast<int32_t>(frame.size())) != 0) {
                if (ShowPortErrors)
                    message(1008);
                io.ClosePort();
                return false;
            }
            QByteArray reply(28, '\0');
            if (io.ReadPort(reply, 28) != 0) {
                if (ShowPortErrors)
                    message(1011);
                io.ClosePort();
                return false;
            }
            io.ClosePort();
            PrinterReplies::Version version;
            if (PrinterReplies::parseVersion(PrinterReplies::arrived(reply), version) ==
                PrinterReplies::VersionOutcome::NoComma) {
                if (!std::exchange(askedAgainForComma, true))
                    continue;
                if (ShowPortErrors)
                    message(1008);
                return false;
            }
            // A second reply with a long part number is accepted as it stands.
            if (version.longPartNumber && !std::exchange(askedAgainForPartNumber, true))
                continue;

            identification = version.identification;
            // Old firmware still returns true with the identification, but it neither sets the
            // resolution nor locks the printer list.
            if (!version.currentFirmware) {
                Globals::OldFirmware = 1;
                if (ShowPortErrors)
                    message(1031);
                return true;
            }
            Globals::OldFirmware = 0;
            // The printer has told its resolution: the user no longer chooses it.
            Globals::PrinterDpi = version.dpi;
            // 200 dpi selects the first entry of the target-printer list, and every other
            // resolution selects the second. Setting it through Ctl runs cmbTgPrinter_Click as a
            // user choice would.
            Ctl::setListIndex(cmbTgPrinter, version.dpi == 200 ? 0 : 1);
            cmbTgPrinter->setEnabled(false);
            return true;
        }
    } catch (const ComError&) {
        ClosePortAfterError();
        if (ShowPortErrors)
            message(1011);
        return false;
    }
}

// The message is the language text of textId, a blank line, then text 1003. Only the Cancel answer
// refuses; any other answer counts as consent.
bool FrmFntDown::ConfirmDelete(int32_t textId)
{
    CInfo& info = MyCommon::AppInfo();
    const QString text = info.GetLanguage(textId) + QStringLiteral("\r\n\r\n") + info.GetLanguage(1003);
    const int32_t answer = MessageBoxService::instance().show(
        text, MessageBoxService::OkCancel | MessageBoxService::Question, Globals::AppTitle);
    return answer != MessageBoxService::AnswerCancel;
}

void FrmFntDown::btDelFonts_Click()
{
    if (!ConfirmDelete(1004))
        return;
    // The letters and the figures start afresh only when the printer (or the print file) got the command.
    if (SendCommand(cmbFontPort->currentText(), QStringLiteral("EK\"*\"")) == SendResult::Sent) {
        FillLetterCombos();
        // The fonts still waiting in the set keep their letters.
        ReserveSetLetters();
        UpdateRotationChoice();
        // The free-memory budget returns to the full total the memory options give, and the
        // display shows that total with nothing used.
        FreeMemoryKB = MemoryTotalKB();
        Label12[0]->setText(QString::number(MemoryTotalKB()) + QLatin1Char('K'));
        Label15->setText(QString());
        Label14->setText(QStringLiteral("0K"));
    }
    // Runs after a refused or failed command too, so the display shows what the printer now
    // reports, or the estimate.
    Display_Mem();
}

void FrmFntDown::btDelImages_Click()
{
    if (!ConfirmDelete(1005))
        return;
    // The image and layout deletes change no set state: only the memory display is refreshed.
    SendCommand(cmbFontPort->currentText(), QStringLiteral("GK\"*\""));
    Display_Mem();
}

void FrmFntDown::btDelLayouts_Click()
{
    if (!ConfirmDelete(1006))
        return;
    SendCommand(cmbFontPort->currentText(), QStringLiteral("FK\"*\""));
    Display_Mem();
}

// All five printout and refresh buttons stay off for the command plus a three-second wait. The
// WindowBusy scope ends before they are re-enabled.
void FrmFntDown::PrintLabel(const QString& command)
{
    const QList<QPushButton*> buttons = {btGet, btLbFonts, btLbImages, btLbLayouts, btLbTest};
    for (QPushButton* b : buttons)
        b->setEnabled(false);
    const QString port = cmbFontPort->currentText();
    {
        // The printer prints meanwhile; the window stays responsive.
        const WindowBusy busy(*this);
        SendCommand(port, command);
        Globals::WaitSeconds(3);
    }
    for (QPushButton* b : buttons)
        b->setEnabled(true);
    // A parallel port cannot be read, so its memory cannot be fetched.
    btGet->setEnabled(port.left(3) != u"LPT");
}

// Each printout button sends one two-letter command, except the test label, which sends "U".
void FrmFntDown::btLbFonts_Click() { PrintLabel(QStringLiteral("EI")); }
void FrmFntDown::btLbImages_Click() { PrintLabel(QStringLiteral("GI")); }
void FrmFntDown::btLbLayouts_Click() { PrintLabel(QStringLiteral("FI")); }
void FrmFntDown::btLbTest_Click() { PrintLabel(QStringLiteral("U")); }
