// The Pen pressed where there is nothing to draw into, in the running program: the press starts a
// new vector object and puts its first point into the object's face, and that whole gesture is
// one undo step, which takes the object away again with what it brought along.

#include <gtest/gtest.h>

#include <memory>

#include "animation/current_scene_animation.h"
#include "app/views/orvik_scene_view_vector.h"
#include "app/views/tool_modes.h"
#include "core/scene_x.h"
#include "document/scene_manager.h"
#include "document/undo_snapshots.h"
#include "objects/extrusion/object_x.h"
#include "profiles/input_profile2.h"
#include "profiles/profile.h"
#include "tests/app/app_test_fixture.h"
#include "tests/support/keyword_blocks.h"
#include "toolkit/window/vq_event.h"

namespace vector_view_pen_object_test {

class PenObjectTest : public apptest::AppTest {};

TEST_F(PenObjectTest, APenPressOnNothingMakesAnObjectAndItsPointInOneUndoStep) {
    SceneX& document = newDocument();
    setSceneUndoDepth(document, 8);
    // The creation moves the scene to its current frame, after which the frame settings are
    // written with the document: they are so from the start here.
    setSceneCurrentFrame(getSceneCurrentFrame());
    const std::string saved = blockText(document);
    const int objects = document.getMemberCount(kMemberTypeObject);
    vqWindow holder(vqRect(0, 0, 400, 300), nullptr, "Drawing",
                    apptest::FrameAndClient::topLevel());
    holder.create();
    auto view = std::make_unique<OrvikSceneViewVector>(
        vqRect(0, 0, 300, 200), &holder, OrvikSceneViewVector::kViewId, sceneManager());
    // Its panel would hand it the object manager of its context.
    view->setObjectManager(app->objectManager());
    view->setTool(toolids::kPen, toolids::kPenSub);

    vqEvent event;
    event.point = vqPoint(150, 100);
    view->onMouseDown(event);
    view->onMouseUp(event);
    // The vector object, on a track of its own (whose node comes with it).
    ObjectX* made = nullptr;
    for (int i = objects; i < document.getMemberCount(kMemberTypeObject); ++i)
        if (auto* object = dynamic_cast<ObjectX*>(document.getMember(kMemberTypeObject, i)))
            made = object;
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made->getFace(), nullptr);
    ASSERT_NE(made->getFace()->getOutline(), nullptr);
    EXPECT_GT(made->getFace()->getOutline()->getCompositeCount(), 0) << "the point was drawn";
    int undoCount = 0, redoCount = 0;
    getSceneUndoCounts(document, undoCount, redoCount);
    EXPECT_EQ(undoCount, 1);

    sceneManager().undo();
    EXPECT_EQ(document.getMemberCount(kMemberTypeObject), objects);
    getSceneUndoCounts(document, undoCount, redoCount);
    EXPECT_EQ(undoCount, 0);
    EXPECT_TRUE(blockText(document) == saved) << "the object and what it brought along went";
    view.reset();
}

}  // namespace vector_view_pen_object_test
