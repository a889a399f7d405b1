#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <utility>

class QComboBox;

// Fills lists as the program fills them: no handler runs. Used below the form helpers (Ctl), by the language
// service and the font engine, which fill lists but know nothing of the event rule.
namespace QuietList {
// Replaces the entries (text and item data) and leaves nothing selected.
void fill(QComboBox* list, const QList<std::pair<QString, int32_t>>& entries);
// Appends the texts; the selection and any typed text stay as they were.
void append(QComboBox* list, const QStringList& texts);
// Puts the text typed in an editable list's box back, without a signal, when a change of the entries replaced it.
void restoreTyped(QComboBox* list, const QString& typed);
} // namespace QuietList
