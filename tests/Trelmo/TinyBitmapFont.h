#pragma once

#include <QByteArray>

// A bitmap font of one glyph in BDF, family "Tiny", 8 pixels high.
inline const QByteArray kTinyBdf = QByteArrayLiteral(
    "STARTFONT 2.1\n"
    "FONT -Test-Tiny-Medium-R-Normal--8-80-75-75-C-80-ISO10646-1\n"
    "SIZE 8 75 75\nFONTBOUNDINGBOX 8 8 0 0\nSTARTPROPERTIES 6\n"
    "FAMILY_NAME \"Tiny\"\nPIXEL_SIZE 8\nFONT_ASCENT 8\nFONT_DESCENT 0\n"
    "CHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\n"
    "ENDPROPERTIES\nCHARS 1\nSTARTCHAR A\nENCODING 65\nSWIDTH 500 0\n"
    "DWIDTH 8 0\nBBX 8 8 0 0\nBITMAP\n18\n24\n42\n7E\n42\n42\n42\n00\n"
    "ENDCHAR\nENDFONT\n");
