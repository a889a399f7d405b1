#pragma once

#include "modeltool/firmware/CartridgeQuery.h"
#include "modeltool/firmware/FirmwareWizardPage.h"

#include <QList>
#include <array>
#include <memory>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QTimer;
class TFirmwareDownloader;

// The wizard's download page, up to three pages in one form. Page 1 prepares the user and on Next sends the
// package's images (with confirmation, progress, status line and the result's message), then "U" through the
// host; a direct download goes on to the final page. In cartridge mode page 2 shows how to set the cartridge's
// switch with the cartridge's report read afresh, and page 3 closes the wizard.
class FupdWiz2 : public FirmwareWizardPage {
    Q_OBJECT

public:
    explicit FupdWiz2(FirmwareWizard& wizard);
    ~FupdWiz2() override;

    // The cartridge query of this page ("UDC" CR, the model's time-out).
    void ReadCartridge(const QString& sPort, CartridgeQuery::Report& sMemData);
    // The line of the status texts the sequences show.
    void SetFirmwareStatus(const QString& text);

    // Label1(0) to (8) above, (9) to (12) and (15) in Frame1; (13) and (14) do not exist.
    std::array<QLabel*, 16> Label1{};
    QLabel* lbFirmware = nullptr;
    QLabel* lbFmwPort = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel* lComponent = nullptr;
    QProgressBar* pgb1 = nullptr;
    QTimer* Timer1 = nullptr;
    QLabel* imgCartridgeSwitchNormal = nullptr;
    QLabel* imgCartridgeSwitchFirmware = nullptr;

    static inline const QByteArray Command = QByteArray("UDC\r");
    static inline const QString HeldMark = QStringLiteral("      (SPOOLED)");

    int32_t PageNumber = 1;
    bool Downloading = false;
    QString FirmwarePort;

    void btNext_Click() override;
    void btFinish_Click() override;
    void btBack_Click() override;
    void btCancel_Click() override;
    virtual void Timer1_Timer();

protected:
    void Form_Load() override;
    void Form_Unload() override;
    bool KeepOpen() const override { return Downloading; }

    void ShowPage();
    // Sends the images; True only when the sequence ended with 0.
    virtual bool RunDownload();
    bool GetCartridgeInfo(const QString& sFrmPort, QString& sCartInfo);

private:
    bool ReadFirmwareFile(const QString& fileName, QByteArray& data);
    // The controls in tab order that a page hides or shows: labels, package and port, report, the strip and its
    // buttons, the frame and its labels, the status line.
    QList<QWidget*> TabOrder() const;
    bool DirectMode() const;
    bool CartridgeMode() const;

    QWidget* steps_ = nullptr; // Label1(0) to (6), under Frame1
    std::unique_ptr<TFirmwareDownloader> FirmwareDownloader;
    CartridgeQuery query_;
};
