#include "modeltool/common/LineInput.h"
#include "modeltool/fonts/CChrCollection.h"
#include "modeltool/fonts/CodePages.h"
#include "modeltool/fonts/FontObjects.h"

#include "platform/base/ComError.h"
#include "platform/base/Cp1252.h"
#include "platform/base/Variant.h"
#include "platform/system/SystemLocale.h"

#include <QFile>
#include <QIODevice>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <limits>
#include <memory>

namespace {
constexpr int32_t PathFileAccessError = 75;

// The text from 1-based character `start` up to the next "<"; 5 when there is none.
QString valueAt(const QString& line, int start)
{
    const qsizetype end = line.indexOf(QLatin1Char('<'), start - 1);
    if (end < 0)
        throw ComError::standard(ErrorNumbers::InvalidProcedureCall);
    return line.mid(start - 1, end - (start - 1));
}

// A whole number as the runtime converts text: blanks around it and a sign allowed.
int64_t toWhole(const QString& text, int64_t min, int64_t max)
{
    const QString t = text.trimmed();
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok, 10);
    if (!ok) {
        // Digits too many to hold are an overflow; anything else is no number.
        static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
        throw ComError::standard(digits.match(t).hasMatch() ? ErrorNumbers::Overflow : ErrorNumbers::TypeMismatch);
    }
    if (v < min || v > max)
        throw ComError::standard(ErrorNumbers::Overflow);
    return v;
}

int32_t toLong(const QString& text)
{
    return static_cast<int32_t>(
        toWhole(text, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

uint8_t toByte(const QString& text)
{
    return static_cast<uint8_t>(toWhole(text, 0, 255));
}

// The memory figure: written with the writer's decimal separator, so a file moved between locales may carry "."
// or "," (or this locale's own separator); no group separators are ever written.
double toDouble(const QString& text)
{
    const QChar own = SystemLocale::decimalSeparator();
    QString t = text.trimmed();
    for (QChar& c : t) {
        if (c == QLatin1Char(',') || c == own)
            c = QLatin1Char('.');
    }
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    if (!number.match(t).hasMatch())
        throw ComError::standard(ErrorNumbers::TypeMismatch);
    const double v = t.toDouble();
    if (!std::isfinite(v))
        throw ComError::standard(ErrorNumbers::Overflow);
    return v;
}

// A character value as code tables hold it: 8000 to FFFF below zero (a signed 16-bit number), so every reader
// that reads the tables' way reads it back.
int32_t heldValue(int32_t value)
{
    return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF));
}

// The values of a list line: the text before its first "<", split at blanks.
QList<int32_t> listValues(const QString& line)
{
    const qsizetype end = line.indexOf(QLatin1Char('<'));
    if (end < 0)
        throw ComError::standard(ErrorNumbers::InvalidProcedureCall);
    QList<int32_t> result;
    for (const QString& part : line.left(end).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        result.append(toLong(part));
    return result;
}
} // namespace

CChrCollection::CChrCollection(const CChrCollection& other)
    : deviceFontName_(other.deviceFontName_), fontname_(other.fontname_), fontHeight_(other.fontHeight_),
      fontWidth_(other.fontWidth_), fontStyle_(other.fontStyle_), fontUnderline_(other.fontUnderline_),
      fontStrikeout_(other.fontStrikeout_), fontRotation_(other.fontRotation_), fontRange_(other.fontRange_),
      fontCodes_(other.fontCodes_), reqMemory_(other.reqMemory_), defaultFontWidth_(other.defaultFontWidth_)
{
    // The collection's index points into its own list, so characters are added afresh rather than copied.
    for (const auto& entry : other.chars_)
        AddChar(entry.item);
}

CChrCollection& CChrCollection::operator=(const CChrCollection& other)
{
    if (this != &other) {
        CChrCollection copy(other);
        *this = std::move(copy);
    }
    return *this;
}

bool CChrCollection::FindItem(int32_t lnumb) const
{
    return chars_.contains(key(lnumb));
}

void CChrCollection::AddItem(int32_t lCol, int32_t lRow, int32_t lCurN, int32_t lUnN)
{
    CPoint point;
    point.setX(lCol);
    point.setY(lRow);
    point.setCurNumber(lCurN);
    point.setUnicodeNumber(lUnN & 0xFFFF);
    chars_.add(point, key(lCurN));
}

void CChrCollection::AddChar(const CPoint& point)
{
    AddItem(point.X(), point.Y(), point.CurNumber(), point.UnicodeNumber());
}

void CChrCollection::RemoveItem(int32_t lnumb)
{
    chars_.remove(key(lnumb));
}

CPoint& CChrCollection::GetItem(int32_t lnumb)
{
    return chars_.item(lnumb);
}

const CPoint& CChrCollection::GetItem(int32_t lnumb) const
{
    return chars_.item(lnumb);
}

void CChrCollection::Clear()
{
    chars_.clear();
}

void CChrCollection::ReadXML(QIODevice& file)
{
    Clear();
    fontname_ = LineInput(file).mid(6);
    deviceFontName_ = valueAt(LineInput(file), 17);
    fontHeight_ = toLong(valueAt(LineInput(file), 7));
    fontWidth_ = toLong(valueAt(LineInput(file), 8));
    fontStyle_ = toLong(valueAt(LineInput(file), 8));
    fontStrikeout_ = toByte(valueAt(LineInput(file), 12));
    fontUnderline_ = toByte(valueAt(LineInput(file), 12));
    fontRotation_ = toLong(valueAt(LineInput(file), 11));
    fontRange_ = toLong(valueAt(LineInput(file), 8));
    LineInput(file);
    const QList<int32_t> characters = listValues(LineInput(file));
    LineInput(file);
    const QList<int32_t> codes = listValues(LineInput(file));
    reqMemory_ = toDouble(valueAt(LineInput(file), 18));
    LineInput(file);
    // A hand-edited file may pair lists of unequal length; neither list is read past its end.
    if (characters.size() != codes.size())
        throw ComError::standard(ErrorNumbers::InvalidProcedureCall);
    // Checked before they are stored: a character entry keeps the code and the character in bits of one value,
    // so a value out of range would stand for another character.
    // Values from -32768 to -1 are how code tables hold 8000 to FFFF; they stand for their low 16 bits.
    for (qsizetype k = 0; k < codes.size(); ++k) {
        if (codes[k] < 32 || codes[k] > 255 || characters[k] < -0x8000 || characters[k] > 0xFFFF)
            throw ComError::standard(ErrorNumbers::InvalidProcedureCall);
    }
    for (qsizetype k = 0; k < codes.size(); ++k)
        AddItem(0, 0, codes[k], characters[k]);
}

QByteArray CChrCollection::RecordBytes() const
{
    QStringList characters;
    QStringList codes;
    if (Count() > 0) {
        for (const auto& entry : chars_) {
            characters.append(QString::number(heldValue(entry.item.UnicodeNumber())));
            codes.append(QString::number(entry.item.CurNumber()));
        }
    } else if (fontCodes_ && !fontCodes_->isEmpty() && fontCodes_->size() <= CodePages::TableSize) {
        // Only a table the reader takes back: at least one character, printer codes no higher than 255.
        for (qsizetype i = 0; i < fontCodes_->size(); ++i) {
            characters.append(QString::number(heldValue(fontCodes_->at(i))));
            codes.append(QString::number(i + 32));
        }
    } else {
        throw ComError::standard(ErrorNumbers::TypeMismatch);
    }
    const auto list = [](const QStringList& values) {
        QString line;
        for (const QString& v : values)
            line += v + QLatin1Char(' ');
        return line;
    };
    const QString crlf = QStringLiteral("\r\n");
    QString record;
    record += QStringLiteral("<Font>") + fontname_ + crlf;
    record += QStringLiteral("<DeviceFontName>") + deviceFontName_ + QStringLiteral("</DeviceFontName>") + crlf;
    record += QStringLiteral("<Size>%1</Size>").arg(fontHeight_) + crlf;
    record += QStringLiteral("<Width>%1</Width>").arg(fontWidth_) + crlf;
    record += QStringLiteral("<Style>%1</Style>").arg(fontStyle_) + crlf;
    record += QStringLiteral("<StrikeOut>%1</StrikeOut>").arg(fontStrikeout_) + crlf;
    record += QStringLiteral("<UnderLine>%1</UnderLine>").arg(fontUnderline_) + crlf;
    record += QStringLiteral("<Rotation>%1</Rotation>").arg(fontRotation_) + crlf;
    record += QStringLiteral("<Range>%1</Range>").arg(fontRange_) + crlf;
    record += QStringLiteral("<UnicodeIndexes>") + crlf;
    record += list(characters) + QStringLiteral("</UnicodeIndexes>") + crlf;
    record += QStringLiteral("<MapCodes>") + crlf;
    record += list(codes) + QStringLiteral("</MapCodes>") + crlf;
    record += QStringLiteral("<Required Memory>") + NumberToText(reqMemory_, SystemLocale::decimalSeparator()) +
              QStringLiteral("</Required Memory>") + crlf;
    record += QStringLiteral("</Font>") + crlf;

    return Cp1252::encode(record);
}

void CChrCollection::WriteXML(QIODevice& file) const
{
    const QByteArray bytes = RecordBytes();
    if (file.write(bytes) != bytes.size())
        throw ComError::standard(PathFileAccessError);
}

void CChrCollection::WriteXML(const QString& sPathName) const
{
    // The record is made whole before the file is touched, so a definition that cannot be written adds nothing.
    const QByteArray bytes = RecordBytes();
    QFile file(sPathName);
    // Unbuffered, so that a write cut short shows in the count.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        throw ComError::standard(PathFileAccessError);
    if (file.write(bytes) != bytes.size())
        throw ComError::standard(PathFileAccessError);
}

namespace MyCommon {
namespace {
std::unique_ptr<CChrCollection>& fontDefSlot()
{
    static std::unique_ptr<CChrCollection> def;
    return def;
}
} // namespace

CChrCollection& CurFontDef()
{
    if (!fontDefSlot())
        fontDefSlot() = std::make_unique<CChrCollection>();
    return *fontDefSlot();
}

void ReleaseCurFontDef() { fontDefSlot().reset(); }
} // namespace MyCommon
