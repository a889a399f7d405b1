/*
 * Formats a numbered error as one line of text and shows it in a critical message box.
 */
#include "modeltool/forms/ErrorBox.h"

#include "modeltool/common/Globals.h"
#include "platform/base/ComError.h"
#include "platform/system/MessageBoxService.h"

QString ErrorBox::Text(const ComError& error, int blanks)
{
    // For error 5 with the default 3 blanks the text begins with "5" and three spaces.
    return QString::number(error.number()) + QString(blanks, QLatin1Char(' ')) + error.description();
}

void ErrorBox::Show(const ComError& error, int blanks)
{
    MessageBoxService::instance().show(Text(error, blanks), MessageBoxService::Critical, Globals::AppTitle);
}
