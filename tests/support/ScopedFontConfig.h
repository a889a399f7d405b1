#pragma once

#include "support/ScopedEnv.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

struct _FcConfig;

// A private font setup for one test: a data folder of its own ($XDG_DATA_HOME, so the user's fonts folder is
// <data>/fonts/), a "system" folder with links to the given DejaVu faces, and a fontconfig file that lists only
// those two folders and keeps its cache beside them (FONTCONFIG_FILE). The configuration is the process's current
// one while the object lives; fonts made known to the process are forgotten when it goes.
class ScopedFontConfig {
public:
    explicit ScopedFontConfig(const QStringList& systemFaces = {QStringLiteral("DejaVuSans.ttf"),
                                                                QStringLiteral("DejaVuSans-Bold.ttf")});
    ~ScopedFontConfig();
    ScopedFontConfig(const ScopedFontConfig&) = delete;
    ScopedFontConfig& operator=(const ScopedFontConfig&) = delete;

    bool isValid() const { return valid_; }
    // The user's fonts folder, with a closing "/" (made when needed by the code under test).
    QString userFonts() const;
    QString systemFonts() const;
    // An empty folder of the test's own, for source files.
    QString scratch() const;
    QString configFile() const;

private:
    QTemporaryDir dir_;
    std::unique_ptr<ScopedEnv> dataHome_;
    std::unique_ptr<ScopedEnv> configEnv_;
    _FcConfig* previous_ = nullptr;
    bool valid_ = false;
};
