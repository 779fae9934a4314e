// Switching workspaces in the application on the headless window layer, with the program's real
// panels over a new project, in a workspace window of a first start on a 1280 x 1024 screen.
//
//  - workspaceSwitch: two user workspaces of the same eight panels in four frames, arranged
//    differently, shown one after the other as the workspace menu shows them (the layout fitted,
//    mended and adopted, the panels moved into their frames and laid out), each followed by the
//    redraw pass that paints what changed. One iteration is one switch. Aim: under 200 ms.
//  - layoutCopy: the reference for the tree's share: the stored layout copied and fitted alone.
//
//   taskset -c 13 build/release/bench/bench_workspace_switch --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>

#include "app/shell/frame_manager.h"
#include "app/tolbrent_app.h"
#include "app/workspace/factory_layouts.h"
#include "app/workspace/vq_frame_tree.h"
#include "app/workspace/vq_frame_window.h"
#include "app/workspace/workspace_lists.h"
#include "bench/program_fixture.h"
#include "document/scene_manager.h"
#include "platform/ui/resources.h"
#include "platform/ui/platform_ui.h"
#include "resources/product_resources.h"
#include "toolkit/window/vq_loops.h"
#include "toolkit/window/vq_window.h"

namespace {

// A leaf of the authored 800 x 560 area with its panels, the first one selected.
std::string leaf(const char* rect, std::initializer_list<int> panels) {
    std::string text = "begin vqFrameTreeNode\nSplitDirection 0\nFrameRect " + std::string(rect) +
                       "\nSplitAmount 0\n";
    for (int id : panels)
        text += "Panel " + std::to_string(id) + "\n";
    return text + "SelectedPanel 0\nend vqFrameTreeNode\n";
}

std::string split(int direction, const char* rect, int amount, const std::string& first,
                  const std::string& second) {
    return "begin vqFrameTreeNode\nSplitDirection " + std::to_string(direction) + "\nFrameRect " +
           rect + "\nSplitAmount " + std::to_string(amount) + "\n" + first + second +
           "end vqFrameTreeNode\n";
}

std::string workspaceText(const char* name, const std::string& root) {
    return "begin vqFrameTree\nName \"" + std::string(name) + "\"\nTreeType \"User\"\n" + root +
           "end vqFrameTree\n";
}

// The preview, output, object controls and list, material editor and swatches, timeline and
// animation controls: a grid of four, then a wide preview over three columns.
const std::string kGrid = workspaceText(
    "Grid", split(2, "4 4 796 556", 276,
                  split(1, "4 4 796 280", 396, leaf("4 4 400 280", {1, 0}),
                        leaf("400 4 796 280", {4, 15})),
                  split(1, "4 280 796 556", 396, leaf("4 280 400 556", {6, 8}),
                        leaf("400 280 796 556", {2, 3}))));
const std::string kWide = workspaceText(
    "Wide", split(2, "4 4 796 556", 330, leaf("4 4 796 334", {1}),
                  split(1, "4 334 796 556", 264, leaf("4 334 268 556", {4, 15, 6}),
                        split(1, "268 334 796 556", 264, leaf("268 334 532 556", {8, 0}),
                              leaf("532 334 796 556", {2, 3})))));

class AppHost {
  public:
    AppHost() {
        platform::Options options;
        options.testClock = true;
        platform::init(options);
        platform::Resources::install(&productResources());
        vqWindowOptions top;
        top.topLevel = true;
        frame = std::make_unique<vqWindow>(vqRect(0, 0, 1280, 1000), nullptr, "Frame", top);
        frame->create();
        client = std::make_unique<vqWindow>(vqRect(0, 0, 1280, 1000), frame.get(), "Client");
        client->create();
        vqSetAppWindows(frame->getNativeHandle(), client->getNativeHandle(), nullptr);
        app = std::make_unique<TolbrentApp>();
        app->init();
        app->sceneManager()->openProject(nullptr, TolbrentApp::projectOpenOptions(false));
        OrvikFrameManager& frames = *app->frameManager();
        frames.createFrameWindow(false, false);
        frames.makePanels();
        frames.showFrameWindow();
        const OrvikFrameManager::WindowPlace place = OrvikFrameManager::firstStartPlace(1280, 1024);
        frames.getWorkspace()->setClientSize(place.width, place.height);
        for (const std::string* text : {&kGrid, &kWide}) {
            FrameTreesRead read = readFrameTreesText(*text);
            if (!read.trees.empty()) frames.workspaces().adopt(std::move(read.trees.front()));
        }
        vqRunIdlePass();
    }
    ~AppHost() {
        app.reset();
        client.reset();
        frame.reset();
        vqSetAppWindows(nullptr, nullptr, nullptr);
        platform::Resources::install(nullptr);
        platform::shutdown();
    }

    std::unique_ptr<vqWindow> frame;
    std::unique_ptr<vqWindow> client;
    std::unique_ptr<TolbrentApp> app;
};

AppHost& host() {
    return benchfixture::programFixture<AppHost>();
}

void workspaceSwitch(benchmark::State& state) {
    OrvikFrameManager& frames = *host().app->frameManager();
    WorkspaceLists& lists = frames.workspaces();
    const int first = lists.findUser("Grid"), second = lists.findUser("Wide");
    if (first < 0 || second < 0) {
        state.SkipWithError("the two workspaces were not read");
        return;
    }
    int next = first;
    for (auto _ : state) {
        frames.applyUserWorkspace(next);
        vqRunIdlePass();
        next = next == first ? second : first;
    }
    state.counters["frames"] = double(frames.getWorkspace()->getTree()->frames().size());
}
BENCHMARK(workspaceSwitch)->Unit(benchmark::kMillisecond)->UseRealTime();

void layoutCopy(benchmark::State& state) {
    OrvikFrameManager& frames = *host().app->frameManager();
    vqFrameTree* stored = frames.workspaces().userWorkspace(frames.workspaces().findUser("Wide"));
    if (!stored) {
        state.SkipWithError("the workspace was not read");
        return;
    }
    const vqRect area = frames.getWorkspace()->getFramesArea();
    for (auto _ : state) {
        vqFrameTree copy(*stored, double(area.width()) / 792.0, double(area.height()) / 552.0,
                         area);
        benchmark::DoNotOptimize(copy.root.get());
    }
}
BENCHMARK(layoutCopy)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

TOLBRENT_BENCHMARK_MAIN();
