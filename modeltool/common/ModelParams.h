#pragma once

#include <QString>
#include <QStringList>

// The values that differ between the four model tools, one record per model, installed once when the tool starts
// (each model's folder fills its own record). Shared code reads them here and never asks which model it is.
struct ModelParams {
    QString modelName;           // "RM3"
    QString programName;         // "RM3Conf"
    QString languageFileName;    // beside the program: "VornRM3.txt"
    QString vidPidFileName;      // beside the program: "VIDPIDRM3.txt"
    QStringList vidPidDefaults;  // the list file's lines when it is missing
    QString languageRegistryKey; // below HKEY_CURRENT_USER: "KestralynR2"; the chosen language is written there
    int portBlockPauseMs = 10; // pause after each full 512-byte block written
    // Printer memory in KB: what every printer has, and what the extra memory and a memory cartridge add.
    int memoryBaseKB = 0;
    int memoryExtraKB = 0;
    int memoryCartridgeKB = 0;
    QString printJobName; // print files of commands are offered as this name + ", Job n_1"
    // Firmware packages of the printer's resolution, as file patterns joined by ";": for a 203-dpi printer, and for
    // any other (or unknown) resolution.
    QString firmwarePackages200 = QStringLiteral("*.ufz");
    QString firmwarePackagesOther = QStringLiteral("*.ufz");
    // Read time-out of the cartridge query on the download page, in ms.
    int cartridgeQueryTimeoutMs = 300;

    static const ModelParams& current();
    static void install(const ModelParams& params);

    // The folder the program and its side files are in (settable for tests).
    static QString programFolder();
    static void setProgramFolder(const QString& folder);
};
