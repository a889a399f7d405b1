/*
 * Maps a message style's button set, icon, default and escape answers onto a QMessageBox, runs it
 * modally, and turns the pressed standard button back into the service's answer code. A box closed
 * without one of the style's buttons gives the escape answer.
 */
#include "modeltool/forms/QtMessageBox.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <vector>

namespace {
struct ButtonAnswer {
    QMessageBox::StandardButton button;
    int32_t answer;
};

// Buttons come in the order the default-button flags count them; an unknown button set falls back
// to OK alone.
std::vector<ButtonAnswer> buttonsOf(int32_t style)
{
    using B = QMessageBox;
    using S = MessageBoxService;
    switch (S::buttonSet(style)) {
    case S::OkCancel: return {{B::Ok, S::AnswerOk}, {B::Cancel, S::AnswerCancel}};
    case S::AbortRetryIgnore:
        return {{B::Abort, S::AnswerAbort}, {B::Retry, S::AnswerRetry}, {B::Ignore, S::AnswerIgnore}};
    case S::YesNoCancel: return {{B::Yes, S::AnswerYes}, {B::No, S::AnswerNo}, {B::Cancel, S::AnswerCancel}};
    case S::YesNo: return {{B::Yes, S::AnswerYes}, {B::No, S::AnswerNo}};
    case S::RetryCancel: return {{B::Retry, S::AnswerRetry}, {B::Cancel, S::AnswerCancel}};
    default: return {{B::Ok, S::AnswerOk}};
    }
}

QMessageBox::Icon iconOf(int32_t style)
{
    switch (MessageBoxService::icon(style)) {
    case MessageBoxService::Critical: return QMessageBox::Critical;
    case MessageBoxService::Question: return QMessageBox::Question;
    case MessageBoxService::Exclamation: return QMessageBox::Warning;
    case MessageBoxService::Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}
} // namespace

std::unique_ptr<QMessageBox> QtMessageBox::build(const QString& text, int32_t style, const QString& title)
{
    auto box = std::make_unique<QMessageBox>(QApplication::activeWindow());
    box->setWindowTitle(title);
    // Messages may carry what came from outside (a printer's report): never read as markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    box->setIcon(iconOf(style));
    const auto buttons = buttonsOf(style);
    QMessageBox::StandardButtons set;
    for (const auto& b : buttons)
        set |= b.button;
    box->setStandardButtons(set);
    // DefaultButton3 wins over DefaultButton2; a default past the set's end, such as
    // DefaultButton3 with YesNo (two buttons), falls back to the first button.
    size_t defaultIndex = 0;
    if (style & DefaultButton3)
        defaultIndex = 2;
    else if (style & DefaultButton2)
        defaultIndex = 1;
    if (defaultIndex >= buttons.size())
        defaultIndex = 0;
    box->setDefaultButton(buttons[defaultIndex].button);
    const int32_t escape = escapeAnswer(style);
    // The escape button is the one whose answer equals escapeAnswer(style); when no button has
    // that answer, none is set.
    for (const auto& b : buttons) {
        if (b.answer == escape)
            box->setEscapeButton(b.button);
    }
    return box;
}

int32_t QtMessageBox::show(const QString& text, int32_t style, const QString& title)
{
    auto owned = build(text, style, title);
    // The guarded pointer tells whether the box was deleted during exec, which the unique_ptr
    // alone cannot see.
    QPointer<QMessageBox> box = owned.get();
    owned->exec();
    if (!box) {
        // The parent window went away while the box was open and took the box with it.
        (void)owned.release();
        return escapeAnswer(style);
    }
    QAbstractButton* clicked = box->clickedButton();
    // Without a clicked button the result is NoButton, which matches no entry and yields the
    // escape answer.
    const auto pressed = clicked ? box->standardButton(clicked) : QMessageBox::NoButton;
    for (const auto& b : buttonsOf(style)) {
        if (b.button == pressed)
            return b.answer;
    }
    return escapeAnswer(style);
}
