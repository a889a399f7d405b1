#include "modeltool/forms/NamedControls.h"

#include "modeltool/forms/Ctl.h"

#include <QVariant>

void NamedControls::add(QObject* control, const QString& name, int index, int textId)
{
    control->setObjectName(name);
    controls_.append(control);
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
        if (index < 0 ? !at.isValid() : (at.isValid() && at.toInt() == index))
            return o;
    }
    return nullptr;
}
