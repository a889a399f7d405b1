#pragma once

#include <QString>
#include <cstdint>

// The program's message boxes. A style adds one button set, one icon and optionally the default button; the
// answer is the button pressed. The model tools install a box of the window system at start-up; without one
// the message goes to the log and the answer is the one Escape would give.
class MessageBoxService {
public:
    // Button sets.
    static constexpr int32_t OkOnly = 0;
    static constexpr int32_t OkCancel = 1;
    static constexpr int32_t AbortRetryIgnore = 2;
    static constexpr int32_t YesNoCancel = 3;
    static constexpr int32_t YesNo = 4;
    static constexpr int32_t RetryCancel = 5;
    // Icons.
    static constexpr int32_t Critical = 16;
    static constexpr int32_t Question = 32;
    static constexpr int32_t Exclamation = 48;
    static constexpr int32_t Information = 64;
    // Default button: the first unless one of these is added.
    static constexpr int32_t DefaultButton2 = 256;
    static constexpr int32_t DefaultButton3 = 512;
    // Answers.
    static constexpr int32_t AnswerOk = 1;
    static constexpr int32_t AnswerCancel = 2;
    static constexpr int32_t AnswerAbort = 3;
    static constexpr int32_t AnswerRetry = 4;
    static constexpr int32_t AnswerIgnore = 5;
    static constexpr int32_t AnswerYes = 6;
    static constexpr int32_t AnswerNo = 7;

    virtual ~MessageBoxService() = default;
    // Shows text modally with the style's buttons and icon under title; returns the answer.
    virtual int32_t show(const QString& text, int32_t style, const QString& title);

    static int32_t buttonSet(int32_t style) { return style & 0x0F; }
    static int32_t icon(int32_t style) { return style & 0x70; }
    // The answer of the Escape key (or of closing the box) for a style: Cancel where there is one, else the
    // single or the safer button.
    static int32_t escapeAnswer(int32_t style);

    static MessageBoxService& instance();
    // nullptr restores the logging stand-in.
    static void setInstance(MessageBoxService* service);
};
