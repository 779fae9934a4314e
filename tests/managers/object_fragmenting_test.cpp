// Fragmenting objects through the object manager: closed objects break into numbered fragment
// objects under them whose volumes add up to the object's, on the object's track; fragment
// numbers go on from those the scene holds; settings that do not cut clear the object's mark;
// Escape cancels (and a cancelled rebuild switches the track's fragmentation off); an open mesh
// is cut without harm; the dialog's answer and its remembered position; undo.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/current_scene_animation.h"
#include "animation/fragmentation_params.h"
#include "core/member_types.h"
#include "core/progress.h"
#include "core/scene_x.h"
#include "core/undo_actions.h"
#include "document/document_dialogs.h"
#include "document/undo_snapshots.h"
#include "managers/orvik_object_manager.h"
#include "objects/primitives/object_p.h"
#include "objects/primitives/primitive_meshes.h"
#include "platform/clock.h"
#include "platform/ui/key.h"
#include "platform/ui/platform_ui.h"
#include "platform/ui/test_input.h"
#include "tests/animation/shown_timeline.h"
#include "tests/geometry/mesh_test_util.h"
#include "tests/managers/manager_fixture.h"

namespace object_fragmenting_test {

using manager_fixture::sceneText;

// Linear cuts: the first two directions with the given numbers of slices, the third off.
FragmentationParams slicing(int first, int second) {
    FragmentationParams params;
    params.Enabled = 1;
    params.chops[0].Enabled = 1;
    params.chops[0].NumSlices = first;
    params.chops[1].Enabled = second > 0 ? 1 : 0;
    params.chops[1].NumSlices = second;
    params.chops[2].Enabled = 0;
    return params;
}

// The dialog as a test answers it: records the position it was opened at and moves it.
class DialogServices : public DocumentDialogs {
  public:
    bool runFragmentationDialog(FragmentationParams& params, int& x, int& y) override {
        openedAt.emplace_back(x, y);
        params.Enabled = 1;
        x = 300;
        y = leaveAtY;
        return apply;
    }
    bool apply = false;
    int leaveAtY = 0;
    std::vector<std::pair<int, int>> openedAt;
};

// With a timeline, as in the program: the pieces then join the row of the object they are cut
// from (the object is selected while they are made).
class FragmentingTest : public manager_fixture::ManagerTest {
  protected:
    FragmentingTest() {
        setSceneUndoDepth(scene(), 20);
        setSceneCurrentFrame(getSceneCurrentFrame());
        trackManager.setRowsShown(true);
    }
    ~FragmentingTest() override { trackManager.setRowsShown(false); }

    // A primitive made as the Object menu makes it: on a new track of its own, under the track's
    // node.
    ObjectP* makePlaced(int type) {
        ObjectP* made = nullptr;
        objectManager.createPrimitiveObject(nullptr, true, type, true, false, nullptr, nullptr,
                                            &made);
        return made;
    }

    // The object's fragment children, by fragment index.
    static std::vector<ObjectP*> fragmentsOf(Object& source) {
        std::vector<ObjectP*> pieces;
        for (int i = 0; i < source.countChildren(false); ++i) {
            auto* child = dynamic_cast<ObjectP*>(source.getChild(i));
            if (child && child->hasStateFlag(Object::kStateIsFragment)) pieces.push_back(child);
        }
        std::sort(pieces.begin(), pieces.end(), [](ObjectP* a, ObjectP* b) {
            return a->getFragmentIndex() < b->getFragmentIndex();
        });
        return pieces;
    }

    static double volumeOf(Object& object) {
        PackedObjDB* mesh = object.getDynamicGeometry(0, nullptr);
        return mesh ? meshtest::enclosedVolume(*mesh) : 0.0;
    }

    static PtrArray<Object*> listOf(std::initializer_list<Object*> objects) {
        PtrArray<Object*> list(0, 10);
        for (Object* object : objects)
            list.append(object);
        return list;
    }

    // Undo, the timeline's rows made again for the tracks it restores (as the timeline panel does
    // after an undo): its rows must not outlive the tracks the undo replaces.
    UndoRestored undo() {
        const UndoRestored result = applyUndoSnapshot(scene()).what;
        return result;
    }

    ShownTimeline timeline{trackManager};
};

// Holding Escape down for the test's lifetime (the headless platform keeps the key state).
class EscapeHeld {
  public:
    EscapeHeld() {
        platform::Options options;
        options.testClock = true;
        EXPECT_EQ(platform::init(options), 0);
        platform::test::setKeyState(platform::Key::Escape, true);
    }
    ~EscapeHeld() {
        platform::test::setKeyState(platform::Key::Escape, false);
        platform::shutdown();
    }
};

TEST_F(FragmentingTest, ClosedObjectsBreakIntoNumberedPiecesWhoseVolumesAddUp) {
    struct Case {
        const char* label;
        int type;
        FragmentationParams params;
    };
    FragmentationParams radial = slicing(3, 0);
    radial.Style = kFragmentRadial;
    FragmentationParams random = slicing(4, 2);
    random.Style = kFragmentRandom;
    const Case cases[] = {{"cube, 3 by 2 slices", kPrimitiveCube, slicing(3, 2)},
                          {"sphere, radial", kPrimitiveSphere, radial},
                          {"cylinder, random", kPrimitiveCylinder, random}};
    int nextNumber = 1;
    for (Case c : cases) {
        SCOPED_TRACE(c.label);
        ObjectP* source = makePlaced(c.type);
        ASSERT_NE(source, nullptr);
        AnimTrack* track = trackManager.findTrackOfNode(source);
        ASSERT_NE(track, nullptr);
        const double whole = volumeOf(*source);
        ASSERT_GT(whole, 0.0);

        EXPECT_TRUE(objectManager.fragmentObjects(listOf({source}), true, c.params, false));

        const std::vector<ObjectP*> pieces = fragmentsOf(*source);
        ASSERT_GT(pieces.size(), 1u);
        EXPECT_EQ(source->getNumFragments(), int(pieces.size()));
        EXPECT_TRUE(source->hasStateFlag(Object::kStateHasFragments));
        EXPECT_TRUE(source->hasStateFlag(Object::kStateAnimateFragments));
        EXPECT_FALSE(source->hasUpdateFlag(Object::kUpdateTrackMembership));
        double sum = 0.0;
        for (size_t j = 0; j < pieces.size(); ++j) {
            ObjectP& piece = *pieces[j];
            EXPECT_EQ(piece.getFragmentIndex(), int(j));
            EXPECT_EQ(std::string(piece.getName()),
                      "Fragment." + std::to_string(nextNumber + int(j)));
            EXPECT_EQ(piece.getParent(), source);
            EXPECT_EQ(trackManager.findTrackOfNode(&piece), track) << piece.getName();
            EXPECT_FALSE(piece.hasUpdateFlag(Object::kUpdateTrackMembership));
            PackedObjDB* mesh = piece.getDynamicGeometry(0, nullptr);
            ASSERT_NE(mesh, nullptr);
            EXPECT_TRUE(meshtest::isClosedSurface(*mesh)) << piece.getName();
            sum += meshtest::enclosedVolume(*mesh);
        }
        EXPECT_NEAR(sum, whole, 1e-6 * whole);
        nextNumber += int(pieces.size());
    }
}

TEST_F(FragmentingTest, FragmentNumbersGoOnFromThoseTheSceneHolds) {
    for (const char* name : {"Fragment.1", "Fragment.2", "Fragment.3", "Fragment.4"})
        addNull(name);
    ObjectP* source = makePlaced(kPrimitiveCube);
    FragmentationParams params = slicing(3, 0);
    ASSERT_TRUE(objectManager.fragmentObjects(listOf({source}), true, params, false));
    const std::vector<ObjectP*> pieces = fragmentsOf(*source);
    // Three cuts make four pieces.
    ASSERT_EQ(pieces.size(), 4u);
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(pieces[size_t(j)]->getName(), "Fragment." + std::to_string(5 + j));
}

TEST_F(FragmentingTest, ObjectsAtTheTopOfTheSceneAndNullsAreNotCut) {
    ObjectP* top = addPrimitive("Top Cube", nullptr, kPrimitiveCube);
    ObjectP* source = makePlaced(kPrimitiveCube);
    ObjectP* null = addNull("Lone Null", source->getParent());
    FragmentationParams params = slicing(2, 0);
    ASSERT_TRUE(objectManager.fragmentObjects(listOf({top, null, source}), true, params, false));
    EXPECT_TRUE(fragmentsOf(*top).empty());
    EXPECT_TRUE(fragmentsOf(*null).empty());
    EXPECT_EQ(fragmentsOf(*source).size(), 3u);
    // Every listed object that is no null is marked as the settings say.
    EXPECT_TRUE(top->hasStateFlag(Object::kStateHasFragments));
}

TEST_F(FragmentingTest, SettingsThatDoNotCutClearTheMark) {
    ObjectP* source = makePlaced(kPrimitiveCube);
    source->setStateFlag(Object::kStateHasFragments, true);
    FragmentationParams params = slicing(3, 2);
    params.chops[0].Enabled = 0;
    params.chops[1].Enabled = 0;
    ASSERT_FALSE(params.isActive());
    EXPECT_TRUE(objectManager.fragmentObjects(listOf({source}), true, params, false));
    EXPECT_TRUE(fragmentsOf(*source).empty());
    EXPECT_FALSE(source->hasStateFlag(Object::kStateHasFragments));
}

TEST_F(FragmentingTest, CuttingAgainReplacesTheOldFragments) {
    ObjectP* source = makePlaced(kPrimitiveCube);
    FragmentationParams params = slicing(3, 0);
    ASSERT_TRUE(objectManager.fragmentObjects(listOf({source}), true, params, false));
    ASSERT_EQ(fragmentsOf(*source).size(), 4u);
    params = slicing(1, 0);
    ASSERT_TRUE(objectManager.fragmentObjects(listOf({source}), true, params, false));
    const std::vector<ObjectP*> pieces = fragmentsOf(*source);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(scene().findMember(kMemberTypeObject, "Fragment.3"), nullptr);
    // Not cutting takes them all away and clears the mark.
    params.chops[0].Enabled = 0;
    ASSERT_TRUE(objectManager.fragmentObjects(listOf({source}), true, params, false));
    EXPECT_TRUE(fragmentsOf(*source).empty());
    EXPECT_FALSE(source->hasStateFlag(Object::kStateHasFragments));
}

TEST_F(FragmentingTest, AnOpenMeshIsCutIntoPiecesWithoutHarm) {
    ObjectP* plane = makePlaced(kPrimitivePlane);
    ASSERT_NE(plane->getDynamicGeometry(0, nullptr), nullptr);
    ASSERT_FALSE(meshtest::isClosedSurface(*plane->getDynamicGeometry(0, nullptr)));
    FragmentationParams params = slicing(3, 3);
    EXPECT_TRUE(objectManager.fragmentObjects(listOf({plane}), true, params, false));
    const std::vector<ObjectP*> pieces = fragmentsOf(*plane);
    EXPECT_FALSE(pieces.empty());
    EXPECT_EQ(plane->getNumFragments(), int(pieces.size()));
    for (ObjectP* piece : pieces) {
        PackedObjDB* mesh = piece->getDynamicGeometry(0, nullptr);
        ASSERT_NE(mesh, nullptr);
        EXPECT_GT(mesh->getFaceCount(), 0);
    }
}

TEST_F(FragmentingTest, EscapeCancelsTheCutAndARebuildSwitchesTheTrackOff) {
    ObjectP* source = makePlaced(kPrimitiveCube);
    AnimTrack* track = trackManager.findTrackOfNode(source);
    ASSERT_NE(track, nullptr);
    track->setFragmentationParams(slicing(4, 4));
    ASSERT_TRUE(track->isFragmentationEnabled());
    {
        EscapeHeld escape;
        FragmentationParams params = slicing(4, 4);
        EXPECT_FALSE(objectManager.fragmentObjects(listOf({source}), true, params, false));
        EXPECT_TRUE(fragmentsOf(*source).empty());
        EXPECT_FALSE(isCancelRequested());

        PtrArray<Object*> objects = listOf({source});
        EXPECT_FALSE(objectManager.rebuildFragments(objects, false));
    }
    EXPECT_TRUE(fragmentsOf(*source).empty());
    for (int s = 0; s < track->getSegmentCount(); ++s)
        EXPECT_EQ(track->getSegment(s)->getFragmentationParams().Enabled, 0) << s;
    EXPECT_FALSE(source->hasStateFlag(Object::kStateHasFragments));
    EXPECT_FALSE(isCancelRequested());
}

TEST_F(FragmentingTest, RebuildingCutsEachObjectWithItsTracksSettings) {
    ObjectP* cut = makePlaced(kPrimitiveCube);
    ObjectP* uncut = makePlaced(kPrimitiveSphere);
    trackManager.findTrackOfNode(cut)->setFragmentationParams(slicing(2, 2));
    PtrArray<Object*> objects = listOf({cut, uncut});
    EXPECT_TRUE(objectManager.rebuildFragments(objects, false));
    EXPECT_EQ(fragmentsOf(*cut).size(), 9u);
    EXPECT_TRUE(fragmentsOf(*uncut).empty());
    EXPECT_FALSE(uncut->hasStateFlag(Object::kStateHasFragments));
    EXPECT_EQ(scene().getSelectionCount(), 0);
}

TEST_F(FragmentingTest, AtTheTrackFrameTheOldFragmentsGoAndTheSceneStaysThere) {
    ObjectP* source = makePlaced(kPrimitiveCube);
    AnimTrack* track = trackManager.findTrackOfNode(source);
    FragmentationParams params = slicing(1, 0);
    params.TrackFrame = 12;
    track->setFragmentationParams(params);
    PtrArray<Object*> objects = listOf({source});
    ASSERT_TRUE(objectManager.rebuildFragments(objects, false));
    ASSERT_EQ(fragmentsOf(*source).size(), 2u);
    ASSERT_EQ(getSceneCurrentFrame(), 0.0);

    EXPECT_TRUE(objectManager.rebuildFragments(objects, true));
    EXPECT_TRUE(fragmentsOf(*source).empty());
    EXPECT_EQ(getSceneCurrentFrame(), 12.0);
    // The settings stay on: the next rebuild cuts again.
    EXPECT_TRUE(track->isFragmentationEnabled());
}

TEST_F(FragmentingTest, RebuildingWithNothingThatQualifiesDoesNothing) {
    ObjectP* null = addNull("Marked Null");
    null->setStateFlag(Object::kStateHasFragments, true);
    ObjectP* plain = makePlaced(kPrimitiveCube);
    PtrArray<Object*> objects(0, 10);
    EXPECT_FALSE(objectManager.rebuildFragments(objects, false));
    // The empty list was filled with the marked objects only.
    ASSERT_EQ(objects.count(), 1);
    EXPECT_EQ(objects[0], null);
    EXPECT_TRUE(fragmentsOf(*plain).empty());
}

TEST_F(FragmentingTest, UndoTakesTheSceneBackToBeforeTheCut) {
    ObjectP* source = makePlaced(kPrimitiveCube);
    platform::TestClock clock(4321);
    const std::string saved = sceneText(scene());

    FragmentationParams params = slicing(2, 2);
    ASSERT_TRUE(objectManager.fragmentObjects(listOf({source}), true, params, true));
    ASSERT_EQ(fragmentsOf(*source).size(), 9u);
    ASSERT_NE(sceneText(scene()), saved);

    EXPECT_EQ(undo(), UndoRestored::wholeScene);
    // The fragments go with the undo; the poses' settings copied back draw the seeds they asked
    // for (0) from the clock, and keep every other seed.
    EXPECT_TRUE(fragmentsOf(*source).empty());
    int drawn = 0;
    EXPECT_EQ(sceneText(scene()), manager_fixture::withDrawnSeeds(saved, clock.ticks(), drawn));
}

class FragmentationDialogTest : public FragmentingTest {
  protected:
    FragmentationDialogTest() {
    }
    DialogServices dialog;
    ScopedService<DocumentDialogs> installedDialog{dialog};
};

TEST_F(FragmentationDialogTest, AppliedSettingsAreLeftToTheCallerElseTheObjectsAreSelectedAgain) {
    ObjectP* source = makePlaced(kPrimitiveCube);
    FragmentationParams params = slicing(2, 0);
    ASSERT_TRUE(objectManager.fragmentObjects(listOf({source}), true, params, false));
    ObjectP* piece = fragmentsOf(*source).front();

    FragmentationParams edited;
    dialog.apply = true;
    dialog.leaveAtY = -40;
    scene().clearSelection(true);
    EXPECT_TRUE(objectManager.editFragmentation(listOf({source, piece}), edited));
    EXPECT_EQ(edited.Enabled, 1);
    EXPECT_EQ(scene().getSelectionCount(), 0);

    dialog.apply = false;
    EXPECT_FALSE(objectManager.editFragmentation(listOf({source, piece}), edited));
    ASSERT_EQ(dialog.openedAt.size(), 2u);
    // A position above the screen's top is taken as the top.
    EXPECT_EQ(dialog.openedAt[1], std::make_pair(300, 0));
    EXPECT_TRUE(scene().isInSelection(source));
    EXPECT_EQ(objectManager.primary(), source);
}

// Where the dialog was left is its object manager's: another manager opens it where a new one
// does.
TEST_F(FragmentationDialogTest, EachManagerRemembersItsOwnDialogPosition) {
    ObjectP* source = makePlaced(kPrimitiveCube);
    FragmentationParams edited;
    dialog.apply = true;
    dialog.leaveAtY = 120;
    ASSERT_TRUE(objectManager.editFragmentation(listOf({source}), edited));
    ASSERT_TRUE(objectManager.editFragmentation(listOf({source}), edited));
    OrvikObjectManager other;
    ASSERT_TRUE(other.editFragmentation(listOf({source}), edited));
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {300, 120}, {0, 0}};
    EXPECT_EQ(dialog.openedAt, expected);
}

}  // namespace object_fragmenting_test
