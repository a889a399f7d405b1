// The reference for start-up: a Qt Widgets program that shows one empty 640 x 480 window; with "--label" the window
// holds a line of text, so that Qt loads its font database before the first paint as any window with text does.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(640, 480);
    if (app.arguments().contains(QStringLiteral("--label")))
        (new QLabel(QStringLiteral("Label"), &window))->move(10, 10);
    window.show();
    return app.exec();
}
