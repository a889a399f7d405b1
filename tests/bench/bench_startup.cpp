// Start-up with 500 faces installed: the RM3 tool's main window made, shown and painted for the first time (its
// start-up work runs as it is shown), beside a minimal Qt window made, shown and painted, in the same iteration:
// "ratio" is the main window's time over the minimal one's. Run with QT_QPA_PLATFORM=offscreen or under a display.
#include "ManyFaces.h"
#include "RM3/RM3Params.h"
#include "modeltool/common/MyCommon.h"
#include "modeltool/window/FrmFntDown.h"
#include "modeltool/window/ModelTool.h"
#include "platform/registry/Registry.h"
#include "platform/system/SystemLocale.h"
#include "support/FakeMessageBox.h"
#include "support/RegisteredLibrary.h"
#include "support/TestApplication.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <benchmark/benchmark.h>
#include <chrono>

namespace {
// Notes the first paint of the window it watches.
class PaintWatch : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

// Shows the window and runs events until it has been painted.
template <class Window> void showAndPaint(Window& window)
{
    PaintWatch watch;
    window.installEventFilter(&watch);
    window.show();
    while (!watch.painted)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    window.removeEventFilter(&watch);
}

void BM_FirstPaintOverMinimalWindow(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    TestApplication::ensure();
    ManyFaces faces(500);
    if (!faces.isValid()) {
        state.SkipWithError("no font configuration");
        return;
    }
    FontCatalog::setCurrent(faces.catalog());
    const RegisteredLibrary library;
    FakeMessageBox boxes;
    SystemLocale::setOverride(SystemLocale::Info{});
    ModelTool::installServices(RM3Params(), boxes);
    ModelParams::setProgramFolder(testenv::binDir());
    Clock::duration main{};
    Clock::duration minimal{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            const auto window = ModelTool::makeMainWindow([] { return std::make_unique<FrmFntDown>(); }, {});
            showAndPaint(*window);
            const auto t1 = Clock::now();
            main += t1 - t0;
        }
        MyCommon::ReleaseAppInfo();
        const auto t2 = Clock::now();
        {
            QWidget window;
            window.resize(640, 480);
            showAndPaint(window);
            minimal += Clock::now() - t2;
        }
    }
    state.counters["ratio"] = double(main.count()) / double(minimal.count());
    state.counters["main_ms"] = std::chrono::duration<double, std::milli>(main).count() / double(state.iterations());
    state.counters["minimal_ms"] =
        std::chrono::duration<double, std::milli>(minimal).count() / double(state.iterations());
    testenv::unmountAdapterRegistryView();
    ModelParams::setProgramFolder(QString());
    SystemLocale::setOverride(std::nullopt);
    FontCatalog::setCurrent(nullptr);
}
} // namespace

BENCHMARK(BM_FirstPaintOverMinimalWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
