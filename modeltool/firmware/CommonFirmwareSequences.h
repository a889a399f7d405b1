#pragma once

#include "modeltool/firmware/FirmwareProcedures.h"

// The firmware sequences that a model uses unless its parameters name its own: a memory cartridge gets the
// card, board and boot images; the printer itself gets the board and boot images through its boot loader.
class CommonFirmwareSequences {
public:
    static int32_t ToCartridge(FirmwareSteps& steps, const FirmwareImages& images);
    static int32_t ViaBootloader(FirmwareSteps& steps, const FirmwareImages& images);

    static constexpr FirmwareProcedures procedures() { return {&ToCartridge, &ViaBootloader}; }
};
