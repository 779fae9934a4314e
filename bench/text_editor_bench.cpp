// The 3D text editor's controls on the headless window layer with the system's installed fonts.
//
// Typing: one character typed into a 5,000-character block (wrapped at 600 pixels, about a
// hundred lines), from the key through the editor's handling to its repaint (the whole text laid
// out and drawn again, as every paint does). Each typed character is taken back untimed, so that
// every key types into 5,000 characters. Aim: under 16 ms, one display frame.
//
// Opening the font pane: a pane made over a list of 500 font entries (the catalogue's entries
// repeated until there are 500, each family keeping its styles) and painted once, with previews
// in each row's own face. Aim: under 100 ms.
//
//   taskset -c 6 build/dev/bench/bench_text_editor --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true      (one command line)

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/text/orvik_font_pane.h"
#include "app/text/orvik_text_edit.h"
#include "core/scene_x.h"
#include "platform/ui/key.h"
#include "platform/ui/platform_ui.h"
#include "platform/ui/resources.h"
#include "platform/ui/test_input.h"
#include "platform/ui/window_focus.h"
#include "resources/product_resources.h"
#include "text/font_catalogue.h"
#include "text/orvik_text_manager.h"
#include "text/text_block.h"
#include "toolkit/controls/vq_tabbed_window.h"

namespace {

constexpr int kBlockLength = 5000;
constexpr int kPaneEntries = 500;

// The window layer, the product's resources, a shown top-level window and the font catalogue.
class EditorHost {
  public:
    EditorHost() {
        platform::Options options;
        options.testClock = true;
        platform::init(options);
        previous_ = platform::Resources::install(&productResources());
        vqWindowOptions windowOptions;
        windowOptions.topLevel = true;
        window = std::make_unique<vqTabbedWindow>(vqRect(0, 0, 900, 700), nullptr, "Text",
                                                  windowOptions);
        window->create();
        platform::setActive(window->getNativeHandle());
        getFontList().deleteAll();
        manager.buildFontList(nullptr, true);
    }
    ~EditorHost() {
        window.reset();
        getFontList().deleteAll();
        platform::Resources::install(previous_);
        platform::shutdown();
    }

    OrvikTextManager manager;
    std::unique_ptr<vqTabbedWindow> window;

  private:
    const platform::ResourceTables* previous_ = nullptr;
};

void BM_TypeIntoFiveThousandCharacters(benchmark::State& state) {
    EditorHost host;
    SceneX scene;
    TextAttr typing;
    typing.Name = "DejaVu Sans";
    typing.Size = 24;
    auto* object = new TextBlock(&scene, "Long Block");
    TextBlock* editor = object->findEditorBlock();
    const std::string words = "typing into a long block of text ";
    for (int i = 0; i < kBlockLength; ++i)
        editor->insertChar(i, words[size_t(i) % words.size()], typing, false);
    auto edit = std::make_unique<OrvikTextEdit>(vqRect(0, 0, 880, 680), host.window.get(), 30,
                                                600, *object, typing);
    edit->setKeyboardFocus(edit.get());
    edit->setSelection(kBlockLength / 2, 0);
    host.window->redrawMarked(true);
    platform::test::pumpUntilIdle();
    for (auto _ : state) {
        platform::test::text("x");
        platform::test::pumpUntilIdle();
        host.window->redrawMarked(true);
        state.PauseTiming();
        edit->getTextBlock()->removeCharBefore(edit->getCaret());
        edit->setSelection(edit->getCaret() - 1, 0);
        state.ResumeTiming();
    }
    state.counters["characters"] = double(edit->getTextBlock()->getCharCount());
    state.counters["lines"] = double(edit->getLines().size());
    edit.reset();
}
BENCHMARK(BM_TypeIntoFiveThousandCharacters)->Unit(benchmark::kMillisecond);

void BM_OpenFontPaneWithFiveHundredFonts(benchmark::State& state) {
    EditorHost host;
    const InstalledFontArray& installed = host.manager.getMenuFonts();
    InstalledFontArray entries;
    // Whole families are repeated, so that every family entry keeps its styles after it.
    for (int i = 0; entries.count() < kPaneEntries && installed.count() > 0;) {
        const int members = std::max(installed[i].familyMemberCount, 0);
        for (int k = 0; k <= members && i + k < installed.count(); ++k)
            entries.append(installed[i + k]);
        i = (i + members + 1) % installed.count();
    }
    for (auto _ : state) {
        OrvikFontPane pane(vqRect(0, 0, 320, 680), host.window.get(), 34, entries, 0);
        pane.selectFontByIndex(1);
        host.window->redrawMarked(true);
        platform::test::pumpUntilIdle();
    }
    state.counters["entries"] = double(entries.count());
}
BENCHMARK(BM_OpenFontPaneWithFiveHundredFonts)->Unit(benchmark::kMillisecond);

}  // namespace
