#pragma once

#include "Trelmo/HelpPopup.h"
#include "Trelmo/HelpWindow.h"

#include <QPoint>
#include <QString>
#include <cstdint>
#include <vector>

class QWidget;

// The help viewer's commands, as the help API offers them: each takes the calling window (nullptr for none: the
// help window then has no owner) and a file text, "file.chm" or "file.chm>window" for a window type the file
// defines, and answers the handle of the help window it used (0 when it showed nothing). Windows are kept per help
// file and window name and used again; a new one is made when none is open.
class HtmlHelpControl {
public:
    struct Lookup {
        QString keywords; // ";"-separated
        QString url;      // topic shown when nothing is found; empty for none
        QString msgText;  // message shown when nothing is found and there is no url
        QString msgTitle;
        QString window; // window name; empty for the file's default
        bool indexOnFail = false;
    };
    struct Popup {
        int32_t stringId = 0;
        QString text;
        QPoint position;
        HelpPopup::Style style;
    };

    // An empty topic shows the window's home topic.
    static int32_t displayTopic(QWidget* owner, const QString& fileText, const QString& topic);
    static int32_t displayTab(QWidget* owner, const QString& fileText, HelpWindow::Tab tab);
    // The topic the file maps to a context number; 0 and nothing shown for a number it does not map.
    static int32_t helpContext(QWidget* owner, const QString& fileText, int32_t contextId);
    static int32_t keywordLookup(QWidget* owner, const QString& fileText, const Lookup& lookup);
    static int32_t aLinkLookup(QWidget* owner, const QString& fileText, const Lookup& lookup);
    // A popup with popup.text, or with text number stringId of the popup file that fileText names
    // ("file.chm::/popups.txt"). False when there is no such text.
    static bool textPopup(QWidget* owner, const QString& fileText, const Popup& popup);
    // Closes every help window and popup.
    static void closeAll();

    static HelpWindow* window(int32_t handle);
    static std::vector<HelpWindow*> windows();
    static HelpPopup* popup();

private:
    static HelpWindow* windowFor(QWidget* owner, const QString& fileText);
    static int32_t lookup(QWidget* owner, const QString& fileText, const Lookup& lookup, bool aLinks);
};
