// Time to write one 512-byte block through the port layer, to set beside the 10 ms pause the port object makes
// after each block: 1 MB to a pseudo-terminal drained by the simulated printer, and 1 MB to a print file.
#include "modeltool/common/ModelParams.h"
#include "modeltool/link/TPortIO.h"
#include "platform/devices/PortDevice.h"
#include "platform/devices/PortMap.h"

#include "support/FakeSysfs.h"
#include "support/SimulatedPrinter.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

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
BENCHMARK(BM_WriteToTerminal)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_WriteToPrintFile)->Unit(benchmark::kMillisecond);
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
BENCHMARK(BM_WritePortToTerminal)->Unit(benchmark::kMillisecond);

void BM_WritePortToPrintFile(benchmark::State& state)
{
    QTemporaryDir dir;
    writeThroughPortObject(state, QStringLiteral("FILE:") + dir.filePath(QStringLiteral("bench.prn")), nullptr);
}
BENCHMARK(BM_WritePortToPrintFile)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
