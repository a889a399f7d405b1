#include "modeltool/common/LineInput.h"
#include "modeltool/fonts/CFntCollection.h"

#include "modeltool/common/CInfo.h"
#include "modeltool/common/Globals.h"
#include "modeltool/common/MyCommon.h"
#include "modeltool/fonts/FontObjects.h"
#include "platform/base/ComError.h"
#include "platform/base/Cp1252.h"
#include "platform/system/MessageBoxService.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <cmath>
#include <memory>

namespace {
constexpr int32_t FileNotFound = 53;
constexpr int32_t PathFileAccessError = 75;
// "This font set file cannot be read."
constexpr int32_t TextUnreadableFile = 1030;
// Every letter a to z at most once.
constexpr int32_t MaxFonts = 26;

void showError(const ComError& e, int32_t style)
{
    MessageBoxService::instance().show(e.description() + QStringLiteral("   ") + QString::number(e.number()), style,
                                       Globals::AppTitle);
}

[[noreturn]] void refuse()
{
    throw ComError::standard(ErrorNumbers::InvalidProcedureCall);
}

// The number of fonts: the text from character 13 (after "<FontsCount>") to the next "<".
int32_t readCount(QIODevice& file)
{
    const QString line = LineInput(file);
    const qsizetype end = line.indexOf(QLatin1Char('<'), 12);
    if (end < 0)
        refuse();
    const QString text = line.mid(12, end - 12).trimmed();
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok, 10);
    if (!ok) {
        // Digits too many to hold are a count no set can have; anything else is no number.
        static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
        if (digits.match(text).hasMatch())
            refuse();
        throw ComError::standard(ErrorNumbers::TypeMismatch);
    }
    if (n < 0 || n > MaxFonts)
        refuse();
    return static_cast<int32_t>(n);
}

// Values that no font the tool composes can have: the letter, the style and direction tables, the effects, sizes
// the renderer cannot draw, and a memory figure that would distort the budget.
void checkFont(const CChrCollection& font)
{
    const QString& letter = font.DeviceFontName();
    if (letter.size() != 1 || letter.at(0) < QLatin1Char('a') || letter.at(0) > QLatin1Char('z'))
        refuse();
    if (font.FontStyle() < 0 || font.FontStyle() > 3)
        refuse();
    if (font.FontRotation() != 0 && font.FontRotation() != 1)
        refuse();
    if (font.FontUnderline() > 1 || font.FontStrikeout() > 1)
        refuse();
    if (font.FontHeight() < 0 || font.FontHeight() > CFntCollection::MaxFontHeight)
        refuse();
    if (font.FontWidth() < 0 || font.FontWidth() > CFntCollection::MaxFontWidth)
        refuse();
    if (!(font.ReqMemory() >= 0.0 && font.ReqMemory() <= CFntCollection::MaxReqMemory))
        refuse();
    // The file holds no code table, so a font read without characters could not be sent.
    if (font.Count() == 0)
        refuse();
}

QByteArray readFontSetFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ComError::standard(QFileInfo::exists(path) ? PathFileAccessError : FileNotFound);
    if (file.size() > CFntCollection::MaxFileSize)
        refuse();
    return file.read(CFntCollection::MaxFileSize + 1);
}

Collection<CChrCollection> readFontSet(QByteArray bytes)
{
    if (bytes.size() > CFntCollection::MaxFileSize)
        refuse();

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const int32_t n = readCount(buffer);
    Collection<CChrCollection> fonts;
    CChrCollection record;
    for (int32_t i = 0; i < n; ++i) {
        record.ReadXML(buffer);
        checkFont(record);
        // Two records for one letter would overwrite each other in the printer.
        if (fonts.contains(record.DeviceFontName()))
            refuse();
        fonts.add(record, record.DeviceFontName());
    }
    return fonts;
}

std::unique_ptr<CFntCollection>& fontSetSlot()
{
    static std::unique_ptr<CFntCollection> set;
    return set;
}
} // namespace

bool CFntCollection::AddItem(const QString& sFDname, const CChrCollection& MyObject)
{
    if (FindItem(sFDname)) {
        MessageBoxService::instance().show(QStringLiteral("Remove please selected font"), MessageBoxService::OkOnly,
                                           Globals::AppTitle);
        return false;
    }
    fonts_.add(MyObject, sFDname);
    return true;
}

void CFntCollection::RemoveItem(int32_t lnumb)
{
    fonts_.remove(lnumb);
}

CChrCollection* CFntCollection::Item(int32_t lnumb)
{
    try {
        return &fonts_.item(lnumb);
    } catch (const ComError& e) {
        showError(e, MessageBoxService::OkOnly);
        return nullptr;
    }
}

const CChrCollection* CFntCollection::Item(int32_t lnumb) const
{
    return const_cast<CFntCollection*>(this)->Item(lnumb);
}

CChrCollection& CFntCollection::GetItemWithKey(const QString& s)
{
    return fonts_.item(s);
}

bool CFntCollection::ReadXML(const QString& sPathName)
{
    try {
        ReadBytes(readFontSetFile(sPathName));
        return true;
    } catch (const ComError& e) {
        if (e.number() == ErrorNumbers::InvalidProcedureCall)
            MyCommon::AppInfo().MyMsg(TextUnreadableFile, MessageBoxService::Exclamation);
        else
            showError(e, MessageBoxService::Exclamation);
        return false;
    }
}

void CFntCollection::ReadBytes(const QByteArray& bytes)
{
    Collection<CChrCollection> loaded = readFontSet(bytes);
    fonts_.swap(loaded);
}

void CFntCollection::WriteXML(const QString& sPathName) const
{
    // The whole file is made in memory first, so a font that cannot be written stops before the disk is touched.
    QByteArray bytes = "<FontsCount>" + QByteArray::number(Count()) + "</FontsCount>\r\n";
    QBuffer content(&bytes);
    content.open(QIODevice::WriteOnly | QIODevice::Append);
    for (const auto& entry : fonts_)
        entry.item.WriteXML(content);
    content.close();

    // Unbuffered, so that a write cut short (a full disk) shows in the count: a buffered flush may drop it.
    // Without commit the temporary file goes with the QSaveFile and the target stays as it was.
    QSaveFile file(sPathName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw ComError::standard(PathFileAccessError);
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw ComError::standard(PathFileAccessError);
}

CFntCollection& MyCommon::CurFontSet()
{
    if (!fontSetSlot())
        fontSetSlot() = std::make_unique<CFntCollection>();
    return *fontSetSlot();
}

void MyCommon::ReleaseCurFontSet()
{
    fontSetSlot().reset();
}
