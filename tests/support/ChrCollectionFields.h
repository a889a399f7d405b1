#pragma once

#include "modeltool/fonts/CChrCollection.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

// A font definition of a set, written field by field with designated initialisers; what is left out keeps the
// value a new definition has.
struct ChrCollectionFields {
    struct Char {
        int32_t col = 0;
        int32_t row = 0;
        int32_t printerCode = 0;
        int32_t unicode = 0;
    };

    QString deviceFontName{};
    QString fontname{};
    int32_t height = 0;
    int32_t width = 0;
    int32_t style = 0;
    uint8_t underline = 0;
    uint8_t strikeout = 0;
    int32_t rotation = 0;
    int32_t range = 0;
    double reqMemory = 0.0;
    int32_t defaultWidth = 0;
    std::optional<QList<int32_t>> codes{};
    QList<Char> chars{}; // added in this order

    CChrCollection make() const
    {
        CChrCollection f;
        f.setDeviceFontName(deviceFontName);
        f.setFontname(fontname);
        f.setFontHeight(height);
        f.setFontWidth(width);
        f.setFontStyle(style);
        f.setFontUnderline(underline);
        f.setFontStrikeout(strikeout);
        f.setFontRotation(rotation);
        f.setFontRange(range);
        f.setReqMemory(reqMemory);
        f.setDefaultFontWidth(defaultWidth);
        f.setFontCodes(codes);
        for (const Char& c : chars)
            f.AddItem(c.col, c.row, c.printerCode, c.unicode);
        return f;
    }
};
