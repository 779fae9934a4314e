// The program's commands in the application on the headless window layer, over a new project
// with one object selected.
//
//  - menuOpen: what opening a menu asks, for every command with a menu item: whether it can run
//    (computeMenuItemStates over the context brought up to date), then each item enabled or
//    greyed in the menu bar of resource 100. The registry holds the program's commands and as
//    many more as make 200 (each asking the selection, as the Edit menu's do). Aim: under 2 ms.
//  - keyToCommand: a key press from its key code and modifiers to the start of its command's run:
//    the keymap's lookup, the registry's and the command's canRun. Aim: under 0.1 ms.
//  - keyEventToCommand: the same from a key-down event as a control hands it on (runBoundKey:
//    the event's binding key and modifiers, the keymap, a copy of the context with the control
//    as its focus, the registry), in each context a control asks. Aim: under 0.1 ms.
//
//   xvfb-run -a taskset -c 3 build/release/bench/bench_commands --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/command_lists/command_lists.h"
#include "app/command_lists/command_steps.h"
#include "app/commands/command_registry.h"
#include "app/commands/keymap.h"
#include "app/menu_state.h"
#include "app/tolbrent_app.h"
#include "document/scene_manager.h"
#include "managers/orvik_object_manager.h"
#include "platform/ui/menu.h"
#include "platform/ui/msg.h"
#include "platform/ui/platform_ui.h"
#include "toolkit/window/vq_event.h"
#include "toolkit/window/vq_keys.h"
#include "toolkit/window/vq_loops.h"

namespace {

constexpr size_t kCommandCount = 200;
// The first menu item the padding commands take: beyond every item of the program's menus.
constexpr int kFirstPaddingItem = 20000;

int probeRuns = 0;

void probe(UiContext&) {
    ++probeRuns;
}

// The application made on the headless layer, a new project open with one sphere selected, the
// registry filled up to kCommandCount and a probe command bound to Ctrl+Shift+K in a view.
class AppHost {
  public:
    AppHost() {
        platform::Options options;
        options.testClock = true;
        platform::init(options);
        vqSetAppWindows(nullptr, nullptr, nullptr);
        app = std::make_unique<TolbrentApp>();
        app->init();
        app->sceneManager()->openProject(nullptr, TolbrentApp::projectOpenOptions(false));
        app->objectManager()->createPrimitiveObject(nullptr, true, 1, false, false);
        bar = platform::Menu::load(100);

        const size_t have = app->commands().all().size();
        for (size_t i = have; i < kCommandCount; ++i)
            paddingIds.push_back("bench.padding." + std::to_string(i));
        for (size_t i = 0; i < paddingIds.size(); ++i)
            paddingRows.push_back({paddingIds[i].c_str(), "Padding", kFirstPaddingItem + int(i),
                                   &commandsteps::anyObjectSelected, &probe});
        paddingRows.push_back({"bench.probe", "Probe", 0, &commandsteps::anyObjectSelected,
                               &probe});
        app->commands().add(paddingRows);
        keys.add(programKeyBindings());
        keys.add(kProbeKey);
    }
    ~AppHost() {
        bar.reset();
        app.reset();
        platform::shutdown();
    }

    static constexpr KeyBinding kProbeKey[] = {
        {KeyContext::sceneView, "Ctrl+Shift", "K", "bench.probe"},
        {KeyContext::textWindow, "Ctrl+Shift", "K", "bench.probe"},
        {KeyContext::timeline, "Ctrl+Shift", "K", "bench.probe"},
        {KeyContext::layerList, "Ctrl+Shift", "K", "bench.probe"},
        {KeyContext::swatchBin, "Ctrl+Shift", "K", "bench.probe"}};

    std::unique_ptr<TolbrentApp> app;
    std::unique_ptr<platform::Menu> bar;
    std::vector<std::string> paddingIds;
    std::vector<CommandType> paddingRows;
    Keymap keys;
};

AppHost& host() {
    static AppHost made;
    return made;
}

void menuOpen(benchmark::State& state) {
    AppHost& h = host();
    CommandRegistry& commands = h.app->commands();
    int enabled = 0;
    for (auto _ : state) {
        enabled = 0;
        for (const MenuItemState& item : computeMenuItemStates(commands, h.app->commandContext())) {
            h.bar->enable(item.id, item.enabled);
            enabled += item.enabled ? 1 : 0;
        }
        benchmark::DoNotOptimize(enabled);
    }
    state.counters["commands"] = double(commands.all().size());
    state.counters["enabled"] = enabled;
}
BENCHMARK(menuOpen)->Unit(benchmark::kMicrosecond)->UseRealTime();

void keyToCommand(benchmark::State& state) {
    AppHost& h = host();
    CommandRegistry& commands = h.app->commands();
    UiContext& context = h.app->commandContext();
    const int code = 'k';
    const uint32_t mods = platform::Mod::Ctrl | platform::Mod::Shift;
    probeRuns = 0;
    for (auto _ : state) {
        const char* id =
            h.keys.commandFor(KeyContext::sceneView, vqkeys::bindingKeyOfEventCode(code), mods);
        benchmark::DoNotOptimize(commands.run(id, context));
    }
    if (probeRuns != int(state.iterations())) state.SkipWithError("the probe did not run");
}
BENCHMARK(keyToCommand)->Unit(benchmark::kMicrosecond)->UseRealTime();

void keyEventToCommand(benchmark::State& state) {
    AppHost& h = host();
    UiContext context = h.app->commandContext();
    context.keys = &h.keys;
    const KeyContext where = KeyContext(state.range(0));
    vqEvent event;
    event.type = kEventKeyDown;
    event.data = vqKeyData{'k'};
    event.controlDown = true;
    event.shiftDown = true;
    probeRuns = 0;
    for (auto _ : state) benchmark::DoNotOptimize(runBoundKey(&context, where, event, nullptr));
    if (probeRuns != int(state.iterations())) state.SkipWithError("the probe did not run");
}
BENCHMARK(keyEventToCommand)
    ->Arg(int(KeyContext::textWindow))
    ->Arg(int(KeyContext::timeline))
    ->Arg(int(KeyContext::layerList))
    ->Arg(int(KeyContext::swatchBin))
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace
