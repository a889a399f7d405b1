#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The desktop's font table as fontconfig keeps it: the user's fonts folder, the fonts fontconfig lists, and the
// fonts made known to this process alone. Lists come from a configuration read afresh at each call (FONTCONFIG_FILE
// or the system's files), so they see what was installed since; fonts of this process are added to the process's
// current fontconfig configuration, the one every fontconfig user in the process shares.
class FontSystem {
public:
    struct Font {
        QString file;
        bool scalable = false;
        QString format; // fontconfig's font format: "TrueType", "CFF", "PCF", "BDF", "Windows FNT" ...
    };

    // The user's fonts folder with a closing "/": $XDG_DATA_HOME/fonts when that is an absolute path, else
    // ~/.local/share/fonts. It may not exist yet.
    static QString fontsFolder();

    // Every font file fontconfig lists, each file once (the first face of a collection), in fontconfig's order.
    // An error ends the listing with what was listed so far.
    static std::vector<Font> installedFonts();

    // Makes fontconfig's cache of folder current, so other programs see a change at once. False on failure.
    static bool rescanFolder(const QString& folder);

    // Makes a font file known to this process; false when fontconfig does not take it as a font.
    static bool addProcessFont(const QString& file);
    // Forgets a font file this process was told about; false when it was not known.
    static bool removeProcessFont(const QString& file);
    static QStringList processFonts();
};
