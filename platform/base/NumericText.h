#pragma once

#include <QChar>
#include <QString>

// The language runtime's two conversions of text to numbers, as the document reader and other text readers use
// them.
//
// IsNumeric: does the text read as a number in the given locale? Accepted: blanks, tabs, CR and LF around the
// number; a leading "+" or "-"; decimal digits, with group separators anywhere after the first digit of the integer
// part; one decimal separator; an exponent "E" or "D" (any case) with an optional sign and at least one digit; or
// the integer forms "&H" + hex digits, "&O" + octal digits and "&" + octal digits, up to 32 bits. A number too large
// for a double is not numeric. Trailing signs, parentheses and currency symbols are not accepted.
//
// Val: the number at the start of the text, with "." as the decimal point whatever the locale. Blanks, tabs and
// line feeds are skipped wherever they stand; reading stops at the first character that cannot continue the
// number, and a text without a leading number gives 0. "&H" and "&O" forms give a 16-bit value when they fit in
// 16 bits ("&HFFFF" is -1), otherwise a 32-bit one. A number beyond a double, or a "&H" form beyond 32 bits, raises
// the overflow error 6.
namespace NumericText {
bool IsNumeric(const QString& text, QChar decimalSeparator, QChar groupSeparator);
double Val(const QString& text);
} // namespace NumericText
