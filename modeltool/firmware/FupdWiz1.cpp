/*
 * Lets the user pick a firmware package from a folder listing and read its version notes before
 * the download. Form_Load points the list at the firmware folder, using the file pattern for the
 * printer's resolution. Clicking an entry unpacks only the notes file into a temporary folder and
 * shows it, and that is what enables Next. Browse moves the list to another folder and stores that
 * folder in MyCommon::FirmwareFolder. Next unpacks every .bin member into a folder and hands it to
 * the wizard as Images, along with the package's file name, for the download page to read.
 */
#include "modeltool/firmware/FupdWiz1.h"

#include "modeltool/common/CInfo.h"
#include "modeltool/common/Globals.h"
#include "modeltool/common/ModelParams.h"
#include "modeltool/common/MyCommon.h"
#include "modeltool/firmware/FirmwareFile.h"
#include "modeltool/firmware/FirmwareWizard.h"
#include "modeltool/forms/Ctl.h"
#include "modeltool/forms/ErrorBox.h"
#include "modeltool/forms/FileListBox.h"
#include "platform/base/ComError.h"
#include "platform/base/Cp1252.h"
#include "platform/packages/ExtractionFolder.h"
#include "platform/packages/Unzip.h"
#include "platform/system/MessageBoxService.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// The notes are a few lines; a larger file is cut when shown.
constexpr qint64 MaxNotesBytes = 1 << 20;

// Unpacks the members of package that match mask into folder; the unzip code.
int32_t unpack(const QString& package, const QString& mask, const ExtractionFolder& folder, QString& description)
{
    // Each call uses a fresh Unzip object, so the mask and target folder of an earlier extraction
    // never carry over.
    Unzip unzip;
    unzip.setUnzipFileMask(mask);
    unzip.setUnzipOption(false);
    unzip.setUnzipTargetFolder(folder.path());
    unzip.setUnzipArchivePath(package);
    const int32_t code = unzip.UnzipExtract();
    // Only a failure fills description; on success the caller's string is left as it was.
    if (code != UnzipCodes::Ok)
        description = unzip.UnzipErrorText(code);
    return code;
}

// The base folder under which each ExtractionFolder of this page is made.
QString tempDir() { return MyCommon::AppInfo().GetTempDir(); }
} // namespace

// Names every control and lays them out in a grid. The package list and Browse sit in column 0,
// and the notes sit in column 1, spanning the rows of the list and Browse. Column stretches of 2:3
// give the notes the wider share, and row 2 takes all extra height.
FupdWiz1::FupdWiz1(FirmwareWizard& owner) : FirmwareWizardPage(owner, QStringLiteral("FupdWiz1"))
{
    Label1 = newLabel(QStringLiteral("Choose the firmware package."));
    nameControl(Label1, QStringLiteral("Label1"), -1, 4101);
    Label3 = newLabel(QStringLiteral("Firmware packages:"));
    nameControl(Label3, QStringLiteral("Label3"), -1, 4107);
    File1 = new FileListBox;
    nameControl(File1, QStringLiteral("File1"));
    BtBrowse = new QPushButton(QStringLiteral("Browse..."));
    BtBrowse->setAutoDefault(false);
    nameControl(BtBrowse, QStringLiteral("BtBrowse"), -1, 4102);
    Label2 = newLabel(QStringLiteral("Version notes:"));
    nameControl(Label2, QStringLiteral("Label2"), -1, 4103);
    RichTextBox1 = new QPlainTextEdit;
    RichTextBox1->setReadOnly(true);
    // With wrapping off, the notes keep the line breaks they have in the file.
    RichTextBox1->setLineWrapMode(QPlainTextEdit::NoWrap);
    nameControl(RichTextBox1, QStringLiteral("RichTextBox1"));
    cdlBrowse = new QFileDialog(this);
    cdlBrowse->setOption(QFileDialog::DontUseNativeDialog);
    nameControl(cdlBrowse, QStringLiteral("cdlBrowse"));

    QGridLayout* grid = content();
    grid->addWidget(Label1, 0, 0, 1, 2);
    grid->addWidget(Label3, 1, 0);
    grid->addWidget(File1, 2, 0);
    grid->addWidget(BtBrowse, 3, 0, Qt::AlignLeft);
    grid->addWidget(Label2, 1, 1);
    grid->addWidget(RichTextBox1, 2, 1, 2, 1);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 3);
    grid->setRowStretch(2, 1);

    // The navigation buttons come from FirmwareWizardPage and get their names and numbers here.
    nameControl(btHelp, QStringLiteral("btHelp"), -1, 4013);
    nameControl(btCancel, QStringLiteral("btCancel"), -1, 4106);
    nameControl(btBack, QStringLiteral("btBack"), -1, 4104);
    nameControl(btNext, QStringLiteral("btNext"), -1, 4105);
    nameControl(btFinish, QStringLiteral("btFinish"), -1, 4020);
    resize(640, 440);

    // List clicks and Browse clicks are routed to the handlers below.
    File1->onClick([this] { File1_Click(); });
    Ctl::onClick(BtBrowse, [this] { BtBrowse_Click(); });
}

FupdWiz1::~FupdWiz1() = default;

QString FupdWiz1::PackagePattern()
{
    const ModelParams& params = ModelParams::current();
    // Only a value of exactly 200 selects firmwarePackages200; any other resolution, for example
    // 300, selects firmwarePackagesOther.
    return Globals::PrinterDpi == 200 ? params.firmwarePackages200 : params.firmwarePackagesOther;
}

void FupdWiz1::ApplyLanguage()
{
    Caption([this] { setWindowTitle(Text(4200)); });
    ApplyTags();
}

QString FupdWiz1::PackagePath() const
{
    // Joins the list's folder and the selected name, so folder "Firmware" with "a.ufz" gives
    // "Firmware/a.ufz". With no selection this yields the folder itself, so callers check
    // FileName.
    return QDir(File1->Path()).filePath(File1->FileName());
}

void FupdWiz1::ShowFirstPackage()
{
    // With no entries the notes box shows text 1019; otherwise the first entry is selected.
    if (File1->count() == 0)
        Ctl::setText(RichTextBox1, Text(1019));
    else
        File1->setListIndex(0);
}

void FupdWiz1::Form_Load()
{
    // Next stays disabled until File1_Click has shown a package's notes, and this page's code
    // never enables Finish.
    btFinish->setEnabled(false);
    btNext->setEnabled(false);
    ApplyLanguage();
    File1->setPattern(PackagePattern());
    // An empty setting defaults to the Firmware subfolder of the program folder; a folder set
    // earlier, for example by Browse, is kept.
    if (MyCommon::FirmwareFolder.isEmpty())
        MyCommon::FirmwareFolder = QDir(ModelParams::programFolder()).filePath(QStringLiteral("Firmware"));
    try {
        File1->setPath(MyCommon::FirmwareFolder);
    } catch (const ComError&) {
        // No firmware folder: the program's folder is listed instead, once.
        MyCommon::FirmwareFolder = ModelParams::programFolder();
        // A second failure is only reported, and ShowFirstPackage still runs on whatever the list
        // then holds.
        try {
            File1->setPath(MyCommon::FirmwareFolder);
        } catch (const ComError& e) {
            ErrorBox::Show(e);
        }
    }
    ShowFirstPackage();
}

void FupdWiz1::showUnzipError(int32_t code, const QString& description) const
{
    // A non-negative code gets a leading space where a negative one has its sign. For example, 3
    // gives " 3 text" and -2 gives "-2 text".
    const QString number = code >= 0 ? QLatin1Char(' ') + QString::number(code) : QString::number(code);
    MessageBoxService::instance().show(number + QLatin1Char(' ') + description, MessageBoxService::OkOnly,
                                       Globals::AppTitle);
}

void FupdWiz1::File1_Click()
{
    // With no entry selected there is nothing to unpack.
    if (File1->FileName().isEmpty())
        return;
    // The notes come through a folder of their own, gone again once they are shown.
    const ExtractionFolder folder(tempDir());
    QString description;
    // Only the member named NotesFile is unpacked here; the images wait for Next.
    const int32_t code = unpack(PackagePath(), NotesFile, folder, description);
    if (code != UnzipCodes::Ok) {
        showUnzipError(code, description);
        return; // the notes of the package shown before stay, and so does Next
    }
    QFile notes(folder.filePath(NotesFile));
    // An empty name from folder.filePath, or a file that will not open, ends the click quietly,
    // leaving the earlier notes and Next as they were.
    if (notes.fileName().isEmpty() || !notes.open(QIODevice::ReadOnly))
        return;
    // Outside text: shown as it stands, never as markup.
    Ctl::setText(RichTextBox1, Cp1252::decode(notes.read(MaxNotesBytes)));
    // The text set above holds at most the first MaxNotesBytes (1,048,576) bytes. The cursor goes
    // back to the start so the notes show from their first line.
    RichTextBox1->moveCursor(QTextCursor::Start);
    // This is the only place this page enables Next, and it happens once a package's notes are
    // shown.
    btNext->setEnabled(true);
}

void FupdWiz1::BtBrowse_Click()
{
    try {
        // The dialog opens in the list's current folder with no file preselected.
        cdlBrowse->setDirectory(File1->Path());
        cdlBrowse->selectFile(QString());
        File1->setPattern(PackagePattern());
        cdlBrowse->setNameFilter(QStringLiteral("Firmware Files (*.ufz)"));
        cdlBrowse->setFileMode(QFileDialog::ExistingFile);
        cdlBrowse->setAcceptMode(QFileDialog::AcceptOpen);
        // exec blocks until the user closes the dialog.
        const int answer = cdlBrowse->exec();
        const QStringList chosen = cdlBrowse->selectedFiles();
        if (answer != QDialog::Accepted || chosen.isEmpty() || chosen.first().isEmpty())
            return; // cancelled: nothing changes
        const QFileInfo file(chosen.first());
        // The list moves to the chosen file's folder, and that folder becomes the one Form_Load
        // uses next time.
        File1->setPath(file.absolutePath());
        const QString name = file.fileName();
        MyCommon::FirmwareFolder = File1->Path();
        // ShowFirstPackage selects entry 0 first, and the loop then moves to the entry whose text
        // equals the chosen name. A chosen file that the pattern does not list therefore leaves
        // the first package selected.
        ShowFirstPackage();
        for (int i = 0; i < File1->count(); ++i) {
            if (File1->item(i)->text() == name) {
                File1->setListIndex(i);
                break;
            }
        }
    } catch (const ComError& e) {
        // Error number 5 ends the click without a message; any other ComError is shown.
        if (e.number() == 5)
            return;
        MessageBoxService::instance().show(ErrorBox::Text(e, 3), MessageBoxService::OkOnly, Globals::AppTitle);
    }
}

void FupdWiz1::btNext_Click()
{
    const QString package = PackagePath();
    if (File1->FileName().isEmpty())
        return;
    // The folder is on the heap so that, on success, its ownership can move to the wizard. On any
    // early return the unique_ptr removes it here.
    auto folder = std::make_unique<ExtractionFolder>(tempDir());
    QString description;
    // Every member matching *.bin is unpacked, not only the images the mode needs.
    const int32_t code = unpack(package, QStringLiteral("*.bin"), *folder, description);
    if (code != UnzipCodes::Ok) {
        // Nothing to send: the user chooses again here.
        showUnzipError(code, description);
        return;
    }
    // Each image that the current mode needs must be in the folder. The first missing one is
    // reported, and the page stays.
    for (const QString& image : FirmwareFile::ImagesOf(Globals::CartridgeMode)) {
        if (folder->filePath(image).isEmpty()) {
            FirmwareFile::ShowMissingImage(image);
            return;
        }
    }
    wizard.PackageFileName = File1->FileName();
    // Images takes the folder last, after the file name, so the unpacked files outlive this method
    // for the download page.
    wizard.Images = std::move(folder);
    GoTo(FirmwareWizard::Page::Download);
}

void FupdWiz1::btBack_Click()
{
    // Back always returns to the wizard's start page.
    GoTo(FirmwareWizard::Page::Start);
}
