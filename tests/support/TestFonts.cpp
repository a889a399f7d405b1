#include "support/TestFonts.h"

#include <QDir>
#include <QFile>

TestFonts::TestFonts(const QStringList& files)
{
    if (!m_dir.isValid() || !QDir(m_dir.path()).mkdir(QStringLiteral("fonts")))
        return;
    for (const QString& file : files)
        if (!QFile::link(dejaVuPath(file), fontFolder() + QLatin1Char('/') + file))
            return;
    QFile config(configFile());
    if (!config.open(QIODevice::WriteOnly))
        return;
    // A cache folder of its own keeps fontconfig from complaining that it has none it may write.
    config.write(QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                                "<fontconfig>\n  <dir>%1</dir>\n  <cachedir>%2</cachedir>\n</fontconfig>\n")
                     .arg(fontFolder().toHtmlEscaped(), (m_dir.path() + QStringLiteral("/cache")).toHtmlEscaped())
                     .toUtf8());
    config.close();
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

QString TestFonts::configFile() const
{
    return m_dir.path() + QStringLiteral("/fonts.conf");
}

QString TestFonts::fontFolder() const
{
    return m_dir.path() + QStringLiteral("/fonts");
}
