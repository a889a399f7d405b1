// Loaded into a program with LD_PRELOAD: when the program's first widget has been painted, writes a line naming the
// window painted to the standard output and ends the process at once, without its shutdown. A harness that starts
// the program and waits for that line measures its start-up from outside.
#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace {
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QObject* parent) : QObject(parent) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType()) {
            seen_ = true;
            const QByteArray window = static_cast<QWidget*>(watched)->window()->metaObject()->className();
            // Reported once the paint has run.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [window] {
                    std::printf("painted %s\n", window.constData());
                    std::fflush(stdout);
                    std::_Exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool seen_ = false;
};

void installFirstPaint()
{
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(new FirstPaint(app));
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(installFirstPaint)
