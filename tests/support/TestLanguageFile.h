#pragma once

#include <QList>
#include <QString>
#include <initializer_list>
#include <map>
#include <utility>

namespace testenv {
// A language's texts by id.
using LanguageTexts = std::map<int, QString>;

// Writes a language file in the model tools' layout (one element per language, one per text id, in the order
// given) to path, as the build writes the shipped ones. Returns path.
QString writeLanguageFile(const QString& path, const QList<std::pair<QString, LanguageTexts>>& languages);

// Each id's text as "T" + id, so a test tells a message or caption by the id it shows.
LanguageTexts idTexts(std::initializer_list<int> ids);
// The same for every id from first to last.
LanguageTexts idTexts(int first, int last);

// Loads the language file into the program's language service and makes language current; false when the file
// had no text.
bool loadLanguageFile(const QString& path, const QString& language = QStringLiteral("English"));
} // namespace testenv
