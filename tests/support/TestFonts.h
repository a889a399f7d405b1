#pragma once

#include "platform/raster/FontCatalog.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// A font catalog that sees only the given DejaVu faces (Debian's fonts-dejavu-core and fonts-dejavu-extra): a
// temporary folder with links to them and a fontconfig file that lists only that folder.
class TestFonts {
public:
    // File names in /usr/share/fonts/truetype/dejavu; the default set has DejaVu Sans and DejaVu Sans Mono in
    // all four styles, one condensed bold face and DejaVu Math TeX Gyre (regular only).
    explicit TestFonts(const QStringList& files = defaultFiles());

    static QStringList defaultFiles();
    static QString dejaVuPath(const QString& file);
    // Writes a fontconfig file that lists only the given font folders and keeps its cache in cacheFolder (a cache
    // folder of its own keeps fontconfig from complaining that it has none it may write); true when written.
    static bool writeConfigFile(const QString& file, const QStringList& fontFolders, const QString& cacheFolder);

    bool isValid() const { return m_catalog != nullptr; }
    std::shared_ptr<FontCatalog> catalog() const { return m_catalog; }
    QString configFile() const;
    QString fontFolder() const;

private:
    QTemporaryDir m_dir;
    std::shared_ptr<FontCatalog> m_catalog;
};
