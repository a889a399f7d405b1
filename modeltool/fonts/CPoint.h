#pragma once

#include <cstdint>

// One chosen character of a font definition: the printer code and the UTF-16 character drawn for it, with the
// cell of the character picker's grid it was chosen in (0, 0 when read from a font-set file).
class CPoint {
public:
    int32_t X() const { return x_; }
    void setX(int32_t value) { x_ = value; }
    int32_t Y() const { return y_; }
    void setY(int32_t value) { y_ = value; }
    int32_t UnicodeNumber() const { return unicodeNumber_; }
    void setUnicodeNumber(int32_t value) { unicodeNumber_ = value; }
    int32_t CurNumber() const { return curNumber_; }
    void setCurNumber(int32_t value) { curNumber_ = value; }

private:
    int32_t x_ = 0;
    int32_t y_ = 0;
    int32_t unicodeNumber_ = 0;
    int32_t curNumber_ = 0;
};
