#pragma once

#include "platform/raster/LogFont.h"

#include <QFont>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

class FontCatalog;
class QComboBox;

// The font the user composes: a logical font in screen pixels for the preview, the screen and printer
// resolutions, and the unit sizes are typed in. Converts between the unit, screen pixels and printer dots and
// gives the height and width in printer dots that the glyph renderer takes.
//
// Units (CScale): "1" millimetre, "2" inch, "3" point, "4" printer dot; any other code (the initial "dots")
// counts sizes as screen pixels and printer dots one to one. Conversions to whole pixels or dots round halves to
// even, as do the unit sizes kept to one or two decimals.
//
// The program has one object, MyCommon::CurFont(); PrnWidth, DefaultWidth and the style of the average width read
// the printer resolution and the style from it.
class cfnt {
public:
    cfnt();

    // The face's natural average character width in printer dots; also keeps it in the unit (DefaultWidthValue).
    int32_t DefaultWidth();
    double DefaultWidthValue() const { return DefaultWidthValue_; }

    // Screen pixels per inch: 96 until set; the main window takes it from the screen at start-up.
    int32_t ScrDPI() const { return ScrDPI_; }
    void setScrDPI(int32_t dpi) { ScrDPI_ = dpi; }
    // The primary screen's logical resolution, or 96 without a screen.
    void setScrDPIFromScreen();

    int32_t PrnXDPI() const { return PrnXDPI_; }
    // Also applies the unit again.
    void setPrnXDPI(int32_t dpi);
    int32_t PrnYDPI() const { return PrnYDPI_; }
    void setPrnYDPI(int32_t dpi) { PrnYDPI_ = dpi; }

    uint8_t CCharSet() const { return LogFont_.charSet; }
    void setCCharSet(uint8_t chs) { LogFont_.charSet = chs; }

    // Setting the unit sets its factors and derives the height in the unit from the pixel height; a unit of
    // printer dots needs the printer resolution first (11 while it is 0).
    QString CScale() const { return CScale_; }
    void setCScale(const QString& strScale);

    double CHeight() const { return CHeight_; }
    // The height in the unit; the width follows it.
    void setCHeight(double dHeight);
    // Get: the width in the unit (0 = natural width). Let: a percentage of the face's natural width.
    double CWidth() const { return CWidth_; }
    void setCWidth(double dPercent);
    double WidthPercent() const { return WidthPercent_; }

    uint8_t CUnderline() const { return LogFont_.underline; }
    void setCUnderline(uint8_t chk);
    uint8_t CStrikeOut() const { return LogFont_.strikeOut; }
    void setCStrikeOut(uint8_t chk);
    uint8_t CItalic() const { return LogFont_.italic; }
    void setCItalic(uint8_t chk);
    // 400 regular, 700 bold.
    int32_t CWeight() const { return LogFont_.weight; }
    void setCWeight(int32_t lWeight);
    // The face name as a font description holds it: at most 31 Windows-1252 characters.
    QString CFaceName() const { return LogFont_.faceNameText(); }
    void setCFaceName(const QString& sFaceName);
    uint8_t CFaceNByte() const { return 17; }

    // The screen font for the preview. It never borrows characters from other faces, so a character the face
    // lacks shows the face's own box, as the printer will get it.
    const QFont& hFont() const { return hFont_; }
    const LogFont& logFont() const { return LogFont_; }

    // Character height and width in printer dots (width 0 = natural).
    int32_t PrnHeight() const;
    int32_t PrnWidth();

    // Makes the screen font anew from the logical font.
    const QFont& CreateFnt();

    // Appends the installed TrueType families to a list without running its handlers or selecting an entry.
    void FillListWithFonts(QComboBox* list);

private:
    int32_t GetStyleIndex() const;
    double averageWidthPoints() const;
    double unitFactor() const;
    // A width in the unit as printer dots across.
    int32_t printerWidth(double width);

    LogFont LogFont_;
    QFont hFont_;
    int32_t ScrDPI_ = 96;
    double CHeight_ = 0;
    double CWidth_ = 0;
    double WidthPercent_ = 0;
    double XDotsPerUnit_ = 1.0;
    double YDotsPerUnit_ = 1.0;
    double PixPerUnit_ = 1.0;
    QString CScale_ = QStringLiteral("dots");
    int32_t PrnXDPI_ = 0;
    int32_t PrnYDPI_ = 0;
    double DefaultWidthValue_ = 0;
    // The last average width the renderer gave (pixels), and for which font and catalog.
    struct AverageKey {
        QString face;
        int32_t height = 0;
        int32_t style = 0;
        bool underline = false;
        bool strikeOut = false;
        bool operator==(const AverageKey&) const = default;
    };
    mutable std::optional<AverageKey> AverageFor_;
    mutable double AverageWidth_ = 0;
    mutable std::weak_ptr<FontCatalog> AverageCatalog_;
};
