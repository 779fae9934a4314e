#pragma once
// The Animation Controls panel over a real track manager and timeline rows on the headless window
// layer, as the tests of its refresh and its commands use it: the program's resources, UI strings
// and shell services, a top window to hold the panel, rows laid out from text
// (segment_timeline_fixture.h), bars selected as clicks leave them, the rows made again from the
// scene's tracks after an undo, and the counts and reads those tests compare.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <optional>

#include "animation/anim_track.h"
#include "animation/current_scene_animation.h"
#include "app/anim_controls/orvik_anim_control_panel.h"
#include "app/services/app_shell_services.h"
#include "app/ui_strings.h"
#include "core/services.h"
#include "document/scene_manager.h"
#include "document/undo_snapshots.h"
#include "platform/ui/platform_ui.h"
#include "platform/ui/resources.h"
#include "platform/ui/window.h"
#include "resources/product_resources.h"
#include "tests/animation/segment_timeline_fixture.h"
#include "tests/document/document_test_classes.h"
#include "tests/support/user_messages_recorder.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit/window/vq_event.h"

namespace anim_panel_timeline {

// A bar of the timeline: row and segment index.
struct BarAt {
    int row;
    int segment;
};

class AnimPanelTimelineTest : public segment_timeline_fixture::SegmentTimelineTest {
  protected:
    using Panel = OrvikAnimControlPanel;

    static void SetUpTestSuite() {
        SegmentTimelineTest::SetUpTestSuite();
        registerDocumentTestClasses();
    }
    void SetUp() override {
        platform::Options options;
        options.testClock = true;
        ASSERT_EQ(platform::init(options), 0);
        platform::Resources::install(&productResources());
        installedShell_.emplace(shell_);
        startUIStrings();
        vqWindowOptions topOptions;
        topOptions.topLevel = true;
        top_ = std::make_unique<vqWindow>(vqRect(0, 0, 1000, 450), nullptr, "top", topOptions);
        top_->create();
        setSceneUndoDepth(scene, 10);
        getSceneAnimGlobals()->setFrameEnd(600);
    }
    void TearDown() override {
        panel.reset();
        releaseWindows();
        top_.reset();
        stopUIStrings();
        installedShell_.reset();
        freePictureCache();
        platform::shutdown();
        platform::Resources::install(nullptr);
    }
    // What a derived fixture made over the panel goes before the panel's top window.
    virtual void releaseWindows() {}

    void makePanel() {
        panel = std::make_unique<Panel>(vqRect(0, 0, Panel::kContentWidth, Panel::kContentHeight),
                                        top_.get(), scenes, &manager);
        panel->show();
    }
    // Only the listed bars selected, the first of them current, as clicks leave them.
    void selectBars(std::initializer_list<BarAt> bars) {
        manager.clearRowSelection(nullptr);
        bool first = true;
        for (const BarAt& at : bars) {
            bar(at.row, at.segment)->setSelected(true);
            bar(at.row, at.segment)->setCurrent(first);
            row(at.row)->setSelected(true);
            first = false;
        }
    }
    // The window's own shown flag (its parents aside).
    static bool shownFlag(vqWindow* window) {
        return window &&
               (platform::winStyles(window->getNativeHandle()) & platform::WinStyle::Visible) != 0;
    }
    int undoCount() {
        int undos = 0, redos = 0;
        getSceneUndoCounts(scene, undos, redos);
        return undos;
    }
    // The last undo step taken back. The undo puts copies in place of the tracks: the rows are
    // made again from the scene's tracks, as the program's timeline does when the undo is
    // announced.
    bool undoAndRebuildRows() {
        if (!applyUndoSnapshot(scene)) return false;
        return true;
    }
    // A pose's element cache for the node.
    static AnimElementCache& cacheOf(AnimTrackSegment& segment, int index = 0) {
        return *segment.getElementCaches()[index];
    }
    double xOf(DAGNode* node) { return node->getTransform().getTranslate()[0]; }
    // Every segment of the row's track holding the nodes as its elements.
    void holdNodes(int r, std::initializer_list<DAGNode*> nodes) {
        AnimTrack* t = row(r);
        PtrArray<DAGNode*> elements = nodeList(nodes);
        PtrArray<DAGNode*> associated = elements;
        associated.insertAfter(t->getTrackNode(), -1);
        t->setAssociatedObjects(associated);
        for (AnimTrackSegment* s : t->getSegments())
            s->setObjectElements(elements);
        t->updateSegments(-1);
    }
    // A command as a control sends it; with Shift held when asked.
    void send(int id, int value, bool shift = false) {
        vqEvent event;
        event.window = panel.get();
        event.id = id;
        event.type = kEventCommand;
        event.data = vqCommandData{value};
        event.shiftDown = shift;
        panel->onCommand(event);
    }
    void sendShifted(int id, int value) { send(id, value, true); }

    OrvikSceneManager scenes;
    std::unique_ptr<Panel> panel;
    UserMessagesRecorder messages;

  private:
    AppShellServices shell_;
    std::optional<ScopedService<vqShellServices>> installedShell_;
    std::unique_ptr<vqWindow> top_;
};

}  // namespace anim_panel_timeline
