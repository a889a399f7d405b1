// The RM3 configuration tool.
#include "RM3/RM3Program.h"
#include "modeltool/forms/QtMessageBox.h"
#include "modeltool/window/FrmFntDown.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QtMessageBox messageBoxes;
    RM3Program::installServices(messageBoxes);
    const std::unique_ptr<FrmFntDown> window = RM3Program::makeMainWindow(app.arguments().mid(1));
    window->show();
    const int result = app.exec();
    MessageBoxService::setInstance(nullptr);
    return result;
}
