/*
 * Keeps a form's controls in naming order behind guarded pointers, finds them by name and array
 * index, and turns each widget's numeric tag into its caption through a text lookup. Deleted
 * controls stay in the list as null and are skipped.
 */
#include "modeltool/forms/NamedControls.h"

#include "modeltool/forms/Ctl.h"
#include "platform/base/ComError.h"

#include <QVariant>
#include <QWidget>

namespace {
// The text id a control's tag holds; false when the tag is no whole number.
bool captionId(const QWidget* control, int32_t& id)
{
    bool isNumber = false;
    // A tag that is empty or not a whole number leaves isNumber false, so that widget has no
    // caption id.
    id = Ctl::tag(control).toInt(&isNumber);
    return isNumber;
}
} // namespace

void NamedControls::add(QObject* control, const QString& name, int index, int textId)
{
    control->setObjectName(name);
    controls_.append(control);
    // Only an array member gets the Index property, and find tells a plain control from an array
    // member by whether that property exists.
    if (index >= 0)
        control->setProperty("Index", index);
    if (textId > 0)
        Ctl::setTag(control, textId);
}

QObject* NamedControls::find(const QString& name, int index) const
{
    for (const QPointer<QObject>& o : controls_) {
        if (!o || o->objectName() != name)
            continue;
        const QVariant at = o->property("Index");
        // With index -1 only a control without an Index property matches, so name "x" with index 0
        // never finds a plain "x".
        if (index < 0 ? !at.isValid() : (at.isValid() && at.toInt() == index))
            return o;
    }
    return nullptr;
}

bool NamedControls::forEachCaption(const std::function<bool(QWidget*, int32_t)>& apply) const
{
    // A copy: a caption's change may name or delete controls.
    const QList<QPointer<QObject>> controls = controls_;
    for (const QPointer<QObject>& c : controls) {
        auto* w = qobject_cast<QWidget*>(c.data());
        int32_t id = 0;
        if (w && captionId(w, id) && !apply(w, id))
            return false;
    }
    return true;
}

void NamedControls::applyCaptions(const Lookup& text, const QList<QObject*>& except) const
{
    QList<QWidget*> widgets;
    for (const QPointer<QObject>& c : controls_)
        if (auto* w = qobject_cast<QWidget*>(c.data()); w && !except.contains(w))
            widgets << w;
    applyCaptions(widgets, text);
}

void NamedControls::applyCaptions(const QList<QWidget*>& controls, const Lookup& text)
{
    for (QWidget* w : controls) {
        int32_t id = 0;
        if (!captionId(w, id))
            continue;
        // A lookup that raises for a missing text skips that widget and goes on with the rest.
        try {
            Ctl::setCaption(w, text(id));
        } catch (const ComError&) {
        }
    }
}
