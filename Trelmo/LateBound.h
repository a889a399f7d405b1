#pragma once

#include <QMetaProperty>
#include <QObject>
#include <QString>
#include <QVariant>

// Property calls by member name on a QObject, as an automation client makes them: the name is matched without
// regard to case, the argument is converted to the property's type (AutomationCoercion), and only declared
// properties are reached (a name the class does not declare raises error 438; nothing is ever added to the
// object). A missing object raises error 91.
class LateBound {
public:
    static QVariant get(const QObject* object, const QString& name);
    static void put(QObject* object, const QString& name, const QVariant& value);

    // The declared property of that name (exact spelling first, then ignoring case); an invalid one when none.
    static QMetaProperty find(const QMetaObject& meta, const QString& name);

    // Error 438, the automation world's answer for a member an object does not have.
    [[noreturn]] static void raiseNoSuchMember(const QString& name);
};
