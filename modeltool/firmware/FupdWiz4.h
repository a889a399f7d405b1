#pragma once

#include "modeltool/firmware/FirmwareWizardPage.h"

#include <array>

class QLabel;

// The wizard's final page after a direct download: what the printer does now and what the user waits for.
class FupdWiz4 : public FirmwareWizardPage {
    Q_OBJECT

public:
    explicit FupdWiz4(FirmwareWizard& wizard);
    ~FupdWiz4() override;

    std::array<QLabel*, 8> Label1{};

    void btFinish_Click() override;
    void btCancel_Click() override;

protected:
    void Form_Load() override;
};
