/*
 * Holds one reflected property's descriptive fields, plus a weak reference to its host used to
 * read and write the value by name. liveHost lies behind HostObj, Value and setValue. It tells
 * "never given" (returns null) apart from "given and since destroyed" (raises library error 101).
 * setValue coerces the argument by TypeName before LateBound::put. SetInvokeKinds sets ReadOnly
 * from the accessor flags, and setReadOnly may override it afterwards.
 */
#include "Trelmo/Property.h"

#include "Trelmo/AutomationCoercion.h"
#include "Trelmo/ErrorHandling.h"
#include "Trelmo/LateBound.h"

// Starts with an empty shared collection, so CollectionType has something to return until
// setCollectionType replaces it.
Property::Property() : collectionType_(std::make_shared<Collection<QVariant>>()) {}

Property::~Property() = default;

QUuid Property::classId()
{
    static const QUuid id = QUuid::fromString(u"{FC6E397B-D7DF-40C8-9BED-6F20A010925E}");
    return id;
}

QUuid Property::interfaceId()
{
    static const QUuid id = QUuid::fromString(u"{B0E749D3-D6FF-4AE5-8A59-92BF12925A98}");
    return id;
}

QUuid Property::eventInterfaceId()
{
    static const QUuid id = QUuid::fromString(u"{E2F7C86D-B41D-483A-BE58-B4C202AFDD56}");
    return id;
}

bool Property::supportsInterface(const QUuid& iid) const
{
    return iid == interfaceId() || ComObject::supportsInterface(iid);
}

void Property::SetInvokeKinds(int32_t kinds)
{
    invokeKinds_ = kinds;
    // Kinds 2 (get only) gives readOnly true; 6 (get and let) or 10 (get and set) gives false.
    readOnly_ = (kinds & (LetAccessor | SetAccessor)) == 0;
}

void Property::SetHostObj(QObject* host)
{
    host_ = host;
    // QPointer goes null when the host is destroyed. Without this flag that would look the same as
    // never having had a host.
    hostGiven_ = host != nullptr;
}

QObject* Property::liveHost(const char* source) const
{
    // A host that was given and has been destroyed since is never reached.
    if (hostGiven_ && !host_)
        RaiseLibraryError(101, QString::fromLatin1(source));
    return host_.data();
}

QObject* Property::HostObj() const
{
    return liveHost("Property:HostObj Property Get");
}

QVariant Property::Value() const
{
    return LateBound::get(liveHost("Property:Value Property Get"), name_);
}

void Property::setValue(const QVariant& value)
{
    // The host is checked before any coercion, so a host that is gone raises error 101 before a
    // conversion error could.
    QObject* host = liveHost("Property:Value Property Let");
    QVariant argument = value;
    // Any other TypeName (Integer, Currency, Variant, an object name) passes the value on
    // unconverted.
    if (typeName_ == QLatin1String("Long") || typeName_ == QLatin1String("OLE_COLOR"))
        argument = QVariant::fromValue(AutomationCoercion::toLong(value));
    else if (typeName_ == QLatin1String("String"))
        argument = QVariant::fromValue(AutomationCoercion::toString(value));
    else if (typeName_ == QLatin1String("Boolean"))
        argument = QVariant::fromValue(AutomationCoercion::toBoolean(value));
    else if (typeName_ == QLatin1String("Double"))
        argument = QVariant::fromValue(AutomationCoercion::toDouble(value));
    LateBound::put(host, name_, argument);
}
