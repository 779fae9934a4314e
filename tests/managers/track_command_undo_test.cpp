// Every track command undone in one step: a document of three primitives on tracks of poses and
// transitions, a whole-scene undo state recorded where the timeline panel records it (at the start
// of the command; duplicating a track records its own), the command, one undo. The document's
// bytes are then those saved before the command, and the animation evaluated at frames in poses
// and transitions puts every object where it stood before; a redo gives the edited bytes back.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "animation/anim_track.h"
#include "animation/anim_pose.h"
#include "animation/anim_track_segment.h"
#include "animation/current_scene_animation.h"
#include "core/dag_node.h"
#include "core/member_types.h"
#include "core/name_ref.h"
#include "core/scene_x.h"
#include "core/undo_actions.h"
#include "document/undo_snapshots.h"
#include "managers/orvik_object_manager.h"
#include "managers/timeline_controller.h"
#include "managers/timeline_model.h"
#include "managers/timeline_segment_clipboard.h"
#include "managers/timeline_track_commands.h"
#include "document/object_scrap.h"
#include "objects/primitives/object_p.h"
#include "objects/primitives/primitive_meshes.h"
#include "tests/animation/shown_timeline.h"
#include "tests/managers/manager_fixture.h"

namespace track_command_undo_test {

using manager_fixture::memberNames;
using manager_fixture::sceneText;

// The first line where the texts part, with both versions; empty when they are equal.
std::string firstDifferingLine(const std::string& saved, const std::string& restored) {
    std::istringstream a(saved), b(restored);
    std::string lineA, lineB;
    for (int line = 1;; ++line) {
        const bool moreA = bool(std::getline(a, lineA));
        const bool moreB = bool(std::getline(b, lineB));
        if (!moreA && !moreB) return "";
        if (moreA != moreB || lineA != lineB)
            return "line " + std::to_string(line) + ": saved \"" + (moreA ? lineA : "<end>") +
                   "\", after undo \"" + (moreB ? lineB : "<end>") + "\"";
    }
}

// The application's answers to the track commands: the panel's undo record goes to the
// document's history, a duplicated track's objects are copied by the object manager.
class UndoAnimationServices : public manager_fixture::FixtureAnimationServices {
  public:
    void recordSceneUndo(const UndoAction& action) override {
        if (SceneX* scene = currentScene()) ::recordSceneUndo(*scene, true, action);
    }
    bool duplicateObjectsToNewTrack(const char* baseName,
                                    const PtrArray<DAGNode*>& nodes) override {
        PtrArray<Object*> copies(0, 10);
        objects->duplicateTrackObjects(baseName, nodes, copies, false);
        return true;
    }
    OrvikObjectManager* objects = nullptr;
};

class TrackCommandUndoTest;

struct UndoCase {
    const char* name;
    // Makes the saved document what the command works on (nothing for most).
    std::function<void(TrackCommandUndoTest&)> prepare;
    std::function<void(TrackCommandUndoTest&)> command;
    bool recordsItsOwnUndo = false;
};

void PrintTo(const UndoCase& c, std::ostream* out) {
    *out << c.name;
}

// Three primitives, each on a track of its own: rows 0 and 1 hold poses at 0-9, 20-29 and 40-49
// joined by transitions, row 2 poses at 0-9 and 20-29 joined by one. Each pose is made with its
// object moved and turned, so every segment moves it.
class TrackCommandUndoTest : public manager_fixture::ManagerTest,
                             public ::testing::WithParamInterface<UndoCase> {
  public:
    static constexpr double kFrames[] = {0.0, 5.0, 14.0, 25.0, 33.0, 45.0};

    TrackCommandUndoTest() : installedUndoServices_(undoAnimation) {
        undoAnimation.manager = &sceneManager;
        undoAnimation.objects = &objectManager;
        setSceneUndoDepth(scene(), 20);
        // Ten frames a second: a new track's first pose holds frames 0-9.
        setSceneFramesPerSecond(10);
        setSceneFrameEnd(99);
        setSceneVisibleFrameStart(0);
        setSceneVisibleFrameEnd(99);
        setSceneCurrentFrame(0);
        trackManager.setRowsShown(true);
    }
    ~TrackCommandUndoTest() override { trackManager.setRowsShown(false); }

    void buildTracks() {
        for (int r = 0; r < 3; ++r) {
            ObjectP* object = nullptr;
            objectManager.createPrimitiveObject(nullptr, true, kPrimitiveCube, true, false,
                                                nullptr, nullptr, &object);
            ASSERT_NE(object, nullptr);
            objects.push_back(object);
        }
        ASSERT_EQ(timeline.getRowCount(), 3);
        for (int r = 0; r < 3; ++r) {
            ASSERT_EQ(layout(r), "p0-9") << "row " << r;
            for (int first : {20, 40}) {
                if (r == 2 && first == 40) break;
                moveObject(r, first);
                ASSERT_EQ(trackManager.insertPoseInRow(row(r), first, first + 9, -1, false), 0);
                ASSERT_EQ(trackManager.insertTransitionInRow(row(r), first - 10, first - 1, nullptr),
                          0);
            }
        }
        ASSERT_EQ(layout(0), "p0-9 t10-19 p20-29 t30-39 p40-49");
        ASSERT_EQ(layout(2), "p0-9 t10-19 p20-29");
        trackManager.goToTime(0.0, true, false, true);
    }

    // The object of the row moved and turned by an amount of the frame.
    void moveObject(int r, int frame) {
        Transform& t = objects[size_t(r)]->getTransform();
        t.setTranslate({10.0 * r + frame, 2.0 * frame, -frame / 2.0});
        t.setRotate({0.0, 3.0 * frame, 1.0 * r});
    }

    // The cases' way in to the fixture's manager and document.
    OrvikTrackManager& tracks() { return trackManager; }
    SceneX& document() { return scene(); }
    AnimTrack* row(int r) { return timeline.getRow(r); }
    AnimTrackSegment* bar(int r, int s) { return row(r)->getSegment(s); }
    void selectBars(int r, std::initializer_list<int> bars) {
        for (int s : bars)
            bar(r, s)->setSelected(true);
    }
    // The row's track as "p0-9 t10-19 ...".
    std::string layout(int r) {
        std::string out;
        for (const AnimTrackSegment* s : row(r)->getSegments())
            out += std::string(out.empty() ? "" : " ") + (s->isTransition() ? "t" : "p") +
                   std::to_string(s->getFrameStart()) + "-" + std::to_string(s->getFrameEnd());
        return out;
    }

    // A drag of the segment by the frames through the timeline's controller, in three steps
    // (the last one where the drag lets go): its start, its end or the whole segment; the
    // controller records the gesture's undo state itself.
    void drag(int r, int s, TimelineController::DragTarget target, int frames,
              const TimelineDragChoices& choices = {}) {
        TimelineModel model;
        model.bindScene(&scene());
        TimelineController controller(model, trackManager);
        controller.drag(target, r, s, frames / 3, vqChangePhase::begins, choices);
        controller.drag(target, r, s, frames * 2, vqChangePhase::continues, choices);
        controller.drag(target, r, s, frames, vqChangePhase::ends, choices);
        model.bindScene(nullptr);
    }

    // Every object's transform at each test frame, every track's segments prepared afresh first
    // (a restored track carries none of its transitions' prepared state: the program's undo
    // prepares the tracks again before it evaluates them).
    using Placements = std::map<std::string, std::vector<double>>;
    std::vector<Placements> placements() {
        for (int i = 0; i < getSceneTrackCount(); ++i) {
            AnimTrack* track = getSceneTrack(i);
            for (AnimTrackSegment* segment : track->getSegments())
                segment->setNeedsUpdate(true);
            track->updateSegments(-1);
        }
        std::vector<Placements> out;
        for (double frame : kFrames) {
            trackManager.goToTime(frame, true, false, true);
            Placements at;
            for (int i = 0; i < scene().getMemberCount(kMemberTypeObject); ++i) {
                auto* node = DAGNode::fromMember(scene().getMember(kMemberTypeObject, i));
                if (!node) continue;
                const Matrix4& m = node->getTransform().getMatrix();
                std::vector<double>& values = at[node->getName()];
                for (int k = 0; k < 16; ++k)
                    values.push_back(m[k]);
            }
            out.push_back(at);
        }
        trackManager.goToTime(0.0, true, false, true);
        return out;
    }

    // The undo as the program makes it: the rows let go of the tracks the restore replaces and
    // are made again for the restored ones.
    UndoRestored undo() { return restore(applyUndoSnapshot); }
    UndoRestored redo() { return restore(applyRedoSnapshot); }
    UndoRestored restore(UndoResult (*apply)(SceneX&)) {
        const UndoRestored result = apply(scene()).what;
        return result;
    }

    UndoAnimationServices undoAnimation;
    ShownTimeline timeline{trackManager};
    ObjectScrap clipboard;
    std::vector<ObjectP*> objects;

  private:
    ScopedService<AnimationServices> installedUndoServices_;
};

TEST_P(TrackCommandUndoTest, OneUndoGivesTheSavedBytesAndAnimationBack) {
    const UndoCase& c = GetParam();
    buildTracks();
    if (HasFatalFailure()) return;
    if (c.prepare) c.prepare(*this);
    trackManager.goToTime(0.0, true, false, true);
    const std::vector<Placements> before = placements();
    const std::set<std::string> names = memberNames(scene());
    const std::string saved = sceneText(scene());

    if (!c.recordsItsOwnUndo) recordSceneUndo(scene(), true, undoactions::kDuplicateTrack);
    c.command(*this);
    const std::string edited = sceneText(scene());
    ASSERT_TRUE(edited != saved) << "the command changed nothing";
    const std::set<std::string> editedNames = memberNames(scene());
    int undoCount = 0, redoCount = 0;
    getSceneUndoCounts(scene(), undoCount, redoCount);
    ASSERT_EQ(undoCount, 1);

    EXPECT_EQ(undo(), UndoRestored::wholeScene);
    // The members made by the command (a duplicate's objects and what they brought) go with it.
    EXPECT_EQ(memberNames(scene()), names);
    EXPECT_EQ(firstDifferingLine(saved, sceneText(scene())), "");

    const std::vector<Placements> after = placements();
    for (size_t f = 0; f < after.size(); ++f) {
        ASSERT_EQ(after[f].size(), before[f].size()) << "frame " << kFrames[f];
        for (const auto& [name, matrix] : before[f]) {
            const auto found = after[f].find(name);
            ASSERT_NE(found, after[f].end()) << name;
            for (size_t k = 0; k < matrix.size(); ++k)
                ASSERT_NEAR(found->second[k], matrix[k], 1e-9)
                    << name << " at frame " << kFrames[f] << ", element " << k;
        }
    }

    // Redo gives the edited document back; a command that deleted members is left out, as a
    // whole-scene state does not take away the members the undo brought back.
    if (!std::includes(editedNames.begin(), editedNames.end(), names.begin(), names.end()))
        return;
    EXPECT_EQ(redo(), UndoRestored::wholeScene);
    EXPECT_EQ(firstDifferingLine(edited, sceneText(scene())), "") << "after redo";
}

using T = TrackCommandUndoTest;

const UndoCase kCases[] = {
    {"DeleteSegments", nullptr,
     [](T& t) {
         t.selectBars(0, {2});
         t.selectBars(1, {4});
         EXPECT_EQ(t.tracks().deleteSelectedSegments(), 0);
     }},
    {"ResetTrack", nullptr, [](T& t) { EXPECT_EQ(t.tracks().resetTracks(t.row(1)), 0); }},
    {"FlipSegments", nullptr,
     [](T& t) {
         t.selectBars(0, {0, 1, 2, 3, 4});
         t.selectBars(2, {0, 1, 2});
         EXPECT_EQ(t.tracks().flipSelectedSegments(), 0);
     }},
    {"RescaleTimes", nullptr, [](T& t) { EXPECT_EQ(t.tracks().scaleSegmentTimes(1.5), 0); }},
    {"AddPose", nullptr,
     [](T& t) {
         t.moveObject(0, 70);
         EXPECT_EQ(t.tracks().insertPoseInRow(t.row(0), 60, 69, -1, false), 0);
     }},
    {"AddPoseCopyingAnother", nullptr,
     [](T& t) { EXPECT_EQ(t.tracks().insertPoseInRow(t.row(2), 40, 49, 0, false), 0); }},
    {"AddTransition", nullptr,
     [](T& t) {
         EXPECT_EQ(t.tracks().insertTransitionInRow(t.row(2), 30, 39, nullptr), 0);
     }},
    {"MoveDrag", nullptr, [](T& t) { t.drag(0, 4, TimelineController::DragTarget::selectedRun, 55); },
     true},
    {"ResizeDrag", nullptr, [](T& t) { t.drag(1, 4, TimelineController::DragTarget::end, 53); },
     true},
    // The last poses of rows 0 and 1 moved together; the run of row 2 scaled with row 0's.
    {"MultiRowMoveDrag", [](T& t) { t.selectBars(0, {4}); t.selectBars(1, {4}); },
     [](T& t) { t.drag(0, 4, TimelineController::DragTarget::selectedRun, 20); }, true},
    {"MultiRowScaleDrag", [](T& t) { t.selectBars(0, {2, 3, 4}); t.selectBars(2, {1, 2}); },
     [](T& t) {
         t.drag(0, 4, TimelineController::DragTarget::end, 12,
                TimelineDragChoices{.scaleRun = true, .multiRow = true});
     },
     true},
    // A copy of the pose stays where it was.
    {"CopyingMoveDrag", [](T& t) { t.selectBars(2, {2}); },
     [](T& t) {
         t.drag(2, 2, TimelineController::DragTarget::selectedRun, 30,
                TimelineDragChoices{.copy = true});
     },
     true},
    // The row is selected (with its nodes) by a click of its own before the command.
    {"DuplicateTrack", [](T& t) { t.tracks().selectRowAt(0); },
     [](T& t) { EXPECT_EQ(t.tracks().duplicateSelectedTrack(), 0); },
     true},
    {"RemoveNode", nullptr,
     [](T& t) {
         NameRefArray nodes;
         nodes.appendName(t.document().getNameTable(), t.objects[1]->getName());
         EXPECT_EQ(t.tracks().removeNodesFromTracks(nodes), 0);
     }},
    {"DeleteTrack", nullptr,
     [](T& t) { EXPECT_EQ(t.tracks().deleteTracks(t.row(2), true, false), 0); }},
    // The commands of the timeline's "Track Commands" menu and its Paste, each recording its own
    // step.
    // The main camera orbits: its node's translation follows from its distance and tumbles at
    // every read of its transform, which a track on it makes; the saved state is that placement.
    {"AddCameraTrackCommand",
     [](T& t) {
         DAGNode::fromMember(t.document().getMember(kMemberTypeCamera, 0))->getTransform();
     },
     [](T& t) { EXPECT_TRUE(addTimelineCameraTrack(t.tracks())); }, true},
    {"AddWarpTrackCommand", [](T& t) { t.tracks().selectRowAt(1); },
     [](T& t) { EXPECT_TRUE(addTimelineWarpTrack(t.tracks())); }, true},
    {"DeleteTrackCommand", [](T& t) { t.tracks().selectRowAt(1); },
     [](T& t) { EXPECT_TRUE(deleteTimelineTracks(t.tracks())); }, true},
    {"ResetTrackCommand", [](T& t) { t.tracks().selectRowAt(2); },
     [](T& t) { EXPECT_TRUE(resetTimelineTracks(t.tracks())); }, true},
    {"FlipSegmentsCommand", [](T& t) { t.selectBars(0, {0, 1, 2, 3, 4}); t.selectBars(2, {0, 1, 2}); },
     [](T& t) { EXPECT_TRUE(flipTimelineSegments(t.tracks())); }, true},
    // Two poses of row 0 copied, pasted onto the two poses of row 2.
    {"PasteSegments",
     [](T& t) {
         t.tracks().clearRowSelection(nullptr);
         // Fixed seeds, so that a copy keeps them; the first source spreads its elements.
         for (int r : {0, 2})
             for (AnimTrackSegment* s : t.row(r)->getSegments())
                 if (auto* pose = dynamic_cast<AnimPose*>(s)) {
                     AnimPoseSettings& settings = pose->getPoseSettings();
                     settings.shuffleSeed = settings.distributeSeed = settings.randomizeSeed = 11;
                 }
         static_cast<AnimPose*>(t.bar(0, 0))->getPoseSettings().spread = 40.0;
         t.selectBars(0, {0, 4});
         ASSERT_TRUE(copyTimelineSegments(t.clipboard));
         t.bar(0, 0)->setSelected(false);
         t.bar(0, 4)->setSelected(false);
         t.selectBars(2, {0, 2});
     },
     [](T& t) { EXPECT_EQ(pasteTimelineSegments(t.tracks(), t.clipboard), SegmentPaste::pasted); }},
    {"NormalizeRows",
     // A transition after a row's last pose leads nowhere: the repair removes it.
     [](T& t) { t.tracks().insertTransitionInRow(t.row(2), 30, 39, nullptr); },
     [](T& t) { EXPECT_TRUE(t.tracks().normalizeTimelineRows()); }},
};

INSTANTIATE_TEST_SUITE_P(Commands, TrackCommandUndoTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<UndoCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace track_command_undo_test
