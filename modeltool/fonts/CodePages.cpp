/*
 * Holds the built-in code-page tables as number and text pairs, and turns a table text into
 * code-table values or character entries. Lookups scan the tables in stored order, so if a number
 * appeared twice the first pair would win. values parses the blank-separated hex fields, codeList
 * pairs each non-zero value with its printer code, and LoadCodeTable uses values to replace the
 * active code table and the composed definition's codes together.
 */
#include "modeltool/fonts/CodePages.h"

#include "modeltool/fonts/CChrCollection.h"
#include "platform/base/ComError.h"

#include <QStringView>

namespace {
struct Table {
    int32_t codePage;
    const char* text;
};

constexpr Table Tables[] = {
#include "modeltool/fonts/CodePageTexts.inc"
};

const Table* findTable(int32_t codePage)
{
    for (const Table& t : Tables) {
        if (t.codePage == codePage)
            return &t;
    }
    return nullptr;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}
} // namespace

QList<int32_t> CodePages::numbers()
{
    QList<int32_t> result;
    for (const Table& t : Tables)
        result.append(t.codePage);
    return result;
}

bool CodePages::contains(int32_t codePage)
{
    return findTable(codePage) != nullptr;
}

QString CodePages::text(int32_t codePage)
{
    const Table* t = findTable(codePage);
    if (!t)
        throw ComError::standard(ErrorNumbers::ResourceNotFound);
    return QString::fromLatin1(t->text);
}

QList<int32_t> CodePages::values(const QString& tableText, int32_t count)
{
    QList<int32_t> result;
    result.reserve(count);
    // Only a single blank separates fields, so two blanks in a row yield an empty part that fails
    // the four-digit check below.
    const auto parts = QStringView(tableText).split(QLatin1Char(' '));
    // Parts beyond count are ignored, so a 224-value table also serves the 96-value ASCII choice.
    if (parts.size() < count)
        throw ComError::standard(ErrorNumbers::SubscriptOutOfRange);
    for (int32_t i = 0; i < count; ++i) {
        const QStringView part = parts[i];
        if (part.size() != 4)
            throw ComError::standard(ErrorNumbers::TypeMismatch);
        uint32_t v = 0;
        for (QChar c : part) {
            const int d = hexDigit(c);
            if (d < 0)
                throw ComError::standard(ErrorNumbers::TypeMismatch);
            v = v * 16 + static_cast<uint32_t>(d);
        }
        // Example: "FFFD" parses to 65533, which as int16 is -3; -3 is stored, and entryCharacter
        // later masks it back to 0xFFFD.
        result.append(static_cast<int16_t>(static_cast<uint16_t>(v)));
    }
    return result;
}

QList<int32_t> CodePages::codeList(const QString& tableText)
{
    const QList<int32_t> table = values(tableText);
    QList<int32_t> result;
    // Table index k holds printer code k + 32, so index 0 gives code 32 and index 223 gives code
    // 255.
    for (int32_t k = 0; k < table.size(); ++k) {
        // A zero value marks a printer code with no character and yields no entry.
        if (table[k] != 0)
            result.append(characterEntry(table[k], k + FirstCode));
    }
    return result;
}

void LoadCodeTable(bool asciiOnly, const QString& codePageMap, QList<int32_t>& codeTable, CChrCollection& curFontDef)
{
    // Parsed in full before anything is replaced, so a bad table leaves the previous one in use.
    QList<int32_t> table = CodePages::values(codePageMap, asciiOnly ? CodePages::AsciiSize : CodePages::TableSize);
    // The definition gets its copy before the move, which leaves table empty.
    curFontDef.setFontCodes(table);
    codeTable = std::move(table);
}
