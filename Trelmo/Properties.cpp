/*
 * Builds the Property collection by reflecting over a QObject's meta-properties. Refresh takes
 * each property past QObject's own and works out its accessor flags. addAccessors classifies the
 * type with reflect, which uses the QMetaType and the "Type:" class info. Unlisted types are
 * dropped. For a new name it fills a Property from the "Help:" class info, the designable flag and
 * any enumeration keys. For a known name it only merges the flags. Add stores entries in items_.
 * Item, Remove and NewEnum hand straight on to that collection.
 */
#include "Trelmo/Properties.h"

#include "Trelmo/Currency.h"
#include "Trelmo/ErrorHandling.h"

#include <QMetaEnum>
#include <QMetaType>

namespace {
// Unlisted means addAccessors makes no entry for the property.
enum class TypeKind { Plain, Enumeration, Object, Alias, Unlisted };

struct ReflectedType {
    TypeKind kind = TypeKind::Unlisted;
    QString name;
};

// The automation name of a plain type; empty for a type that has none.
QString automationName(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Int: return QStringLiteral("Long");
    case QMetaType::Short: return QStringLiteral("Integer");
    case QMetaType::UChar: return QStringLiteral("Byte");
    case QMetaType::Bool: return QStringLiteral("Boolean");
    case QMetaType::Double: return QStringLiteral("Double");
    case QMetaType::Float: return QStringLiteral("Single");
    case QMetaType::QString: return QStringLiteral("String");
    case QMetaType::QDateTime: return QStringLiteral("Date");
    case QMetaType::QVariant: return QStringLiteral("Variant");
    default: break;
    }
    if (type == QMetaType::fromType<Currency>())
        return QStringLiteral("Currency");
    if (type == QMetaType::fromType<Variant>())
        return QStringLiteral("Variant");
    return QString();
}

bool isObjectType(QMetaType type)
{
    return type.flags().testFlag(QMetaType::PointerToQObject) || QByteArray(type.name()).startsWith("ComPtr<");
}

QString classInfo(const QMetaObject& meta, const char* prefix, const char* propertyName)
{
    const QByteArray key = QByteArray(prefix) + propertyName;
    const int index = meta.indexOfClassInfo(key.constData());
    // A missing class-info key gives an empty string, which callers read as "nothing declared".
    return index < 0 ? QString() : QString::fromUtf8(meta.classInfo(index).value());
}

ReflectedType reflect(const QMetaObject& meta, const QMetaProperty& property)
{
    // Tested before anything else, so an enumeration is always Long and any "Type:" info on it is
    // ignored.
    if (property.isEnumType())
        return {TypeKind::Enumeration, QStringLiteral("Long")};
    const QMetaType type = property.metaType();
    const QString declared = classInfo(meta, "Type:", property.name());
    if (isObjectType(type)) {
        if (!declared.isEmpty())
            return {TypeKind::Object, declared};
        // "ComPtr<StdFont>" and "StdFont*" are both the StdFont interface.
        QString name = QString::fromLatin1(type.name());
        if (name.startsWith(QLatin1String("ComPtr<")) && name.endsWith(QLatin1Char('>')))
            name = name.mid(7, name.size() - 8);
        if (name.endsWith(QLatin1Char('*')))
            name.chop(1);
        return {TypeKind::Object, name.trimmed()};
    }
    // Tested before automationName, so a built-in type with a "Type:" name (an int declared as
    // OLE_COLOR) keeps that name instead of "Long". A user-registered type such as Currency
    // ignores "Type:" and falls through to its automation name.
    if (!declared.isEmpty() && type.isValid() && type.id() < QMetaType::User)
        return {TypeKind::Alias, declared};
    if (const QString name = automationName(type); !name.isEmpty())
        return {TypeKind::Plain, name};
    return {TypeKind::Unlisted, QString()};
}

} // namespace

Properties::Properties() = default;

Properties::~Properties() = default;

QUuid Properties::classId()
{
    static const QUuid id = QUuid::fromString(u"{E359AC7E-BDD0-4EFD-A599-69AB4D133DAD}");
    return id;
}

QUuid Properties::interfaceId()
{
    static const QUuid id = QUuid::fromString(u"{EE61EA1D-EBAF-4FD5-A654-73B6D53ECBE6}");
    return id;
}

bool Properties::supportsInterface(const QUuid& iid) const
{
    return iid == interfaceId() || ComObject::supportsInterface(iid);
}

void Properties::Refresh(QObject* AnyObj)
{
    WithLibraryError("Properties:Enumerate method", [&] {
        if (!AnyObj)
            throw ComError::standard(ErrorNumbers::ObjectNotSet);
        const QMetaObject& meta = *AnyObj->metaObject();
        // Starting at QObject's property count skips the properties QObject itself declares.
        for (int i = QObject::staticMetaObject.propertyCount(); i < meta.propertyCount(); ++i) {
            const QMetaProperty property = meta.property(i);
            if (qstrcmp(property.name(), "Properties") == 0)
                continue;
            int32_t kinds = 0;
            if (property.isReadable())
                kinds |= Property::GetAccessor;
            if (property.isWritable())
                kinds |= isObjectType(property.metaType()) ? Property::SetAccessor : Property::LetAccessor;
            // A property that is neither readable nor writable makes no entry.
            if (kinds != 0)
                addAccessors(AnyObj, property, kinds);
        }
    });
}

void Properties::addAccessors(QObject* host, const QMetaProperty& property, int32_t invokeKinds)
{
    const ReflectedType type = reflect(*host->metaObject(), property);
    if (type.kind == TypeKind::Unlisted)
        return;

    const QString name = QString::fromLatin1(property.name());
    if (items_.contains(name)) {
        // The entry met first stays as it is; kinds are flags, so a name met again only adds its own.
        const PropertyPtr& existing = items_.item(name);
        // OR-ing the flags lets, for example, a get-only entry (2) take on a later let (4) and
        // become 6. SetInvokeKinds then recomputes ReadOnly from the result.
        existing->SetInvokeKinds(existing->GetInvokeKinds() | invokeKinds);
        return;
    }

    const PropertyPtr entry = makeCom<Property>();
    entry->SetHostObj(host);
    entry->SetName(name);
    entry->SetInvokeKinds(invokeKinds);

    const QString help = classInfo(*host->metaObject(), "Help:", property.name());
    if (help.isEmpty()) {
        // With no help string, all three texts are set to empty.
        entry->setFriendlyName(QString());
        entry->setDescription(QString());
        entry->setAttributeString(QString());
    } else {
        // At most three parts; the third keeps any further colons.
        const qsizetype first = help.indexOf(QLatin1Char(':'));
        // For "Colour:Back colour:a:b", first is 6 and second is 18. FriendlyName becomes
        // "Colour", Description "Back colour", AttributeString "a:b". With no colon, the whole
        // string is the FriendlyName and the other two are not set.
        const qsizetype second = first < 0 ? -1 : help.indexOf(QLatin1Char(':'), first + 1);
        entry->setFriendlyName(first < 0 ? help : help.left(first));
        if (first >= 0)
            entry->setDescription(second < 0 ? help.mid(first + 1) : help.mid(first + 1, second - first - 1));
        if (second >= 0)
            entry->setAttributeString(help.mid(second + 1));
    }
    // Only a property that is not designable sets the flag; others keep the Property default.
    if (!property.isDesignable())
        entry->setNonBrowsable(true);

    entry->setTypeName(type.name);
    if (type.kind == TypeKind::Enumeration) {
        const QMetaEnum enumeration = property.enumerator();
        for (int k = 0; k < enumeration.keyCount(); ++k)
            entry->EnumeratedOptions().add(QString::fromLatin1(enumeration.key(k)) + QLatin1Char(';') +
                                           QString::number(enumeration.value(k)));
    }

    // No key is given, so the entry goes in under its Name, the same string that addAccessors'
    // contains test looks up.
    Add(entry);
}

void Properties::Add(const PropertyPtr& objNewMember, const QString& sKey)
{
    if (!objNewMember)
        throw ComError::standard(ErrorNumbers::ObjectNotSet);
    // A non-empty sKey overrides the Name as key, so entries added directly may be keyed
    // differently from their Name.
    items_.add(objNewMember, sKey.isEmpty() ? objNewMember->Name() : sKey);
}

PropertyPtr Properties::Item(const Variant& vntIndexKey)
{
    return items_.item(vntIndexKey);
}

void Properties::Remove(const Variant& vntIndexKey)
{
    items_.remove(vntIndexKey);
}

std::vector<PropertyPtr> Properties::NewEnum() const
{
    return items_.items();
}
