// An object cut into fragments, edited in the vector view of the running program: the edit cuts
// the fragments again from the new outline (a drag once, at its release), and its undo and its
// redo cut them from the outline they give back, each without a step of its own in the history
// and keeping the selection.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "animation/anim_track.h"
#include "animation/current_scene_animation.h"
#include "animation/fragmentation_params.h"
#include "animation/orvik_track_manager.h"
#include "app/views/orvik_scene_view_vector.h"
#include "app/views/tool_modes.h"
#include "core/bounds3d.h"
#include "core/scene_x.h"
#include "document/scene_manager.h"
#include "document/undo_snapshots.h"
#include "managers/orvik_object_manager.h"
#include "objects/extrusion/object_x.h"
#include "profiles/composite_curve2.h"
#include "profiles/input_profile2.h"
#include "profiles/profile.h"
#include "tests/app/app_test_fixture.h"

namespace vector_view_fragments_test {

class VectorViewFragmentsTest : public apptest::AppTest {
  protected:
    // How many fragments the object has, and how far they reach in x in the world.
    struct Pieces {
        int count = 0;
        double minX = 1e20, maxX = -1e20;
    };
    static Pieces piecesOf(Object& source) {
        Pieces pieces;
        for (int i = 0; i < source.countChildren(false); ++i) {
            auto* child = dynamic_cast<Object*>(source.getChild(i));
            if (!child || !child->hasStateFlag(Object::kStateIsFragment)) continue;
            Bounds3D box;
            child->getWorldBoundsAt(box, 0);
            ++pieces.count;
            pieces.minX = std::min(pieces.minX, box.minX);
            pieces.maxX = std::max(pieces.maxX, box.maxX);
        }
        return pieces;
    }
    int undoSteps(SceneX& document) {
        int undo = 0, redo = 0;
        getSceneUndoCounts(document, undo, redo);
        return undo;
    }
};

TEST_F(VectorViewFragmentsTest, AnOutlineEditItsUndoAndItsRedoCutTheFragmentsFromTheirOutline) {
    SceneX& document = newDocument();
    setSceneUndoDepth(document, 8);
    setSceneCurrentFrame(getSceneCurrentFrame());
    OrvikObjectManager& objects = *app->objectManager();
    // A vector object with the 100 by 100 ellipse for its face, on a track of its own that cuts
    // it once across.
    ObjectX* object =
        objects.createExtrudedObject(false, &document, true, true, true, false, false, 0, 0);
    ASSERT_NE(object, nullptr);
    AnimTrack* track = app->trackManager()->findTrackOfNode(object);
    ASSERT_NE(track, nullptr);
    FragmentationParams params;
    params.Enabled = 1;
    params.chops[0].Enabled = 1;
    params.chops[0].NumSlices = 1;
    params.chops[1].Enabled = params.chops[2].Enabled = 0;
    track->setFragmentationParams(params);
    PtrArray<Object*> cut(0, 10);
    cut.append(object);
    ASSERT_TRUE(objects.rebuildFragments(cut, false));
    const Pieces whole = piecesOf(*object);
    ASSERT_EQ(whole.count, 2);

    document.clearSelection(false);
    document.addToSelection(object);
    sceneManager().changes().announce(ChangeKind::selection, nullptr, &document);
    sceneManager().changes().deliver();
    vqWindow holder(vqRect(0, 0, 400, 300), nullptr, "Drawing",
                    apptest::FrameAndClient::topLevel());
    holder.create();
    auto view = std::make_unique<OrvikSceneViewVector>(
        vqRect(0, 0, 300, 200), &holder, OrvikSceneViewVector::kViewId, sceneManager());
    // Its panel would hand it the object manager of its context.
    view->setObjectManager(app->objectManager());
    view->setTool(toolids::kArrow, toolids::kPointSelect);
    ASSERT_EQ(view->getShownObject(), object);

    // The ellipse's right-hand anchor goes: its neighbours join across, well inside it.
    InputProfile2& outline = *object->getFace()->getOutline();
    CompositeCurve2& ellipse = *outline.getComposite(0);
    ellipse.selected = 1;
    for (int k = 0; k < ellipse.getCurveCount(); ++k)
        for (Curve2Point& p : ellipse.getCurve(k)->points())
            p.selected = p.isAnchor() && p.x > 0.9 * whole.maxX ? 1 : 0;
    const int stepsBefore = undoSteps(document);
    ASSERT_TRUE(view->deleteSelectedPoints(true));
    EXPECT_EQ(undoSteps(document), stepsBefore + 1) << "the cut records no step of its own";
    const Pieces edited = piecesOf(*object);
    EXPECT_EQ(edited.count, 2);
    EXPECT_LT(edited.maxX, whole.maxX - 5.0);
    EXPECT_TRUE(object->isSelected()) << "the drawing goes on with the object";
    EXPECT_FALSE(object->hasUpdateFlag(Object::kUpdateTrackMembership));

    sceneManager().undo();
    const Pieces undone = piecesOf(*object);
    EXPECT_EQ(undone.count, 2);
    EXPECT_NEAR(undone.maxX, whole.maxX, 1e-3);
    EXPECT_TRUE(object->isSelected());

    sceneManager().redo();
    const Pieces redone = piecesOf(*object);
    EXPECT_EQ(redone.count, 2);
    EXPECT_NEAR(redone.maxX, edited.maxX, 1e-3);

    // A drag of the left-hand anchor: the fragments stay as they are while it moves and are cut
    // once, at the release, from the outline it leaves.
    const Curve2Point* left = nullptr;
    for (int k = 0; k < ellipse.getCurveCount(); ++k)
        for (const Curve2Point& p : ellipse.getCurve(k)->points())
            if (p.isAnchor() && (!left || p.x < left->x)) left = &p;
    ASSERT_NE(left, nullptr);
    const Vector2 at = view->getMapping().toPixel(left->x, left->y);
    vqEvent event;
    event.point = vqPoint(int(std::lround(at[0])), int(std::lround(at[1])));
    view->onMouseDown(event);
    for (int step = 1; step <= 4; ++step) {
        event.point.x -= 10;
        view->onMouseMove(event);
    }
    EXPECT_NEAR(piecesOf(*object).minX, redone.minX, 1e-3) << "not cut while dragged";
    view->onMouseUp(event);
    const Pieces dragged = piecesOf(*object);
    EXPECT_EQ(dragged.count, 2);
    EXPECT_LT(dragged.minX, redone.minX - 5.0);
    EXPECT_EQ(undoSteps(document), stepsBefore + 2);
    EXPECT_TRUE(object->isSelected());
    view.reset();
}

}  // namespace vector_view_fragments_test
