/*
 * Declares the reflected object the Properties, Property and LateBound tests read: a QObject with
 * one Q_PROPERTY per case the reflection tells apart, class info holding help text and a type
 * name, an enum, and a method. Most accessors just store or return a plain field, so a test can
 * see exactly what a write delivered.
 */
#pragma once

#include "Trelmo/StdFont.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <cstdint>

// A colour: a plain unsigned number that the class names OLE_COLOR.
using OLE_COLOR = quint32;

// A host with one property of each kind the reflection tells apart.
class ReflectedHost : public QObject {
    Q_OBJECT
    Q_CLASSINFO("Help:Caption", "Caption:The text shown:Bindable:Requests edit")
    Q_CLASSINFO("Help:Count", "Number of items")
    Q_CLASSINFO("Help:Ratio", "Ratio:")
    Q_CLASSINFO("Type:BackColor", "OLE_COLOR")
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(int Count READ Count)
    Q_PROPERTY(short Small READ Small WRITE setSmall)
    Q_PROPERTY(bool Flag READ Flag WRITE setFlag)
    Q_PROPERTY(double Ratio READ Ratio WRITE setRatio)
    Q_PROPERTY(Shade Tint READ Tint WRITE setTint)
    Q_PROPERTY(OLE_COLOR BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(StdFontPtr Font READ Font WRITE setFont)
    Q_PROPERTY(QPoint Where READ Where WRITE setWhere)
    Q_PROPERTY(int Properties READ Count)
    Q_PROPERTY(int properties READ Count)
    Q_PROPERTY(int Hidden READ Count WRITE setHidden DESIGNABLE false)

public:
    // Registered with Q_ENUM so the reflection can list A and B with their values 0 and 4.
    enum Shade { A = 0, B = 4 };
    Q_ENUM(Shade)

    QString Caption() const { return caption_; }
    void setCaption(const QString& v) { caption_ = v; }
    // Reads 3 and has no setter; the Properties, properties and Hidden properties read it too.
    int Count() const { return 3; }
    short Small() const { return small_; }
    void setSmall(short v) { small_ = v; }
    bool Flag() const { return flag_; }
    void setFlag(bool v) { flag_ = v; }
    double Ratio() const { return ratio_; }
    void setRatio(double v) { ratio_ = v; }
    Shade Tint() const { return tint_; }
    void setTint(Shade v) { tint_ = v; }
    OLE_COLOR BackColor() const { return backColor_; }
    void setBackColor(OLE_COLOR v) { backColor_ = v; }
    StdFontPtr Font() const { return font_; }
    void setFont(const StdFontPtr& v) { font_ = v; }
    // Where has a record type, QPoint, and its accessors do nothing; the properties test expects
    // it left out of the list.
    QPoint Where() const { return QPoint(); }
    void setWhere(const QPoint&) {}
    // Gives Hidden a setter; the value is dropped.
    void setHidden(int) {}

    // A callable method with no effect, which the properties test expects to be left out of the
    // property list.
    Q_INVOKABLE void Refresh() {}

private:
    QString caption_;
    short small_ = 0;
    bool flag_ = false;
    double ratio_ = 0;
    Shade tint_ = A;
    OLE_COLOR backColor_ = 0;
    StdFontPtr font_;
};
