/*
 * Installs itself as the MessageBoxService while it lives. show records each box, then answers
 * from the front of the queue, or with AnswerOk when the queue is empty.
 */
#include "support/FakeMessageBox.h"

FakeMessageBox::FakeMessageBox() : previous_(&MessageBoxService::instance())
{
    MessageBoxService::setInstance(this);
}

FakeMessageBox::~FakeMessageBox()
{
    MessageBoxService::setInstance(previous_);
}

int32_t FakeMessageBox::show(const QString& text, int32_t style, const QString& title)
{
    // The box is recorded first, so even boxes answered with the default appear in shown.
    shown.push_back({text, style, title});
    if (answers.empty())
        return AnswerOk;
    const int32_t answer = answers.front();
    answers.pop_front();
    return answer;
}

QStringList FakeMessageBox::texts() const
{
    QStringList list;
    for (const Shown& box : shown)
        list.append(box.text);
    return list;
}
