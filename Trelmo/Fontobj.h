#pragma once

#include "Trelmo/Currency.h"
#include "Trelmo/Properties.h"
#include "Trelmo/StdFont.h"
#include "platform/com/ComObject.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <cstdint>

// A font object's eight settings as typed properties, and those settings as a document text and back. Which
// properties the text carries is found by reflecting over this class (Properties), so a setting added here is
// written without further code; object-typed properties (the font object itself) are not written.
class Fontobj : public QObject, public ComObject {
    Q_OBJECT
    Q_CLASSINFO("Type:FontObject", "Font")
    Q_PROPERTY(StdFontPtr FontObject READ FontObject WRITE setFontObject)
    Q_PROPERTY(QString FontName READ FontName WRITE setFontName)
    Q_PROPERTY(Currency FontSize READ FontSize WRITE setFontSize)
    Q_PROPERTY(bool FontItalic READ FontItalic WRITE setFontItalic)
    Q_PROPERTY(bool FontBold READ FontBold WRITE setFontBold)
    Q_PROPERTY(bool FontStrikethrough READ FontStrikethrough WRITE setFontStrikethrough)
    Q_PROPERTY(bool FontUnderline READ FontUnderline WRITE setFontUnderline)
    Q_PROPERTY(short FontWeight READ FontWeight WRITE setFontWeight)
    Q_PROPERTY(short FontCharset READ FontCharset WRITE setFontCharset)

public:
    Fontobj();
    ~Fontobj() override;

    static QUuid classId();
    static QUuid interfaceId();
    bool supportsInterface(const QUuid& iid) const override;

    // Applies the direct children of each element named Font (any capitals), in document order. Only the eight
    // settings are taken; any other element name, or a value its setting cannot take, stops with the library
    // error "ScribexSettings:SetXML prperty" (settings applied before it stay).
    void SetXML(const QString& RHS);
    // A "Font" root (attribute Type="Font") with one child per writable setting, each with its Type attribute.
    QString GetXML();

    // Shared with the caller, not copied; without a font object the settings raise error 91.
    void setFontObject(const StdFontPtr& font) { font_ = font; }
    StdFontPtr FontObject() const { return font_; }

    void setFontName(const QString& v) { font().setName(v); }
    QString FontName() const { return font().Name(); }
    void setFontSize(Currency v) { font().setSize(v); }
    Currency FontSize() const { return font().Size(); }
    void setFontItalic(bool v) { font().setItalic(v); }
    bool FontItalic() const { return font().Italic(); }
    void setFontBold(bool v) { font().setBold(v); }
    bool FontBold() const { return font().Bold(); }
    void setFontStrikethrough(bool v) { font().setStrikethrough(v); }
    bool FontStrikethrough() const { return font().Strikethrough(); }
    void setFontUnderline(bool v) { font().setUnderline(v); }
    bool FontUnderline() const { return font().Underline(); }
    void setFontWeight(int16_t v) { font().setWeight(v); }
    int16_t FontWeight() const { return font().Weight(); }
    void setFontCharset(int16_t v) { font().setCharset(v); }
    int16_t FontCharset() const { return font().Charset(); }

private:
    StdFont& font() const;
    // This class's own properties, reflected once and kept.
    Properties& propertyList();

    StdFontPtr font_;
    ComPtr<Properties> properties_;
};
