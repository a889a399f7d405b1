#pragma once

#include <QList>
#include <QString>
#include <map>
#include <utility>

namespace testenv {
// A language's texts by id.
using LanguageTexts = std::map<int, QString>;

// Writes a language file in the model tools' layout (one element per language, one per text id, in the order
// given) to path, as the build writes the shipped ones. Returns path.
QString writeLanguageFile(const QString& path, const QList<std::pair<QString, LanguageTexts>>& languages);
} // namespace testenv
