/*
 * Exposes a shared font object's settings as typed properties and turns the writable ones into an
 * XML document and back. Both directions find the settings through a property list reflected over
 * this object once and then cached. GetXML reads each setting's value, and SetXML writes values
 * back by name through late binding. Every accessor goes through font(), which raises error 91
 * when no font object is set.
 */
#include "Trelmo/Fontobj.h"

#include "Trelmo/AutomationCoercion.h"
#include "Trelmo/Doc.h"
#include "Trelmo/ErrorHandling.h"
#include "Trelmo/LateBound.h"
#include "platform/base/ComError.h"

#include <algorithm>

namespace {

// The properties a document carries: those written by value, as an object reference has no text form that could
// be read back.
bool isSetting(const Property& property)
{
    // A property qualifies when it is writable and has no object-reference setter, which leaves
    // out the font object itself.
    return !property.ReadOnly() && (property.GetInvokeKinds() & Property::SetAccessor) == 0;
}

} // namespace

// Each instance starts with a new font of its own until setFontObject shares another.
Fontobj::Fontobj() : font_(makeCom<StdFont>()) {}

Fontobj::~Fontobj() = default;

QUuid Fontobj::classId()
{
    static const QUuid id = QUuid::fromString(u"{F68B030E-4880-473D-96DA-2F7B7ADCFB79}");
    return id;
}

QUuid Fontobj::interfaceId()
{
    static const QUuid id = QUuid::fromString(u"{53F618D7-FCAD-405A-900E-F7DF1493B58D}");
    return id;
}

bool Fontobj::supportsInterface(const QUuid& iid) const
{
    return iid == interfaceId() || ComObject::supportsInterface(iid);
}

StdFont& Fontobj::font() const
{
    if (!font_)
        throw ComError::standard(ErrorNumbers::ObjectNotSet);
    return *font_;
}

Properties& Fontobj::propertyList()
{
    // Reflected on first use only; later calls return the same list.
    if (!properties_) {
        auto list = makeCom<Properties>();
        list->Refresh(this);
        properties_ = list;
    }
    return *properties_;
}

QString Fontobj::GetXML()
{
    return WithLibraryError("ScribexSettings:GetXML prperty", [&] {
        const auto doc = makeCom<Doc>();
        QString rootKey;
        // The root is added with no parent key; rootKey then names the node that the children
        // below are added under.
        const DocNodePtr root = doc->Add(QString(), enumRelationship(0), rootKey, QStringLiteral("Font"));
        root->Attributes()->Add(QStringLiteral("Type"), QStringLiteral("Font"));
        for (const PropertyPtr& p : propertyList().NewEnum()) {
            if (!isSetting(*p))
                continue;
            const DocNodePtr node =
                doc->Add(rootKey, iagChild, QString(), p->Name(), AutomationCoercion::toVariant(p->Value()));
            node->Attributes()->Add(QStringLiteral("Type"), p->TypeName());
        }
        QString text = doc->WriteXML(true);
        doc->Clear();
        return text;
    });
}

void Fontobj::SetXML(const QString& RHS)
{
    WithLibraryError("ScribexSettings:SetXML prperty", [&] {
        const auto doc = makeCom<Doc>();
        doc->ReadXML(RHS);
        const std::vector<PropertyPtr> properties = propertyList().NewEnum();
        const auto isSettingName = [&](const QString& name) {
            return std::any_of(properties.begin(), properties.end(), [&](const PropertyPtr& p) {
                return isSetting(*p) && p->Name().compare(name, Qt::CaseInsensitive) == 0;
            });
        };
        const int32_t count = doc->Count();
        // Nodes are numbered from 1; only those whose parent is named Font count, so the root
        // itself and any nodes nested deeper are skipped.
        for (int32_t i = 1; i <= count; ++i) {
            const DocNodePtr node = doc->Item(Variant(i));
            const DocNodePtr parent = node->Parent();
            if (!parent || parent->Name().compare(QLatin1String("Font"), Qt::CaseInsensitive) != 0)
                continue;
            // An unknown or object-typed name raises before anything is set for it, and settings
            // applied before it stay in place.
            if (!isSettingName(node->Name()))
                LateBound::raiseNoSuchMember(node->Name());
            LateBound::put(this, node->Name(), AutomationCoercion::fromVariant(node->Value()));
        }
        doc->Clear();
    });
}
