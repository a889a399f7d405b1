/*
 * Builds the RM3 model's values on the first call and returns the same record to every caller.
 */
#include "RM3/RM3Params.h"

const ModelParams& RM3Params()
{
    // A function-local static is initialised exactly once, even when first calls race, and lives
    // until the program ends.
    static const ModelParams params = [] {
        ModelParams p;
        p.modelName = QStringLiteral("RM3");
        p.programName = QStringLiteral("RM3Conf");
        p.languageFileName = QStringLiteral("VornRM3.txt");
        p.vidPidFileName = QStringLiteral("VIDPIDRM3.txt");
        p.vidPidDefaults = {QStringLiteral("VID_0B7A+PID_0011")};
        p.languageRegistryKey = QStringLiteral("KestralynR2");
        p.portBlockPauseMs = 10;
        p.memoryBaseKB = 250;
        p.memoryExtraKB = 2000;
        p.memoryCartridgeKB = 1000;
        p.printJobName = QStringLiteral("Kestralyn R2 (203 dpi)");
        p.firmwarePackages200 = QStringLiteral("5-318641*.ufz");
        p.firmwarePackagesOther = QStringLiteral("5-318646*.ufz");
        p.cartridgeQueryTimeoutMs = 300;
        return p;
    }();
    return params;
}
