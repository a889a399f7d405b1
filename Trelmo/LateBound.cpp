/*
 * Resolves a property name against a QObject's meta-object and reads or writes it, raising
 * standard errors for a null object, an unknown or inaccessible name, or a value the property
 * refuses.
 */
#include "Trelmo/LateBound.h"

#include "Trelmo/AutomationCoercion.h"
#include "platform/base/ComError.h"

QMetaProperty LateBound::find(const QMetaObject& meta, const QString& name)
{
    const QByteArray exact = name.toUtf8();
    if (const int index = meta.indexOfProperty(exact.constData()); index >= 0)
        return meta.property(index);
    // Indexes from 0 take in inherited properties too, so the first case-insensitive match in that
    // order wins.
    for (int i = 0; i < meta.propertyCount(); ++i) {
        const QMetaProperty p = meta.property(i);
        if (QString::fromLatin1(p.name()).compare(name, Qt::CaseInsensitive) == 0)
            return p;
    }
    return QMetaProperty();
}

void LateBound::raiseNoSuchMember(const QString& name)
{
    throw ComError::standard(ErrorNumbers::NotSupported, name);
}

QVariant LateBound::get(const QObject* object, const QString& name)
{
    if (!object)
        throw ComError::standard(ErrorNumbers::ObjectNotSet);
    const QMetaProperty p = find(*object->metaObject(), name);
    // A write-only property counts as missing for get, as a read-only one does for put.
    if (!p.isValid() || !p.isReadable())
        raiseNoSuchMember(name);
    return p.read(object);
}

void LateBound::put(QObject* object, const QString& name, const QVariant& value)
{
    if (!object)
        throw ComError::standard(ErrorNumbers::ObjectNotSet);
    const QMetaProperty p = find(*object->metaObject(), name);
    if (!p.isValid() || !p.isWritable())
        raiseNoSuchMember(name);
    // A false result from write, even after conversion, is reported as a type mismatch.
    if (!p.write(object, AutomationCoercion::toType(value, p.metaType())))
        throw ComError::standard(ErrorNumbers::TypeMismatch);
}
