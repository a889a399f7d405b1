// Time to write one 512-byte block through the port layer, to set beside the 10 ms pause the port object makes
// after each block: 1 MB to a pseudo-terminal drained by the simulated printer, and 1 MB to a print file. Wall
// time, with the program's event loop running (a 10 ms timer ticking, as a progress timer does), since the port
// object lets events run while it writes. And how late the event loop's timer runs while the printer holds the
// line with XOFF for 2 s, beside the same timer in an idle event loop. And mapping every port name (COM1-32,
// LPT1-32, as the port lists do at start-up) over this machine's own /sys, beside reading /sys/class/tty once per
// name.
#include "modeltool/common/ModelParams.h"
#include "modeltool/link/TPortIO.h"
#include "platform/devices/PortDevice.h"
#include "platform/devices/PortMap.h"

#include "support/FakeSysfs.h"
#include "support/SimulatedPrinter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <thread>

namespace {
constexpr qsizetype Block = 512;
constexpr qsizetype Total = 1024 * 1024;

void writeAll(benchmark::State& state, PortDevice& port, const QByteArray& data)
{
    for (qsizetype offset = 0; offset < data.size(); offset += Block) {
        const auto r = port.write({data.constData() + offset, size_t(Block)});
        if (r.status != PortDevice::IoStatus::Complete) {
            state.SkipWithError("write did not complete");
            return;
        }
    }
}

void setCounters(benchmark::State& state)
{
    const double blocks = double(state.iterations()) * double(Total / Block);
    // Seconds per block (the rate of blocks inverted).
    state.counters["per_block"] = benchmark::Counter(blocks, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetBytesProcessed(state.iterations() * Total);
}

void BM_WriteToTerminal(benchmark::State& state)
{
    SimulatedPrinter printer;
    PortDevice port;
    if (port.open(PortDevice::Kind::Serial, printer.devicePath()) != PortDevice::OpenResult::Opened) {
        state.SkipWithError("terminal did not open");
        return;
    }
    const QByteArray data(Total, 'x');
    for (auto _ : state) {
        writeAll(state, port, data);
        state.PauseTiming();
        printer.waitForBytes(Total, std::chrono::seconds(10));
        printer.clearReceived();
        state.ResumeTiming();
    }
    setCounters(state);
}
BENCHMARK(BM_WriteToTerminal)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteToPrintFile(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.prn"));
    const QByteArray data(Total, 'x');
    PortDevice port;
    for (auto _ : state) {
        state.PauseTiming();
        port.open(PortDevice::Kind::File, path);
        state.ResumeTiming();
        writeAll(state, port, data);
        state.PauseTiming();
        port.close();
        state.ResumeTiming();
    }
    setCounters(state);
}
BENCHMARK(BM_WriteToPrintFile)->Unit(benchmark::kMillisecond)->UseRealTime();
// The same megabyte through the port object's WritePort, with the pause after each block set to 0 so the figure is
// the object's own cost per block (block loop, event pump, time-out bookkeeping), to set beside the 10 ms pause.
void writeThroughPortObject(benchmark::State& state, const QString& portText, SimulatedPrinter* printer)
{
    ModelParams params;
    params.portBlockPauseMs = 0;
    ModelParams::install(params);
    const QByteArray data(Total, 'x');
    for (auto _ : state) {
        TPortIO port;
        port.setPortName(portText);
        if (port.OpenPort(false, 10000) != 0 || port.WritePort(data, Total) != 0) {
            state.SkipWithError("WritePort failed");
            return;
        }
        state.PauseTiming();
        port.ClosePort();
        if (printer) {
            printer->waitForBytes(Total, std::chrono::seconds(10));
            printer->clearReceived();
        }
        state.ResumeTiming();
    }
    setCounters(state);
}

void BM_WritePortToTerminal(benchmark::State& state)
{
    FakeSysfs store;
    SimulatedPrinter printer;
    PortMap::setExplicit(QStringLiteral("COM1"), printer.devicePath());
    writeThroughPortObject(state, QStringLiteral("COM1:"), &printer);
}
BENCHMARK(BM_WritePortToTerminal)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WritePortToPrintFile(benchmark::State& state)
{
    QTemporaryDir dir;
    writeThroughPortObject(state, QStringLiteral("FILE:") + dir.filePath(QStringLiteral("bench.prn")), nullptr);
}
BENCHMARK(BM_WritePortToPrintFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The largest delay of a 10 ms timer's ticks beyond its interval while it runs.
class Lateness {
public:
    Lateness()
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            worst_ = std::max(worst_, now - last_ - 10'000'000);
            last_ = now;
        });
        clock_.start();
        timer_.start();
    }
    double worstMs() const { return double(worst_) / 1e6; }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 worst_ = 0;
};

// One block written while the printer holds the line for 2 s; the same 2 s of an idle event loop beside it.
void BM_LatenessDuringStall(benchmark::State& state)
{
    FakeSysfs store;
    SimulatedPrinter printer;
    PortMap::setExplicit(QStringLiteral("COM1"), printer.devicePath());
    ModelParams::install(ModelParams{});
    double stalled = 0;
    double idle = 0;
    for (auto _ : state) {
        TPortIO port;
        port.setPortName(QStringLiteral("COM1:"));
        if (port.OpenPort(false, 10000) != 0 || !printer.stall()) {
            state.SkipWithError("no stalled line");
            return;
        }
        std::thread resume([&printer] {
            std::this_thread::sleep_for(std::chrono::seconds(2));
            printer.resume();
        });
        {
            const Lateness late;
            if (port.WritePort(QByteArray(TPortIO::BlockSize, 'x'), TPortIO::BlockSize) != 0)
                state.SkipWithError("WritePort failed");
            stalled = std::max(stalled, late.worstMs());
        }
        resume.join();
        port.ClosePort();
        {
            const Lateness late;
            QEventLoop loop;
            QTimer::singleShot(2000, &loop, &QEventLoop::quit);
            loop.exec();
            idle = std::max(idle, late.worstMs());
        }
    }
    state.counters["stalled_late_ms"] = stalled;
    state.counters["idle_late_ms"] = idle;
}
BENCHMARK(BM_LatenessDuringStall)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The names in /sys/class/tty, read once.
int countTerminals()
{
    int count = 0;
    if (DIR* dir = ::opendir("/sys/class/tty")) {
        while (::readdir(dir))
            ++count;
        ::closedir(dir);
    }
    return count;
}

void BM_MapEveryPortName(benchmark::State& state)
{
    QStringList names;
    for (int i = 1; i <= PortMap::MaxPort; ++i)
        names << QStringLiteral("COM%1").arg(i) << QStringLiteral("LPT%1").arg(i);
    QElapsedTimer clock;
    qint64 mapping = 0;
    qint64 reading = 0;
    for (auto _ : state) {
        clock.start();
        for (const QString& name : names)
            benchmark::DoNotOptimize(PortMap::devicePath(name));
        mapping += clock.nsecsElapsed();
        clock.start();
        for (qsizetype i = 0; i < names.size(); ++i)
            benchmark::DoNotOptimize(countTerminals());
        reading += clock.nsecsElapsed();
    }
    state.counters["map_ms"] = double(mapping) / 1e6 / double(state.iterations());
    state.counters["readdir_ms"] = double(reading) / 1e6 / double(state.iterations());
    state.counters["ratio"] = double(mapping) / double(reading);
    state.counters["terminals"] = countTerminals();
}
BENCHMARK(BM_MapEveryPortName)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The event loop has work as the program's has: a timer ticking while the benchmarks run.
    QTimer ticker;
    ticker.start(10);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
