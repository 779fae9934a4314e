// Reading every glyph of a TrueType, an OpenType CFF and a Type 1 font with the system's readers,
// beside FreeType loading (unscaled, unhinted) and decomposing the same glyphs from the same bytes.
// Both sides start from the file in memory and set up the face on every run; the rate is glyphs
// per second ("items"). Our side runs three times: reading the glyph records only (second
// argument 0); reading them and setting up the outlines in ems (1), which is what making a font
// costs, each outline being built when it is first read; and that with every outline read, so
// built, too (2), the cost of a font whose every glyph is used. The program ends with the ratios
// of the two sides' times, from this one run (use --benchmark_repetitions for medians).

#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tests/support/font_file_bytes.h"
#include "text/font.h"
#include "text/true_type_font_parser.h"

namespace {

struct FontFile {
    const char* path;
    int kind;
};

constexpr FontFile kFonts[] = {
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", tolbrent::kFontFileTrueType},
    {"/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf", tolbrent::kFontFileOpenType},
    {"/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1", tolbrent::kFontFileType1},
};

// The glyphs each side reads: every glyph of an sfnt font; for Type 1 the glyphs the reader
// gives codes to, found by name in FreeType.
struct Workload {
    std::vector<uint8_t> bytes;
    IntArray glyphs;
    std::vector<unsigned> freeTypeGlyphs;
    bool ok = false;
};

const Workload& workload(int which) {
    static Workload loads[3];
    Workload& load = loads[which];
    if (load.ok || load.bytes.size()) return load;
    load.bytes = testfonts::readFile(kFonts[which].path);
    if (load.bytes.empty()) return load;
    FT_Library library;
    FT_Face face;
    FT_Init_FreeType(&library);
    if (FT_New_Memory_Face(library, load.bytes.data(), FT_Long(load.bytes.size()), 0, &face) == 0) {
        if (kFonts[which].kind == tolbrent::kFontFileType1) {
            tolbrent::Font font(true, tolbrent::kFontFileType1, "", load.bytes.data(),
                                load.bytes.size(), nullptr);
            for (const tolbrent::GlyphRecord& record : font.glyphs) {
                load.freeTypeGlyphs.push_back(
                    FT_Get_Name_Index(face, const_cast<char*>(record.glyphName.c_str())));
            }
        } else {
            for (int g = 0; g < face->num_glyphs && g < 65000; ++g) {
                load.glyphs.append(g);
                load.freeTypeGlyphs.push_back(unsigned(g));
            }
        }
        FT_Done_Face(face);
        load.ok = true;
    }
    FT_Done_FreeType(library);
    return load;
}

void readWithOurs(benchmark::State& state) {
    const int which = int(state.range(0));
    const bool buildOutlines = state.range(1) != 0;
    const bool readOutlines = state.range(1) == 2;
    const Workload& load = workload(which);
    if (!load.ok) {
        state.SkipWithError("font not installed");
        return;
    }
    const int kind = kFonts[which].kind;
    tolbrent::CharCodeArray codes;
    for (int i = 0; i < load.glyphs.count(); ++i)
        codes.append(uint16_t(256 + i));
    long glyphs = 0;
    for (auto _ : state) {
        if (kind == tolbrent::kFontFileType1) {
            tolbrent::Font type1(true, kind, "", load.bytes.data(), load.bytes.size(), nullptr);
            glyphs += type1.glyphs.count();
            if (buildOutlines) type1.buildOutlines();
            if (readOutlines) type1.outlines.buildAll();
            benchmark::DoNotOptimize(type1.outlines.waitingCount());
        } else {
            // One slot per glyph, read by glyph index.
            tolbrent::Font font;
            font.fileKind = kind;
            font.hasCharCodes = true;
            font.charCodes = codes;
            font.outlines.setCount(codes.count());
            font.advanceWidths.setCount(codes.count());
            tolbrent::TrueTypeFontParser parser(&font);
            parser.setGlyphOverride(&load.glyphs);
            parser.parseData(load.bytes.data(), load.bytes.size());
            glyphs += font.glyphs.count();
            if (buildOutlines) font.buildOutlines();
            if (readOutlines) font.outlines.buildAll();
            benchmark::DoNotOptimize(font.outlines.waitingCount());
        }
    }
    benchmark::DoNotOptimize(glyphs);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(load.freeTypeGlyphs.size()));
    state.counters["glyphs"] = double(load.freeTypeGlyphs.size());
    state.SetLabel(kFonts[which].path);
}

int countMove(const FT_Vector*, void* n) { return ++*static_cast<long*>(n), 0; }
int countLine(const FT_Vector*, void* n) { return ++*static_cast<long*>(n), 0; }
int countConic(const FT_Vector*, const FT_Vector*, void* n) { return ++*static_cast<long*>(n), 0; }
int countCubic(const FT_Vector*, const FT_Vector*, const FT_Vector*, void* n) {
    return ++*static_cast<long*>(n), 0;
}

void readWithFreeType(benchmark::State& state) {
    const int which = int(state.range(0));
    const Workload& load = workload(which);
    if (!load.ok) {
        state.SkipWithError("font not installed");
        return;
    }
    FT_Library library;
    FT_Init_FreeType(&library);
    const FT_Outline_Funcs funcs = {countMove, countLine, countConic, countCubic, 0, 0};
    long segments = 0;
    for (auto _ : state) {
        FT_Face face;
        FT_New_Memory_Face(library, load.bytes.data(), FT_Long(load.bytes.size()), 0, &face);
        for (unsigned glyph : load.freeTypeGlyphs) {
            if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0) {
                FT_Outline_Decompose(&face->glyph->outline, &funcs, &segments);
            }
        }
        FT_Done_Face(face);
    }
    benchmark::DoNotOptimize(segments);
    FT_Done_FreeType(library);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(load.freeTypeGlyphs.size()));
    state.counters["glyphs"] = double(load.freeTypeGlyphs.size());
    state.SetLabel(kFonts[which].path);
}

constexpr const char* kKindNames[3] = {"TrueType", "OpenType CFF", "Type 1"};

// Keeps each benchmark's CPU time per run (the median when runs are repeated) beside the usual
// console output.
class TimeKeeper : public benchmark::ConsoleReporter {
  public:
    // In colour on a terminal only, as the library's own console output.
    TimeKeeper() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median") medians[name] = run.GetAdjustedCPUTime();
            } else {
                singles[name] = run.GetAdjustedCPUTime();
            }
        }
    }
    // The time of a benchmark, or a negative value when it did not run.
    double time(const std::string& name) const {
        auto median = medians.find(name);
        if (median != medians.end()) return median->second;
        auto single = singles.find(name);
        return single != singles.end() ? single->second : -1;
    }

  private:
    std::map<std::string, double> medians, singles;
};

}  // namespace

// Each font's four benchmarks run one after the other (FreeType, ours reading records, ours
// setting up the outlines too, ours building every outline), so that both sides see the machine in the same state; then the ratios:
// FreeType's time over ours, above 1 where ours is faster.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    for (int which = 0; which < 3; ++which) {
        benchmark::RegisterBenchmark("readWithFreeType", readWithFreeType)
            ->Arg(which)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("readWithOurs", readWithOurs)
            ->Args({which, 0})
            ->Args({which, 1})
            ->Args({which, 2})
            ->Unit(benchmark::kMillisecond);
    }
    TimeKeeper keeper;
    benchmark::RunSpecifiedBenchmarks(&keeper);
    benchmark::Shutdown();

    std::printf("\nFreeType time / ours (above 1: ours faster)\n");
    std::printf("%-14s %10s %18s %15s\n", "font", "records", "records+outlines", "outlines read");
    for (int which = 0; which < 3; ++which) {
        const std::string index = std::to_string(which);
        const double freeType = keeper.time("readWithFreeType/" + index);
        const double records = keeper.time("readWithOurs/" + index + "/0");
        const double outlines = keeper.time("readWithOurs/" + index + "/1");
        const double everyOutline = keeper.time("readWithOurs/" + index + "/2");
        auto ratio = [&](double ours) {
            return freeType > 0 && ours > 0 ? freeType / ours : 0.0;
        };
        if (freeType < 0 || (records < 0 && outlines < 0)) continue;
        std::printf("%-14s %10.2f %18.2f %15.2f\n", kKindNames[which], ratio(records),
                    ratio(outlines), ratio(everyOutline));
    }
    return 0;
}
