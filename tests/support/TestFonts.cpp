/*
 * Sets up a fontconfig world of its own: the constructor makes a fonts folder inside a temporary
 * directory, symlinks each requested DejaVu file into it, writes a config that names only that
 * folder, and loads the catalog from that config.
 */
#include "support/TestFonts.h"

#include <QDir>
#include <QFile>

TestFonts::TestFonts(const QStringList& files)
{
    // Any failed step returns early and leaves m_catalog null, so isValid() reports false.
    if (!m_dir.isValid() || !QDir(m_dir.path()).mkdir(QStringLiteral("fonts")))
        return;
    for (const QString& file : files)
        if (!QFile::link(dejaVuPath(file), fontFolder() + QLatin1Char('/') + file))
            return;
    if (!writeConfigFile(configFile(), {fontFolder()}, m_dir.path() + QStringLiteral("/cache")))
        return;
    m_catalog = FontCatalog::fromConfigFile(configFile());
}

QStringList TestFonts::defaultFiles()
{
    return {QStringLiteral("DejaVuSans.ttf"),
            QStringLiteral("DejaVuSans-Bold.ttf"),
            QStringLiteral("DejaVuSans-Oblique.ttf"),
            QStringLiteral("DejaVuSans-BoldOblique.ttf"),
            QStringLiteral("DejaVuSansMono.ttf"),
            QStringLiteral("DejaVuSansMono-Bold.ttf"),
            QStringLiteral("DejaVuSansMono-Oblique.ttf"),
            QStringLiteral("DejaVuSansMono-BoldOblique.ttf"),
            QStringLiteral("DejaVuSansCondensed-Bold.ttf"),
            QStringLiteral("DejaVuMathTeXGyre.ttf")};
}

QString TestFonts::dejaVuPath(const QString& file)
{
    return QStringLiteral("/usr/share/fonts/truetype/dejavu/") + file;
}

bool TestFonts::writeConfigFile(const QString& file, const QStringList& fontFolders, const QString& cacheFolder)
{
    QString text =
        QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n");
    // Paths are HTML-escaped so characters such as & or < keep the XML well formed.
    for (const QString& folder : fontFolders)
        text += QStringLiteral("  <dir>%1</dir>\n").arg(folder.toHtmlEscaped());
    text += QStringLiteral("  <cachedir>%1</cachedir>\n</fontconfig>\n").arg(cacheFolder.toHtmlEscaped());
    QFile config(file);
    const QByteArray bytes = text.toUtf8();
    // True only when the file opened and every byte was written; a short write counts as failure.
    return config.open(QIODevice::WriteOnly | QIODevice::Truncate) && config.write(bytes) == bytes.size();
}

QString TestFonts::configFile() const
{
    return m_dir.path() + QStringLiteral("/fonts.conf");
}

QString TestFonts::fontFolder() const
{
    return m_dir.path() + QStringLiteral("/fonts");
}
