#include "modeltool/forms/HelpViewer.h"

#include "modeltool/common/CInfo.h"
#include "modeltool/common/ModelParams.h"
#include "modeltool/common/MyCommon.h"
#include "platform/base/ComError.h"
#include "platform/system/MessageBoxService.h"
#include "platform/system/ProcessStarter.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {
void showHelpFailure()
{
    MyCommon::AppInfo().MyMsg(5001, MessageBoxService::Exclamation);
}
} // namespace

QString HelpViewer::TopicPage(int32_t topicTextId)
{
    const QString folder = QDir::cleanPath(QDir(ModelParams::programFolder()).absolutePath());
    const QString helpFolder = folder + MyCommon::AppInfo().GetLanguage(5000);
    const QString topic = MyCommon::AppInfo().GetLanguage(topicTextId);
    QStringList languages;
    // A language name is a folder name only when it is one plain name.
    const QString current = MyCommon::AppInfo().CurrentLanguageName();
    if (!current.isEmpty() && !current.contains(QLatin1Char('/')) && current != QLatin1String(".") &&
        current != QLatin1String(".."))
        languages << current + QLatin1Char('/');
    languages << QLatin1String(FallbackLanguage) + QLatin1Char('/') << QString();
    for (const QString& language : languages) {
        const QString page = QDir::cleanPath(helpFolder + QLatin1Char('/') + language + topic);
        // The texts come from a file anyone may edit: they may pick a page of the help, nothing outside the
        // program's folder.
        if (page.startsWith(folder + QLatin1Char('/')) && QFileInfo(page).isFile())
            return page;
    }
    return QString();
}

void HelpViewer::ShowTopic(int32_t topicTextId)
{
    const QString page = TopicPage(topicTextId);
    // A file URL never starts with "-", so the browser cannot take it for an option. The opener ends once it has
    // handed the page on; an error from it means nobody shows the page.
    const auto ended = [](bool succeeded) {
        if (succeeded)
            return;
        try {
            showHelpFailure();
        } catch (const ComError&) {
            // Reported from the event loop, where nobody could take the error: the message is left out.
        }
    };
    if (page.isEmpty() ||
        !ProcessStarter::instance().startWatched(QString::fromLatin1(Browser),
                                                 {QUrl::fromLocalFile(page).toString(QUrl::FullyEncoded)}, ended))
        showHelpFailure();
}
