#pragma once

#include "Trelmo/Currency.h"
#include "platform/com/ComObject.h"

#include <QFont>
#include <QObject>
#include <QString>
#include <cstdint>

// The desktop's font object as automation clients share it: one counted object holding a QFont, so that every
// holder of a reference sees the same settings. Size is in points with four decimals; Weight runs from 1 to 1000
// (400 normal, 700 bold) and Bold follows it; Charset is kept for the caller (Qt picks glyphs by character).
class StdFont : public QObject, public ComObject {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE setName)
    Q_PROPERTY(Currency Size READ Size WRITE setSize)
    Q_PROPERTY(bool Bold READ Bold WRITE setBold)
    Q_PROPERTY(bool Italic READ Italic WRITE setItalic)
    Q_PROPERTY(bool Underline READ Underline WRITE setUnderline)
    Q_PROPERTY(bool Strikethrough READ Strikethrough WRITE setStrikethrough)
    Q_PROPERTY(short Weight READ Weight WRITE setWeight)
    Q_PROPERTY(short Charset READ Charset WRITE setCharset)

public:
    // The platform's default font.
    StdFont();

    QString Name() const { return font_.family(); }
    void setName(const QString& name) { font_.setFamily(name); }
    Currency Size() const;
    // A size of 0 or less raises error 380 (invalid property value).
    void setSize(Currency size);
    bool Bold() const { return font_.bold(); }
    void setBold(bool bold) { font_.setBold(bold); }
    bool Italic() const { return font_.italic(); }
    void setItalic(bool italic) { font_.setItalic(italic); }
    bool Underline() const { return font_.underline(); }
    void setUnderline(bool underline) { font_.setUnderline(underline); }
    bool Strikethrough() const { return font_.strikeOut(); }
    void setStrikethrough(bool strikethrough) { font_.setStrikeOut(strikethrough); }
    int16_t Weight() const { return static_cast<int16_t>(font_.weight()); }
    // Outside 1 to 1000 raises error 380.
    void setWeight(int16_t weight);
    int16_t Charset() const { return charset_; }
    void setCharset(int16_t charset) { charset_ = charset; }

    const QFont& font() const { return font_; }

private:
    QFont font_;
    int16_t charset_ = 0;
};

using StdFontPtr = ComPtr<StdFont>;
