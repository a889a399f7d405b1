/*
 * Builds a private fontconfig setup in a temporary folder and makes it the process's current
 * configuration. Any failed step in the constructor returns early with valid_ false, leaving the
 * process's configuration as it was.
 */
#include "support/ScopedFontConfig.h"

#include "Trelmo/FontSystem.h"
#include "support/TestFonts.h"

#include <QDir>
#include <QFile>
#include <fontconfig/fontconfig.h>

ScopedFontConfig::ScopedFontConfig(const QStringList& systemFaces)
{
    if (!dir_.isValid() || !QDir().mkpath(systemFonts()) || !QDir().mkpath(scratch()))
        return;
    for (const QString& face : systemFaces)
        if (!QFile::link(TestFonts::dejaVuPath(face), systemFonts() + face))
            return;
    // The environment changes only after the configuration file exists; XDG_DATA_HOME and
    // FONTCONFIG_FILE are restored when the ScopedEnv members are destroyed.
    if (!TestFonts::writeConfigFile(configFile(), {systemFonts(), userFonts()}, dir_.path() + QStringLiteral("/cache")))
        return;
    dataHome_ = std::make_unique<ScopedEnv>("XDG_DATA_HOME", QFile::encodeName(dir_.path() + QStringLiteral("/data")));
    configEnv_ = std::make_unique<ScopedEnv>("FONTCONFIG_FILE", QFile::encodeName(configFile()));
    FcConfig* own = FcInitLoadConfigAndFonts();
    if (!own)
        return;
    // Takes a reference to the current configuration to put back later; making own current gives
    // fontconfig its own reference, so dropping ours leaves own alive while it is current.
    previous_ = FcConfigReference(nullptr);
    FcConfigSetCurrent(own);
    FcConfigDestroy(own);
    valid_ = true;
}

ScopedFontConfig::~ScopedFontConfig()
{
    // Fonts added to the process go first, then the earlier configuration is restored and its
    // reference released; the temporary folder goes last, as dir_ is destroyed after the other
    // members.
    for (const QString& font : FontSystem::processFonts())
        FontSystem::removeProcessFont(font);
    if (previous_) {
        FcConfigSetCurrent(previous_);
        FcConfigDestroy(previous_);
    }
}

QString ScopedFontConfig::userFonts() const
{
    return dir_.path() + QStringLiteral("/data/fonts/");
}

QString ScopedFontConfig::systemFonts() const
{
    return dir_.path() + QStringLiteral("/system/");
}

QString ScopedFontConfig::scratch() const
{
    return dir_.path() + QStringLiteral("/scratch/");
}

QString ScopedFontConfig::configFile() const
{
    return dir_.path() + QStringLiteral("/fonts.conf");
}
