// Glyph rasterising: the 224 characters U+0020..U+00FF drawn one at a time into the 2048 x 480 surface and read
// back as whole rows (what the font engine does per glyph), beside a plain FreeType loop that renders the same
// glyphs bi-level.
#include "platform/raster/LogFont.h"
#include "platform/raster/RasterFont.h"
#include "platform/raster/RasterSurface.h"
#include "support/TestFonts.h"

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <vector>

namespace {
TestFonts& fonts()
{
    static TestFonts instance({QStringLiteral("DejaVuSans.ttf")});
    return instance;
}

std::unique_ptr<RasterFont> makeFont(int dots)
{
    LogFont lf{.height = -dots, .charSet = DEFAULT_CHARSET, .outPrecision = OUT_TT_PRECIS, .quality = PROOF_QUALITY};
    lf.setFaceName(QStringLiteral("DejaVu Sans"));
    return RasterFont::create(lf, fonts().catalog());
}

void renderAll(const RasterFont& font, RasterSurface& surface, std::vector<uint8_t>& rows)
{
    const int cell = font.cellHeight();
    for (char16_t ch = 0x20; ch <= 0xFF; ++ch) {
        surface.fillRect(0, 0, 8 * cell, cell);
        surface.textOut(font, 0, 0, ch);
        benchmark::DoNotOptimize(surface.readRows(0, cell, rows.data(), rows.size()));
    }
}

// A new font for each pass: every glyph is loaded, hinted and rendered.
void BM_LayerNewFont(benchmark::State& state)
{
    RasterSurface surface;
    std::vector<uint8_t> rows(size_t(surface.stride()) * surface.height());
    for (auto _ : state) {
        const auto font = makeFont(int(state.range(0)));
        renderAll(*font, surface, rows);
    }
    state.SetItemsProcessed(state.iterations() * 224);
}

// One font for all passes: glyphs come from the font's cache after the first pass.
void BM_LayerSameFont(benchmark::State& state)
{
    RasterSurface surface;
    std::vector<uint8_t> rows(size_t(surface.stride()) * surface.height());
    const auto font = makeFont(int(state.range(0)));
    for (auto _ : state)
        renderAll(*font, surface, rows);
    state.SetItemsProcessed(state.iterations() * 224);
}

// Making a font alone (face match from the catalog's cache, face opened, size set).
void BM_FontCreate(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(makeFont(int(state.range(0))));
}

void BM_PlainFreeType(benchmark::State& state)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FT_Init_FreeType(&library);
    if (FT_New_Face(library, TestFonts::dejaVuPath(QStringLiteral("DejaVuSans.ttf")).toUtf8().constData(), 0, &face)) {
        state.SkipWithError("no DejaVu Sans");
        FT_Done_FreeType(library);
        return;
    }
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(state.range(0)));
    for (auto _ : state)
        for (FT_ULong ch = 0x20; ch <= 0xFF; ++ch) {
            FT_Load_Char(face, ch, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO);
            benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
        }
    state.SetItemsProcessed(state.iterations() * 224);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
} // namespace

BENCHMARK(BM_LayerNewFont)->Arg(24)->Arg(64)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerSameFont)->Arg(24)->Arg(64)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FontCreate)->Arg(24)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainFreeType)->Arg(24)->Arg(64)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
