#pragma once

#include "platform/raster/FontCatalog.h"
#include "support/TestFonts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fontconfig/fontconfig.h>
#include <memory>

// A private fontconfig configuration with `count` faces installed: the DejaVu files linked again and again, a
// folder for each round, and a cache folder of its own (filled when the configuration is first built, so listing
// works from the cache as on an installed system). Gives the catalog over it and fontconfig's own configuration.
class ManyFaces {
public:
    explicit ManyFaces(int count)
    {
        const QStringList files =
            QDir(TestFonts::dejaVuPath(QString())).entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name);
        if (!dir_.isValid() || files.isEmpty())
            return;
        for (int i = 0; i < count; ++i) {
            const QString folder = dir_.filePath(QStringLiteral("fonts/%1").arg(i / files.size()));
            QDir().mkpath(folder);
            const QString file = files[i % files.size()];
            if (!QFile::link(TestFonts::dejaVuPath(file), folder + QLatin1Char('/') + file))
                return;
        }
        if (!TestFonts::writeConfigFile(configFile(), {dir_.filePath(QStringLiteral("fonts"))},
                                        dir_.filePath(QStringLiteral("cache"))))
            return;
        config_ = makeConfig();
        catalog_ = FontCatalog::fromConfigFile(configFile());
    }
    ~ManyFaces()
    {
        if (config_)
            FcConfigDestroy(config_);
    }
    ManyFaces(const ManyFaces&) = delete;
    ManyFaces& operator=(const ManyFaces&) = delete;

    bool isValid() const { return config_ && catalog_; }
    QString configFile() const { return dir_.filePath(QStringLiteral("fonts.conf")); }
    std::shared_ptr<FontCatalog> catalog() const { return catalog_; }
    FcConfig* config() const { return config_; }
    // fontconfig's configuration made afresh from the file, as a new process makes it.
    FcConfig* makeConfig() const
    {
        FcConfig* config = FcConfigCreate();
        const QByteArray file = QFile::encodeName(configFile());
        if (config && FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(file.constData()), FcTrue) &&
            FcConfigBuildFonts(config))
            return config;
        if (config)
            FcConfigDestroy(config);
        return nullptr;
    }

private:
    QTemporaryDir dir_;
    FcConfig* config_ = nullptr;
    std::shared_ptr<FontCatalog> catalog_;
};
