/*
 * Changes combo box contents under QSignalBlocker, so no slot connected to the list or its line
 * edit runs. append saves the selection and typed text before adding and then restores both.
 * restoreTyped writes the text back only when it differs.
 */
#include "modeltool/common/QuietList.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace QuietList {

void fill(QComboBox* list, const QList<std::pair<QString, int32_t>>& entries)
{
    const QSignalBlocker block(list);
    list->clear();
    for (const auto& [text, data] : entries)
        list->addItem(text, data);
    // Index -1 clears the selection that addItem gave the first entry.
    list->setCurrentIndex(-1);
}

void append(QComboBox* list, const QStringList& texts)
{
    const int selected = list->currentIndex();
    QLineEdit* edit = list->lineEdit();
    const QString typed = edit ? edit->text() : QString();
    {
        const QSignalBlocker block(list);
        // Qt selects the first entry of a list that was empty.
        list->addItems(texts);
        // Setting the saved index back undoes that automatic selection; a saved -1 stays -1.
        list->setCurrentIndex(selected);
    }
    restoreTyped(list, typed);
}

void restoreTyped(QComboBox* list, const QString& typed)
{
    // Without a line edit (a non-editable list) there is nothing to restore.
    if (QLineEdit* edit = list->lineEdit(); edit && edit->text() != typed) {
        const QSignalBlocker blockEdit(edit);
        edit->setText(typed);
    }
}

} // namespace QuietList
