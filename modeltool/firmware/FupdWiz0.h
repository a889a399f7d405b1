#pragma once

#include "modeltool/firmware/CartridgeQuery.h"
#include "modeltool/firmware/FirmwareWizardPage.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The wizard's start page: the download method (straight into the printer's flash, or into a memory cartridge),
// with the printer's firmware identification and what the printer reports about its cartridge.
class FupdWiz0 : public FirmwareWizardPage {
    Q_OBJECT

public:
    explicit FupdWiz0(FirmwareWizard& wizard);
    ~FupdWiz0() override;

    // The text to show for the cartridge of the printer on sFrmPort; True when a cartridge download can be offered.
    bool GetCartridgeInfo(const QString& sFrmPort, QString& sCartInfo);
    // The cartridge query on sPort (CR LF "UDC" CR LF, 1 s to answer) into sMemData.
    void ReadCartridge(const QString& sPort, CartridgeQuery::Report& sMemData);

    QGroupBox* Fram1 = nullptr;
    QCheckBox* ChkDirect = nullptr;
    QCheckBox* ChkCartridge = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* Label4 = nullptr;
    QPlainTextEdit* Text2 = nullptr;

    static inline const QByteArray Command = QByteArray("\r\nUDC\r\n");
    static constexpr int32_t ReadTimeoutMs = 1000;

    // Handlers, open to a model's own page.
    virtual void ChkDirect_MouseUp();
    virtual void ChkCartridge_MouseUp();
    void btNext_Click() override;
    // Back on the first page ends the wizard as Cancel does.
    void btBack_Click() override;

protected:
    void Form_Load() override;

private:
    void ApplyLanguage();
    void ShowPrinterFirmware();
    void UpdateCartridgeMode();
    void UpdateNextButton();

    CartridgeQuery query_;
};
