// The 3D text window in the application on the headless window layer, with the system's
// installed fonts and a new project as the program starts one.
//
// OK on a twenty-character title: the window's OK from the press to its end: the text written
// into the block, laid out, its font loaded, its twenty character objects built by the object
// manager and the animation evaluated again at the current frame. The window is made and the
// title typed untimed; a new project replaces the characters untimed after each press. Aim: under
// 500 ms to the repainted 3D view (the 3D view's repaint is not in this measurement: the headless
// layer has no OpenGL view).
//
// Opening the window: the window made on a new empty block (the controls, the font pane over the
// installed fonts, the block loaded) and painted once. Aim: under 100 ms.
//
//   xvfb-run -a taskset -c 3 build/dev/bench/bench_text_dialog --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/services/app_managers.h"
#include "app/text/orvik_text_dialog.h"
#include "app/text/orvik_text_edit.h"
#include "app/tolbrent_app.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "document/preferences.h"
#include "document/scene_manager.h"
#include "platform/ui/platform_ui.h"
#include "platform/ui/test_input.h"
#include "text/font_catalogue.h"
#include "text/orvik_text_manager.h"
#include "text/text_block.h"
#include "toolkit/window/vq_loops.h"

namespace {

constexpr const char* kTitle = "Twenty Char Title 26";

// The application made on the headless layer, a new project open and the font list built.
class AppHost {
  public:
    AppHost() {
        platform::Options options;
        options.testClock = true;
        platform::init(options);
        vqSetAppWindows(nullptr, nullptr, nullptr);
        app = std::make_unique<TolbrentApp>();
        app->init();
        newProject();
        app->textManager()->buildFontList(nullptr, false);
    }
    void newProject() {
        app->sceneManager()->openProject(nullptr, TolbrentApp::projectOpenOptions(false));
    }
    ~AppHost() {
        app.reset();
        getFontList().deleteAll();
        platform::shutdown();
    }

    TextDialogContext context() const {
        TextDialogContext c;
        c.textManager = app->textManager();
        c.prefs = app->preferences();
        c.sceneManager = app->sceneManager();
        c.objectManager = app->objectManager();
        c.trackManager = app->trackManager();
        return c;
    }
    SceneX& document() const { return *app->documentScene(); }

    std::unique_ptr<TolbrentApp> app;
};

// The window on a new block of the document, its typing in the installed DejaVu Sans.
std::unique_ptr<OrvikTextDialog> openOnNewBlock(AppHost& host, TextBlock*& block) {
    block = new TextBlock(&host.document(), "Bench Block");
    return std::make_unique<OrvikTextDialog>(vqRect(0, 0, 990, 500), "3D Text", block, 100, 100,
                                             "DejaVu Sans", false, false, host.context());
}

void BM_OkOnTwentyCharacterTitle(benchmark::State& state) {
    AppHost host;
    int characters = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TextBlock* block = nullptr;
        std::unique_ptr<OrvikTextDialog> dialog = openOnNewBlock(host, block);
        dialog->getTextEdit()->insertText(kTitle);
        state.ResumeTiming();
        dialog->onCommand({OrvikTextDialog::kOk, 0, 0});
        state.PauseTiming();
        characters = dialog->getTextBlock() ? dialog->getTextBlock()->getCharCount() : 0;
        dialog.reset();
        vqRunModalLoop(nullptr);  // takes the end of the loop the OK asked for
        host.newProject();
        state.ResumeTiming();
    }
    state.counters["characters"] = double(characters);
}
BENCHMARK(BM_OkOnTwentyCharacterTitle)->Unit(benchmark::kMillisecond);

void BM_OpenTextWindow(benchmark::State& state) {
    AppHost host;
    for (auto _ : state) {
        TextBlock* block = nullptr;
        std::unique_ptr<OrvikTextDialog> dialog = openOnNewBlock(host, block);
        dialog->redrawMarked(true);
        platform::test::pumpUntilIdle();
        state.PauseTiming();
        dialog.reset();
        delete block;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenTextWindow)->Unit(benchmark::kMillisecond);

}  // namespace
