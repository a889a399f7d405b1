#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>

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
class QShowEvent;
class QTabWidget;
class QTextEdit;
class QTimer;
class QTreeWidget;

// The model tool's main window: one tab control with the pages Font Selection, Font Download, Firmware Download,
// Setup and About, and the Help and Close buttons below it.
//
// Every control carries its design name as object name (members of a control array share the name and carry
// their position in the property "Index"), the text id of its caption in the property "Tag", and is a public
// member of the same name. The handlers are virtual members named after control and event; each is registered
// with Ctl, so a user action and a change made through Ctl run it under the same rule. A model's own window
// derives from this one, replaces handlers under the same names and adds its controls to the frames' grids.
class FrmFntDown : public QWidget {
    Q_OBJECT

public:
    enum Page { PageFontSelection = 0, PageFontDownload = 1, PageFirmware = 2, PageSetup = 3, PageAbout = 4 };

    // designedPage: the page showing when the window is created (the Setup page for most models).
    explicit FrmFntDown(int designedPage = PageSetup, QWidget* parent = nullptr);
    ~FrmFntDown() override;

    // Runs the start-up (Form_Load) once; showing the window runs it too when nothing did before.
    void Load();
    bool isLoaded() const { return loaded_; }

    // A control by design name and, for a member of a control array, its index; nullptr when there is none.
    QObject* control(const QString& name, int index = -1) const;

    // Public members of the window, in this order.
    virtual void Display_Mem() {}
    virtual void Request_Cart_Mem() {}
    virtual void SendCommand(QString /*sPort*/, QString /*sCommand*/) {}
    virtual void LstSize_Change() {}
    virtual void DrawData(QPainter* /*hDC*/) {}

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
    QFileDialog* cdlConfig = nullptr;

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
    // Window life.
    virtual void Form_Load() {}
    // UnloadMode 0: the close box or system menu; 1: the program closed the window.
    virtual void Form_QueryUnload(int& /*Cancel*/, int /*UnloadMode*/) {}
    virtual void Form_Unload(int& /*Cancel*/) {}
    virtual void BtClose_Click() {}
    virtual void btHelp_Click() {}

    // Tabs.
    virtual void SSTab1_Click(int /*PreviousTab*/) {}
    virtual void SSTab1_MouseDown(int /*Button*/, int /*Shift*/, int /*X*/, int /*Y*/) {}
    // Lets the Tab key reach only the Close and Help buttons and the controls of the current page.
    void SetTabStops();
    // The controls of a page that get a tab stop, in tab order.
    virtual QList<QWidget*> TabStopsOfPage(int page) const;

    // Font Selection.
    virtual void LstFnt_Click() {}
    virtual void LstFnt_KeyUp(int& /*KeyCode*/, int /*Shift*/) {}
    virtual void LstFnt_Validate(bool& /*Cancel*/) {}
    virtual void LstSize_Click() {}
    virtual void LstSize_KeyPress(int& /*KeyAscii*/) {}
    virtual void LstSize_Validate(bool& /*Cancel*/) {}
    virtual void LstWidth_Click() {}
    virtual void LstWidth_Change() {}
    virtual void LstWidth_KeyPress(int& /*KeyAscii*/) {}
    virtual void LstWidth_Validate(bool& /*Cancel*/) {}
    virtual void LstStyle_Click() {}
    virtual void ChUnderLine_Click() {}
    virtual void ChStrKOut_Click() {}
    virtual void cmbUnit_Click() {}
    virtual void cmbTgPrinter_Click() {}
    virtual void ChkGF_Click(int /*Index*/) {}
    virtual void Option1_Click(int /*Index*/) {}
    virtual void CmbGF_Click(int /*Index*/) {}
    virtual void CmbFCodePage_Click() {}
    virtual void cmbRange_Click() {}
    virtual void TxtText_Change() {}
    virtual void BtBrowse_Click() {}
    virtual void btSelect_Click() {}

    // Font Download.
    virtual void BtDel_Click() {}
    virtual void btProperties_Click() {}
    virtual void btStore_Click() {}
    virtual void btLoad_Click() {}
    virtual void BtDownload_Click() {}
    virtual void btCancel_Click() {}
    virtual void ViewFonts_KeyDown(int& /*KeyCode*/, int /*Shift*/) {}
    virtual void Timer1_Timer() {}

    // Firmware Download.
    virtual void btStart_Click() {}

    // Setup.
    virtual void btGet_Click() {}
    virtual void ChkMem_Click() {}
    virtual void ChkMemCart_Click() {}
    virtual void cmbFontPort_Click() {}
    virtual void cmbFmwPort_Click() {}
    virtual void btLbFonts_Click() {}
    virtual void btLbImages_Click() {}
    virtual void btLbLayouts_Click() {}
    virtual void btLbTest_Click() {}
    virtual void btDelFonts_Click() {}
    virtual void btDelImages_Click() {}
    virtual void btDelLayouts_Click() {}
    virtual void cmbLanguage_Click() {}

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

    bool loaded_ = false;
    QList<QPointer<QObject>> controls_; // every named control, in the order named
};
