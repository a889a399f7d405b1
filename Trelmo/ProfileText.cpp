/*
 * Parses Windows-1252 profile text into sections in the order their first header appears, and
 * writes one section back in the same encoding. parse decodes the bytes once, then walks the text
 * line by line. A hash maps each case-folded section name to that section's index, so a repeated
 * header sends its lines to the first section. `current` is the section that receives lines. It is
 * null before any header and after a header with an empty name. sectionText writes a "[name]" line
 * and then each line, all ending in CR LF.
 */
#include "Trelmo/ProfileText.h"

#include "platform/base/Cp1252.h"

#include <QHash>
#include <QStringView>

namespace {
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Only blanks and tabs: other characters a wider trim would take (no-break space, form feed) are data.
QStringView trimBlanks(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text[start]))
        ++start;
    while (end > start && isBlank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}
} // namespace

std::vector<ProfileText::Section> ProfileText::parse(const QByteArray& bytes)
{
    const QString text = Cp1252::decode(bytes);
    std::vector<Section> sections;
    QHash<QString, size_t> byName;
    Section* current = nullptr;

    qsizetype pos = 0;
    // Uses <= so that a final line with no line ending is still read. For "a\nb" (size 3) the loop
    // reads "a", then "b", and stops when pos becomes 4. Text ending in a line break gives one
    // last empty line, which is skipped.
    while (pos <= text.size()) {
        qsizetype end = pos;
        while (end < text.size() && text[end] != QLatin1Char('\r') && text[end] != QLatin1Char('\n'))
            ++end;
        const QStringView line = trimBlanks(QStringView(text).mid(pos, end - pos));
        pos = end + 1;
        // A CR directly followed by LF is one line ending. For "a\r\nb", end is 1 and pos moves
        // from 2 to 3. A lone CR or a lone LF each end a line.
        if (end < text.size() && text[end] == QLatin1Char('\r') && pos < text.size() && text[pos] == QLatin1Char('\n'))
            ++pos;

        if (line.isEmpty() || line.front() == QLatin1Char(';'))
            continue;
        if (line.front() == QLatin1Char('[')) {
            // Uses the last "]", so "[a]b]" names the section "a]b". close can't be 0 because the
            // line starts with "[". With no "]" at all (-1), the rest of the line is the name.
            const qsizetype close = line.lastIndexOf(QLatin1Char(']'));
            const QString name = trimBlanks(close > 0 ? line.mid(1, close - 1) : line.mid(1)).toString();
            if (name.isEmpty()) {
                current = nullptr;
                continue;
            }
            // The key is case-folded, but the stored Section keeps the spelling of the first
            // header met.
            const QString folded = name.toCaseFolded();
            if (auto it = byName.constFind(folded); it != byName.constEnd()) {
                current = &sections[it.value()];
            } else {
                byName.insert(folded, sections.size());
                sections.push_back(Section{name, {}});
                // current is reset right after each push_back, so it never points into storage
                // that a reallocation has moved.
                current = &sections.back();
            }
            continue;
        }
        if (!current)
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0) {
            current->lines.append(line.toString());
            continue;
        }
        const QStringView name = trimBlanks(line.left(equals));
        if (name.isEmpty())
            continue;
        // "  key = val " becomes "key=val". Only the first "=" splits, so later ones stay in the
        // value.
        current->lines.append(name.toString() + QLatin1Char('=') + trimBlanks(line.mid(equals + 1)).toString());
    }
    return sections;
}

QByteArray ProfileText::sectionText(const QString& name, const QStringList& lines)
{
    QString text = QLatin1Char('[') + name + QStringLiteral("]\r\n");
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return Cp1252::encode(text);
}
