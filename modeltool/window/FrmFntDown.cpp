// The window itself: its controls by name, the registration of its handlers, loading and closing.
#include "modeltool/window/FrmFntDown.h"

#include "modeltool/fonts/TFontDownloader.h"
#include "modeltool/forms/Ctl.h"
#include "modeltool/forms/GuardedConnect.h"
#include "modeltool/link/TPortIO.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QComboBox>
#include <QGuiApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

FrmFntDown::FrmFntDown(int designedPage, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmFntDown"));
    setWindowTitle(QStringLiteral("Printer Configuration"));

    SSTab1 = new QTabWidget(this);
    nameControl(SSTab1, QStringLiteral("SSTab1"));
    const QString pageCaptions[] = {QStringLiteral("Font Selection"), QStringLiteral("Font Download"),
                                    QStringLiteral("Firmware Download"), QStringLiteral("Setup"),
                                    QStringLiteral("About")};
    QWidget* pages[5];
    for (int i = 0; i < 5; ++i) {
        pages[i] = new QWidget;
        SSTab1->addTab(pages[i], pageCaptions[i]);
    }
    buildFontSelection(pages[PageFontSelection]);
    buildFontDownload(pages[PageFontDownload]);
    buildFirmware(pages[PageFirmware]);
    buildSetup(pages[PageSetup]);
    buildAbout(pages[PageAbout]);
    SSTab1->setCurrentIndex(designedPage);

    btHelp = new QPushButton(QStringLiteral("Help"));
    nameControl(btHelp, QStringLiteral("btHelp"), -1, 1002);
    BtClose = new QPushButton(QStringLiteral("Close"));
    nameControl(BtClose, QStringLiteral("BtClose"), -1, 1001);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btHelp);
    buttons->addWidget(BtClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    layout->addLayout(buttons);

    setDesignedTabOrder();
    connectHandlers();
#if QT_CONFIG(sessionmanager)
    guardedConnect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this] { SessionEnding(); });
#endif
}

FrmFntDown::~FrmFntDown()
{
    // The handlers are members of a window that is going away; controls that change while it is taken apart must
    // not reach them.
    Ctl::detach(this);
}

void FrmFntDown::nameControl(QObject* control, const QString& name, int index, int textId)
{
    controls_.add(control, name, index, textId);
}

QGridLayout* FrmFntDown::gridOf(QWidget* container)
{
    return qobject_cast<QGridLayout*>(container->layout());
}

QObject* FrmFntDown::control(const QString& name, int index) const
{
    // Asking for the file dialog by name is a use of it.
    if (name == QLatin1String("cdlConfig"))
        (void)cdlConfig.get();
    return controls_.find(name, index);
}

void FrmFntDown::connectHandlers()
{
    Ctl::onClick(BtClose, [this] { BtClose_Click(); });
    Ctl::onClick(btHelp, [this] { btHelp_Click(); });

    Ctl::onClick(SSTab1, [this](int previous) {
        SSTab1_Click(previous);
        // A sample or a face that changed while its page was out of sight, whatever a model's own page handler
        // does.
        if (codePagesPending_)
            FilterCodePagesWhenShown();
        if (previewStale_)
            RefreshPreview();
    });
    const auto tabMouse = [this](int button, int shift, int x, int y) { SSTab1_MouseDown(button, shift, x, y); };
    // The tab bar keeps its presses to itself, so each press on the tab control reaches the handler once.
    SSTab1->tabBar()->setAttribute(Qt::WA_NoMousePropagation);
    Ctl::onMouseDown(SSTab1, tabMouse);
    Ctl::onMouseDown(SSTab1->tabBar(), tabMouse);

    Ctl::onClick(LstFnt, [this] { LstFnt_Click(); });
    Ctl::onKeyUp(LstFnt, [this](int& code, int shift) { LstFnt_KeyUp(code, shift); });
    Ctl::onValidate(LstFnt, [this](bool& cancel) { LstFnt_Validate(cancel); });
    Ctl::onClick(LstSize, [this] { LstSize_Click(); });
    Ctl::onChange(LstSize, [this] { LstSize_Change(); });
    Ctl::onKeyPress(LstSize, [this](int& ascii) { LstSize_KeyPress(ascii); });
    Ctl::onValidate(LstSize, [this](bool& cancel) { LstSize_Validate(cancel); });
    Ctl::onClick(LstWidth, [this] { LstWidth_Click(); });
    Ctl::onChange(LstWidth, [this] { LstWidth_Change(); });
    Ctl::onKeyPress(LstWidth, [this](int& ascii) { LstWidth_KeyPress(ascii); });
    Ctl::onValidate(LstWidth, [this](bool& cancel) { LstWidth_Validate(cancel); });
    Ctl::onClick(LstStyle, [this] { LstStyle_Click(); });
    Ctl::onClick(ChUnderLine, [this] { ChUnderLine_Click(); });
    Ctl::onClick(ChStrKOut, [this] { ChStrKOut_Click(); });
    Ctl::onClick(cmbUnit, [this] { cmbUnit_Click(); });
    Ctl::onClick(cmbTgPrinter, [this] { cmbTgPrinter_Click(); });
    for (int i = 0; i < 2; ++i) {
        Ctl::onClick(ChkGF[i], [this, i] { ChkGF_Click(i); });
        Ctl::onClick(Option1[i], [this, i] { Option1_Click(i); });
        Ctl::onClick(CmbGF[i], [this, i] { CmbGF_Click(i); });
    }
    Ctl::onClick(CmbFCodePage, [this] { CmbFCodePage_Click(); });
    Ctl::onClick(cmbRange, [this] { cmbRange_Click(); });
    Ctl::onChange(TxtText, [this] { TxtText_Change(); });
    Ctl::onClick(BtBrowse, [this] { BtBrowse_Click(); });
    Ctl::onClick(btSelect, [this] { btSelect_Click(); });

    Ctl::onClick(BtDel, [this] { BtDel_Click(); });
    Ctl::onClick(btProperties, [this] { btProperties_Click(); });
    Ctl::onClick(btStore, [this] { btStore_Click(); });
    Ctl::onClick(btLoad, [this] { btLoad_Click(); });
    Ctl::onClick(BtDownload, [this] { BtDownload_Click(); });
    Ctl::onClick(btCancel, [this] { btCancel_Click(); });
    Ctl::onKeyDown(ViewFonts, [this](int& code, int shift) { ViewFonts_KeyDown(code, shift); });
    Ctl::onTimer(Timer1, [this] { Timer1_Timer(); });

    Ctl::onClick(btStart, [this] { btStart_Click(); });

    Ctl::onClick(btGet, [this] { btGet_Click(); });
    Ctl::onClick(ChkMem, [this] { ChkMem_Click(); });
    Ctl::onClick(ChkMemCart, [this] { ChkMemCart_Click(); });
    Ctl::onClick(cmbFontPort, [this] { cmbFontPort_Click(); });
    Ctl::onClick(cmbFmwPort, [this] { cmbFmwPort_Click(); });
    Ctl::onClick(btLbFonts, [this] { btLbFonts_Click(); });
    Ctl::onClick(btLbImages, [this] { btLbImages_Click(); });
    Ctl::onClick(btLbLayouts, [this] { btLbLayouts_Click(); });
    Ctl::onClick(btLbTest, [this] { btLbTest_Click(); });
    Ctl::onClick(btDelFonts, [this] { btDelFonts_Click(); });
    Ctl::onClick(btDelImages, [this] { btDelImages_Click(); });
    Ctl::onClick(btDelLayouts, [this] { btDelLayouts_Click(); });
    Ctl::onClick(cmbLanguage, [this] { cmbLanguage_Click(); });
}

void FrmFntDown::Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    Ctl::runGuarded([this] { Form_Load(); });
}

void FrmFntDown::showEvent(QShowEvent* event)
{
    Load();
    QWidget::showEvent(event);
}

void FrmFntDown::closeEvent(QCloseEvent* event)
{
    if (unloaded_) {
        event->accept();
        return;
    }
    // The close box asks with mode 0, the program's own close() with mode 1, the end of the session with mode 2.
    const int mode = sessionEnding_ ? 2 : event->spontaneous() ? 0 : 1;
    // Nothing is released while a transfer or a wait runs further up the stack; the end of the session breaks a
    // download off and unloads after it.
    if (isBusy()) {
        if (mode == 2)
            SessionEnding();
        event->ignore();
        return;
    }
    int cancel = 0;
    Ctl::runGuarded([&] {
        Form_QueryUnload(cancel, mode);
        if (!cancel)
            Form_Unload(cancel);
    });
    if (cancel) {
        event->ignore();
        return;
    }
    // An unloaded window runs no handler any more: its objects are gone.
    unloaded_ = true;
    Ctl::detach(this);
    event->accept();
}

TFontDownloader& FrmFntDown::Renderer()
{
    if (!FontDownloader)
        FontDownloader = std::make_unique<TFontDownloader>();
    return *FontDownloader;
}

TPortIO& FrmFntDown::PortIO()
{
    if (!PortIO_)
        PortIO_ = TPortIO::create();
    return *PortIO_;
}

QList<QWidget*> FrmFntDown::TransferControls() const
{
    return {BtDownload, btStart,    btGet,      btLbFonts,   btLbImages, btLbLayouts,
            btLbTest,   btDelFonts, btDelImages, btDelLayouts, cmbFontPort, cmbFmwPort};
}
