#pragma once

#include <QString>
#include <cstdint>

// The help beside the program, one HTML page per topic and language, opened in the desktop's browser.
// Text 5000 names the help folder below the program's folder ("/help/"), a topic text (5011 to 5015 for the main
// window's pages) the page's file. The page is looked for in the help folder's folder of the current language
// ("help/German/"), then of English, then in the help folder itself. The browser is started through
// ProcessStarter as "xdg-open" with the page's file URL as its one argument.
class HelpViewer {
public:
    static constexpr const char* Browser = "xdg-open";
    static constexpr const char* FallbackLanguage = "English";

    // Opens the page of a topic and does not wait for the browser. When the page is missing, the opener does not
    // start or it ends with an error (no browser to hand the page to): text 5001 with the exclamation icon. A text
    // missing from the language file raises 326.
    static void ShowTopic(int32_t topicTextId);
    // The page of a topic; empty when the texts name no file inside the program's folder.
    static QString TopicPage(int32_t topicTextId);
};
