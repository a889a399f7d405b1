#pragma once

#include "platform/system/MessageBoxService.h"

#include <QMessageBox>
#include <memory>

// The message boxes of the model tools: a modal QMessageBox over the active window.
class QtMessageBox : public MessageBoxService {
public:
    int32_t show(const QString& text, int32_t style, const QString& title) override;

    // The box a style gives, not yet shown (the tests look at its icon and buttons).
    static std::unique_ptr<QMessageBox> build(const QString& text, int32_t style, const QString& title);
};
