// A settings change in a store whose key holds 1,000 values, beside writing the hive file itself (a temporary file
// beside it, synced and renamed over a copy) in the same iteration: "ratio" is the change's time over the write's.
// Also the time to fill 1,000 subkeys one by one.
#include "platform/registry/Registry.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {
// The store in a folder of its own while it lives.
class Store {
public:
    Store() { Registry::setRoot(dir_.path()); }
    ~Store() { Registry::setRoot(QString()); }
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    QString path(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

// What saving the hive's text costs: written to a temporary file, synced, renamed over the target.
bool saveFile(const QString& target, const QByteArray& text)
{
    QByteArray temporary = QFile::encodeName(target) + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.constData(), size_t(text.size())) == text.size() && ::fsync(fd) == 0;
    ::close(fd);
    return ok && ::rename(temporary.constData(), QFile::encodeName(target).constData()) == 0;
}

void BM_SetValueOverHiveWrite(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const Store store;
    HKEY key = 0;
    if (Registry::CreateKey(HKEY_CURRENT_USER, QStringLiteral("Software\\Bench"), key) != ERROR_SUCCESS) {
        state.SkipWithError("no store");
        return;
    }
    const int values = int(state.range(0));
    const auto f0 = Clock::now();
    for (int i = 0; i < values; ++i)
        Registry::SetValue(key, QStringLiteral("Value%1").arg(i), REG_SZ, "C:\\Program Files\\Nudo\\RM3\\xml");
    const auto f1 = Clock::now();
    QFile hive(store.path(QStringLiteral("HKEY_CURRENT_USER.reg")));
    if (!hive.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no hive file");
        return;
    }
    const QByteArray text = hive.readAll();
    const QString copy = store.path(QStringLiteral("copy.reg"));
    const QString name = QStringLiteral("value%1").arg(values / 2);
    Clock::duration change{};
    Clock::duration save{};
    int64_t n = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        Registry::SetValue(key, name, REG_DWORD, QByteArray::number(++n));
        const auto t1 = Clock::now();
        saveFile(copy, text);
        const auto t2 = Clock::now();
        change += t1 - t0;
        save += t2 - t1;
    }
    Registry::CloseKey(key);
    state.counters["hive_bytes"] = double(text.size());
    state.counters["fill_ms"] = std::chrono::duration<double, std::milli>(f1 - f0).count();
    state.counters["ratio"] = double(change.count()) / double(save.count());
    state.counters["change_ms"] = std::chrono::duration<double, std::milli>(change).count() / double(state.iterations());
    state.counters["save_ms"] = std::chrono::duration<double, std::milli>(save).count() / double(state.iterations());
}

// 1,000 subkeys made one by one, each with a value.
void BM_FillSubkeys(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        {
            const Store store;
            state.ResumeTiming();
            for (int i = 0; i < state.range(0); ++i) {
                HKEY key = 0;
                Registry::CreateKey(HKEY_CURRENT_USER, QStringLiteral("Software\\Bench\\Key%1").arg(i), key);
                Registry::SetValue(key, QStringLiteral("Name"), REG_SZ, "value");
                Registry::CloseKey(key);
            }
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
} // namespace

BENCHMARK(BM_SetValueOverHiveWrite)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillSubkeys)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
