#include "support/QtApp.h"

#include <QApplication>

void ensureQtApp()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv); // never deleted: Qt objects may outlive main
    (void)app;
}
