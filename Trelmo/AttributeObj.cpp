/*
 * Holds one attribute's name and value and converts it to and from the text a start tag carries.
 * GetText writes numbers with the caller's decimal separator, texts in double quotes and booleans
 * as TRUE or FALSE, and ParseText reads those forms back. The class and interface identifiers are
 * fixed. supportsInterface answers for that interface before deferring to the base object.
 */
#include "Trelmo/AttributeObj.h"

#include "platform/base/ComError.h"
#include "platform/system/SystemLocale.h"

QUuid AttributeObj::classId()
{
    static const QUuid id = QUuid::fromString(u"{8FF42A24-6740-474B-8DB1-3EE8B29D5E49}");
    return id;
}

QUuid AttributeObj::interfaceId()
{
    static const QUuid id = QUuid::fromString(u"{11ED9367-14F7-4F20-B066-7E64F7EDF1C8}");
    return id;
}

bool AttributeObj::supportsInterface(const QUuid& iid) const
{
    return iid == interfaceId() || ComObject::supportsInterface(iid);
}

QString AttributeObj::GetText(QChar decimalSeparator) const
{
    // Name w with Double 1.5 and separator ',' gives w=1,5, text abc gives w="abc", and any other
    // kind gives w= alone.
    QString text = name_ + QLatin1Char('=');
    switch (value_.type()) {
    case Variant::Type::Integer:
    case Variant::Type::Long:
    case Variant::Type::Single:
    case Variant::Type::Double: text += value_.toText(decimalSeparator); break;
    case Variant::Type::String: text += QLatin1Char('"') + value_.stringValue() + QLatin1Char('"'); break;
    case Variant::Type::Boolean: text += value_.boolValue() ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); break;
    default: break; // other kinds carry no value text
    }
    return text;
}

void AttributeObj::ParseText(const QString& text)
{
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    // Without '=' neither the name nor the value changes.
    if (eq < 0)
        return;
    name_ = text.left(eq);
    const QString valueText = text.mid(eq + 1);
    if (valueText == QLatin1String("TRUE")) {
        value_ = true;
    } else if (valueText == QLatin1String("FALSE")) {
        value_ = false;
    } else if (valueText.startsWith(QLatin1Char('"')) && valueText.endsWith(QLatin1Char('"'))) {
        if (valueText.size() < 2)
            throw ComError::standard(ErrorNumbers::InvalidProcedureCall);
        // Only the outer quotes are removed; quotes inside the value stay.
        value_ = valueText.mid(1, valueText.size() - 2);
    } else if (SystemLocale::isNumeric(valueText)) {
        // A number comes back as its text, not as a number.
        value_ = valueText;
    }
}
