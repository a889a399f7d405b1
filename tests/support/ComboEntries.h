#pragma once

#include <QComboBox>
#include <QStringList>

namespace testenv {
// The texts of a list's entries, in order.
inline QStringList entries(const QComboBox* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->itemText(i);
    return out;
}
} // namespace testenv
