/*
 * Keeps a node's attribute pairs in a collection counted from 1 and moves them to and from a start
 * tag's attribute text. GetAttributeText joins each pair's text with single blanks.
 * ParseAttributes empties the list and rebuilds it from text, splitting at blanks while keeping
 * quoted values whole. Add reports its errors under its own name through WithLibraryError, while
 * Item and Remove pass the collection's errors through.
 */
#include "Trelmo/Attributes.h"

#include "Trelmo/ErrorHandling.h"

#include <QStringList>

QUuid Attributes::classId()
{
    static const QUuid id = QUuid::fromString(u"{C3679AB6-FA6D-4AEF-AE35-8078C64519D4}");
    return id;
}

QUuid Attributes::interfaceId()
{
    static const QUuid id = QUuid::fromString(u"{1B7CE992-C10B-4796-A761-B53F6F9C7D6D}");
    return id;
}

bool Attributes::supportsInterface(const QUuid& iid) const
{
    return iid == interfaceId() || ComObject::supportsInterface(iid);
}

AttributeObjPtr Attributes::Add(const QString& name, const Variant& value)
{
    return WithLibraryError("Attributes:Add Method", [&] {
        AttributeObjPtr attribute(new AttributeObj());
        attribute->setName(name);
        attribute->setValue(value);
        items_.add(attribute);
        return attribute;
    });
}

AttributeObjPtr Attributes::Item(const Variant& vntIndexKey)
{
    return items_.item(vntIndexKey);
}

void Attributes::Remove(const Variant& vntIndexKey)
{
    items_.remove(vntIndexKey);
}

std::vector<AttributeObjPtr> Attributes::NewEnum() const
{
    return items_.items();
}

void Attributes::Clear()
{
    // Positions start at 1 and shift down after each removal, so removing the first until none
    // remain empties the list.
    while (items_.count() > 0)
        items_.remove(1);
}

QString Attributes::GetAttributeText(QChar decimalSeparator) const
{
    QStringList texts;
    for (const auto& entry : items_)
        texts.append(entry.item->GetText(decimalSeparator));
    // Pairs w=1 and t="a b" give the text w=1 t="a b".
    return texts.join(QLatin1Char(' '));
}

void Attributes::ParseAttributes(const QString& text)
{
    qsizetype first = 0;
    qsizetype end = text.size();
    // Only blanks are trimmed at the ends; tabs and other white space stay.
    while (first < end && text[first] == QLatin1Char(' '))
        ++first;
    while (end > first && text[end - 1] == QLatin1Char(' '))
        --end;
    const QString trimmed = text.mid(first, end - first);

    // Blanks inside a quoted run (a quote up to the next quote) are hidden as "|_" so that the split below keeps
    // a quoted value whole; a quote without a partner protects nothing.
    QString protectedText;
    protectedText.reserve(trimmed.size());
    qsizetype i = 0;
    while (i < trimmed.size()) {
        const QChar c = trimmed[i];
        // The partner is the next quote after this one; without one, the quote is copied like any
        // other character.
        const qsizetype close = c == QLatin1Char('"') ? trimmed.indexOf(QLatin1Char('"'), i + 1) : -1;
        if (close < 0) {
            protectedText += c;
            ++i;
            continue;
        }
        for (qsizetype k = i; k <= close; ++k) {
            if (trimmed[k] == QLatin1Char(' '))
                protectedText += QStringLiteral("|_");
            else
                protectedText += trimmed[k];
        }
        // Scanning resumes after the closing quote, so the next quote starts a new run.
        i = close + 1;
    }

    // The old pairs go even when the new text is empty or only blanks.
    ClearAttributes();
    if (protectedText.isEmpty())
        return;
    // For example, a="x y" b=1 is protected as a="x|_y" b=1, splits into two segments, and a="x y"
    // is restored below.
    const QStringList segments = protectedText.split(QLatin1Char(' '));
    for (QString segment : segments) {
        segment.replace(QStringLiteral("|_"), QStringLiteral(" "));
        // Each segment becomes a fresh pair whose value stays the missing marker unless ParseText
        // recognises its value text.
        Add()->ParseText(segment);
    }
}
