#pragma once

#include "platform/base/Variant.h"
#include "platform/com/ComObject.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <cstdint>

class QWidget;

// Kinds of HTMLHelp popups.
enum PopupType : int32_t { HH_CHM_POPUP = 1, HH_RESOURCE_POPUP = 2, HH_TEXT_POPUP = 4 };

// Help viewer levels a client may ask for (HHVerifyMinConfig).
enum HHVersion : int32_t {
    HH_1_0 = 16,
    HH_1_1 = 17,
    HH_1_1A = 18,
    HH_1_1B = 19,
    HH_1_2 = 20,
    HH_1_21 = 21,
    HH_1_21A = 22,
    HH_1_22 = 23,
    HH_1_3_WIN2K_BETA = 24,
    HH_1_3_IE5_5_BETA = 25,
    HH_1_3 = 26,
};

// Browser levels a client may ask for (HHVerifyMinConfig).
enum IEVersion : int32_t {
    IE_3_0 = 256,
    IE_3_0_OSR2 = 257,
    IE_3_01 = 258,
    IE_3_02 = 259,
    IE_4_0_PP2 = 260,
    IE_4_0 = 261,
    IE_4_01 = 262,
    IE_4_01_SP1 = 263,
    IE_4_01_SP2 = 264,
    IE_5_0_Beta1 = 265,
    IE_5_0_Beta2 = 266,
    IE_5_0 = 267,
    IE_5_0A = 268,
    IE_5_0B = 269,
    IE_5_0C = 270,
    IE_5_0D = 271,
    IE_5_Win2K_RC1 = 272,
    IE_5_Win2K_RC2 = 273,
    IE_5_01 = 274,
    IE_5_5_PLAT_PREV = 275,
};

// Declared for clients; nothing uses it.
enum HHWIN_NAVTAB_ : int32_t { HHWIN_NAVTAB_TOP = 0, HHWIN_NAVTAB_LEFT = 1, HHWIN_NAVTAB_BOTTOM = 2 };

// Shows compiled help files (.chm) in the library's own help window: a topic by path or context number, the
// contents, index and search tabs, keyword and associative-link lookups, text popups; registers help files in the
// settings store (HKEY_LOCAL_MACHINE "Software\Microsoft\Windows\HTML Help": value name = file name, data = its
// folder with a closing "/"), so that a bare file name finds its folder. Settings are properties; problems are
// told in message boxes captioned "HTML Help Class". Windows are passed as widgets (nullptr for none).
class HTMLHelp : public QObject, public ComObject {
    Q_OBJECT
    Q_PROPERTY(QString HHWindow READ HHWindow WRITE setHHWindow)
    Q_PROPERTY(QString HHTopicURL READ HHTopicURL WRITE setHHTopicURL)
    Q_PROPERTY(int HHTopicID READ HHTopicID WRITE setHHTopicID)
    Q_PROPERTY(QString HHMsgTitle READ HHMsgTitle WRITE setHHMsgTitle)
    Q_PROPERTY(QString HHMsgText READ HHMsgText WRITE setHHMsgText)
    Q_PROPERTY(QString HHKeyword READ HHKeyword WRITE setHHKeyword)
    Q_PROPERTY(QString HHDefaultURL READ HHDefaultURL WRITE setHHDefaultURL)
    Q_PROPERTY(QString HHALink READ HHALink WRITE setHHALink)
    Q_PROPERTY(QString CHMFile READ CHMFile WRITE setCHMFile)
    Q_PROPERTY(bool HHShowOnTop READ HHShowOnTop WRITE setHHShowOnTop)
    Q_PROPERTY(QString HHRegFileName READ HHRegFileName)
    Q_PROPERTY(QString HHRegFilePath READ HHRegFilePath)
    Q_PROPERTY(bool HHRegFileExists READ HHRegFileExists)
    Q_PROPERTY(bool HHPopupCustomColors READ HHPopupCustomColors WRITE setHHPopupCustomColors)

public:
    HTMLHelp();

    static QUuid classId();
    static QUuid interfaceId();
    bool supportsInterface(const QUuid& iid) const override;

    // Kept for clients; the class never uses them.
    QObject* frm = nullptr;
    int32_t hwnd = 0;
    int32_t lpPrevWndFunc = 0;

    // Removes the command 0xEFFF ("Jump to URL...") from the options menu of the help window with that handle.
    void HHDeleteJumpURLSysMenu(int32_t HH_hWnd);
    // The display methods check CHMFile (and resolve a bare name, see EnsureFileExists), then show the help window,
    // owned by CallingForm when HHShowOnTop is true, and keep its handle for HHWndHandle.
    void HHDisplayTopicURL(QWidget* CallingForm = nullptr);
    void HHDisplayTopicID(QWidget* CallingForm = nullptr);
    void HHDisplaySearch(QWidget* CallingForm = nullptr);
    // Opens the help file, then looks up HHKeyword in its index (HHDefaultURL, else the HHMsgTitle/HHMsgText
    // message, when nothing is found).
    void HHDisplayKeyword(QWidget* CallingForm = nullptr);
    void HHDisplayIndex(QWidget* CallingForm = nullptr);
    void HHDisplayContents(QWidget* CallingForm = nullptr);
    // Looks up the associative-link names of HHALink.
    void HHDisplayALink(QWidget* CallingForm = nullptr);
    // Registers the help file at a full path (a bare name is refused); the argument becomes the bare file name.
    void HHRegister(QString& FileToRegister);
    void HHUnRegister(QString& FileToUnRegister);
    // Looks the file's name up among the registrations and sets HHRegFileName, HHRegFilePath, HHRegFileExists.
    // Answers False, or Empty for an empty name.
    Variant HHCheckRegistry(const QString& FileToCheck);
    // Closes every help window and popup.
    void HHClose();
    // Shows the popup HHPopupType asks for at the mouse position. A resource popup raises error 326: the library
    // holds no string resources.
    void HHDisplayPopup(QWidget* CallingForm);
    // Puts the program into context-help mode (error 91 without a window).
    void HHInvokeWhatsThisHelp(QWidget* CallingForm);
    bool HHVerifyMinConfig(::HHVersion MinHHVersion, ::IEVersion MinIEVersion);
    // True when the file exists. A name without a folder is looked up among the registrations, else taken from the
    // library's folder; the argument is rewritten to the path found.
    bool EnsureFileExists(QString& FileToFind);
    // 1: the library's folder and "/Library.chm"; 2: "Library.txt"; else empty.
    QString HHSetHelpFile(int16_t intSelHelpFile);

    QString HHWindow() const { return window_; }
    void setHHWindow(const QString& v) { window_ = v; }
    QString HHTopicURL() const { return topicUrl_; }
    void setHHTopicURL(const QString& v) { topicUrl_ = v; }
    int32_t HHTopicID() const { return topicId_; }
    void setHHTopicID(int32_t v) { topicId_ = v; }
    QString HHMsgTitle() const { return msgTitle_; }
    void setHHMsgTitle(const QString& v) { msgTitle_ = v; }
    QString HHMsgText() const { return msgText_; }
    void setHHMsgText(const QString& v) { msgText_ = v; }
    QString HHKeyword() const { return keyword_; }
    void setHHKeyword(const QString& v) { keyword_ = v; }
    QString HHDefaultURL() const { return defaultUrl_; }
    void setHHDefaultURL(const QString& v) { defaultUrl_ = v; }
    QString HHALink() const { return aLink_; }
    void setHHALink(const QString& v) { aLink_ = v; }
    QString CHMFile() const { return chmFile_; }
    void setCHMFile(const QString& v) { chmFile_ = v; }
    bool HHShowOnTop() const { return showOnTop_; }
    void setHHShowOnTop(bool v) { showOnTop_ = v; }
    QString HHRegFileName() const { return regFileName_; }
    QString HHRegFilePath() const { return regFilePath_; }
    bool HHRegFileExists() const { return regFileExists_; }
    void setHHPopupFile(const QString& v) { popupFile_ = v; }
    void setHHPopupID(int32_t v) { popupId_ = v; }
    void setHHPopupText(const QString& v) { popupText_ = v; }
    void setHHPopupType(PopupType v) { popupType_ = v; }
    void setHHPopupTextColor(int32_t v) { popupTextColor_ = v; }
    void setHHPopupBackColor(int32_t v) { popupBackColor_ = v; }
    void setHHPopupCustomTextColor(int32_t v) { popupCustomTextColor_ = v; }
    void setHHPopupCustomBackColor(int32_t v) { popupCustomBackColor_ = v; }
    bool HHPopupCustomColors() const { return popupCustomColors_; }
    void setHHPopupCustomColors(bool v) { popupCustomColors_ = v; }
    void setHHPopupTextFont(const QString& v) { popupFont_ = v; }
    void setHHPopupTextSize(const QString& v) { popupSize_ = v; }
    void setHHPopupTextBold(bool v) { popupBold_ = v; }
    void setHHPopupTextItalic(bool v) { popupItalic_ = v; }
    void setHHPopupTextUnderline(bool v) { popupUnderline_ = v; }

    // True when the help classes of this library are registered in the settings store.
    bool HHInstalled();
    // The help viewer's and the browser's version texts ("4.74.8702.00") and release names ("1.3"); the library's
    // help window answers for both.
    QString HHVersion();
    QString IEVersion();
    QString HHFriendlyName();
    QString IEFriendlyName();
    // The handle of the help window of the last display call; 0 with a warning when there was none.
    int32_t HHWndHandle();

    // A file version as version texts show it: major, minor (2 digits or more), then build and revision (2 digits
    // or more) when the build is above 0, else the revision (4 digits or more). Each part is a signed 16-bit number.
    static QString FileVersionText(uint32_t mostSignificant, uint32_t leastSignificant);
    // The folder of the library's own file, without a closing "/".
    static QString LibraryFolder();

private:
    bool prepareDisplay(QWidget* callingForm, const char* method, QWidget*& owner);
    QString joinedFileText() const;
    bool IsChmFileName(const QString& name);
    bool IsPopupTextFileName(const QString& name);
    void GetHelpControlVersion();
    void GetBrowserVersion();
    void HelpFriendlyName();
    void BrowserFriendlyName();

    QString window_;
    QString topicUrl_;
    int32_t topicId_ = 0;
    QString msgTitle_;
    QString msgText_;
    QString keyword_;
    QString defaultUrl_;
    QString aLink_;
    QString chmFile_;
    bool showOnTop_ = false;
    QString regFileName_;
    QString regFilePath_;
    bool regFileExists_ = false;
    QString popupFile_;
    int32_t popupId_ = 0;
    QString popupText_;
    PopupType popupType_ = PopupType(0);
    int32_t popupTextColor_ = 0;
    int32_t popupBackColor_ = 0;
    int32_t popupCustomTextColor_ = 0;
    int32_t popupCustomBackColor_ = 0;
    bool popupCustomColors_ = false;
    QString popupFont_;
    QString popupSize_;
    bool popupBold_ = false;
    bool popupItalic_ = false;
    bool popupUnderline_ = false;
    QString hhVersionText_;
    QString ieVersionText_;
    QString hhFriendlyName_;
    QString ieFriendlyName_;
    int32_t wndHandle_ = 0;
};
