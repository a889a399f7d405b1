#pragma once

#include "platform/system/MessageBoxService.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

// Message boxes for tests: installed while it lives, records every box and answers from a queue (OK once the
// queue is empty).
class FakeMessageBox : public MessageBoxService {
public:
    struct Shown {
        QString text;
        int32_t style;
        QString title;
    };

    FakeMessageBox();
    ~FakeMessageBox() override;
    FakeMessageBox(const FakeMessageBox&) = delete;
    FakeMessageBox& operator=(const FakeMessageBox&) = delete;

    int32_t show(const QString& text, int32_t style, const QString& title) override;

    void queueAnswer(int32_t answer) { answers.push_back(answer); }
    // The texts of the boxes shown so far, in order.
    QStringList texts() const;

    std::vector<Shown> shown;
    std::deque<int32_t> answers;

private:
    MessageBoxService* previous_;
};
