/*
 * Message boxes without a window system: show logs the style, title and text as a warning and
 * gives the Escape answer, and instance() hands out the installed service or a built-in logging
 * one.
 */
#include "platform/system/MessageBoxService.h"

#include <QDebug>

int32_t MessageBoxService::escapeAnswer(int32_t style)
{
    // Only the low four bits choose the set: style 36 (YesNo plus Question) gives 4 and so
    // AnswerNo; sets 6 to 15 fall to AnswerOk.
    switch (buttonSet(style)) {
    case OkCancel:
    case YesNoCancel:
    case RetryCancel: return AnswerCancel;
    case AbortRetryIgnore: return AnswerAbort;
    case YesNo: return AnswerNo;
    default: return AnswerOk;
    }
}

int32_t MessageBoxService::show(const QString& text, int32_t style, const QString& title)
{
    qWarning().noquote() << "Message box" << style << title << ":" << text;
    return escapeAnswer(style);
}

namespace {
MessageBoxService*& installed()
{
    static MessageBoxService* service = nullptr;
    return service;
}
} // namespace

MessageBoxService& MessageBoxService::instance()
{
    static MessageBoxService standIn;
    return installed() ? *installed() : standIn;
}

void MessageBoxService::setInstance(MessageBoxService* service)
{
    installed() = service;
}
