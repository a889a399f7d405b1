/*
 * Keeps the composed font's logical description, converts its size between the chosen unit, screen
 * pixels and printer dots, and rebuilds the preview QFont after each change. A height change runs
 * on into setCWidth, which gets the face's average width from a TFontDownloader (cached by face,
 * size, style, lines and catalog) and then calls CreateFnt, so width and screen font follow in one
 * pass. Printer widths and the style index read MyCommon::CurFont, which is created here on first
 * use and dropped by ReleaseCurFont. setPrnXDPI applies the unit again so the factors follow the
 * new resolution.
 */
#include "modeltool/fonts/cfnt.h"

#include "modeltool/common/MyCommon.h"
#include "modeltool/common/QuietList.h"
#include "modeltool/fonts/FontObjects.h"
#include "modeltool/fonts/TFontDownloader.h"
#include "platform/base/ComError.h"
#include "platform/raster/FontCatalog.h"
#include "platform/raster/RasterFont.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <memory>
#include <span>

namespace {
const QString kSource = QStringLiteral("cfnt");

// A double to a 32-bit integer: the nearest, halves to even; out of range is an overflow.
int32_t roundLong(double x)
{
    const double r = std::nearbyint(x);
    // Written as a negated range test so that NaN, for which both comparisons are false, also
    // raises the overflow.
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throw ComError::standard(ErrorNumbers::Overflow, kSource);
    return int32_t(r);
}

// Rounded to the given decimals, halves to even.
double roundDecimals(double x, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // Uses the current rounding mode, nearest with halves to even by default: 2.25 to one decimal
    // gives 22.5, then 22, then 2.2.
    return std::nearbyint(x * scale) / scale;
}

double divide(double a, double b)
{
    // 0/0 raises the overflow error; any other value over zero raises 11.
    if (b == 0) {
        if (a == 0)
            throw ComError::standard(ErrorNumbers::Overflow, kSource);
        throw ComError(11, kSource, QStringLiteral("Division by zero"));
    }
    return a / b;
}
} // namespace

cfnt::cfnt()
{
    LogFont_.height = 12;
    LogFont_.width = 6;
    LogFont_.weight = FW_NORMAL;
    LogFont_.charSet = DEFAULT_CHARSET;
    LogFont_.outPrecision = OUT_TT_PRECIS;
    LogFont_.clipPrecision = CLIP_DEFAULT_PRECIS;
    LogFont_.quality = PROOF_QUALITY;
    setCFaceName(QString());
}

void cfnt::setScrDPIFromScreen()
{
    const QScreen* screen =
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
    const int dpi = screen ? qRound(screen->logicalDotsPerInchY()) : 0;
    ScrDPI_ = dpi > 0 ? dpi : 96;
}

void cfnt::setPrnXDPI(int32_t dpi)
{
    PrnXDPI_ = dpi;
    setCScale(CScale_);
}

void cfnt::setCScale(const QString& strScale)
{
    CScale_ = strScale;
    int decimals = 1;
    double extra = 0;
    if (strScale == QLatin1String("1")) {
        PixPerUnit_ = ScrDPI_ / 25.4;
        XDotsPerUnit_ = PrnXDPI_ / 25.4;
        YDotsPerUnit_ = PrnYDPI_ / 25.4;
    } else if (strScale == QLatin1String("2")) {
        PixPerUnit_ = ScrDPI_;
        XDotsPerUnit_ = PrnXDPI_;
        YDotsPerUnit_ = PrnYDPI_;
        decimals = 2;
    } else if (strScale == QLatin1String("3")) {
        PixPerUnit_ = ScrDPI_ / 72.0;
        XDotsPerUnit_ = PrnXDPI_ / 72.0;
        YDotsPerUnit_ = PrnYDPI_ / 72.0;
    } else if (strScale == QLatin1String("4")) {
        // Raises 11 while PrnXDPI is 0.
        PixPerUnit_ = divide(ScrDPI_, PrnXDPI_);
        XDotsPerUnit_ = 1;
        YDotsPerUnit_ = 1;
        // Keeps a height that converts back to whole pixels from rounding down a tenth.
        extra = 0.01;
    } else {
        // An unknown code is stored in CScale_ but leaves the factors and CHeight as they were.
        return;
    }
    // With unit "3", ScrDPI 96 and a pixel height of 12: PixPerUnit is 96/72 = 1.333, and 12 /
    // 1.333 gives a height of 9.0 points.
    CHeight_ = roundDecimals(divide(LogFont_.height, PixPerUnit_) + extra, decimals);
}

void cfnt::setCHeight(double dHeight)
{
    CHeight_ = dHeight;
    // The reverse of setCScale: 9 points at 96 dpi is 9 × 1.333 = 12 pixels.
    LogFont_.height = roundLong(dHeight * PixPerUnit_);
    // Makes the screen font too.
    setCWidth(WidthPercent_);
}

int32_t cfnt::GetStyleIndex() const
{
    // The index follows the TFontDownloader style codes; any weight other than FW_NORMAL counts as
    // bold.
    const cfnt& cur = MyCommon::CurFont();
    const bool italic = cur.CItalic() != 0;
    const bool bold = cur.CWeight() != FW_NORMAL;
    return italic && bold ? 3 : italic ? 1 : bold ? 2 : 0;
}

double cfnt::averageWidthPoints() const
{
    // A size change asks for the same average several times; the renderer is asked again only when the font or
    // the catalog it is drawn from changes.
    const AverageKey key{CFaceName(), LogFont_.height, GetStyleIndex(), LogFont_.underline != 0,
                         LogFont_.strikeOut != 0};
    const std::shared_ptr<FontCatalog> catalog = FontCatalog::current();
    // With no catalog the renderer is asked on every call. The key is cleared before rendering, so
    // if GetAverageWidth throws, the next call tries again instead of reusing a stale width.
    if (AverageFor_ != key || !catalog || AverageCatalog_.lock() != catalog) {
        AverageFor_.reset();
        TFontDownloader renderer;
        renderer.setFontname(key.face);
        renderer.setFontHeight(key.height);
        renderer.setFontWidth(0);
        renderer.setFontStyle(key.style);
        renderer.setFontUnderline(key.underline);
        renderer.setFontStrikeout(key.strikeOut);
        AverageWidth_ = renderer.GetAverageWidth();
        AverageFor_ = key;
        AverageCatalog_ = catalog;
    }
    // Pixels to points: 8 pixels at 96 dpi is 8/96 inch, which is 6 points.
    return divide(AverageWidth_, ScrDPI_) * 72;
}

double cfnt::unitFactor() const
{
    // Points into the unit: dots per point for "4", inches per point for "2", millimetres for "1",
    // unchanged for "3". Any other code gives 0, so widths in the unit come out as 0.
    if (CScale_ == QLatin1String("4"))
        return PrnXDPI_ / 72.0;
    if (CScale_ == QLatin1String("2"))
        return 1 / 72.0;
    if (CScale_ == QLatin1String("1"))
        return 25.4 / 72;
    if (CScale_ == QLatin1String("3"))
        return 1;
    return 0;
}

void cfnt::setCWidth(double dPercent)
{
    WidthPercent_ = dPercent;
    const double points = averageWidthPoints();
    const double f = unitFactor();
    DefaultWidthValue_ = f * points;
    CWidth_ = points * dPercent / 100 * f;
    // The percentage of the point value is the screen font's width.
    LogFont_.width = roundLong(points * dPercent / 100);
    CreateFnt();
}

void cfnt::setCUnderline(uint8_t chk)
{
    LogFont_.underline = chk;
    CreateFnt();
}

void cfnt::setCStrikeOut(uint8_t chk)
{
    LogFont_.strikeOut = chk;
    CreateFnt();
}

void cfnt::setCItalic(uint8_t chk)
{
    LogFont_.italic = chk;
    CreateFnt();
}

void cfnt::setCWeight(int32_t lWeight)
{
    LogFont_.weight = lWeight;
    CreateFnt();
}

void cfnt::setCFaceName(const QString& sFaceName)
{
    MyCommon::FaceNameToBytes(
        std::span<uint8_t>(reinterpret_cast<uint8_t*>(LogFont_.faceName.data()), LogFont_.faceName.size()), sFaceName);
    CreateFnt();
}

int32_t cfnt::PrnHeight() const
{
    // Example with unit "3" at 203 dpi and CHeight 9: 203/72 × 9 = 25.375, which rounds to 25
    // dots.
    return roundLong(XDotsPerUnit_ * CHeight_);
}

int32_t cfnt::PrnWidth()
{
    return printerWidth(CWidth_);
}

int32_t cfnt::DefaultWidth()
{
    DefaultWidthValue_ = averageWidthPoints() * unitFactor();
    return printerWidth(DefaultWidthValue_);
}

int32_t cfnt::printerWidth(double width)
{
    const int32_t printerDpi = MyCommon::CurFont().PrnXDPI();
    // Applying the unit again refreshes this object's factors and CHeight from its pixel height
    // before they are read.
    if (printerDpi == 203)
        setCScale(CScale_);
    // With unit "3", both resolutions 203 and a width of 6 points: 2.8194 × 6 = 16.917, times 3/4
    // gives 12.69, which rounds to 13, and 13 × 203/203 stays 13.
    return roundLong(roundLong(YDotsPerUnit_ * width / 4 * 3) * double(printerDpi) / 203);
}

const QFont& cfnt::CreateFnt()
{
    QFont font;
    font.setStyleStrategy(QFont::NoFontMerging);
    font.setFamily(CFaceName());
    // The raster layer sizes the face as the printer's glyphs are sized: a positive height is the cell (ascent
    // plus descent), and the width stretches the face's average character width.
    LogFont natural = LogFont_;
    // The metrics are taken at the face's natural width without lines, so aveCharWidth can serve
    // as the base of the stretch.
    natural.width = 0;
    natural.underline = natural.strikeOut = 0;
    if (const auto raster = RasterFont::create(natural)) {
        const RasterFont::Metrics& m = raster->metrics();
        if (m.pixelsPerEm > 0)
            font.setPixelSize(m.pixelsPerEm);
        if (LogFont_.width != 0 && m.aveCharWidth > 0)
            font.setStretch(std::clamp(qRound(100.0 * std::abs(LogFont_.width) / m.aveCharWidth), 1, 4000));
    } else if (LogFont_.height != 0) {
        font.setPixelSize(std::abs(LogFont_.height));
    }
    // A weight of 0 means regular.
    font.setWeight(QFont::Weight(std::clamp(LogFont_.weight == 0 ? int(FW_NORMAL) : int(LogFont_.weight), 1, 1000)));
    font.setItalic(LogFont_.italic != 0);
    font.setUnderline(LogFont_.underline != 0);
    font.setStrikeOut(LogFont_.strikeOut != 0);
    hFont_ = font;
    return hFont_;
}

void cfnt::FillListWithFonts(QComboBox* list)
{
    LogFont_.charSet = ANSI_CHARSET;
    const auto catalog = FontCatalog::current();
    const QStringList families = catalog ? catalog->trueTypeFamilies() : QStringList();
    // charSet ends as DEFAULT_CHARSET whatever it held before. Without a catalog an empty list is
    // appended.
    LogFont_.charSet = DEFAULT_CHARSET;
    QuietList::append(list, families);
}

namespace MyCommon {
namespace {
std::unique_ptr<cfnt>& curFontSlot()
{
    static std::unique_ptr<cfnt> font;
    return font;
}
} // namespace

cfnt& CurFont()
{
    // After ReleaseCurFont the next call creates a fresh object with the constructor's defaults;
    // earlier settings are not kept.
    if (!curFontSlot())
        curFontSlot() = std::make_unique<cfnt>();
    return *curFontSlot();
}

void ReleaseCurFont()
{
    curFontSlot().reset();
}
} // namespace MyCommon
