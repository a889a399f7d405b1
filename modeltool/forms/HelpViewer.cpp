#include "modeltool/forms/HelpViewer.h"

#include "modeltool/common/CInfo.h"
#include "modeltool/common/ModelParams.h"
#include "modeltool/common/MyCommon.h"
#include "platform/system/MessageBoxService.h"
#include "platform/system/ProcessStarter.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

QString HelpViewer::TopicPage(int32_t topicTextId)
{
    const QString folder = QDir::cleanPath(QDir(ModelParams::programFolder()).absolutePath());
    const QString page =
        QDir::cleanPath(folder + MyCommon::AppInfo().GetLanguage(5000) + MyCommon::AppInfo().GetLanguage(topicTextId));
    // The texts come from a file anyone may edit: they may pick a page of the help, nothing outside the program's
    // folder.
    if (!page.startsWith(folder + QLatin1Char('/')) || !QFileInfo(page).isFile())
        return QString();
    return page;
}

void HelpViewer::ShowTopic(int32_t topicTextId)
{
    const QString page = TopicPage(topicTextId);
    // A file URL never starts with "-", so the browser cannot take it for an option.
    if (page.isEmpty() || !ProcessStarter::instance().startDetached(
                              QString::fromLatin1(Browser), {QUrl::fromLocalFile(page).toString(QUrl::FullyEncoded)}))
        MyCommon::AppInfo().MyMsg(5001, MessageBoxService::Exclamation);
}
