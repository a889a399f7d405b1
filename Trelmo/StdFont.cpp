#include "Trelmo/StdFont.h"

#include "platform/base/ComError.h"

namespace {
[[noreturn]] void invalidValue()
{
    throw ComError::standard(ErrorNumbers::InvalidPropertyValue, QStringLiteral("Font"));
}
} // namespace

StdFont::StdFont()
{
    // A font given in pixels has no point size; the font object always speaks in points.
    if (font_.pointSizeF() <= 0)
        font_.setPointSizeF(8.25);
}

Currency StdFont::Size() const
{
    return Currency::fromDouble(font_.pointSizeF());
}

void StdFont::setSize(Currency size)
{
    if (size.units() <= 0)
        invalidValue();
    font_.setPointSizeF(size.toDouble());
}

void StdFont::setWeight(int16_t weight)
{
    if (weight < 1 || weight > 1000)
        invalidValue();
    font_.setWeight(static_cast<QFont::Weight>(weight));
}
