#pragma once

#include <QString>
#include <array>
#include <cstdint>

// A logical font as the programs describe one (the fields of an ANSI LOGFONT). Zero-initialised like a cleared
// LOGFONT; designated initialisers name the fields that matter:
//     LogFont lf{.height = -40, .weight = FW_BOLD};  lf.setFaceName(name);
inline constexpr int32_t FW_DONTCARE = 0;
inline constexpr int32_t FW_NORMAL = 400;
inline constexpr int32_t FW_BOLD = 700;
inline constexpr uint8_t ANSI_CHARSET = 0;
inline constexpr uint8_t DEFAULT_CHARSET = 1;
inline constexpr uint8_t OUT_TT_PRECIS = 4;
inline constexpr uint8_t CLIP_DEFAULT_PRECIS = 0;
inline constexpr uint8_t PROOF_QUALITY = 2;

struct LogFont {
    // Negative: the character height (pixels per em is its magnitude); positive: the cell height (ascent plus
    // descent); 0: a default cell of 16 pixels.
    int32_t height = 0;
    // Average character width the face is stretched to; 0 keeps the natural width.
    int32_t width = 0;
    // Text turned by these tenths of a degree is not drawn: a font that asks for it is refused.
    int32_t escapement = 0;
    int32_t orientation = 0;
    int32_t weight = FW_DONTCARE;
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    // Kept for the callers that read them back; drawing is always bi-level outlines of one face.
    uint8_t charSet = ANSI_CHARSET;
    uint8_t outPrecision = 0;
    uint8_t clipPrecision = 0;
    uint8_t quality = 0;
    uint8_t pitchAndFamily = 0;
    // Windows-1252 bytes up to the first NUL; the last byte always stays NUL.
    std::array<char, 32> faceName{};

    QString faceNameText() const;
    // Characters Windows-1252 lacks become '?'; the name is cut to 31 bytes.
    void setFaceName(const QString& name);
};
