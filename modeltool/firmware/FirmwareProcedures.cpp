/*
 * Holds the model's firmware sequences in one function-local static, filled with the common
 * sequences on first use; install overwrites it.
 */
#include "modeltool/firmware/FirmwareProcedures.h"

#include "modeltool/firmware/CommonFirmwareSequences.h"

namespace {
FirmwareProcedures& slot()
{
    static FirmwareProcedures procedures = CommonFirmwareSequences::procedures();
    return procedures;
}
} // namespace

const FirmwareProcedures& FirmwareProcedures::current() { return slot(); }
void FirmwareProcedures::install(const FirmwareProcedures& procedures) { slot() = procedures; }
