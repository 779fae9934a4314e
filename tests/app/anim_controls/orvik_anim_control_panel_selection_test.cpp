// The Animation Controls panel over a real track manager and timeline rows on the headless window
// layer: the page it shows for each kind of selected segment in both control sets, the segment's
// frames in Start and End (also for a frame in a gap), the no-segment page after the shown
// segment was deleted; the pose buttons and the parenting menu changing the selected segments as
// one undo step each, a parent that would make a loop refused; the Parenting menu's items.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "animation/anim_pose.h"
#include "animation/anim_track.h"
#include "animation/current_scene_animation.h"
#include "app/anim_controls/anim_parent_menus.h"
#include "app/anim_controls/anim_segment_panes.h"
#include "app/anim_controls/anim_transition_pages.h"
#include "app/anim_controls/orvik_anim_control_panel.h"
#include "app/anim_controls/orvik_anim_controls.h"
#include "app/layers/orvik_layer_list.h"
#include "app/ui_strings.h"
#include "core/name_ref.h"
#include "document/scene_manager.h"
#include "document/undo_snapshots.h"
#include "objects/primitives/object_p.h"
#include "objects/warps/warp_instance.h"
#include "platform/ui/window.h"
#include "tests/app/anim_controls/anim_panel_timeline_fixture.h"
#include "toolkit/controls/vq_button.h"
#include "toolkit/controls/vq_caption.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/window/vq_event.h"

namespace anim_control_panel_selection_test {

using Pane = AnimSegmentPane;
using Panel = OrvikAnimControlPanel;
using anim_panel_timeline::BarAt;

class AnimControlPanelSelectionTest : public anim_panel_timeline::AnimPanelTimelineTest {
  protected:
    void releaseWindows() override { layers.reset(); }

    AnimGlobals& globals() { return *getSceneAnimGlobals(); }
    std::string fieldText(vqEditField* field) {
        char text[vqEditField::kReadLimit] = {};
        field->getText(text);
        return text;
    }
    std::string startText() { return fieldText(panel->frame().startField); }
    std::string endText() { return fieldText(panel->frame().endField); }

    std::unique_ptr<OrvikLayerList> layers;
};

// ---------------------------------------------------------------------------- the page choice

// Each kind of selection shows its one group (and the Advanced pane around it in the Advanced
// set), the column controls of that page and its caption; the cases run one after another on
// one panel, so that no page depends on the one shown before it.
TEST_F(AnimControlPanelSelectionTest, TheSelectedSegmentChoosesThePage) {
    // The camera track's row comes first.
    addRow("Cam", "0-9 10-19t 20-29", AnimTrack::kCameraTrack);
    for (int segment : {0, 1})
        row(0)->getSegment(segment)->setCameraElements(nodeList({camera("Camera 1")}));
    addRow("Obj", "0-9 10-19t 20-29 30-39t 40-49");
    // The pose at 20 and the transition at 30 were saved in the old animation format.
    row(1)->getSegment(2)->setVersion(3, 0);
    row(1)->getSegment(3)->setVersion(3, 0);
    // A warp's track; its second transition moves a camera, which decides before the warp.
    addRow("Warp", "0-9 10-19t 20-29 30-39t 40-49", AnimTrack::kWarpTrack);
    row(2)->getSegment(0)->ensureWarp(WarpInstance());
    row(2)->setWarpInstance(std::make_unique<WarpInstance>());
    row(2)->getSegment(3)->setCameraElements(nodeList({camera("Camera 2")}));
    makePanel();

    enum class Selected {
        nothing,
        objectPose,
        cameraPose,
        warpPose,
        oldPose,
        transition,
        oldTransition,
        cameraTransition,
        warpTransition,
        cameraOnWarpTrack,
    };
    struct Case {
        const char* what;
        Selected selected;
        bool advanced;
        std::vector<Pane> panes;
        std::vector<int> column;
        const char* caption;  // null: not read (the Easy set hides it)
        int rgb[3];
        // The camera transition page's timing caption as it is dressed; null: not read.
        const char* timingTitle = nullptr;
    };
    const int grey = 140;
    const std::vector<int> objectColumn{kResetAllId, kPoseParentMenuId, kResetPoseId,
                                        kRemoveTweaksId};
    const Case cases[] = {
        {"object pose", Selected::objectPose, true, {Pane::advancedPane, Pane::objectPosePage},
         objectColumn, "Object\rPose", {96, 113, 145}},
        {"camera pose", Selected::cameraPose, true, {Pane::advancedPane, Pane::cameraPosePage}, {},
         "Camera\rPose", {117, 145, 110}},
        {"warp pose", Selected::warpPose, true, {Pane::advancedPane, Pane::warpPosePage},
         {kResetAllId, kResetPoseId}, "Warp\rPose", {120, 88, 132}},
        {"old pose", Selected::oldPose, true, {Pane::advancedPane, Pane::convertPage},
         {kConvertTrackId}, "Object\rPose", {96, 113, 145}},
        {"transition", Selected::transition, true,
         {Pane::advancedPane, Pane::objectTransitionPage},
         {kResetTransitionId, kTransitionParentMenuId}, "Object\rTransition", {159, 169, 194}},
        {"old transition", Selected::oldTransition, true, {Pane::advancedPane, Pane::convertPage},
         {kConvertTrackId}, "Object\rTransition", {159, 169, 194}},
        {"nothing", Selected::nothing, true, {Pane::advancedPane}, {}, "Segment\rTime",
         {grey, grey, grey}},
        {"easy object pose", Selected::objectPose, false, {Pane::easyObjectPoseStrip}, {}, nullptr,
         {}},
        {"easy camera pose", Selected::cameraPose, false, {Pane::easyCameraPoseStrip}, {}, nullptr,
         {}},
        {"easy warp pose", Selected::warpPose, false, {Pane::easyWarpPoseStrip}, {}, nullptr, {}},
        {"easy old pose", Selected::oldPose, false, {Pane::convertStrip}, {kConvertTrackId},
         "Segment\rTime", {grey, grey, grey}},
        {"easy transition", Selected::transition, false, {Pane::easyTransitionStrip}, {}, nullptr,
         {}},
        {"easy nothing", Selected::nothing, false, {}, {}, "Segment\rTime", {grey, grey, grey}},
        {"camera transition", Selected::cameraTransition, true,
         {Pane::advancedPane, Pane::cameraTransitionPage}, {kResetTransitionId},
         "Camera\rTransition", {158, 186, 153}, "  Camera Timing"},
        {"warp transition", Selected::warpTransition, true,
         {Pane::advancedPane, Pane::cameraTransitionPage}, {kResetTransitionId},
         "Warp\rTransition", {169, 145, 177}, "  Warp Timing"},
        {"camera transition on a warp track", Selected::cameraOnWarpTrack, true,
         {Pane::advancedPane, Pane::cameraTransitionPage}, {kResetTransitionId},
         "Camera\rTransition", {158, 186, 153}, "  Camera Timing"},
        {"easy camera transition", Selected::cameraTransition, false, {Pane::easyTransitionStrip},
         {}, nullptr, {}},
        {"easy warp transition", Selected::warpTransition, false, {Pane::easyTransitionStrip}, {},
         nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scenes.setAdvancedAnimControls(c.advanced);
        switch (c.selected) {
            case Selected::nothing: selectBars({}); break;
            case Selected::objectPose: selectBars({{1, 4}}); break;
            case Selected::cameraPose: selectBars({{0, 0}}); break;
            case Selected::warpPose: selectBars({{2, 0}}); break;
            case Selected::oldPose: selectBars({{1, 2}}); break;
            case Selected::transition: selectBars({{1, 1}}); break;
            case Selected::oldTransition: selectBars({{1, 3}}); break;
            case Selected::cameraTransition: selectBars({{0, 1}}); break;
            case Selected::warpTransition: selectBars({{2, 1}}); break;
            case Selected::cameraOnWarpTrack: selectBars({{2, 3}}); break;
        }
        panel->refreshContents(0);
        for (Pane pane : kAllAnimSegmentPanes) {
            const bool expected = std::count(c.panes.begin(), c.panes.end(), pane) > 0;
            EXPECT_EQ(shownFlag(segmentPaneWindow(*panel, pane)), expected)
                << "group " << int(pane);
        }
        for (int id : kSegmentColumnControlIds) {
            const bool expected = std::count(c.column.begin(), c.column.end(), id) > 0;
            EXPECT_EQ(shownFlag(segmentColumnControl(*panel, id)), expected) << "control " << id;
        }
        if (!c.caption) continue;
        vqCaption* caption = segmentCaptionOf(*panel);
        ASSERT_NE(caption, nullptr);
        EXPECT_STREQ(caption->getName(), c.caption);
        EXPECT_EQ(caption->fillColor().getRed() / 257, c.rgb[0]);
        EXPECT_EQ(caption->fillColor().getGreen() / 257, c.rgb[1]);
        EXPECT_EQ(caption->fillColor().getBlue() / 257, c.rgb[2]);
        if (!c.timingTitle) continue;
        const CameraTransitionPage& page = panel->cameraTransition();
        ASSERT_NE(page.timingCaption, nullptr);
        EXPECT_STREQ(page.timingCaption->getName(), c.timingTitle);
        EXPECT_EQ(page.timingCaption->fillColor().getRed() / 257, c.rgb[0]);
        // A warp's page has no right-hand part.
        EXPECT_EQ(shownFlag(page.rightCaption), std::string(c.timingTitle) == "  Camera Timing");
    }
}

// Start and End show the segment's first and last frame as numbers or full timecode; a frame in
// a gap of the selected row shows the gap up to the next segment, or after the last segment the
// current frame and the span shown before, never past 500.
TEST_F(AnimControlPanelSelectionTest, StartAndEndShowTheSegmentOrTheGap) {
    addRow("Obj", "0-29 30-39t 40-59 100-119");
    makePanel();
    globals().setFramesPerSecond(30.0f);
    struct Case {
        const char* what;
        bool asFrames;
        int frame;  // -1: the selected segment
        int currentFrame;
        const char* start;
        const char* end;
    };
    const Case cases[] = {
        {"frames", true, -1, 0, "0", "29"},
        {"timecode", false, -1, 0, "0:00:00:00", "0:00:00:29"},
        // Frames 60 to 99 lie between the pose at 40 and the pose at 100.
        {"gap between", true, 75, 0, "60", "99"},
        // After the last segment: the current frame, and the span 99 - 60 shown before; a span
        // reaching past 500 stops there.
        {"after the last", true, 300, 300, "300", "339"},
        {"past 500", true, 480, 480, "480", "500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setSceneDisplayAsFrames(c.asFrames);
        setSceneCurrentFrame(c.currentFrame);
        selectBars({{0, 0}});
        panel->refreshFromSelection(c.frame);
        EXPECT_EQ(startText(), c.start);
        EXPECT_EQ(endText(), c.end);
    }
}

// The segment shown is deleted: the refresh that follows shows the no-segment page with empty
// times, and nothing of the deleted pose is read.
TEST_F(AnimControlPanelSelectionTest, ADeletedSelectionRefreshesToTheNoSegmentPage) {
    addRow("Obj", "0-9 10-19t 20-29");
    scenes.setAdvancedAnimControls(true);
    setSceneDisplayAsFrames(true);
    makePanel();
    selectBars({{0, 2}});
    panel->refreshContents(0);
    ASSERT_TRUE(shownFlag(panel->frame().objectPosePage));
    ASSERT_EQ(endText(), "29");

    ASSERT_EQ(manager.deleteSelectedSegments(), 0);
    panel->refreshContents(0);
    EXPECT_FALSE(shownFlag(panel->frame().objectPosePage));
    EXPECT_TRUE(shownFlag(panel->frame().advancedPane));
    EXPECT_FALSE(shownFlag(panel->frame().resetPoseButton));
    EXPECT_EQ(startText(), "");
    EXPECT_EQ(endText(), "");
    EXPECT_STREQ(panel->frame().segmentCaption->getName(), "Segment\rTime");
}

// ---------------------------------------------------------------------------- the pose buttons

// A hand tweak on the poses of two tracks: Reset Pose with both selected puts each object back
// where its pose places it, in one undo step; the undo brings both tweaks back.
TEST_F(AnimControlPanelSelectionTest, ResetPoseRemovesTheTweaksOfEverySelectedPoseAndUndoes) {
    addRow("A", "0-9");
    addRow("B", "0-9");
    DAGNode* a = placedObject("a", 1.0);
    DAGNode* b = placedObject("b", 2.0);
    holdNodes(0, {a});
    holdNodes(1, {b});
    Transform tweak;
    tweak.setTranslate({5.0, 0.0, 0.0});
    cacheOf(*row(0)->getSegment(0)).setTweakTransform(tweak);
    cacheOf(*row(1)->getSegment(0)).setTweakTransform(tweak);
    manager.goToTime(4, true, false, true);
    ASSERT_DOUBLE_EQ(xOf(a), 6.0);
    ASSERT_DOUBLE_EQ(xOf(b), 7.0);
    makePanel();
    selectBars({{0, 0}, {1, 0}});

    panel->sendCommand(kResetPoseId, 0);
    EXPECT_DOUBLE_EQ(xOf(a), 1.0);
    EXPECT_DOUBLE_EQ(xOf(b), 2.0);
    EXPECT_FALSE(row(0)->getSegment(0)->hasTweaks());
    EXPECT_FALSE(row(1)->getSegment(0)->hasTweaks());
    EXPECT_EQ(undoCount(), 1);

    ASSERT_TRUE(undoAndRebuildRows());
    ASSERT_EQ(timeline->getRowCount(), 2);
    EXPECT_TRUE(row(0)->getSegment(0)->hasTweaks());
    EXPECT_TRUE(row(1)->getSegment(0)->hasTweaks());
    manager.goToTime(4, true, false, true);
    EXPECT_DOUBLE_EQ(xOf(a), 6.0);
    EXPECT_DOUBLE_EQ(xOf(b), 7.0);
}

// ---------------------------------------------------------------------------- parenting

class AnimControlPanelParentTest : public AnimControlPanelSelectionTest {
  protected:
    // Track A (its pose, transition and pose hold a1), track B (b1 with b2 below it) at x 4,
    // and a warp track W: each a row of the timeline and of the layer list.
    void buildParentScene() {
        addRow("A", "0-9 10-19t 20-29");
        addRow("B", "0-29");
        addRow("W", "0-29", AnimTrack::kWarpTrack);
        a1 = placedObject("a1", 1.0, row(0)->getTrackNode());
        b1 = placedObject("b1", 4.0, row(1)->getTrackNode());
        b2 = placedObject("b2", 0.0, b1);
        holdNodes(0, {a1});
        holdNodes(1, {b1, b2});
        OrvikLayerListOptions options;
        options.kind = OrvikLayerList::kTimeline;
        options.tracks = &manager;
        layers = std::make_unique<OrvikLayerList>(vqRect(0, 0, 200, 300), panel.get(), 10028,
                                                  options);
        layers->rebuildFromScene();
    }
    // The menu's items as "text=value", a sub-menu's items after it in brackets.
    static std::string itemsOf(vqMenu& menu) {
        std::string out;
        for (int i = 0; i < menu.itemCount(); ++i) {
            AString text;
            menu.getItemTextString(i, text);
            out += (out.empty() ? "" : ", ") + std::string(text.c_str());
            if (vqMenu* sub = menu.submenuAt(i)) {
                out += " [" + itemsOf(*sub) + "]";
                continue;
            }
            if (menu.valueAt(i) != kMenuSeparatorValue) out += "=" + std::to_string(menu.valueAt(i));
        }
        return out;
    }
    std::string parentOf(int r, int s) { return row(r)->getSegment(s)->getParentNode().getName(); }
    vqMenu& poseParentMenu() { return *panel->frame().poseParentMenu; }
    void fillPoseParentMenu(const PtrArray<void*>& trackers) {
        fillAnimParentMenu(poseParentMenu(), layers.get(), manager, row(0), trackers);
    }

    DAGNode* a1 = nullptr;
    DAGNode* b1 = nullptr;
    DAGNode* b2 = nullptr;
};

// The menu for track A: no parent, the camera, the other object tracks' layers (B's objects in
// its sub-menu, indented by their depth; neither A's own nor the warp track's), and one item per
// external tracker.
TEST_F(AnimControlPanelParentTest, TheMenuListsTheOtherObjectTracksCameraAndTrackers) {
    makePanel();
    buildParentScene();
    PtrArray<void*> trackers;
    fillPoseParentMenu(trackers);
    EXPECT_EQ(itemsOf(poseParentMenu()),
              "No Parent=1, ---, Camera=2, ---, B [b1=3,    b2=4]");
    trackers.append(reinterpret_cast<void*>(intptr_t(7)));
    fillPoseParentMenu(trackers);
    EXPECT_EQ(itemsOf(poseParentMenu()),
              "No Parent=1, ---, Camera=2, ---, B [b1=3,    b2=4], ---, External Tracker 7=32007");
    // The names each item stands for: its text without the indentation, the tracker's reserved
    // name.
    EXPECT_EQ(animParentNameForItem(poseParentMenu(), 4, nullptr), "b2");
    EXPECT_EQ(animParentNameForItem(poseParentMenu(), 32007, nullptr), "|ExtTracker7");
    EXPECT_EQ(animParentNameForItem(poseParentMenu(), kNoParentItem, nullptr), "");
}

// A choice parents the current segment and the rest of its track (flag on) at the parent's
// place, in one undo step; with Shift only the selected run takes it (flag off); a parent that
// moves with the track itself is refused with the message and changes nothing.
TEST_F(AnimControlPanelParentTest, AChoiceParentsTheSegmentsAndALoopIsRefused) {
    makePanel();
    buildParentScene();
    fillPoseParentMenu({});
    selectBars({{0, 0}});
    panel->sendCommand(kPoseParentMenuId, 3);
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(parentOf(0, s), "b1") << s;
        EXPECT_TRUE(row(0)->getSegment(s)->getParentFlag()) << s;
    }
    EXPECT_DOUBLE_EQ(row(0)->getSegment(0)->getParentMatrix()[12], 4.0);
    EXPECT_EQ(undoCount(), 1);

    selectBars({{0, 0}, {0, 1}});
    sendShifted(kPoseParentMenuId, kNoParentItem);
    EXPECT_EQ(parentOf(0, 0), "");
    EXPECT_EQ(parentOf(0, 1), "");
    EXPECT_FALSE(row(0)->getSegment(0)->getParentFlag());
    EXPECT_EQ(parentOf(0, 2), "b1");
    EXPECT_EQ(undoCount(), 2);

    // B follows a1 of track A: A may not follow b2 (below b1) in turn.
    NameRef a1Name(scene.getNameTable(), "a1");
    row(1)->getSegment(0)->setParent(&a1Name, Matrix4(), true);
    selectBars({{0, 0}});
    panel->sendCommand(kPoseParentMenuId, 4);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0],
              OrvikLayerList::dropRefusalText(OrvikLayerList::kHierarchyLoop));
    EXPECT_EQ(parentOf(0, 0), "");
    EXPECT_EQ(parentOf(0, 2), "b1");
    EXPECT_EQ(undoCount(), 2);
}

}  // namespace anim_control_panel_selection_test
