#pragma once

#include "modeltool/common/PrinterReplies.h"
#include "modeltool/common/RegKey.h"
#include "modeltool/firmware/FirmwareHost.h"
#include "modeltool/forms/NamedControls.h"
#include "modeltool/forms/OnFirstUse.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <utility>

class QCheckBox;
class QCloseEvent;
class QComboBox;
class QFileDialog;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPainter;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QResizeEvent;
class QShowEvent;
class QTabWidget;
class QTextEdit;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TFontDownloader;
class TPortIO;

// The model tool's main window: one tab control with the pages Font Selection, Font Download, Firmware Download,
// Setup and About, and the Help and Close buttons below it.
//
// Every control carries its design name as object name (members of a control array share the name and carry
// their position in the property "Index"), the text id of its caption in the property "Tag", and is a public
// member of the same name. The handlers are virtual members named after control and event; each is registered
// with Ctl, so a user action and a change made through Ctl run it under the same rule. A model's own window
// derives from this one, replaces handlers under the same names and adds its controls to the frames' grids.
class FrmFntDown : public QWidget, public FirmwareHost {
    Q_OBJECT

public:
    enum Page { PageFontSelection = 0, PageFontDownload = 1, PageFirmware = 2, PageSetup = 3, PageAbout = 4 };

    // designedPage: the page showing when the window is created (the Setup page for most models).
    explicit FrmFntDown(int designedPage = PageSetup, QWidget* parent = nullptr);
    ~FrmFntDown() override;

    // Runs the start-up (Form_Load) once; showing the window runs it too when nothing did before.
    void Load();
    bool isLoaded() const { return loaded_; }
    // True once the window has unloaded (closed with its objects released); a second instance unloads during
    // its start-up, and its program ends without showing it.
    bool isUnloaded() const { return unloaded_; }
    // True while a WindowBusy guard holds the window (a transfer or a wait runs).
    bool isBusy() const { return busyDepth_ > 0; }

    // The program's command line: a port text as the port lists show it ("COM1:", "USB (COM3:)"), or empty.
    // Start-up selects that port in both port lists.
    void setCommandLine(const QString& commandLine) { CommandLine_ = commandLine; }
    QString commandLine() const { return CommandLine_; }

    // A control by design name and, for a member of a control array, its index; nullptr when there is none.
    QObject* control(const QString& name, int index = -1) const;

    // What became of a command line: written, or why not (the port did not open, the write failed, the user
    // cancelled the print-file dialog, or an error was reported in the error box).
    enum class SendResult { Sent, NotOpened, NotWritten, Cancelled, Failed };

    // Public members of the window, in this order.
    // The memory display from the font port: read back from a printer that can answer, else the estimate.
    virtual void Display_Mem();
    // The memory check boxes from a read-back on the firmware port.
    virtual void Request_Cart_Mem();
    // Sends one command line (CR LF is added) to a port, or to a print file chosen in the print-file dialog when
    // sPort is "FILE:"; failures are shown in message boxes.
    virtual SendResult SendCommand(QString sPort, QString sCommand);
    // Applies the text of the size box.
    virtual void LstSize_Change();
    // Draws the sample text in the composed font, centred on one line of the preview rectangle.
    virtual void DrawData(QPainter* hDC);

    // Outside the tab control.
    QTabWidget* SSTab1 = nullptr;
    QPushButton* BtClose = nullptr;
    QPushButton* btHelp = nullptr;

    // Captions of all pages, by index; indexes 18 to 20 are not used (nullptr).
    std::array<QLabel*, 24> Lb1{};

    // Font Selection.
    QComboBox* LstFnt = nullptr;
    QComboBox* LstStyle = nullptr;
    QComboBox* LstSize = nullptr; // editable
    QComboBox* cmbUnit = nullptr;
    QLabel* Label4 = nullptr;
    QComboBox* LstWidth = nullptr; // editable
    QLabel* Label5 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QCheckBox* ChStrKOut = nullptr;
    QCheckBox* ChUnderLine = nullptr;
    QLineEdit* TxtText = nullptr;
    QLabel* picfont = nullptr;
    QLabel* LbFCodePage = nullptr;
    QComboBox* CmbFCodePage = nullptr;
    QLabel* LbFRange = nullptr;
    QComboBox* cmbRange = nullptr;
    QPushButton* BtBrowse = nullptr;
    QPushButton* btSelect = nullptr;
    QGroupBox* Frame2 = nullptr;
    std::array<QComboBox*, 2> CmbGF{};
    std::array<QCheckBox*, 2> ChkGF{};
    std::array<QRadioButton*, 2> Option1{};

    // Font Download.
    QTreeWidget* ViewFonts = nullptr;
    QProgressBar* PgB = nullptr;
    QPushButton* BtDel = nullptr;
    QPushButton* btProperties = nullptr;
    QPushButton* btStore = nullptr;
    QPushButton* btLoad = nullptr;
    QPushButton* BtDownload = nullptr;
    QPushButton* btCancel = nullptr;
    QLabel* LbTgPort = nullptr;
    QLabel* lbReqMemSum = nullptr;
    QTimer* Timer1 = nullptr;
    // Made when first used: no start of the program waits for a dialog it may never show.
    OnFirstUse<QFileDialog> cdlConfig;

    // Firmware Download.
    QGroupBox* Frame7 = nullptr;
    QPushButton* btStart = nullptr;

    // Setup.
    QGroupBox* Frame5 = nullptr;
    QTextEdit* Text1 = nullptr;
    QCheckBox* ChkMem = nullptr;
    QCheckBox* ChkMemCart = nullptr;
    QPushButton* btGet = nullptr;
    QLabel* Label1 = nullptr;
    std::array<QLabel*, 1> Label12{};
    QLabel* Label13 = nullptr;
    QLabel* Label14 = nullptr;
    QLabel* Label15 = nullptr;
    QGroupBox* Frame6 = nullptr;
    std::array<QLabel*, 1> Label6{};
    QComboBox* cmbTgPrinter = nullptr;
    QComboBox* cmbFmwPort = nullptr;
    QComboBox* cmbFontPort = nullptr;
    QGroupBox* Frame3 = nullptr;
    QPushButton* btLbFonts = nullptr;
    QPushButton* btLbImages = nullptr;
    QPushButton* btLbLayouts = nullptr;
    QPushButton* btLbTest = nullptr;
    QGroupBox* Frame4 = nullptr;
    QPushButton* btDelFonts = nullptr;
    QPushButton* btDelImages = nullptr;
    QPushButton* btDelLayouts = nullptr;
    QComboBox* cmbLanguage = nullptr;

    // About.
    QLabel* Picture1 = nullptr;
    QLabel* Label8 = nullptr;

protected:
    // Window state kept by start-up and the page handler: port errors are reported in message boxes (not during
    // start-up), and the Setup page has not been visited again since start-up.
    bool ShowPortErrors = false;
    bool SetupTabFirstVisit = false;
    // The USB-serial adapter lookup of the port lists.
    RegKey PortRegistry;
    // The window's own printer link for probes, commands and queries, made on first use.
    TPortIO& PortIO();

    // Window life.
    virtual void Form_Load();
    // UnloadMode 0: the close box or system menu; 1: the program closed the window; 2: the desktop session ends.
    virtual void Form_QueryUnload(int& Cancel, int UnloadMode);
    virtual void Form_Unload(int& Cancel);
    virtual void BtClose_Click();
    // The desktop session is ending: a running download is broken off, and the window unloads once the
    // download's handler has returned.
    void SessionEnding();
    // True when another instance of the program runs already (the program's instance lock is held elsewhere).
    bool AnotherInstanceRunning();
    virtual void btHelp_Click();

    // Start-up, in the order it runs: the language file and list, the start language, the port lists, the port of
    // the command line. A model whose start-up differs replaces Form_Load and calls the steps it shares.
    // True when a language file was loaded; the language list and its caption are shown then.
    bool LoadLanguageFile();
    void SelectStartLanguage();
    // The language start-up chooses: the one kept in the registry, else the user's. A model whose tool always
    // starts in English answers that here.
    virtual QString StartLanguageName();
    void FillAllPortLists();
    void SelectCommandLinePort();

    // Port lists: parallel set probes LPT1 to LPT32, else COM1 to COM32; each port that opens joins both lists.
    virtual void FillPortLists(bool parallel);
    // True when the port ("COM3:") opens; it is closed again at once, also when its opening failed half way.
    bool ProbePort(const QString& name);

    // Language: the captions of the current language, and the language kept in the registry.
    void ApplyLanguage();
    void SaveLanguageSetting(const QString& name);
    // The width list of the font composer, refilled in the new language.
    void FillWidthList();

    // Code page: the table text of the page chosen last, and the program's code table filled from it (96 entries
    // for the ASCII choice, else 224), with a copy in the definition being composed. A text that does not read
    // whole raises and leaves both as they were.
    QString CodePageMap;
    void LoadCodeTable(bool asciiOnly);

    // Font composer
    // The size text applied last; empty at start and after a change of target printer, so the next size change
    // applies again.
    QString SizeText;
    // The chosen code page is "ASCII 32-127" (96 codes): the full range is not offered then.
    bool AsciiOnlyCodePage = false;
    // Where the preview draws its sample: the inner rectangle of the preview box, which the window's size decides.
    QRect PreviewRect;
    // The sample changed while its page was out of sight: drawn when the page is shown.
    bool previewStale_ = false;
    // Start-up's face has not had its code pages tested yet: they are when its page is first shown.
    bool codePagesPending_ = false;
    void resizeEvent(QResizeEvent* event) override;
    // The renderer and sender of soft fonts, made on first use (the code-page filter tests faces with it); released
    // when the window unloads.
    TFontDownloader& Renderer();
    std::unique_ptr<TFontDownloader> FontDownloader;
    // Refills the range and unit lists in the current language, keeping their positions.
    void RefreshRangeUnitLists();
    // Clears the preview box and draws the sample anew.
    void RefreshPreview();
    // The range choice by the range list's position.
    void SetOutputRange();
    // The definition being composed gets the characters of code-table indexes from..to, and only those.
    void SelectRange(int32_t from, int32_t to);
    // Appends the code pages of the code-page list.
    void FillCodePageList();
    // Keeps only the code pages the chosen face can render, then chooses "ASCII 32-127".
    void FilterCodePages();
    // The filter now when the Font Selection page is in front, else when it is next shown.
    void FilterCodePagesWhenShown();
    // The code-page and range lists and Add Font while the code pages are filtered; the picker button stays off.
    void EnableFontControls(bool enable);
    // The font-set list drawn anew from the set, in the current language.
    virtual void FillFontList();

    // The controls that start transfers with the printer, disabled while the window is busy (WindowBusy).
    virtual QList<QWidget*> TransferControls() const;

    // Tabs.
    virtual void SSTab1_Click(int PreviousTab);
    // Closes the font properties pop-up, which comes with the font-set list.
    virtual void SSTab1_MouseDown(int Button, int Shift, int X, int Y);
    // Lets the Tab key reach only the Close and Help buttons and the controls of the current page.
    void SetTabStops();
    // The controls of a page that get a tab stop, in tab order.
    virtual QList<QWidget*> TabStopsOfPage(int page) const;

    // Font Selection.
    virtual void LstFnt_Click();
    virtual void LstFnt_KeyUp(int& KeyCode, int Shift);
    virtual void LstFnt_Validate(bool& Cancel);
    virtual void LstSize_Click();
    virtual void LstSize_KeyPress(int& KeyAscii);
    virtual void LstSize_Validate(bool& Cancel);
    virtual void LstWidth_Click();
    virtual void LstWidth_Change();
    virtual void LstWidth_KeyPress(int& KeyAscii);
    virtual void LstWidth_Validate(bool& Cancel);
    virtual void LstStyle_Click();
    virtual void ChUnderLine_Click();
    virtual void ChStrKOut_Click();
    virtual void cmbUnit_Click();
    virtual void cmbTgPrinter_Click();
    virtual void ChkGF_Click(int Index);
    virtual void Option1_Click(int Index);
    virtual void CmbGF_Click(int Index);
    virtual void CmbFCodePage_Click();
    virtual void cmbRange_Click();
    virtual void TxtText_Change();
    virtual void BtBrowse_Click();
    virtual void btSelect_Click();

    // Font Download.
    virtual void BtDel_Click();
    virtual void btProperties_Click();
    virtual void btStore_Click();
    virtual void btLoad_Click();
    virtual void BtDownload_Click();
    virtual void btCancel_Click();
    virtual void ViewFonts_KeyDown(int& KeyCode, int Shift);
    virtual void Timer1_Timer();

    // Firmware Download (FrmFntDownFirmware.cpp): the wizard's start, and what the wizard asks of the window.
    virtual void btStart_Click();
    QWidget* FirmwareHostWindow() override { return this; }
    QString FirmwarePort() const override;
    bool SendFirmwareCommand(const QString& port, const QString& command) override;
    void ShowFirmwareHelp() override;

    // Setup.
    virtual void btGet_Click();
    virtual void ChkMem_Click();
    virtual void ChkMemCart_Click();
    virtual void cmbFontPort_Click();
    virtual void cmbFmwPort_Click();
    virtual void btLbFonts_Click();
    virtual void btLbImages_Click();
    virtual void btLbLayouts_Click();
    virtual void btLbTest_Click();
    virtual void btDelFonts_Click();
    virtual void btDelImages_Click();
    virtual void btDelLayouts_Click();
    virtual void cmbLanguage_Click();

    // Commands and queries (FrmFntDownCommands.cpp) ------------------------------------------------------------
    // Print files of command lines chosen in this run; the next default name carries this number + 1.
    int32_t PrintJobCounter = 0;
    // Asks for the print file of a command line; false when the user cancelled.
    virtual bool ChoosePrintFile(QString& path);
    // The print-file dialog, offering the name given; false when the user cancelled.
    bool AskPrintFile(const QString& suggestedName, QString& path);
    // The shared file dialog for one file to save (any name) or open (an existing file), in folder, suggesting
    // name; it gets back the options it had. False when cancelled or no file was chosen.
    bool ChooseFile(bool save, bool confirmOverwrite, const QString& filter, const QString& suffix,
                    const QString& folder, const QString& name, QString& path);
    // Where the print-file dialog opens: the program's "xml" folder, or the user's documents folder when that one
    // cannot be written.
    QString PrintFileFolder() const;
    // The folder of that name beside the program (made when missing), or the user's documents folder when that
    // one cannot be written.
    static QString FolderBesideProgram(const QString& name);
    // The memory ("UM") and identification ("UV") queries on a port. Each asks at most three times, shows its
    // messages and leaves the port closed on every path. True when a reply was read; a held port gives False
    // with "NO CONNECTION, spooled" as the Asian-font name or the identification.
    virtual bool QueryPrinterMemory(const QString& port, PrinterReplies::Memory& memory);
    virtual bool QueryPrinterVersion(const QString& port, QString& identification);
    // Closes the window's port after an error left it open, so that the next open does not fail.
    void ClosePortAfterError();
    // The delete confirmation: the button's text and text 1003; false for Cancel.
    bool ConfirmDelete(int32_t textId);
    // A label printout: the command, then three seconds in which the printout buttons stay disabled.
    void PrintLabel(const QString& command);
    // The printer-letter lists of the font-set list: both refilled with "a" to "z", and the rotation and letter
    // controls adapted to the number of free letters (FrmFntDownFontSet.cpp).
    void FillLetterCombos();
    // The letters of the fonts in the set's list leave both letter lists.
    void ReserveSetLetters();
    void UpdateRotationChoice();
    // -----------------------------------------------------------------------------------------------------------

    // Font-set list and download (FrmFntDownFontSet.cpp, FrmFntDownDownload.cpp) -------------------------------
    // The sum of the memory figures of the fonts in the set, in KB; restarts at 0 when a font is added to an
    // empty list.
    double RequiredMemoryKB = 0;
    // The characters of the font prepared last (BuildCodeList).
    QList<int32_t> CodeList;
    // Font-set files stored in this run; the next default name carries this number.
    int32_t FontSetCounter = 0;
    // Progress of a download: 100 per font sent; Cancel was pressed; print files of downloads offered so far.
    int32_t ProgressBase = 0;
    bool AbortRequested = false;
    int32_t DownloadJobCounter = 0;
    // Adds the composed font to the set under the letter shown in letterList, after the memory check; the new
    // row in item. False when the font was refused (the set and the list are as before).
    virtual bool AddFontToSet(QTreeWidgetItem*& item, QComboBox* letterList, const QString& rotationText);
    // The printer memory of font i of the set (from 1) in KB; ok false when the font cannot be measured.
    void EstimateFontMemory(int32_t i, double& kb, bool& ok);
    // Gives font i's face, size and style to the renderer and sets it up.
    void SetupDownloaderFont(int32_t i);
    // CodeList gets the characters of font i: its chosen characters, else its whole code table.
    void BuildCodeList(int32_t i);
    // Delete Font, Properties, Store Set, Download and the list.
    void EnableSetButtons(bool enable);
    // The controls that rest while a download runs: Load Set, Close, Add Font and every page but Font Download
    // on; Cancel the other way round.
    void EnableDownloadControls(bool enable);
    // Builds and sends font i of the set; false (after its message) when the port did not open, the write failed
    // or the user cancelled.
    virtual bool SendFont(int32_t i, const QString& port, bool isPrintFile);
    // Where font-set files are offered: "Font Sets" beside the program, or a folder of the user's when that one
    // cannot be written.
    QString FontSetFolder() const;
    // The file dialog of Store Set (store true) and Load Set; false when the user cancelled.
    virtual bool ChooseFontSetFile(bool store, QString& path);
    // The print file of a download; false when the user cancelled.
    virtual bool ChooseDownloadFile(QString& path);
    // -----------------------------------------------------------------------------------------------------------

    // Memory display (FrmFntDownMemory.cpp) ------------------------------------------------------------------------
    // Free printer memory in KB: the budget for soft fonts; read back from the printer or estimated.
    double FreeMemoryKB = 0;
    // True while the window itself sets the memory check boxes: their handlers then only record the option.
    bool SettingCheckboxes = false;
    // Who shows a read-back: the memory display, Refresh or the font-port choice; each shows it a little
    // differently.
    enum class ReadBackBy { MemoryDisplay, Refresh, PortChoice };
    // The figures of a fresh start: the base memory free, nothing used, no Asian font.
    void ShowStartMemoryFigures();
    // True when nothing can be read back through the font port: a parallel port, a print file or a held port.
    bool FontPortOffline();
    // The total memory the options give, in KB.
    int32_t MemoryTotalKB() const;
    void ShowMemoryEstimate();
    void ShowMemoryReadBack(const PrinterReplies::Memory& memory, ReadBackBy by);
    // Sets the check boxes from a read-back total (a total the options cannot give changes neither); true for each
    // box that is checked by it.
    std::pair<bool, bool> SetCheckboxesFromTotal(int32_t totalKB);
    // Yellow marks the figures as an estimate; the button face as read back.
    void MarkFiguresAsEstimate(bool estimate);
    // The listing of what the printer holds, one line per kind, each ended by a line end.
    static QString MemoryListing(const PrinterReplies::Memory& memory, bool withAsianName);
    // -----------------------------------------------------------------------------------------------------------

    // Names a control as the window's code and the language texts find it: design name, position in its control
    // array (-1 for none) and the text id of its caption (0 for none). A model's window names the controls it
    // adds the same way.
    void nameControl(QObject* control, const QString& name, int index = -1, int textId = 0);
    // The grid of a frame or page, for a model's window to add its controls to.
    static QGridLayout* gridOf(QWidget* container);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildFontSelection(QWidget* page);
    void buildFontDownload(QWidget* page);
    void buildFirmware(QWidget* page);
    void buildSetup(QWidget* page);
    void buildAbout(QWidget* page);
    void setDesignedTabOrder();
    void connectHandlers();

    // Switches the language list to "English" when it has that entry and it is not the current one, which
    // applies the whole language anew; false when there is nothing to fall back to.
    bool FallBackToEnglish();
    // Runs one step of ApplyLanguage. A step that fails (a text the language lacks) falls back to English once;
    // without that fallback the step is left out, so its caption stays as it was. False when the fallback took
    // place: English has then been applied in full and the rest of the steps must not run.
    bool ApplyStep(const std::function<void()>& step);

    friend class WindowBusy;
    int busyDepth_ = 0;
    bool loaded_ = false;
    bool unloaded_ = false;
    // A download's handler runs; the desktop session ended meanwhile and the window waits to unload.
    bool downloading_ = false;
    bool unloadPending_ = false;
    bool sessionEnding_ = false;
    // Unloads after a session end that came during a download, once its handler has returned.
    void UnloadAfterSessionEnd();
    NamedControls controls_; // every named control, in the order named
    QString CommandLine_;
    std::unique_ptr<TPortIO> PortIO_;
};
