#pragma once

#include <cstdint>

class FirmwareSteps;
struct FirmwareImages;

// One firmware sequence of a model: the steps it takes on the images, ending with FirmwareSteps::finish().
using FirmwareSequence = int32_t (*)(FirmwareSteps& steps, const FirmwareImages& images);

// The firmware sequences of one model, installed once by the model's program; until then the common sequences
// (CommonFirmwareSequences) serve. A model without a cartridge download leaves toCartridge empty.
struct FirmwareProcedures {
    FirmwareSequence toCartridge = nullptr;
    FirmwareSequence viaBootloader = nullptr;

    static const FirmwareProcedures& current();
    static void install(const FirmwareProcedures& procedures);
};
