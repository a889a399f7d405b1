#pragma once

#include <QString>
#include <cstdint>

// The font-set list of the main window as its readers see it: one row per font of the set, in these columns, and
// the caption of a font's rotation (also the captions of the rotation choices).
class FontSetList {
public:
    enum Column { FontColumn, LetterColumn, RotationColumn, SizeColumn, MemoryColumn, RangeColumn, ColumnCount };

    // Rotation 0 upright, 1 turned.
    static QString rotationText(int32_t rotation)
    {
        return rotation == 0 ? QStringLiteral("0°/180°") : QStringLiteral("90°/270°");
    }
};
