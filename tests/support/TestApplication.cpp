#include "support/TestApplication.h"

#include "modeltool/forms/ToolApplication.h"

#include <QApplication>

QApplication& TestApplication::ensure()
{
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *existing;
    static int argc = 1;
    static char name[] = "nudo-test";
    static char* argv[] = {name, nullptr};
    // Never deleted: tearing a QApplication down among the static destructors of Qt itself is not safe.
    static QApplication* app = new ToolApplication(argc, argv);
    return *app;
}
