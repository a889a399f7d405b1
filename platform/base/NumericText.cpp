/*
 * Two readers of numeric text in the runtime's manner. IsNumeric trims blanks at both ends and
 * requires the whole rest to be a number: either a radix form that fits 32 bits, or a sign, digits
 * with group separators, a decimal separator and an exponent. Val skips spaces, tabs and line
 * feeds even inside the number, reads the longest leading number and ignores what follows. Both
 * rebuild the number as C text and parse it with strtod_l under the C locale.
 */
#include "platform/base/NumericText.h"

#include "platform/base/ComError.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <optional>
#include <string>

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isExponentMark(QChar c)
{
    const char16_t u = c.unicode();
    return u == 'E' || u == 'e' || u == 'D' || u == 'd';
}

int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int d = -1;
    if (u >= '0' && u <= '9')
        d = u - '0';
    else if (u >= 'a' && u <= 'f')
        d = u - 'a' + 10;
    else if (u >= 'A' && u <= 'F')
        d = u - 'A' + 10;
    // A digit at or above the base is refused, so octal stops at '8' and '9'.
    return d < base ? d : -1;
}

// Reads with "." whatever the process locale says (a Qt program sets the C library's locale from the environment).
double readCNumber(const std::string& text)
{
    // The C locale object is created once and kept for the whole run.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return strtod_l(text.c_str(), nullptr, cLocale);
}

// The value of an "&H", "&O" or "&" form whose digits start at `pos`; digits end at `end` or at the first
// character that is not one. Over 32 bits gives nothing.
struct RadixRead {
    std::optional<uint32_t> value; // none: over 32 bits
    qsizetype next = 0;            // first character after the digits
    bool anyDigit = false;
};

template <class SkipFn> RadixRead readRadix(const QString& text, qsizetype pos, qsizetype end, SkipFn skip)
{
    // A bare "&" and "&O" both read octal; "&H" switches to hexadecimal, so "&H1F" gives 31.
    int base = 8;
    pos = skip(pos);
    if (pos < end && (text[pos] == QLatin1Char('H') || text[pos] == QLatin1Char('h'))) {
        base = 16;
        ++pos;
    } else if (pos < end && (text[pos] == QLatin1Char('O') || text[pos] == QLatin1Char('o'))) {
        ++pos;
    }
    RadixRead r;
    uint64_t v = 0;
    bool over = false;
    for (pos = skip(pos); pos < end; pos = skip(pos + 1)) {
        const int d = digitValue(text[pos], base);
        if (d < 0)
            break;
        r.anyDigit = true;
        v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
        // The value is pinned at 2^32, so the next step, at most 2^32 * 16 + 15, cannot wrap the
        // 64-bit accumulator.
        if (v > 0xFFFFFFFFull) {
            over = true;
            v = 0xFFFFFFFFull + 1; // stays above the limit without growing
        }
    }
    r.next = pos;
    if (!over)
        r.value = static_cast<uint32_t>(v);
    return r;
}

bool isBlankLike(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

} // namespace

namespace NumericText {

bool IsNumeric(const QString& text, QChar decimalSeparator, QChar groupSeparator)
{
    qsizetype i = 0;
    qsizetype end = text.size();
    while (i < end && isBlankLike(text[i]))
        ++i;
    while (end > i && isBlankLike(text[end - 1]))
        --end;
    if (i == end)
        return false;

    if (text[i] == QLatin1Char('&')) {
        // The identity skip allows no blanks inside the radix form, and at least one digit must
        // end exactly at the trimmed end.
        const RadixRead r = readRadix(text, i + 1, end, [](qsizetype p) { return p; });
        return r.anyDigit && r.value.has_value() && r.next == end;
    }

    std::string number;
    if (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')) {
        if (text[i] == QLatin1Char('-'))
            number += '-';
        ++i;
    }
    bool digits = false;
    for (; i < end; ++i) {
        const QChar c = text[i];
        if (isAsciiDigit(c)) {
            number += static_cast<char>(c.unicode());
            digits = true;
        } else if (!(digits && c == groupSeparator && c != decimalSeparator)) {
            break;
        }
    }
    if (i < end && text[i] == decimalSeparator) {
        number += '.';
        for (++i; i < end && isAsciiDigit(text[i]); ++i) {
            number += static_cast<char>(text[i].unicode());
            digits = true;
        }
    }
    // A sign or separator alone, such as "-" or ".", is not a number.
    if (!digits)
        return false;
    if (i < end && isExponentMark(text[i])) {
        number += 'e';
        ++i;
        if (i < end && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            number += static_cast<char>(text[i++].unicode());
        bool exponentDigits = false;
        for (; i < end && isAsciiDigit(text[i]); ++i) {
            number += static_cast<char>(text[i].unicode());
            exponentDigits = true;
        }
        // Unlike Val, a mark without exponent digits, as in "1E", makes the text non-numeric.
        if (!exponentDigits)
            return false;
    }
    if (i != end)
        return false;
    // A number too large for a double, such as "1E999", is refused.
    return std::isfinite(readCNumber(number));
}

double Val(const QString& text)
{
    const qsizetype end = text.size();
    // Val's blanks are narrower than IsNumeric's: a carriage return is not skipped.
    auto skip = [&text, end](qsizetype p) {
        while (p < end && (text[p] == QLatin1Char(' ') || text[p] == QLatin1Char('\t') || text[p] == QLatin1Char('\n')))
            ++p;
        return p;
    };
    qsizetype i = skip(0);
    if (i < end && text[i] == QLatin1Char('&')) {
        const RadixRead r = readRadix(text, i + 1, end, skip);
        // More than 32 bits raises Overflow. A form with no digits at all keeps value 0 and
        // returns 0.
        if (!r.value)
            throw ComError::standard(ErrorNumbers::Overflow);
        const uint32_t v = *r.value;
        // Values up to 0xFFFF are read as 16-bit signed: "&HFFFF" gives -1 and "&H10000" gives
        // 65536, while "&HFFFFFFFF" gives -1 through the 32-bit cast.
        if (v <= 0xFFFF)
            return static_cast<int16_t>(static_cast<uint16_t>(v));
        return static_cast<int32_t>(v);
    }

    std::string number;
    if (i < end && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        if (text[i] == QLatin1Char('-'))
            number += '-';
        i = skip(i + 1);
    }
    bool digits = false;
    // Blanks between digits are skipped, so "1 2 3" reads as 123.
    for (; i < end && isAsciiDigit(text[i]); i = skip(i + 1)) {
        number += static_cast<char>(text[i].unicode());
        digits = true;
    }
    // Val always takes '.' as the decimal point, whatever the locale.
    if (i < end && text[i] == QLatin1Char('.')) {
        number += '.';
        for (i = skip(i + 1); i < end && isAsciiDigit(text[i]); i = skip(i + 1)) {
            number += static_cast<char>(text[i].unicode());
            digits = true;
        }
    }
    // Text with no digits, such as "abc" or "-", reads as 0.
    if (!digits)
        return 0.0;
    if (i < end && isExponentMark(text[i])) {
        // The exponent counts only when digits follow; "1E" reads as 1.
        std::string exponent = "e";
        qsizetype j = skip(i + 1);
        if (j < end && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-'))) {
            exponent += static_cast<char>(text[j].unicode());
            j = skip(j + 1);
        }
        bool exponentDigits = false;
        for (; j < end && isAsciiDigit(text[j]); j = skip(j + 1)) {
            exponent += static_cast<char>(text[j].unicode());
            exponentDigits = true;
        }
        if (exponentDigits)
            number += exponent;
    }
    const double value = readCNumber(number);
    if (!std::isfinite(value))
        throw ComError::standard(ErrorNumbers::Overflow);
    // This turns the -0.0 that "-0" parses to into 0.
    return value == 0 ? 0.0 : value;
}

} // namespace NumericText
