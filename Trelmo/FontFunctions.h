#pragma once

#include "platform/com/ComObject.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <cstdint>
#include <vector>

// A font's names as a font file gives them: for a bitmap font only FontName.
struct FONTINFO {
    QString FontName;
    QString FontFamily;
    QString FontStyle;
};

// The ways ShutdownSystem ends a session, numbered as callers pass them.
enum class eShutDown : int32_t {
    shtLogOff = 0,
    shtShutDown = 1,
    shtReboot = 2,
    shtForceLogOff = 4,
    shtForceShutDown = 5,
    shtForceReboot = 6,
    shtPowerOff = 8,
    shtForcePowerOff = 12,
};

// Installs, removes and describes the user's fonts. The fonts folder is the user's fonts folder
// ($XDG_DATA_HOME/fonts), the installed fonts are those fontconfig lists, names come from the fonts' own name
// tables. The class keeps no state: any instance serves every caller (global() is the one clients share).
// Folders passed in may end with "/" or not; "/" is the path separator. bolShowError asks for message boxes.
class FontFunctions : public QObject, public ComObject {
    Q_OBJECT

public:
    // One entry of an installed-font list: the name a font list shows ("DejaVu Sans Bold (TrueType)", a bitmap
    // font's name and sizes) and the font file's path.
    struct InstalledFont {
        QString name;
        QString file;
    };
    using InstalledFonts = std::vector<InstalledFont>;

    // Results of the install members.
    static constexpr int32_t NotInstalled = 0;
    static constexpr int32_t Installed = 1;
    // Permanent install: the installed font is at least as new; temporary install: the file is in the fonts
    // folder, and the permanent install was run instead.
    static constexpr int32_t NothingToDo = 2;

    FontFunctions();

    static QUuid classId();
    static QUuid interfaceId();
    bool supportsInterface(const QUuid& iid) const override;
    static FontFunctions& global();

    // Names of the font file strFontFileName in the folder strSourcePath. False (the record unchanged) when the
    // file is no font of that kind.
    bool GetBitmapFontInfo(const QString& strSourcePath, const QString& strFontFileName, FONTINFO& BitmapInfo,
                           bool bolShowError = false);
    bool GetTTFontInfo(const QString& strSourcePath, const QString& strFontFileName, FONTINFO& TTFInfo,
                       bool bolShowError = false);
    // The name of the font at a path (TrueType first, then bitmap); empty when it is neither.
    QString GetFontName(const QString& strSourceName);
    // The TrueType full name of a font file, else GetFontName's answer.
    QString GetFontFriedlyName(const QString& FileNameTTF);

    InstalledFonts GetInstalledBitmapFonts();
    InstalledFonts GetInstalledTTFonts();

    // The family of an installed face with that full name (and its style in sStyle); the face name itself when no
    // installed font has it.
    QString FontFamilyname(const QString& sFaceName, QString& sStyle);
    // The file of an installed font of that family and style; an empty sFontStyle takes the first style found.
    QString FontFilename(const QString& sFontName, QString& sFontStyle);
    // The installed style names that a two-word style is made of ("Bold" and "Oblique" from "Bold Oblique").
    void GetFontStylename(QString& sBold, QString& sItalic);

    // Permanent installs copy the file into the fonts folder (under a temporary name, then renamed over the old
    // one) and make fontconfig see it. Results: Installed, NothingToDo, NotInstalled.
    int32_t InstallBitmapFont(const QString& strSourcePath, const QString& strFontFileName, bool bolShowError = false);
    int32_t InstallTTFont(const QString& strSourcePath, const QString& strFontFileName, bool bolShowError = false);
    // Installs for this process only, from a private copy.
    int32_t InstallBitmapFontTemporary(const QString& strSourcePath, const QString& strFontFileName,
                                       bool bolShowError = false);
    int32_t InstallTTFontTemporary(const QString& strSourcePath, const QString& strFontFileName,
                                   bool bolShowError = false);

    // Removes the font file from strSourcePath (the fonts folder when empty; written back as the folder used).
    bool UnInstallBitmapFont(const QString& strFontFileName, QString& strSourcePath, bool bolShowError = false);
    bool UnInstallBitmapFont(const QString& strFontFileName);
    bool UnInstallTTFont(const QString& strFontFileName, QString& strSourcePath, bool bolShowError = false);
    bool UnInstallTTFont(const QString& strFontFileName);

    // Asks the session manager to end the session or the computer's run; reports nothing.
    void ShutdownSystem(eShutDown eType);

    // The fonts folder, with a closing "/".
    QString GetRegFontsPath();

    // The path itself when, trimmed, it ends in "/" or "\"; else without trailing blanks and with "/" added.
    static QString EnsureTrailingSlash(const QString& path);

private:
    int32_t installPermanent(const QString& sourceFolder, const QString& fileName, bool show, bool trueType);
    int32_t installForProcess(const QString& sourceFolder, const QString& fileName, bool show, bool trueType);
    bool uninstall(const QString& fileName, QString& sourceFolder, bool show, bool trueType);
    bool isNewerFontFile(const QString& sourceFolder, const QString& sourceFile, const QString& targetFolder,
                         const QString& targetFile);
};
