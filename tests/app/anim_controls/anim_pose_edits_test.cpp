// The pose pages' editing commands over a real track manager and timeline rows on the headless
// window layer: each control of the object pose page (arrangement, motion and visibility
// actions, fragmentation) and of the warp pose page changes exactly its own fields of the current
// pose, as one undo step that the undo takes back; the seeds the commands keep and renew; a drag
// is one step; controls of a page whose kind of pose is not current change nothing; the tab
// buttons; typed values held to their slider's range; a Circle arrangement puts the objects on
// the circle at the pose's frames; and the segment time fields move the segment's edges.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdio>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "animation/anim_pose.h"
#include "animation/anim_transition.h"
#include "animation/fragmentation_params.h"
#include "app/anim_controls/anim_control_access.h"
#include "app/anim_controls/anim_pose_edits.h"
#include "app/anim_controls/anim_pose_menu_values.h"
#include "app/anim_controls/anim_pose_pages.h"
#include "app/anim_controls/anim_segment_panes.h"
#include "app/anim_controls/orvik_anim_control_panel.h"
#include "app/anim_controls/orvik_anim_controls.h"
#include "app/anim_controls/pose_control_values.h"
#include "app/commands/ui_context.h"
#include "app/services/app_managers.h"
#include "core/scene_x.h"
#include "document/document_dialogs.h"
#include "managers/orvik_object_manager.h"
#include "objects/warps/warp_instance.h"
#include "platform/ui/platform_ui.h"
#include "tests/app/anim_controls/anim_panel_timeline_fixture.h"
#include "toolkit/controls/vq_cap_ed.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_slider.h"

// The fields a failure names, in place of the record's bytes.
void PrintTo(const PoseLayoutSettings& s, std::ostream* out) {
    *out << "{center " << s.moveToCenter << " spread " << s.spread << " shuffle " << s.shuffleType
         << "/" << s.shuffleSeed << " distribute " << s.distributeType << "/" << s.distributeSeed
         << " size " << s.distributeSize << " p1 " << s.distributeParam1 << " p2 "
         << s.distributeParam2 << "/" << s.distributeParam2b << " menus " << s.distributeMenu1
         << "/" << s.distributeMenu2 << " slide " << s.distributeCheck1 << " randomize "
         << s.randomizeDistance << "/" << s.randomizeSeed << " move " << s.moveXYZ << " "
         << s.moveDistance << " direction " << s.moveDirection[0] << "," << s.moveDirection[1]
         << " vector " << s.moveDirectionVector[0] << "," << s.moveDirectionVector[1] << ","
         << s.moveDirectionVector[2] << " scales " << s.localScale[0] << "," << s.globalScale[0]
         << " rotations " << s.globalCenterRotation[0] << "," << s.localCenterRotation[0]
         << " axes " << s.spreadXYZ[0] << s.spreadXYZ[1] << s.spreadXYZ[2] << "/"
         << s.randomizeXYZ[0] << s.randomizeXYZ[1] << s.randomizeXYZ[2] << "}";
}

namespace anim_pose_edits_test {

using namespace posecontrols;
using Layout = PoseLayoutSettings;
using Action = PathActionSettings;
namespace menuvalues = anim_pose_menu;

// Everything of a pose the pages edit.
struct PoseRecords {
    PoseLayoutSettings layout;
    PathActionSettings action;
    AnimVis vis;
    FragmentationParams fragmentation;
    WarpInstanceSettings warp;
};

PoseRecords recordsOf(AnimPose& pose) {
    PoseRecords r{pose.getPoseSettings(), pose.getPathAction(), pose.getVis(),
                  pose.getFragmentationParams(), {}};
    if (const WarpInstance* warp = pose.getAttachedBlock()) r.warp = *warp;
    return r;
}

void expectRecords(const PoseRecords& actual, const PoseRecords& expected) {
    EXPECT_EQ(actual.layout, expected.layout) << "the arrangement";
    EXPECT_EQ(actual.action, expected.action) << "the motion action";
    EXPECT_EQ(actual.vis, expected.vis) << "the visibility";
    EXPECT_TRUE(actual.fragmentation == expected.fragmentation) << "the fragmentation";
    EXPECT_EQ(actual.warp, expected.warp) << "the warp";
}

// The fragment cutter as the track manager's neighbour: which objects it was asked to cut again.
class FragmentRecorder : public TrackServices {
  public:
    void rebuildFragments(const PtrArray<Object*>& objects) override {
        ++rebuilds;
        lastCount = objects.count();
    }
    int rebuilds = 0;
    int lastCount = 0;
};

class PoseEditsTest : public anim_panel_timeline::AnimPanelTimelineTest {
  protected:
    void SetUp() override {
        AnimPanelTimelineTest::SetUp();
        recorder.scene = &scene;
        installed.emplace(recorder);
    }
    void TearDown() override {
        AnimPanelTimelineTest::TearDown();
        installed.reset();
    }

  public:
    // Row 0, "Obj": pose, transition, pose holding the objects a and b in a text block; row 1,
    // "Warp": a warp track of the same segments, each pose with its warp. Seeds fixed so that
    // keeping them shows; the first object pose current, its page on show.
    void buildTracks() {
        addRow("Obj", "0-9 10-19t 20-29");
        DAGNode* text = new TestTextBlockNull(&scene, "Text");
        text->linkParent(row(0)->getTrackNode());
        a = placedObject("a", 1.0, text);
        b = placedObject("b", 5.0, text);
        holdNodes(0, {text, a, b});
        addRow("Warp", "0-9 10-19t 20-29", AnimTrack::kWarpTrack);
        for (int s : {0, 2}) {
            WarpInstance warp;
            warp.setDefaults();
            pose(1, s).ensureWarp(warp);
        }
        for (int s : {0, 2}) {
            Layout& layout = pose(0, s).getPoseSettings();
            layout.shuffleSeed = 11;
            layout.distributeSeed = 22;
            layout.randomizeSeed = 33;
            // The direction the ball reads back for the angles (0, 0).
            layout.moveDirectionVector = {0.0, 0.0, 1.0};
            pose(0, s).getPathAction().randomSeed = 44;
        }
        row(0)->updateSegments(-1);
        // New seeds are the tick count: moved on from every seed the poses hold.
        platform::testClock()->advance(5000);
        scenes.setAdvancedAnimControls(true);
        makePanel();
        showPose(0, 0);
    }
    AnimPose& pose(int r = 0, int s = 0) { return *dynamic_cast<AnimPose*>(row(r)->getSegment(s)); }
    void showPose(int r, int s) {
        selectBars({{r, s}});
        panel->refreshContents(0);
    }

    // Changes as the controls report them.
    void slid(int id, double value) {
        slider(id).setValueRaw(value);
        panel->takeChange({.value = value, .id = id}, false);
    }
    void slidPair(int id, double first, double second) {
        slider(id).setValueRaw(first);
        slider(id).setSecondValue(second);
        panel->takeChange({.value = Vector2{first, second}, .id = id}, false);
    }
    void chose(int id, int value) {
        vqMenu& m = *panel->findControlAs<vqMenu>(id);
        m.selectItemById(value);
        panel->takeChange({.value = vqMenuChoice{0, value}, .id = id}, false);
    }
    void toggled(int id, bool on) {
        vqCheckbox& box = *panel->findControlAs<vqCheckbox>(id);
        on ? box.check() : box.uncheck();
        panel->takeChange({.value = on, .id = id}, false);
    }
    void typed(vqCapEd* field, int id, const char* text) {
        field->getEditField()->setText(text);
        panel->takeChange({.value = std::string(text), .id = id}, false);
    }
    vqSlider& slider(int id) { return *panel->findControlAs<vqSlider>(id); }
    PoseFragmentationActionTab& fragmentationTab() { return panel->objectPose().fragmentationTab; }
    WarpPosePage& warpPage() { return panel->warpPose(); }
    int32_t now() const { return int32_t(platform::tickCount()); }

    FragmentRecorder recorder;
    std::optional<ScopedService<AnimationServices>> installed;
    DAGNode* a = nullptr;
    DAGNode* b = nullptr;
};

// ---------------------------------------------------------------------------- one field each

// One edit of the table: the pose it edits (row, segment), what the user does, and the fields
// it changes against what the pose held (expected starts as the records before).
struct PoseEdit {
    const char* what;
    int row;
    std::function<void(PoseEditsTest&)> act;
    std::function<void(PoseRecords& expected, PoseEditsTest&)> expect;
    bool wholeScene = false;
};

// Every control changes its own fields of the current pose and nothing else, as one undo step
// that the undo takes back.
TEST_F(PoseEditsTest, EachControlChangesItsOwnFieldsInOneUndoStep) {
    buildTracks();
    using T = PoseEditsTest;
    const PoseEdit edits[] = {
        {"Bunch/Spread", 0, [](T& t) { t.slid(kSpreadId, 35); },
         [](PoseRecords& e, T&) { e.layout.spread = 35; }},
        {"Start At Center", 0, [](T& t) { t.toggled(kStartAtCenterId, true); },
         [](PoseRecords& e, T&) { e.layout.moveToCenter = true; }},
        {"Shuffle Mix 3 draws a new shuffle", 0,
         [](T& t) { t.chose(kShuffleId, menuvalues::kShuffleMix3); },
         [](PoseRecords& e, T& t) {
             e.layout.shuffleType = 3;
             e.layout.shuffleSeed = t.now();
         }},
        {"Distribute Circle - Ring about Z", 0,
         [](T& t) { t.chose(kDistributeId, menuvalues::kDistributeCircleRing); },
         [](PoseRecords& e, T&) {
             e.layout.distributeType = Layout::kCircleZ;
             // The ring's controls start at a whole turn of the size 100, no ellipse.
             e.layout.distributeSize = 100;
             e.layout.distributeParam1 = 0;
             e.layout.distributeParam2b = 360;
         }},
        {"Distribute size", 0, [](T& t) { t.slid(kDistributeSizeId, 80); },
         [](PoseRecords& e, T&) { e.layout.distributeSize = 80; }},
        {"Randomize typed draws a new scatter", 0,
         [](T& t) { t.slid(kRandomizeId, 70); },
         [](PoseRecords& e, T& t) {
             e.layout.randomizeDistance = 70;
             e.layout.randomizeSeed = t.now();
         }},
        {"Spin Y draws a new action seed", 0,
         [](T& t) { t.chose(kActionId, Action::kPoseSpin); },
         [](PoseRecords& e, T& t) {
             e.action.actionType = Action::kPoseSpin;
             e.action.randomSeed = t.now();
             // The amounts are those the freshly arranged controls show (the reader's tests
             // cover which control gives which amount).
             e.action.amount1 = t.pose().getPathAction().amount1;
             e.action.useCommonCenter = t.pose().getPathAction().useCommonCenter;
         }},
        {"motion Timing keeps the seed", 0, [](T& t) { t.slidPair(kActionTimingId, 10, 60); },
         [](PoseRecords& e, T&) {
             e.action.actionType = Action::kPoseNone;
             e.action.startTime = 10;
             e.action.endTime = 60;
         }},
        {"visibility Fade Off from 20 to 80", 0,
         [](T& t) {
             t.slider(kVisibilityTimingId).setValueRaw(20);
             t.slider(kVisibilityTimingId).setSecondValue(80);
             t.chose(kVisibilityId, menuvalues::kVisibilityFadeOff);
         },
         [](PoseRecords& e, T&) {
             e.vis.setVisType(AnimVis::kFadeOff);
             e.vis.setStartTime(20);
             e.vis.setEndTime(80);
         }},
        {"Increase Slices 3.9 is 3", 0,
         [](T& t) { t.typed(t.fragmentationTab().increaseSlices, kSliceIncreaseId, "3.9"); },
         [](PoseRecords& e, T&) { e.fragmentation.SliceIncrease = 3; }, true},
        {"Center Offset Y", 0,
         [](T& t) { t.typed(t.fragmentationTab().centerOffset[1], kFragmentOffsetXId + 1, "1.5"); },
         [](PoseRecords& e, T&) { e.fragmentation.CenterOffset[1] = 1.5; }, true},
        {"Inner Surface Dock #4", 0, [](T& t) { t.chose(kInnerDockId, 4); },
         [](PoseRecords& e, T&) { e.fragmentation.SolidMtlIdx = 4; }, true},
        {"Fragmentation on", 0, [](T& t) { t.toggled(kFragmentId, true); },
         [](PoseRecords& e, T&) { e.fragmentation.Enabled = 1; }, true},
        {"Warp Limits 600 is 300", 1, [](T& t) { t.slid(kWarpLimitsId, 600); },
         [](PoseRecords& e, T&) { e.warp.limits = 300; }},
        {"Limit Smoothing 50 is 0.5", 1, [](T& t) { t.slid(kWarpSmoothingId, 50); },
         [](PoseRecords& e, T&) { e.warp.smoothing = 0.5; }},
        {"Propagation -250 is -2.5", 1, [](T& t) { t.slid(kPropagationId, -250); },
         [](PoseRecords& e, T&) { e.warp.propagation = -2.5; }},
        {"Num Waves 4.9 is 4", 1, [](T& t) { t.slid(kNumWavesId, 4.9); },
         [](PoseRecords& e, T&) { e.warp.numWaves = 4; }},
        {"Taper 2D", 1, [](T& t) { t.chose(kWarpStyleId, kWarpFlatten); },
         [](PoseRecords& e, T&) { e.warp.style = kWarpFlatten; }},
        {"warp centre Z", 1, [](T& t) { t.typed(t.warpPage().centerOffset[2], kWarpCenterXId + 2, "-7.25"); },
         [](PoseRecords& e, T&) { e.warp.center[2] = -7.25; }},
    };
    for (const PoseEdit& edit : edits) {
        SCOPED_TRACE(edit.what);
        showPose(edit.row, 0);
        const PoseRecords before = recordsOf(pose(edit.row));
        const int undos = undoCount();
        edit.act(*this);
        PoseRecords expected = before;
        edit.expect(expected, *this);
        expectRecords(recordsOf(pose(edit.row)), expected);
        EXPECT_EQ(undoCount(), undos + 1) << "one undo step";
        if (edit.wholeScene) {
            // Cutting fragments changes the scene's objects: the step holds the whole scene
            // (whose restore the document's undo tests cover; this fixture's scene of test
            // classes cannot be recorded whole).
            EXPECT_STREQ(getSceneUndoName(scene), "Fragmentation");
            continue;
        }
        ASSERT_TRUE(undoAndRebuildRows());
        expectRecords(recordsOf(pose(edit.row)), before);
    }
}

// The track's settings are one block: fragmentation set on one pose is every segment's; a warp's
// kind goes to every pose of its track while its amount stays the pose's own.
TEST_F(PoseEditsTest, TrackWideSettingsGoToEverySegment) {
    buildTracks();
    toggled(kFragmentId, true);
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(row(0)->getSegment(s)->getFragmentationParams().Enabled, 1) << s;
    EXPECT_EQ(recorder.rebuilds, 1);
    // The track's objects at the frame go to the cutter: its node's object and the two (the text
    // block, no object, is not among them).
    EXPECT_EQ(recorder.lastCount, 3);

    showPose(1, 0);
    const double otherAmount = pose(1, 2).getAttachedBlock()->amount;
    chose(kWarpStyleId, kWarpTwistOneSide);
    slid(kWarpAmountId, 77);
    EXPECT_EQ(pose(1, 0).getAttachedBlock()->style, kWarpTwistOneSide);
    EXPECT_EQ(pose(1, 2).getAttachedBlock()->style, kWarpTwistOneSide);
    EXPECT_EQ(pose(1, 0).getAttachedBlock()->amount, 77);
    EXPECT_EQ(pose(1, 2).getAttachedBlock()->amount, otherAmount);
}

// The Fragmentation Options dialog: closed with OK, its settings go to every segment of the
// track switched on at the current frame, the objects are cut again and become the selection;
// closed otherwise, nothing changes. (The object manager records the dialog's undo step on the
// program's document, which this fixture has not.)
TEST_F(PoseEditsTest, TheOptionsDialogsSettingsSwitchFragmentationOn) {
    struct OptionsDialog : DocumentDialogs {
        bool runFragmentationDialog(FragmentationParams& params, int&, int&) override {
            ++runs;
            params.SliceIncrease = 6;
            return answer;
        }
        bool answer = true;
        int runs = 0;
    } dialog;
    ScopedService<DocumentDialogs> installedDialog{dialog};
    OrvikObjectManager objects;
    AppManagers managers;
    managers.objectManager = &objects;
    UiContext context;
    context.managers = &managers;
    buildTracks();
    panel->setCommandContext(&context);
    setSceneCurrentFrame(4);

    dialog.answer = false;
    send(10315, 0);
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_EQ(pose().getFragmentationParams().Enabled, 0);
    EXPECT_EQ(pose().getFragmentationParams().SliceIncrease, 0);
    EXPECT_EQ(recorder.rebuilds, 0);

    dialog.answer = true;
    send(10315, 0);
    EXPECT_EQ(dialog.runs, 2);
    for (int s = 0; s < 3; ++s) {
        const FragmentationParams& params = row(0)->getSegment(s)->getFragmentationParams();
        EXPECT_EQ(params.Enabled, 1) << s;
        EXPECT_EQ(params.SliceIncrease, 6) << s;
        EXPECT_EQ(params.TrackFrame, 4.0) << s;
    }
    EXPECT_TRUE(animaccess::checked(fragmentationTab().fragmentationOn));
    EXPECT_EQ(recorder.rebuilds, 1);
    EXPECT_EQ(recorder.lastCount, 3);
    EXPECT_EQ(scene.getSelectionCount(), 3);
    panel->setCommandContext(nullptr);
}

// Every id the routing gives the pose handler has a branch that answers it; only 10092, which
// no control sends, has none.
TEST_F(PoseEditsTest, EveryPoseIdHasItsBranch) {
    const int ownBranches[] = {10073, 10074, 10076, 10078, 10313, 10330, 10331};
    int routed = 0;
    for (int id = 10000; id < 10400; ++id) {
        if (OrvikAnimControlPanel::handlerFor(id) != AnimCommandHandler::pose) continue;
        ++routed;
        const bool own = std::find(std::begin(ownBranches), std::end(ownBranches), id) !=
                         std::end(ownBranches);
        const bool edit = animposeedits::poseEditOf(id) != animposeedits::PoseEdit::none;
        if (id == 10092) {
            EXPECT_FALSE(own || edit);
            continue;
        }
        EXPECT_NE(own, edit) << id;
    }
    // The pose pages' ranges, as the routing lists them.
    EXPECT_GT(routed, 80);
}

// A drag records one step at its press and applies every value; the shuffle and scatter stay
// the pose's through it. Choosing the same shuffle again shuffles anew.
TEST_F(PoseEditsTest, ADragIsOneStepAndKeepsTheSeeds) {
    buildTracks();
    const std::vector<double> values{10, 20, 30};
    for (std::size_t i = 0; i < values.size(); ++i) {
        slider(kSpreadId).setValueRaw(values[i]);
        const vqChangePhase phase = i == 0 ? vqChangePhase::begins
                                           : i + 1 == values.size() ? vqChangePhase::ends
                                                                    : vqChangePhase::continues;
        panel->takeChange({.value = values[i], .phase = phase, .id = kSpreadId}, false);
        EXPECT_EQ(pose().getPoseSettings().spread, values[i]);
    }
    EXPECT_EQ(undoCount(), 1);
    EXPECT_EQ(pose().getPoseSettings().shuffleSeed, 11);
    EXPECT_EQ(pose().getPoseSettings().randomizeSeed, 33);
    EXPECT_EQ(pose().getPoseSettings().distributeSeed, 22);

    chose(kShuffleId, menuvalues::kShuffleMix3);
    const int32_t first = pose().getPoseSettings().shuffleSeed;
    platform::testClock()->advance(10);
    chose(kShuffleId, menuvalues::kShuffleMix3);
    EXPECT_NE(pose().getPoseSettings().shuffleSeed, first);
    EXPECT_EQ(undoCount(), 3);
}

// With no pose of the page's kind current, the page's controls change nothing and record no
// undo step: warp controls on an object pose, object controls on a transition or with nothing
// selected.
TEST_F(PoseEditsTest, WithoutAPoseOfThePagesKindNothingChanges) {
    buildTracks();
    struct Case {
        const char* what;
        std::function<void()> select;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"warp kind on an object pose", [&] { showPose(0, 0); },
         [&] { chose(kWarpStyleId, kWarpFlatten); }},
        {"spread on a transition", [&] { showPose(0, 1); }, [&] { slid(kSpreadId, 50); }},
        {"visibility with nothing selected", [&] { selectBars({}); },
         [&] { chose(kVisibilityId, menuvalues::kVisibilityInvisible); }},
        {"action on a transition", [&] { showPose(0, 1); },
         [&] { chose(kActionId, Action::kPoseSpin); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.select();
        const PoseRecords objectBefore = recordsOf(pose(0, 0));
        const PoseRecords warpBefore = recordsOf(pose(1, 0));
        const int undos = undoCount();
        c.act();
        expectRecords(recordsOf(pose(0, 0)), objectBefore);
        expectRecords(recordsOf(pose(1, 0)), warpBefore);
        EXPECT_EQ(undoCount(), undos);
    }
}

// Each tab button shows its own tab and hides the two others; the button of the tab on show
// leaves it; none touches the pose.
TEST_F(PoseEditsTest, TheTabButtonsShowTheirTab) {
    buildTracks();
    ObjectPosePage& page = panel->objectPose();
    struct Case {
        int button;
        int shown;  // 0 motion, 1 visibility, 2 fragmentation
    };
    const Case cases[] = {{10279, 1}, {10303, 2}, {10312, 2}, {10310, 0}, {10278, 0},
                          {10280, 2}, {10311, 1}, {10302, 1}, {10301, 0}};
    const PoseRecords before = recordsOf(pose());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        send(c.button, 0);
        EXPECT_EQ(shownFlag(page.motionTab.group), c.shown == 0);
        EXPECT_EQ(shownFlag(page.visibilityTab.group), c.shown == 1);
        EXPECT_EQ(shownFlag(page.fragmentationTab.group), c.shown == 2);
    }
    expectRecords(recordsOf(pose()), before);
    EXPECT_EQ(undoCount(), 0);
}

// A value typed past a slider's end is held to the slider's range before the pose takes it.
TEST_F(PoseEditsTest, TypedValuesAreHeldToTheSlidersRange) {
    buildTracks();
    showPose(1, 0);
    vqSlider& limits = slider(kWarpLimitsId);
    slid(kWarpLimitsId, limits.getMaximum() + 5000);
    EXPECT_EQ(pose(1, 0).getAttachedBlock()->limits, limits.getMaximum() * 0.5);
    slid(kWarpLimitsId, limits.getMinimum() - 5000);
    EXPECT_EQ(pose(1, 0).getAttachedBlock()->limits, limits.getMinimum() * 0.5);
}

// A Circle - Ring about Y lays the objects out on a circle of half the Size across, about the
// layout's centre, at every frame of the pose.
TEST_F(PoseEditsTest, ACircleArrangementPutsTheObjectsOnTheCircle) {
    buildTracks();
    chose(kDistributeId, menuvalues::kDistributeCircleRing);
    toggled(kDistributeXId + 1, true);
    slid(kDistributeSizeId, 200);
    ASSERT_EQ(pose().getPoseSettings().distributeType, Layout::kCircleY);
    for (double frame : {0.0, 5.0, 9.0}) {
        SCOPED_TRACE(frame);
        manager.goToTime(frame, true, false, true);
        const Vector3 centre = pose().getLayoutCenter();
        for (DAGNode* node : {a, b}) {
            const Transform& t = node->getTransform();
            const Vector3 p = addVectors3(t.getOrigin(), t.getTranslate());
            const double radius = std::hypot(p[0] - centre[0], p[2] - centre[2]);
            EXPECT_NEAR(radius, 100.0, 0.1);
        }
    }
}

// ---------------------------------------------------------------------------- segment times

// A frame typed into Start or End becomes the selected segment's first or last frame, pushing or
// following its neighbours as dragging its edge does; the fields then show the frames it took.
TEST_F(PoseEditsTest, TheTimeFieldsMoveTheSegmentsEdges) {
    struct Case {
        const char* what;
        int segment;
        int field;
        const char* text;
        bool timecode;
        const char* layout;
        int shownStart;
        int shownEnd;
    };
    const Case cases[] = {
        {"End 120 of a pose from 100", 2, kSegmentEndFieldId, "120", false,
         "0-49 50-99t 100-120", 100, 120},
        {"Start of the last pose earlier: its transition follows", 2, kSegmentStartFieldId, "80",
         false, "0-49 50-79t 80-149", 80, 149},
        {"End of the first pose later: its transition follows", 0, kSegmentEndFieldId, "59",
         false, "0-59 60-99t 100-149", 0, 59},
        {"timecode 0:00:02:00", 2, kSegmentStartFieldId, "0:00:02:00", true,
         "0-49 50-59t 60-149", 60, 149},
        {"timecode 200 reads as 2:00", 2, kSegmentStartFieldId, "200", true,
         "0-49 50-59t 60-149", 60, 149},
    };
    addRow("Obj", "0-49 50-99t 100-149");
    scenes.setAdvancedAnimControls(true);
    makePanel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        getSceneAnimGlobals()->setFramesPerSecond(30);
        getSceneAnimGlobals()->setDisplayAsFrames(!c.timecode);
        showPose(0, c.segment);
        vqEditField* field = c.field == kSegmentStartFieldId ? panel->frame().startField
                                                             : panel->frame().endField;
        field->setText(c.text);
        panel->takeChange({.value = std::string(c.text), .id = c.field}, false);
        EXPECT_EQ(layout(0), c.layout);
        char start[64] = {}, end[64] = {};
        panel->frame().startField->getText(start);
        panel->frame().endField->getText(end);
        char expectedStart[64] = {}, expectedEnd[64] = {};
        if (c.timecode) {
            formatSceneTimecode(c.shownStart, expectedStart, true);
            formatSceneTimecode(c.shownEnd, expectedEnd, true);
        } else {
            std::snprintf(expectedStart, sizeof expectedStart, "%d", c.shownStart);
            std::snprintf(expectedEnd, sizeof expectedEnd, "%d", c.shownEnd);
        }
        EXPECT_STREQ(start, expectedStart);
        EXPECT_STREQ(end, expectedEnd);
        EXPECT_EQ(undoCount(), 1);
        ASSERT_TRUE(undoAndRebuildRows());
        EXPECT_EQ(layout(0), "0-49 50-99t 100-149");
    }
}

}  // namespace anim_pose_edits_test
