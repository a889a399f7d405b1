// Start-up measured from outside, with 500 faces installed in a private font configuration: the time from starting
// the RM3 tool as a process to its first paint, beside the same for a minimal Qt widget program, both started in
// turn in each iteration, so both include the process start, QApplication and the font database. A hook preloaded
// into each reports its first paint and ends it. "ratio" is the tool's time over the minimal program's, "ratio_text"
// over the same program showing a line of text (which makes Qt load its font database). Run with
// QT_QPA_PLATFORM=offscreen or under a display.
//
// The tool asks a printer on each serial port for its figures before it shows its window, and waits for the answer;
// on a machine whose serial port has nothing attached that wait (seconds) is all one sees. Run as root, the tool is
// started with the machine's serial ports hidden (in a mount namespace of its own, an empty folder over
// /sys/class/tty), so that the figure is the start-up's own; the minimal programs are started through the same
// wrapper (unshare, sh, mount), so that its time is in every figure. Otherwise the ports are as they are
// ("ports_hidden" says which).
#include "ManyFaces.h"
#include "support/RegisteredLibrary.h"
#include "support/TestApplication.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <chrono>
#include <optional>
#include <unistd.h>

namespace {
using Clock = std::chrono::steady_clock;

struct Started {
    Clock::duration untilPainted{};
    QByteArray window;
};

// Starts the program and waits for the hook's line; empty when it does not come within 20 s.
std::optional<Started> startUntilPainted(const QString& program, const QStringList& arguments,
                                         const QProcessEnvironment& env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const auto t0 = Clock::now();
    process.start(program, arguments);
    std::optional<Started> started;
    const auto deadline = t0 + std::chrono::seconds(20);
    while (Clock::now() < deadline && !process.canReadLine()) {
        if (!process.waitForReadyRead(100) && process.state() == QProcess::NotRunning)
            break;
    }
    if (process.canReadLine()) {
        started = Started{Clock::now() - t0, process.readLine().trimmed()};
        started->window.replace("painted ", "");
    }
    if (!process.waitForFinished(2000)) {
        process.kill();
        process.waitForFinished(2000);
    }
    return started;
}

void BM_ProcessFirstPaintOverMinimal(benchmark::State& state)
{
    TestApplication::ensure();
    ManyFaces faces(500);
    const RegisteredLibrary library;
    QTemporaryDir runtime;
    if (!faces.isValid() || !runtime.isValid()) {
        state.SkipWithError("no font configuration");
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FONTCONFIG_FILE"), faces.configFile());
    env.insert(QStringLiteral("NUDO_REGISTRY_DIR"), library.registry());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString hook = testenv::binDir() + QStringLiteral("/libfirst_paint_hook.so");
    const QString tool = testenv::binDir() + QStringLiteral("/RM3Conf");
    const QString minimal = testenv::binDir() + QStringLiteral("/minimal_window");
    // The hook goes into the programs measured only, not into the wrapper's own programs.
    QProcessEnvironment direct = env;
    direct.insert(QStringLiteral("LD_PRELOAD"), hook);
    const QString empty = runtime.filePath(QStringLiteral("no-ports"));
    const bool hidePorts = geteuid() == 0 && QDir().mkpath(empty) && QFile::exists(QStringLiteral("/usr/bin/unshare"));
    // Every program is started the same way, so the wrapper's own time is in each figure alike.
    const auto started = [&](const QString& program, const QStringList& arguments) {
        if (!hidePorts)
            return startUntilPainted(program, arguments, direct);
        QStringList wrapped = {QStringLiteral("-m"), QStringLiteral("--propagation"), QStringLiteral("private"),
                               QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                               QStringLiteral("mount --bind \"$1\" /sys/class/tty && shift && LD_PRELOAD=\"$1\" && "
                                              "shift && export LD_PRELOAD && exec \"$@\""),
                               QStringLiteral("sh"), empty, hook, program};
        return startUntilPainted(QStringLiteral("/usr/bin/unshare"), wrapped + arguments, env);
    };
    Clock::duration main{};
    Clock::duration reference{};
    Clock::duration labelled{};
    for (auto _ : state) {
        const auto a = started(tool, {});
        const auto b = started(minimal, {});
        const auto c = started(minimal, {QStringLiteral("--label")});
        if (!a || !b || !c) {
            state.SkipWithError("a program did not paint");
            return;
        }
        if (a->window != "FrmFntDown") {
            state.SkipWithError(("the tool painted " + a->window + " first").constData());
            return;
        }
        main += a->untilPainted;
        reference += b->untilPainted;
        labelled += c->untilPainted;
    }
    state.counters["ratio"] = double(main.count()) / double(reference.count());
    state.counters["main_ms"] = std::chrono::duration<double, std::milli>(main).count() / double(state.iterations());
    state.counters["minimal_ms"] =
        std::chrono::duration<double, std::milli>(reference).count() / double(state.iterations());
    // Beside a minimal window with a line of text, which loads the font database as the tool's window does.
    state.counters["ratio_text"] = double(main.count()) / double(labelled.count());
    state.counters["text_ms"] = std::chrono::duration<double, std::milli>(labelled).count() / double(state.iterations());
    state.counters["ports_hidden"] = hidePorts ? 1 : 0;
}
} // namespace

BENCHMARK(BM_ProcessFirstPaintOverMinimal)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK_MAIN();
