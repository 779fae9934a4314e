// The workspace while the user resizes it or drags a rail: a frame window of eight frames, each
// with its tabs and a placeholder panel, on the headless window layer with the product's tab
// pictures. One step is the change (a new window size, or one pointer move of a rail drag), the
// relayout it causes and the repaint of what it marked. A step must stay well under a display
// frame (16 ms).
//
//   taskset -c 2 build/dev/bench/bench_workspace --benchmark_repetitions=20
//       --benchmark_report_aggregates_only=true      (one command line)

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include "app/panels/vq_panel.h"
#include "app/panels/vq_placeholder_panel.h"
#include "app/command_lists/program_panels.h"
#include "app/shell/frame_manager.h"
#include "app/workspace/vq_frame.h"
#include "app/workspace/vq_frame_holder_window.h"
#include "app/workspace/vq_frame_tree.h"
#include "app/workspace/vq_frame_window.h"
#include "platform/ui/platform_ui.h"
#include "platform/ui/resources.h"
#include "resources/product_resources.h"

namespace {

constexpr int kWideWidth = 1280;
constexpr int kWideHeight = 800;
constexpr int kNarrowWidth = 1180;
constexpr int kNarrowHeight = 740;

// Eight frames: the area split in two columns, each column in two rows, each cell split again.
class EightFrameWorkspace {
  public:
    EightFrameWorkspace() {
        platform::Options options;
        options.testClock = true;
        platform::init(options);
        previous_ = platform::Resources::install(&productResources());
        vqFrameWindowOptions windowOptions;
        windowOptions.topLevel = true;
        windowOptions.mdiChild = false;
        windowOptions.visible = true;
        window = std::make_unique<vqFrameWindow>(vqRect(0, 0, kWideWidth, kWideHeight), nullptr,
                                                 "Workspace", windowOptions, nullptr);
        for (const PanelType& entry : programPanels()) {
            const int id = int(entry.id);
            holders_[size_t(id)] = std::make_unique<vqPanel>(vqRect(0, 0, 100, 100),
                                                             window->getHolder(), entry.title, id);
            holders_[size_t(id)]->setContent(new vqPlaceholderPanel(
                window->getHolder(), entry.title, entry.contentWidth, entry.contentHeight));
        }
        vqFrameTree& tree = *window->getTree();
        vqFrameTreeNode* root = tree.root.get();
        root->frame->addPanel(holders_[1].get(), true);
        root->frame->addPanel(holders_[0].get(), false);
        tree.splitNode(4, root, holders_[4].get(), 0.4);
        tree.splitNode(2, root->first.get(), holders_[2].get(), 0.4);
        tree.splitNode(2, root->second.get(), holders_[6].get(), 0.5);
        const int more[4] = {3, 15, 14, 5};
        vqFrameTreeNode* cells[4] = {root->first->first.get(), root->first->second.get(),
                                     root->second->first.get(), root->second->second.get()};
        for (int i = 0; i < 4; ++i)
            tree.splitNode(4, cells[i], holders_[size_t(more[i])].get(), 0.5);
        for (int id : {7, 8, 9, 10, 11, 12, 16})
            tree.frames().back()->addPanel(holders_[size_t(id)].get(), false);
        window->redrawMarked(true);
    }

    ~EightFrameWorkspace() {
        window->getTree()->deleteRootNode();
        window->getTree()->deleteRetiredFrames();
        for (auto& holder : holders_)
            holder.reset();
        window.reset();
        platform::Resources::install(previous_);
        platform::shutdown();
    }

    std::unique_ptr<vqFrameWindow> window;

  private:
    std::array<std::unique_ptr<vqPanel>, kProgramPanelSlots> holders_;
    const platform::ResourceTables* previous_ = nullptr;
};

void BM_ResizeEightFrames(benchmark::State& state) {
    EightFrameWorkspace workspace;
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        workspace.window->setClientSize(wide ? kWideWidth : kNarrowWidth,
                                        wide ? kWideHeight : kNarrowHeight);
        workspace.window->redrawMarked(false);
    }
    state.counters["frames"] = double(workspace.window->getTree()->frames().size());
}

void BM_DragRailStepEightFrames(benchmark::State& state) {
    EightFrameWorkspace workspace;
    vqFrameTree& tree = *workspace.window->getTree();
    // The right edge of the top-left frame: the column rail and, below it, nothing else.
    vqFrame* frame = tree.root->first->first->first->frame.get();
    vqRect r;
    frame->getRect(r);
    const int edgeX = r.width() - 1;
    vqEvent down;
    down.point = vqPoint(edgeX, r.height() / 2);
    frame->onMouseDown(down);
    int step = 0;
    for (auto _ : state) {
        vqEvent move;
        move.point = vqPoint(edgeX + ((++step & 1) ? 40 : -40), r.height() / 2);
        frame->onMouseMove(move);
        workspace.window->redrawMarked(false);
    }
    vqEvent up;
    up.point = down.point;
    frame->onMouseUp(up);
    state.counters["frames"] = double(tree.frames().size());
}

}  // namespace

BENCHMARK(BM_ResizeEightFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragRailStepEightFrames)->Unit(benchmark::kMillisecond);
