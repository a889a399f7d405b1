/*
 * Drives a help window for compiled help files and answers questions about the help viewer and
 * browser levels. The display methods share prepareDisplay, which checks the help file name,
 * resolves it to a path through the registration store or the library's folder, and picks the
 * owner window; each display records the window handle it gets back. The registration store maps a
 * bare file name to its folder under one fixed key. HHCheckRegistry caches the last lookup in the
 * regFile fields, which EnsureFileExists and HHRegister read. Version texts are fixed values
 * formatted by FileVersionText and named through the tables below.
 */
#include "Trelmo/HTMLHelp.h"

#include "Trelmo/HtmlHelpControl.h"
#include "Trelmo/VersionNumber.h"
#include "platform/base/ComError.h"
#include "platform/base/Cp1252.h"
#include "platform/com/ComServer.h"
#include "platform/registry/Registry.h"
#include "platform/system/MessageBoxService.h"

#include <QCursor>
#include <QFileInfo>
#include <QWhatsThis>
#include <QWidget>
#include <array>
#include <utility>

namespace {

const QString kCaption = QStringLiteral("HTML Help Class");
const QString kRegistrationKey = QStringLiteral("Software\\Microsoft\\Windows\\HTML Help");
// Type code for a string value whose %NAME% references are expanded on reading.
constexpr int32_t REG_EXPAND_SZ = 2;

// The levels the library's help window stands for: the help viewer's last release (1.3) and the newest browser
// level the class names. Both are this library's own answers, not read from any other component.
constexpr uint32_t kHelpControlVersionMs = (4u << 16) | 74u;
constexpr uint32_t kHelpControlVersionLs = 8702u << 16;
constexpr uint32_t kBrowserVersionMs = (5u << 16) | 50u;
constexpr uint32_t kBrowserVersionLs = (3825u << 16) | 1300u;

void warningBox(const QString& text)
{
    MessageBoxService::instance().show(text, MessageBoxService::Exclamation, kCaption);
}

void infoBox(const QString& text)
{
    MessageBoxService::instance().show(text, MessageBoxService::Information, kCaption);
}

// The part of a path after its last "/".
QString bareName(const QString& path)
{
    // A path without "/" is returned whole, because lastIndexOf gives -1.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString joinPath(const QString& folder, const QString& name)
{
    // Adds a "/" only when folder lacks one at its end: "a" and "b.chm" give "a/b.chm", and "a/"
    // gives the same.
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QString expandEnvironment(const QString& text)
{
    QString out;
    // Replaces each %NAME% whose variable is set with its value; an unset name, an empty "%%" or a
    // lone "%" is copied as it stands, and scanning resumes after that "%". With HOME set to
    // /home/u, "%HOME%/x" gives "/home/u/x", while "%NOPE%/x" stays unchanged.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype end = text[i] == QLatin1Char('%') ? text.indexOf(QLatin1Char('%'), i + 1) : -1;
        if (end > i + 1) {
            const QString name = text.mid(i + 1, end - i - 1);
            if (qEnvironmentVariableIsSet(name.toLocal8Bit().constData())) {
                out += qEnvironmentVariable(name.toLocal8Bit().constData());
                i = end;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// A string value of a key: the value's name as stored (file names differ by case here) and its text; name empty
// when the key has no string value of that name (compared without regard to case).
std::pair<QString, QString> readRegValue(HKEY root, const QString& path, const QString& valueName)
{
    HKEY key = 0;
    if (Registry::OpenKey(root, path, key) != ERROR_SUCCESS)
        return {};
    std::pair<QString, QString> found;
    QString name;
    // Values are enumerated until EnumValue fails; the first string-typed match ends the search,
    // and a value of the same name with another type is passed over.
    for (int32_t i = 0; Registry::EnumValue(key, i, name) == ERROR_SUCCESS; ++i) {
        if (name.compare(valueName, Qt::CaseInsensitive) != 0)
            continue;
        int32_t type = 0;
        QByteArray data;
        if (Registry::QueryValue(key, name, &type, &data) != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
            continue;
        // The stored bytes are decoded up to their first NUL.
        const QString text = Cp1252::decodeToNul(data);
        found = {name, type == REG_EXPAND_SZ ? expandEnvironment(text) : text};
        break;
    }
    Registry::CloseKey(key);
    return found;
}

const std::array<std::pair<int32_t, const char*>, 11> kHelpThresholds = {{
    {HH_1_0, "4.72.7290"},
    {HH_1_1, "4.72.7323"},
    {HH_1_1A, "4.72.7325"},
    {HH_1_1B, "4.72.8164.0"},
    {HH_1_2, "4.73.8252"},
    {HH_1_21, "4.73.8412"},
    {HH_1_21A, "4.73.8474"},
    {HH_1_22, "4.73.8561"},
    {HH_1_3_WIN2K_BETA, "4.74.8566"},
    {HH_1_3_IE5_5_BETA, "4.74.8637"},
    {HH_1_3, "4.74.8702"},
}};

const std::array<std::pair<int32_t, const char*>, 20> kBrowserThresholds = {{
    {IE_3_0, "4.70.1155"},         {IE_3_0_OSR2, "4.70.1158"},           {IE_3_01, "4.70.1215"},
    {IE_3_02, "4.70.1300"},        {IE_4_0_PP2, "4.71.1008.3"},          {IE_4_0, "4.71.1712.5"},
    {IE_4_01, "4.72.2106.7"},      {IE_4_01_SP1, "4.72.3110.03"},        {IE_4_01_SP2, "4.72.3612.1707"},
    {IE_5_0_Beta1, "5.00.0518.5"}, {IE_5_0_Beta2, "5.00.0910.1308"},     {IE_5_0, "5.00.2014.213"},
    {IE_5_0A, "5.00.2314.1000"},   {IE_5_0B, "5.00.2614.3500"},          {IE_5_0C, "5.0.2717.2000"},
    {IE_5_0D, "5.00.2721.1400"},   {IE_5_Win2K_RC1, "5.00.2919.800"},    {IE_5_Win2K_RC2, "5.00.2919.3800"},
    {IE_5_01, "5.00.2919.6307"},   {IE_5_5_PLAT_PREV, "5.50.3825.1300"},
}};

const std::array<std::pair<const char*, const char*>, 11> kHelpNames = {{
    {"4.72.7290.00", "1.0"},
    {"4.72.7323.00", "1.1"},
    {"4.72.7325.00", "1.1a"},
    {"4.72.8164.00", "1.1b"},
    {"4.73.8252.00", "1.2"},
    {"4.73.8412.00", "1.21"},
    {"4.73.8474.00", "1.21a"},
    {"4.73.8561.00", "1.22"},
    {"4.74.8566.00", "1.3 Windows 2000 Beta"},
    {"4.74.8637.00", "1.3 IE 5.5 Platform Preview Beta"},
    {"4.74.8702.00", "1.3"},
}};

const std::array<std::pair<const char*, const char*>, 20> kBrowserNames = {{
    {"4.70.1155.0000", "3.0"},
    {"4.70.1158.0000", "3.0 OSR2"},
    {"4.70.1215.0000", "3.02"},
    {"4.70.1300.0000", "3.02"},
    {"4.71.1008.3000", "4.0 PP2"},
    {"4.71.1712.5000", "4.0"},
    {"4.72.2106.7000", "4.01"},
    {"4.72.3110.0300", "4.0 SP1"},
    {"4.72.3612.1707", "4.0 SP2"},
    {"5.00.0518.5000", "5.0 beta 1"},
    {"5.00.0910.1308", "5.0 beta 2"},
    {"5.00.2014.2130", "5.0"},
    {"5.00.2314.1000", "5.0a (Office 2000)"},
    {"5.00.2614.3500", "5.0b (Windows 98 SE)"},
    {"5.00.2717.2000", "5.0c (Icon Security Issue Update)"},
    {"5.00.2721.1400", "5.0d (ImportExport Favorites Issue Update)"},
    {"5.00.2919.800", "5.x (Windows 2000 RC1, build 5.00.2072)"},
    {"5.00.2919.3800", "5.x (Windows 2000 RC2, build 5.00.2128)"},
    {"5.00.2919.6307", "5.01"},
    {"5.50.3825.1300", "5.5 Platform Preview"},
}};

// A level missing from the table yields null, which HHVerifyMinConfig reports as an unknown
// version.
template <size_t N> const char* thresholdOf(const std::array<std::pair<int32_t, const char*>, N>& table, int32_t level)
{
    for (const auto& [value, text] : table)
        if (value == level)
            return text;
    return nullptr;
}

template <size_t N>
QString nameOf(const std::array<std::pair<const char*, const char*>, N>& table, const QString& version)
{
    for (const auto& [text, name] : table)
        if (version.compare(QLatin1String(text), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(name);
    return QStringLiteral("unknown");
}

// "version >= threshold", number by number.
bool reaches(const QString& version, const char* threshold)
{
    // A version text that does not parse counts as below every threshold.
    const VersionNumber have = VersionNumber::parse(version);
    return have.isValid() && have >= VersionNumber::parse(QLatin1String(threshold));
}

} // namespace

HTMLHelp::HTMLHelp() = default;

QUuid HTMLHelp::classId()
{
    static const QUuid id = QUuid::fromString(u"{38AD1ABF-88FA-4BBB-812D-B75B53835F4A}");
    return id;
}

QUuid HTMLHelp::interfaceId()
{
    static const QUuid id = QUuid::fromString(u"{E1E9A225-6B53-4F56-94B7-250663E2E4FA}");
    return id;
}

bool HTMLHelp::supportsInterface(const QUuid& iid) const
{
    return iid == interfaceId() || ComObject::supportsInterface(iid);
}

QString HTMLHelp::LibraryFolder()
{
    // The module is found from the address of this function, so it is the one holding this code;
    // the folder comes back without a closing "/".
    const QString path = ComServer::modulePath(reinterpret_cast<const void*>(&HTMLHelp::LibraryFolder));
    return QFileInfo(path).absolutePath();
}

QString HTMLHelp::FileVersionText(uint32_t mostSignificant, uint32_t leastSignificant)
{
    // Each 16-bit half is read as signed, so values from 0x8000 up come out negative, and padded
    // puts the "-" before the zero padding.
    const auto word = [](uint32_t value) { return static_cast<int16_t>(value & 0xFFFF); };
    const int major = word(mostSignificant >> 16);
    const int minor = word(mostSignificant);
    const int build = word(leastSignificant >> 16);
    const int revision = word(leastSignificant);
    const auto padded = [](int value, int digits) {
        const QString number = QString::number(value < 0 ? -value : value).rightJustified(digits, QLatin1Char('0'));
        return value < 0 ? QLatin1Char('-') + number : number;
    };
    QString text = QString::number(major) + QLatin1Char('.') + padded(minor, 2) + QLatin1Char('.');
    // With a build number, major 4, minor 74, build 8702 and revision 0 give "4.74.8702.00".
    // Without one, only the revision is padded, to four digits: major 1, minor 0, build 0 and
    // revision 5 give "1.00.0005".
    if (build > 0)
        text += padded(build, 2) + QLatin1Char('.') + padded(revision, 2);
    else
        text += padded(revision, 4);
    return text;
}

bool HTMLHelp::IsChmFileName(const QString& name)
{
    // Only the last three letters are checked, ignoring case, so both "help.CHM" and "xchm" pass.
    if (name.right(3).compare(QLatin1String("chm"), Qt::CaseInsensitive) == 0)
        return true;
    warningBox(name + QStringLiteral(" is not a valid HTML Help file."));
    return false;
}

bool HTMLHelp::IsPopupTextFileName(const QString& name)
{
    if (name.right(3).compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0)
        return true;
    warningBox(QStringLiteral("The file specified as the text popup source, '") + name +
               QStringLiteral("', is not a valid popup file."));
    return false;
}

bool HTMLHelp::EnsureFileExists(QString& FileToFind)
{
    // A bare name is looked up in the registration store first; when it is unregistered, the name
    // is taken from the library's folder, and FileToFind is rewritten to the path tried.
    if (!FileToFind.contains(QLatin1Char('/'))) {
        // The recursion ends here, because HHCheckRegistry passes EnsureFileExists a joined path,
        // and that path always contains "/".
        HHCheckRegistry(FileToFind);
        FileToFind = !regFileName_.isEmpty() ? joinPath(regFilePath_, regFileName_)
                                             : LibraryFolder() + QLatin1Char('/') + FileToFind;
    }
    if (QFileInfo::exists(FileToFind))
        return true;
    warningBox(QStringLiteral("The file ") + FileToFind + QStringLiteral(" does not exist.") + QLatin1Char('\n') +
               QStringLiteral("Please make sure the correct path and file name have been specified."));
    return false;
}

bool HTMLHelp::prepareDisplay(QWidget* callingForm, const char* method, QWidget*& owner)
{
    // EnsureFileExists may replace chmFile_ with the resolved path, so later calls skip the
    // registry lookup.
    if (!IsChmFileName(chmFile_) || !EnsureFileExists(chmFile_))
        return false;
    if (showOnTop_ && !callingForm) {
        warningBox(QStringLiteral("The %1 method was called ").arg(QLatin1String(method)) +
                   QStringLiteral("without a form being specified, while HHShowOnTop ") +
                   QStringLiteral("was set to True."));
        return false;
    }
    // The help window is owned by the calling form only when it should stay on top; otherwise it
    // has no owner.
    owner = showOnTop_ ? callingForm : nullptr;
    return true;
}

QString HTMLHelp::joinedFileText() const
{
    // A named window is appended as "file>window"; a blank window name leaves the file text alone.
    return window_.trimmed().isEmpty() ? chmFile_ : chmFile_ + QLatin1Char('>') + window_;
}

void HTMLHelp::HHDisplayTopicURL(QWidget* CallingForm)
{
    QWidget* owner = nullptr;
    if (prepareDisplay(CallingForm, "HHDisplayTopicURL", owner))
        wndHandle_ = HtmlHelpControl::displayTopic(owner, joinedFileText(), topicUrl_);
}

void HTMLHelp::HHDisplayTopicID(QWidget* CallingForm)
{
    QWidget* owner = nullptr;
    if (prepareDisplay(CallingForm, "HHDisplayTopicID", owner))
        wndHandle_ = HtmlHelpControl::helpContext(owner, joinedFileText(), topicId_);
}

void HTMLHelp::HHDisplaySearch(QWidget* CallingForm)
{
    QWidget* owner = nullptr;
    if (prepareDisplay(CallingForm, "HHDisplaySearch", owner))
        wndHandle_ = HtmlHelpControl::displayTab(owner, joinedFileText(), HelpWindow::Tab::Search);
}

void HTMLHelp::HHDisplayIndex(QWidget* CallingForm)
{
    QWidget* owner = nullptr;
    if (prepareDisplay(CallingForm, "HHDisplayIndex", owner))
        wndHandle_ = HtmlHelpControl::displayTab(owner, joinedFileText(), HelpWindow::Tab::Index);
}

void HTMLHelp::HHDisplayContents(QWidget* CallingForm)
{
    QWidget* owner = nullptr;
    if (prepareDisplay(CallingForm, "HHDisplayContents", owner))
        wndHandle_ = HtmlHelpControl::displayTab(owner, joinedFileText(), HelpWindow::Tab::Contents);
}

void HTMLHelp::HHDisplayKeyword(QWidget* CallingForm)
{
    QWidget* owner = nullptr;
    if (!prepareDisplay(CallingForm, "HHDisplayKeyword", owner))
        return;
    // The file's default topic is opened first; the handle kept is the one the keyword lookup
    // returns.
    wndHandle_ = HtmlHelpControl::displayTopic(owner, chmFile_, QString());
    const HtmlHelpControl::Lookup lookup{
        keyword_, defaultUrl_, msgText_, msgTitle_, window_.trimmed().isEmpty() ? QString() : window_, false};
    wndHandle_ = HtmlHelpControl::keywordLookup(owner, chmFile_, lookup);
}

void HTMLHelp::HHDisplayALink(QWidget* CallingForm)
{
    QWidget* owner = nullptr;
    if (!prepareDisplay(CallingForm, "HHDisplayALink", owner))
        return;
    const HtmlHelpControl::Lookup lookup{
        aLink_, defaultUrl_, msgText_, msgTitle_, window_.trimmed().isEmpty() ? QString() : window_, false};
    wndHandle_ = HtmlHelpControl::aLinkLookup(owner, chmFile_, lookup);
}

void HTMLHelp::HHDeleteJumpURLSysMenu(int32_t HH_hWnd)
{
    // A handle that the control does not know is ignored.
    if (HelpWindow* window = HtmlHelpControl::window(HH_hWnd))
        window->removeMenuCommand(HelpWindow::JumpToUrlCommand);
}

void HTMLHelp::HHClose()
{
    HtmlHelpControl::closeAll();
}

void HTMLHelp::HHDisplayPopup(QWidget* CallingForm)
{
    // A zero popup type does nothing.
    if (popupType_ == 0)
        return;
    // Only a file-based popup needs the help file checked and resolved first.
    if (popupType_ == HH_CHM_POPUP && (!IsChmFileName(chmFile_) || !EnsureFileExists(chmFile_)))
        return;
    HtmlHelpControl::Popup popup;
    popup.position = QCursor::pos();
    switch (popupType_) {
    case HH_RESOURCE_POPUP:
        // The library holds no string resources.
        throw ComError::standard(ErrorNumbers::ResourceNotFound, QStringLiteral("HTMLHelp"));
    case HH_TEXT_POPUP:
        if (popupText_.isEmpty())
            return;
        popup.text = popupText_;
        break;
    default: popup.stringId = popupId_; break;
    }
    popup.style.textColor = popupCustomColors_ ? popupCustomTextColor_ : popupTextColor_;
    popup.style.backColor = popupCustomColors_ ? popupCustomBackColor_ : popupBackColor_;
    // A blank font name and size fall back to Arial and 10; with bold and italic set, the style
    // string then reads "Arial, 10, ascii, Bold Italic ".
    if (popupFont_.isEmpty())
        popupFont_ = QStringLiteral("Arial");
    if (popupSize_.isEmpty())
        popupSize_ = QStringLiteral("10");
    popup.style.font = popupFont_ + QStringLiteral(", ") + popupSize_ + QStringLiteral(", ascii, ") +
                       (popupBold_ ? QStringLiteral("Bold ") : QString()) +
                       (popupItalic_ ? QStringLiteral("Italic ") : QString()) +
                       (popupUnderline_ ? QStringLiteral("Underline") : QString());

    bool shown = false;
    if (popupType_ == HH_CHM_POPUP) {
        if (!IsPopupTextFileName(popupFile_))
            return;
        shown = HtmlHelpControl::textPopup(CallingForm, chmFile_ + QStringLiteral("::/") + popupFile_, popup);
    } else if (popupType_ == HH_TEXT_POPUP) {
        shown = HtmlHelpControl::textPopup(CallingForm, QString(), popup);
    } else {
        return;
    }
    // After a shown popup, the font and size return to Arial and 10, so a custom font lasts for
    // one popup only.
    if (shown) {
        popupFont_ = QStringLiteral("Arial");
        popupSize_ = QStringLiteral("10");
    }
}

void HTMLHelp::HHInvokeWhatsThisHelp(QWidget* CallingForm)
{
    // Only the presence of a form is checked; What's This mode is entered for the whole
    // application, not for that form.
    if (!CallingForm)
        throw ComError::standard(ErrorNumbers::ObjectNotSet, QStringLiteral("HTMLHelp"));
    QWhatsThis::enterWhatsThisMode();
}

QString HTMLHelp::HHSetHelpFile(int16_t intSelHelpFile)
{
    switch (intSelHelpFile) {
    case 1: return LibraryFolder() + QStringLiteral("/Library.chm");
    case 2: return QStringLiteral("Library.txt");
    default: return QString();
    }
}

int32_t HTMLHelp::HHWndHandle()
{
    if (wndHandle_ == 0)
        warningBox(QStringLiteral("No HTML Help window handle to retrieve."));
    return wndHandle_;
}

Variant HTMLHelp::HHCheckRegistry(const QString& FileToCheck)
{
    // An empty name gives an empty Variant without touching the cached registration; every other
    // path returns false, and callers read regFileName_, regFilePath_ and regFileExists_ instead.
    if (FileToCheck.isEmpty())
        return Variant();
    regFileExists_ = false;
    if (!IsChmFileName(FileToCheck))
        return false;
    // Registrations are keyed by bare file name, so "/opt/h/a.chm" is looked up as "a.chm".
    const QString name = bareName(FileToCheck);
    const auto [found, folder] = readRegValue(HKEY_LOCAL_MACHINE, kRegistrationKey, name);
    // The stored name keeps its own capitals, since the lookup ignores case.
    if (!found.isEmpty()) {
        regFileName_ = found;
        regFilePath_ = folder;
        QString path = joinPath(regFilePath_, regFileName_);
        regFileExists_ = EnsureFileExists(path);
    } else {
        regFileName_.clear();
        regFilePath_.clear();
    }
    return false;
}

void HTMLHelp::HHRegister(QString& FileToRegister)
{
    if (FileToRegister.isEmpty() || !IsChmFileName(FileToRegister))
        return;
    HHCheckRegistry(FileToRegister);
    if (!regFileName_.isEmpty()) {
        infoBox(QStringLiteral("The file ") + FileToRegister + QStringLiteral(" is already registered.  ") +
                QStringLiteral("HHRegister will not be run as no action need be taken."));
        return;
    }
    // A registration records the folder the caller names; a bare name names none.
    if (!FileToRegister.contains(QLatin1Char('/'))) {
        warningBox(QStringLiteral("Cannot register ") + FileToRegister +
                   QStringLiteral(" without having a supplied path.\""));
        return;
    }
    // The path as passed is kept so the folder can be cut from it: "/opt/h/a.chm" gives the name
    // "a.chm" and the folder "/opt/h/", with its closing slash.
    const QString passed = FileToRegister;
    if (!EnsureFileExists(FileToRegister))
        return;
    FileToRegister = bareName(FileToRegister);
    const QString folder = passed.left(passed.size() - FileToRegister.size());

    HKEY key = 0;
    if (Registry::CreateKey(HKEY_LOCAL_MACHINE, kRegistrationKey, key) != ERROR_SUCCESS) {
        warningBox(QStringLiteral("HTML Help Class: HHRegister Error"));
        return;
    }
    // The folder is stored as a plain string value, NUL-terminated and encoded in the single-byte
    // code page.
    const int32_t rc = Registry::SetValue(key, FileToRegister, REG_SZ, Cp1252::encodeWithNul(folder));
    Registry::CloseKey(key);
    if (rc != ERROR_SUCCESS)
        HHCheckRegistry(FileToRegister);
}

void HTMLHelp::HHUnRegister(QString& FileToUnRegister)
{
    if (FileToUnRegister.isEmpty() || !IsChmFileName(FileToUnRegister))
        return;
    HHCheckRegistry(FileToUnRegister);
    if (regFileName_.isEmpty()) {
        infoBox(QStringLiteral("The file ") + FileToUnRegister + QStringLiteral(" is not registered.  ") +
                QStringLiteral("HHUnRegister will not be run as no action need be taken."));
        return;
    }
    // The caller's argument becomes the bare name, the form that values are stored under.
    FileToUnRegister = bareName(FileToUnRegister);
    HKEY key = 0;
    if (Registry::OpenKey(HKEY_LOCAL_MACHINE, kRegistrationKey, key) == ERROR_SUCCESS) {
        Registry::DeleteValue(key, FileToUnRegister);
        Registry::CloseKey(key);
    }
    // Refreshed so that the cached fields reflect the store after the deletion.
    HHCheckRegistry(FileToUnRegister);
}

bool HTMLHelp::HHInstalled()
{
    HKEY key = 0;
    // Installed means the class's server key exists; the key is only opened, not read.
    if (Registry::OpenKey(HKEY_CLASSES_ROOT, ComServer::serverKey(classId()), key) != ERROR_SUCCESS)
        return false;
    Registry::CloseKey(key);
    return true;
}

void HTMLHelp::GetHelpControlVersion()
{
    hhVersionText_ = FileVersionText(kHelpControlVersionMs, kHelpControlVersionLs);
}

void HTMLHelp::GetBrowserVersion()
{
    ieVersionText_ = FileVersionText(kBrowserVersionMs, kBrowserVersionLs);
}

void HTMLHelp::HelpFriendlyName()
{
    // The version text is computed only when none is cached; HHVerifyMinConfig may have set it to
    // "unknown", which the table also names as "unknown".
    if (hhVersionText_.isEmpty())
        GetHelpControlVersion();
    hhFriendlyName_ = nameOf(kHelpNames, hhVersionText_);
}

void HTMLHelp::BrowserFriendlyName()
{
    if (ieVersionText_.isEmpty())
        GetBrowserVersion();
    ieFriendlyName_ = nameOf(kBrowserNames, ieVersionText_);
}

QString HTMLHelp::HHVersion()
{
    GetHelpControlVersion();
    return hhVersionText_;
}

QString HTMLHelp::IEVersion()
{
    GetBrowserVersion();
    return ieVersionText_;
}

QString HTMLHelp::HHFriendlyName()
{
    HelpFriendlyName();
    return hhFriendlyName_;
}

QString HTMLHelp::IEFriendlyName()
{
    BrowserFriendlyName();
    return ieFriendlyName_;
}

bool HTMLHelp::HHVerifyMinConfig(::HHVersion MinHHVersion, ::IEVersion MinIEVersion)
{
    // Both texts are recomputed first, so an "unknown" left by an earlier call does not stick.
    GetHelpControlVersion();
    GetBrowserVersion();
    bool helpOk = false;
    // A minimum level missing from the table fails the check and marks that version "unknown"; its
    // friendly name then reads "unknown" too.
    if (const char* threshold = thresholdOf(kHelpThresholds, MinHHVersion))
        helpOk = reaches(hhVersionText_, threshold);
    else
        hhVersionText_ = QStringLiteral("unknown");
    bool browserOk = false;
    if (const char* threshold = thresholdOf(kBrowserThresholds, MinIEVersion))
        browserOk = reaches(ieVersionText_, threshold);
    else
        ieVersionText_ = QStringLiteral("unknown");
    HelpFriendlyName();
    BrowserFriendlyName();
    return helpOk && browserOk;
}
