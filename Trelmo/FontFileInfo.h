#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// What a font file says about itself, read with FreeType: the names of its first face from the name table (US
// English Windows names first), whether it is scalable, and its revision.
class FontFileInfo {
public:
    // Opens the file's first face; isValid() is false when FreeType cannot read it (error() says why).
    explicit FontFileInfo(const QString& path);

    bool isValid() const { return error_ == 0; }
    int error() const { return error_; }
    bool scalable() const { return scalable_; }
    bool trueType() const { return trueType_; }

    // Name 4, 1 and 2 of the name table ("DejaVu Sans Bold", "DejaVu Sans", "Bold"); FreeType's family and style
    // when the face has no such name.
    const QString& fullName() const { return fullName_; }
    const QString& family() const { return family_; }
    const QString& style() const { return style_; }
    // A bitmap face's name as a font list shows it: the family, a blank and its sizes in pixels ("Fixed 13,15").
    QString bitmapName() const;
    // The font's revision from its header table (16.16 fixed point, so that numbers compare as versions); none
    // for a font without that table.
    std::optional<uint32_t> revision() const { return revision_; }

    // The name of a Windows bitmap font file's module description: the text after "FONTRES", then after the next
    // ":", up to the next NUL, trimmed. None when the bytes hold no "FONTRES".
    static std::optional<QString> fontResourceName(const QByteArray& bytes);

private:
    int error_ = 0;
    bool scalable_ = false;
    bool trueType_ = false;
    QString fullName_;
    QString family_;
    QString style_;
    QString sizes_;
    std::optional<uint32_t> revision_;
};
