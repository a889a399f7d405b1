/*
 * Provides one fixed set of model parameters for tests of the shared code, built on the first call
 * and returned by reference afterwards.
 */
#include "support/TestModel.h"

#include "modeltool/common/ModelParams.h"

const ModelParams& TestModelParams()
{
    // The lambda runs only once, even when first calls come at the same time, so every caller sees
    // the same object.
    static const ModelParams params = [] {
        ModelParams p;
        p.modelName = QStringLiteral("Test");
        p.programName = QStringLiteral("TestConf");
        p.languageFileName = QStringLiteral("VornTest.txt");
        p.vidPidFileName = QStringLiteral("VIDPIDTest.txt");
        p.vidPidDefaults = {QStringLiteral("VID_0B7A+PID_0011")};
        p.languageRegistryKey = QStringLiteral("NudoTest");
        p.memoryBaseKB = 250;
        p.memoryExtraKB = 2000;
        p.memoryCartridgeKB = 1000;
        p.printJobName = QStringLiteral("Test (203 dpi)");
        p.firmwarePackages200 = QStringLiteral("5-318641*.ufz");
        p.firmwarePackagesOther = QStringLiteral("5-318646*.ufz");
        return p;
    }();
    return params;
}
