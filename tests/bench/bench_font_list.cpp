// The face list with 500 faces installed, beside fontconfig's own listing of the same faces (FcFontList with the
// same pattern and objects) in the same iteration: "ratio" is the list's time over FcFontList's.
#include "ManyFaces.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {
ManyFaces& faces()
{
    static ManyFaces instance(500);
    return instance;
}

int listPlain(FcConfig* config)
{
    FcPattern* pattern = FcPatternBuild(nullptr, FC_FONTFORMAT, FcTypeString, "TrueType", FC_SCALABLE, FcTypeBool,
                                        FcTrue, static_cast<char*>(nullptr));
    FcCharSet* ansi = FcCharSetCreate();
    FcCharSetAddChar(ansi, 'A');
    FcCharSetAddChar(ansi, 0xE9);
    FcPatternAddCharSet(pattern, FC_CHARSET, ansi);
    FcCharSetDestroy(ansi);
    FcObjectSet* objects = FcObjectSetBuild(FC_INDEX, FC_FAMILY, FC_FAMILYLANG, static_cast<char*>(nullptr));
    FcFontSet* fonts = FcFontList(config, pattern, objects);
    const int n = fonts ? fonts->nfont : 0;
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return n;
}

void BM_FaceListOverFcFontList(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    if (!faces().isValid()) {
        state.SkipWithError("no font configuration");
        return;
    }
    const auto catalog = faces().catalog();
    Clock::duration list{};
    Clock::duration plain{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(catalog->trueTypeFamilies());
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(listPlain(faces().config()));
        const auto t2 = Clock::now();
        list += t1 - t0;
        plain += t2 - t1;
    }
    FcFontSet* installed = FcConfigGetFonts(faces().config(), FcSetSystem);
    state.counters["installed"] = installed ? installed->nfont : 0;
    // FcFontList merges faces that answer alike for the objects asked (the linked copies).
    state.counters["entries"] = listPlain(faces().config());
    state.counters["families"] = double(catalog->trueTypeFamilies().size());
    state.counters["ratio"] = double(list.count()) / double(plain.count());
    state.counters["list_ms"] = std::chrono::duration<double, std::milli>(list).count() / double(state.iterations());
    state.counters["fc_ms"] = std::chrono::duration<double, std::milli>(plain).count() / double(state.iterations());
}

// The first list of a process: a catalog made anew each time (its configuration read from the cache) and listed
// once, beside a fontconfig configuration made anew and listed once.
void BM_FirstFaceListOverFcFontList(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    if (!faces().isValid()) {
        state.SkipWithError("no font configuration");
        return;
    }
    Clock::duration list{};
    Clock::duration plain{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(FontCatalog::fromConfigFile(faces().configFile())->trueTypeFamilies());
        const auto t1 = Clock::now();
        FcConfig* config = faces().makeConfig();
        benchmark::DoNotOptimize(listPlain(config));
        FcConfigDestroy(config);
        const auto t2 = Clock::now();
        list += t1 - t0;
        plain += t2 - t1;
    }
    state.counters["ratio"] = double(list.count()) / double(plain.count());
    state.counters["list_ms"] = std::chrono::duration<double, std::milli>(list).count() / double(state.iterations());
    state.counters["fc_ms"] = std::chrono::duration<double, std::milli>(plain).count() / double(state.iterations());
}
} // namespace

BENCHMARK(BM_FaceListOverFcFontList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstFaceListOverFcFontList)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
