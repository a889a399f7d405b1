// Soft-font blocks: BuildFontData for the 224 characters of a code page (U+0020..U+00FF under printer codes 32 to
// 255) at 24, 64 and 200 dots, upright and turned, beside a plain FreeType loop that renders the same glyphs
// bi-level at the same size with the same hinting and copies each bitmap once into a buffer of its own. Each
// build sets its fonts up anew, so every glyph is loaded, hinted and rendered once per build, as it is in the
// loop.
#include "modeltool/fonts/CodePages.h"
#include "modeltool/fonts/TFontDownloader.h"
#include "platform/raster/FontCatalog.h"
#include "support/TestFonts.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <vector>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H

namespace {
TestFonts& fonts()
{
    static TestFonts instance({QStringLiteral("DejaVuSans.ttf")});
    return instance;
}

QList<int32_t> latinCodePage()
{
    QList<int32_t> list;
    for (int32_t code = 32; code <= 255; ++code)
        list.append(CodePages::characterEntry(code, code));
    return list;
}

void BM_BuildFontData(benchmark::State& state)
{
    FontCatalog::setCurrent(fonts().catalog());
    const QList<int32_t> list = latinCodePage();
    TFontDownloader renderer;
    renderer.setFontname(QStringLiteral("DejaVu Sans"));
    renderer.setFontHeight(int32_t(state.range(0)));
    const int32_t dir = int32_t(state.range(1));
    for (auto _ : state) {
        renderer.BuildFontData('a', dir, list, int32_t(list.size()));
        benchmark::DoNotOptimize(renderer.FontBlock().constData());
    }
    state.SetItemsProcessed(state.iterations() * list.size());
    state.counters["block_bytes"] = renderer.BlockLength();
    FontCatalog::setCurrent(nullptr);
}

// What the font setup alone costs (one font, the line positions and the reference glyph).
void BM_SetupFont(benchmark::State& state)
{
    FontCatalog::setCurrent(fonts().catalog());
    TFontDownloader renderer;
    renderer.setFontname(QStringLiteral("DejaVu Sans"));
    renderer.setFontHeight(int32_t(state.range(0)));
    for (auto _ : state)
        renderer.SetupFont();
    FontCatalog::setCurrent(nullptr);
}

// A FreeType face of its own, set to a size, with the hinting the catalog's library uses.
struct PlainFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The bitmaps one after the other, kept from one pass to the next as a block's storage is.
    mutable std::vector<uint8_t> copies;

    explicit PlainFace(int ppem)
    {
        FT_Init_FreeType(&library);
        FT_UInt version = TT_INTERPRETER_VERSION_35;
        FT_Property_Set(library, "truetype", "interpreter-version", &version);
        if (FT_New_Face(library, TestFonts::dejaVuPath(QStringLiteral("DejaVuSans.ttf")).toUtf8().constData(), 0,
                        &face) == 0)
            FT_Set_Pixel_Sizes(face, 0, FT_UInt(ppem));
        else
            face = nullptr;
    }
    ~PlainFace()
    {
        if (face)
            FT_Done_Face(face);
        FT_Done_FreeType(library);
    }

    void renderAll() const
    {
        size_t p = 0;
        for (FT_ULong ch = 0x20; ch <= 0xFF; ++ch) {
            FT_Load_Char(face, ch, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO);
            const FT_Bitmap& bitmap = face->glyph->bitmap;
            const size_t rowBytes = (bitmap.width + 7) / 8;
            if (copies.size() < p + rowBytes * bitmap.rows)
                copies.resize((p + rowBytes * bitmap.rows) * 2);
            for (unsigned r = 0; r < bitmap.rows; ++r, p += rowBytes)
                std::memcpy(copies.data() + p, bitmap.buffer + ptrdiff_t(r) * bitmap.pitch, rowBytes);
        }
        benchmark::DoNotOptimize(copies.data());
    }
};

void BM_PlainFreeType(benchmark::State& state)
{
    const PlainFace plain(int(state.range(0)));
    if (!plain.face) {
        state.SkipWithError("no DejaVu Sans");
        return;
    }
    for (auto _ : state)
        plain.renderAll();
    state.SetItemsProcessed(state.iterations() * 224);
}

// Both in turn within each iteration, so that the ratio holds on a machine whose speed drifts: "ratio" is the time
// of the builds over the time of the loops.
void BM_BuildOverFreeType(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    FontCatalog::setCurrent(fonts().catalog());
    const QList<int32_t> list = latinCodePage();
    TFontDownloader renderer;
    renderer.setFontname(QStringLiteral("DejaVu Sans"));
    renderer.setFontHeight(int32_t(state.range(0)));
    const int32_t dir = int32_t(state.range(1));
    const PlainFace plain(int(state.range(0)));
    if (!plain.face) {
        state.SkipWithError("no DejaVu Sans");
        return;
    }
    Clock::duration build{};
    Clock::duration loop{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        renderer.BuildFontData('a', dir, list, int32_t(list.size()));
        const auto t1 = Clock::now();
        plain.renderAll();
        const auto t2 = Clock::now();
        build += t1 - t0;
        loop += t2 - t1;
    }
    state.counters["ratio"] = double(build.count()) / double(loop.count());
    state.counters["build_ms"] = std::chrono::duration<double, std::milli>(build).count() / double(state.iterations());
    state.counters["loop_ms"] = std::chrono::duration<double, std::milli>(loop).count() / double(state.iterations());
    FontCatalog::setCurrent(nullptr);
}
} // namespace

BENCHMARK(BM_BuildFontData)
    ->ArgNames({"dots", "turned"})
    ->ArgsProduct({{24, 64, 200}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetupFont)->Arg(24)->Arg(64)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFreeType)->Arg(24)->Arg(64)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildOverFreeType)
    ->ArgNames({"dots", "turned"})
    ->ArgsProduct({{24, 64, 200}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
