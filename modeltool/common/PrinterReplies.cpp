/*
 * Parses the printer's text replies into plain structures. Memory replies are split at commas and
 * their size fields converted by wholeNumber. Identification replies are split at their first
 * comma. Cartridge replies are classified by their first characters or cut into CR LF lines.
 * parseMemory and parseVersion reset their out-parameter first, so every failing outcome leaves a
 * default structure. arrived strips the zero fill of a fixed-size receive buffer.
 */
#include "modeltool/common/PrinterReplies.h"

#include "platform/base/Cp1252.h"

#include <limits>
#include <optional>

namespace {

// A whole number with blanks around it and an optional sign, as the printer writes its sizes; nothing when the
// text is anything else or does not fit 32 bits.
std::optional<int32_t> wholeNumber(QStringView text)
{
    text = text.trimmed();
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    if (text.isEmpty())
        return std::nullopt;
    int64_t value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        // The bound is one above INT32_MAX so that -2147483648 can still pass. The check inside
        // the loop also stops long digit runs before they overflow int64.
        if (value > int64_t(std::numeric_limits<int32_t>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    // Catches +2147483648, which the loop lets through because only the negative case may use it.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

} // namespace

QByteArray PrinterReplies::arrived(const QByteArray& buffer)
{
    qsizetype end = buffer.size();
    // Only trailing NULs are removed; NULs inside the reply stay. An all-zero buffer gives an
    // empty array.
    while (end > 0 && buffer.at(end - 1) == '\0')
        --end;
    return buffer.left(end);
}

QString PrinterReplies::asianFontName(const QString& letter)
{
    if (letter == u"A")
        return QStringLiteral("(Chinese Traditional)");
    if (letter == u"B")
        return QStringLiteral("(Chinese Simplified)");
    if (letter == u"C")
        return QStringLiteral("(Japanese)");
    if (letter == u"D")
        return QStringLiteral("(Korean)");
    return QString();
}

QString PrinterReplies::asianFontSize(const QString& letter)
{
    if (letter == u"A")
        return QStringLiteral("968");
    if (letter == u"B")
        return QStringLiteral("582");
    if (letter == u"C")
        return QStringLiteral("805");
    if (letter == u"D")
        return QStringLiteral("622");
    return QString();
}

PrinterReplies::MemoryOutcome PrinterReplies::parseMemory(const QByteArray& reply, Memory& memory)
{
    // memory is reset at once and overwritten only on success, so each early return leaves a
    // default Memory.
    memory = Memory{};
    const QString text = Cp1252::decode(reply);
    if (!text.startsWith(u"UM"))
        return MemoryOutcome::WrongStart;
    const QStringList fields = text.split(QLatin1Char(','));
    // The eighth field is never read; it only has to exist.
    if (fields.size() < 8)
        return MemoryOutcome::TooFewFields;
    if (fields[0].size() > 6)
        return MemoryOutcome::LongFirstField;

    // Total: the number before its two unit characters ("2048KB").
    const QString& total = fields[1];
    // chopped(2) drops any last two characters. "KB" alone passes this check and then fails in
    // wholeNumber as an empty number.
    if (total.size() < 2)
        return MemoryOutcome::BadField;
    // Layouts: used KB and number, around a dot ("12.3").
    const qsizetype dot = fields[2].indexOf(QLatin1Char('.'));
    if (dot < 0)
        return MemoryOutcome::BadField;
    // Fonts: the number may be followed by a blank and more text.
    const QString fontCount = fields[6].section(QLatin1Char(' '), 0, 0);

    // For "UM,2048KB,12.3,40,2,100,5 fonts,0" this gives Total 2048, LayoutsKB 12, LayoutCount 3,
    // ImagesKB 40, ImageCount 2, FontsKB 100 and FontCount 5.
    const std::pair<MemorySize, QStringView> values[] = {
        {TotalKB, QStringView(total).chopped(2)},
        {LayoutsKB, QStringView(fields[2]).left(dot)},
        {LayoutCount, QStringView(fields[2]).mid(dot + 1)},
        {ImagesKB, fields[3]},
        {ImageCount, fields[4]},
        {FontsKB, fields[5]},
        {FontCount, fontCount},
    };
    Memory parsed;
    // Sizes go into a local Memory, so the first bad field returns while memory still holds its
    // default.
    for (const auto& [index, value] : values) {
        const std::optional<int32_t> number = wholeNumber(value);
        if (!number)
            return MemoryOutcome::BadField;
        parsed.sizes[index] = *number;
    }

    // The Asian font stands in a ninth field, and only when there is no tenth.
    if (fields.size() == 9) {
        const QString& asian = fields[8];
        // "C805" gives letter C, name (Japanese) and size 805. A short "C8" yields size "8", which
        // is not three characters, so it is replaced by the fixed "805".
        parsed.asianLetter = asian.left(1);
        parsed.asianName = asianFontName(parsed.asianLetter);
        parsed.asianSize = asian.mid(1, 3);
        if (parsed.asianSize.size() != 3) {
            const QString fixed = asianFontSize(parsed.asianLetter);
            if (!fixed.isEmpty())
                parsed.asianSize = fixed;
        }
        // An empty ninth field leaves no letter and an empty size, so the size goes back to "000".
        if (!parsed.hasAsianFont())
            parsed.asianSize = QStringLiteral("000");
    }
    memory = parsed;
    return MemoryOutcome::Parsed;
}

PrinterReplies::VersionOutcome PrinterReplies::parseVersion(const QByteArray& reply, Version& version)
{
    return parseVersion(Cp1252::decode(reply), version);
}

PrinterReplies::VersionOutcome PrinterReplies::parseVersion(const QString& text, Version& version)
{
    version = Version{};
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma < 0)
        return VersionOutcome::NoComma;
    version.partNumber = text.left(comma);
    // Only the text between the first and second comma is the version. "12345641AB,6.12,x" gives
    // part number 12345641AB and version 6.12.
    version.version = text.mid(comma + 1).section(QLatin1Char(','), 0, 0);
    // The identification is rebuilt from the two parts, so anything after a second comma is
    // dropped from it.
    version.identification = version.partNumber + QLatin1Char(',') + version.version;
    version.longPartNumber = version.partNumber.size() > 11;
    // This is a substring test, so "16.0" also counts as current firmware.
    version.currentFirmware = version.version.contains(u"6.");
    // Characters at indexes 5 to 7 of "12345641AB" are "641", which gives 200.
    version.dpi = version.partNumber.mid(5, 3) == u"641" ? 200 : 300;
    return VersionOutcome::Parsed;
}

PrinterReplies::Cartridge PrinterReplies::parseCartridge(const QByteArray& reply)
{
    Cartridge cartridge;
    const QString text = Cp1252::decode(reply);
    if (text.startsWith(u"NA")) {
        cartridge.status = Cartridge::Status::NotAvailable;
        return cartridge;
    }
    if (text.startsWith(u"000")) {
        cartridge.status = Cartridge::Status::Empty;
        return cartridge;
    }
    // What follows the last line end is not a line.
    QStringList parts = text.split(QStringLiteral("\r\n"));
    // Removes the text after the last CR LF, which is empty when the reply ends with one. A reply
    // without any CR LF therefore gives no lines.
    parts.removeLast();
    // Seven lines set tooManyLines, while the first six are still kept.
    cartridge.tooManyLines = parts.size() > MaxCartridgeLines;
    cartridge.lines = parts.mid(0, MaxCartridgeLines);
    return cartridge;
}
