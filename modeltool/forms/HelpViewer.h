#pragma once

#include <QString>
#include <cstdint>

// The help beside the program, one HTML page per topic, opened in the desktop's browser.
// Text 5000 names the help folder below the program's folder ("/help/"), a topic text (5011 to 5015 for the main
// window's pages) the page's file; the program folder, text 5000 and the topic text joined give the page. The
// browser is started through ProcessStarter as "xdg-open" with the page's file URL as its one argument.
class HelpViewer {
public:
    static constexpr const char* Browser = "xdg-open";

    // Opens the page of a topic and does not wait for the browser. When the page is missing or the browser does
    // not start: text 5001 with the exclamation icon. A text missing from the language file raises 326.
    static void ShowTopic(int32_t topicTextId);
    // The page of a topic; empty when the texts name no file inside the program's folder.
    static QString TopicPage(int32_t topicTextId);
};
