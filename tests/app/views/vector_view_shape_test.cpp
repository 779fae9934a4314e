// The Shape tool and the double click of the vector drawing view in the running program: a drag
// with nothing selected makes a new vector object holding the shape, one undo step that takes the
// object away again; a rectangle becomes a free path with every point selected and a star stays
// parametric; a click selects a path and the shelf's tool comes back; a drag of no size makes
// nothing. A double click on the selection frame's pivot opens the Transform dialog, whose entries
// move the selection in one undo step. Duplicate at object level copies the object.

#include <gtest/gtest.h>

#include <memory>

#include "animation/current_scene_animation.h"
#include "app/dialogs/orvik_transform_dialog.h"
#include "app/views/orvik_scene_view_vector.h"
#include "app/views/tool_modes.h"
#include "core/scene_x.h"
#include "document/scene_manager.h"
#include "document/undo_snapshots.h"
#include "objects/extrusion/object_x.h"
#include "profiles/composite_curve2.h"
#include "profiles/input_profile2.h"
#include "profiles/profile.h"
#include "tests/app/app_test_fixture.h"
#include "toolkit/controls/vq_cap_ed.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit/window/vq_event.h"

namespace vector_view_shape_test {

namespace T = platform::test;

class VectorViewShapeTest : public apptest::AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        if (HasFatalFailure()) return;
        document = &newDocument();
        setSceneUndoDepth(*document, 8);
        setSceneCurrentFrame(getSceneCurrentFrame());
        holder = std::make_unique<vqWindow>(vqRect(0, 0, 400, 300), nullptr, "Drawing",
                                            apptest::FrameAndClient::topLevel());
        holder->create();
        view = std::make_unique<OrvikSceneViewVector>(
            vqRect(0, 0, 300, 200), holder.get(), OrvikSceneViewVector::kViewId, sceneManager());
        view->setObjectManager(app->objectManager());
        // A shelf as the Object Drawing panel's: the view takes its tool back after a release.
        for (int id : {toolids::kArrow, toolids::kShape}) shelf.addControl(id);
        for (int id : {toolids::kObjectSelect, toolids::kCurveSelect, toolids::kPointSelect})
            shelf.addSubToolControl(id, toolids::kArrow);
        for (int id = toolids::kSquareShape; id <= toolids::kGearShape; ++id)
            shelf.addSubToolControl(id, toolids::kShape);
        shelf.addControl(toolids::kObjectMode);
        shelf.selectMode(toolids::kObjectMode);
        view->setToolShelf(&shelf);
        objectsAtStart = objectCount();
    }
    void TearDown() override {
        view.reset();
        holder.reset();
        freePictureCache();  // the pictures of the dialog's buttons
        OrvikTransformDialog::scaleLinked = true;
        AppTest::TearDown();
    }

    void useShape(int subTool) {
        shelf.selectTool(toolids::kShape, subTool, true);
    }
    void mouse(int phase, vqPoint at) {
        vqEvent event;
        event.point = at;
        if (phase == 0) view->onMouseDown(event);
        if (phase == 1) view->onMouseMove(event);
        if (phase == 2) view->onMouseUp(event);
    }
    void drag(vqPoint from, vqPoint to) {
        mouse(0, from);
        for (int i = 1; i <= 4; ++i)
            mouse(1, vqPoint(from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4));
        mouse(2, to);
    }
    int undoCount() {
        int undo = 0, redo = 0;
        getSceneUndoCounts(*document, undo, redo);
        return undo;
    }
    // The vector objects (a new one's track brings a node along).
    int objectCount() {
        int n = 0;
        for (int i = 0; i < document->getMemberCount(kMemberTypeObject); ++i)
            n += dynamic_cast<ObjectX*>(document->getMember(kMemberTypeObject, i)) != nullptr;
        return n;
    }
    // The last path of the shown outline: the one a shape drag made.
    CompositeCurve2* lastPath() {
        InputProfile2* outline = view->getShownOutline();
        if (!outline || outline->getCompositeCount() == 0) return nullptr;
        return outline->getComposite(outline->getCompositeCount() - 1);
    }
    Vector2 plane(vqPoint p) { return view->getMapping().toPlane(p.x, p.y); }

    SceneX* document = nullptr;
    int objectsAtStart = 0;
    std::unique_ptr<vqWindow> holder;
    std::unique_ptr<OrvikSceneViewVector> view;
    ToolShelfState shelf;
};

TEST_F(VectorViewShapeTest, AStarDragMakesANewObjectInOneUndoStepThatUndoTakesAway) {
    useShape(toolids::kStarShape);
    const vqPoint from(100, 60), to(180, 140);
    drag(from, to);
    ASSERT_EQ(objectCount(), objectsAtStart + 1);
    CompositeCurve2* star = lastPath();
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->shapeType, CompositeCurve2::STAR);
    EXPECT_EQ(star->shapeParams[0], 5);
    EXPECT_TRUE(star->selected);
    // The box spans the press to the pointer.
    const Vector2 a = plane(from), b = plane(to);
    EXPECT_NEAR(star->shapeX, (a[0] + b[0]) / 2, 1e-9);
    EXPECT_NEAR(star->shapeY, (a[1] + b[1]) / 2, 1e-9);
    EXPECT_NEAR(star->shapeWidth, b[0] - a[0], 1e-9);
    EXPECT_NEAR(star->shapeHeight, a[1] - b[1], 1e-9);
    EXPECT_EQ(undoCount(), 1);
    EXPECT_EQ(view->getCurrentTool(), toolids::kShape);

    sceneManager().undo();
    EXPECT_EQ(objectCount(), objectsAtStart);
    EXPECT_EQ(undoCount(), 0);
}

TEST_F(VectorViewShapeTest, ARectangleBecomesAFreePathWithEveryPointSelected) {
    useShape(toolids::kRectangleShape);
    drag(vqPoint(60, 50), vqPoint(140, 90));
    CompositeCurve2* rectangle = lastPath();
    ASSERT_NE(rectangle, nullptr);
    EXPECT_EQ(rectangle->shapeType, CompositeCurve2::CUSTOM);
    EXPECT_TRUE(rectangle->selected);
    int anchors = 0, selected = 0;
    for (const Curve2& curve : rectangle->curves()) {
        for (const Curve2Point& p : curve.points()) {
            anchors += p.isAnchor();
            selected += p.isAnchor() && p.selected;
        }
    }
    EXPECT_GE(anchors, 4);
    EXPECT_EQ(selected, anchors);
    EXPECT_TRUE(view->getFrame().shown);
}

TEST_F(VectorViewShapeTest, APressOnTheFramesHandleResizesTheShapeInsteadOfDrawingOne) {
    useShape(toolids::kRectangleShape);
    drag(vqPoint(60, 50), vqPoint(140, 90));
    ASSERT_TRUE(view->getFrame().shown);
    const int objects = objectCount(), paths = view->getShownOutline()->getCompositeCount();
    const double widthBefore = view->getFrame().width;
    // The frame's bottom right handle sits on the drag's end.
    drag(vqPoint(140, 90), vqPoint(180, 110));
    EXPECT_EQ(objectCount(), objects);
    EXPECT_EQ(view->getShownOutline()->getCompositeCount(), paths);
    EXPECT_GT(view->getFrame().width, widthBefore * 1.4) << "the rectangle grew with the frame";
    EXPECT_EQ(view->getCurrentTool(), toolids::kShape);
}

TEST_F(VectorViewShapeTest, AClickSelectsAPathAndADragOfNoSizeMakesNothing) {
    useShape(toolids::kEllipseShape);
    drag(vqPoint(60, 50), vqPoint(140, 90));
    ASSERT_EQ(objectCount(), objectsAtStart + 1);
    const int undos = undoCount();
    // A click on empty ground: the Arrow's path selection lets go of the ellipse, and the tool is
    // the shelf's again.
    mouse(0, vqPoint(250, 180));
    mouse(2, vqPoint(250, 180));
    ASSERT_NE(lastPath(), nullptr);
    EXPECT_FALSE(lastPath()->selected);
    EXPECT_EQ(view->getCurrentTool(), toolids::kShape);
    EXPECT_EQ(view->getCurrentSubTool(), toolids::kEllipseShape);
    // A press and a move that comes back to it make no object and no undo step.
    mouse(0, vqPoint(250, 180));
    mouse(1, vqPoint(250, 180));
    mouse(2, vqPoint(250, 180));
    EXPECT_EQ(objectCount(), objectsAtStart + 1);
    EXPECT_EQ(undoCount(), undos);
}

TEST_F(VectorViewShapeTest, ADoubleClickOnTheFramesPivotMovesTheSelectionByTheTransformTyped) {
    useShape(toolids::kRectangleShape);
    drag(vqPoint(60, 50), vqPoint(140, 90));
    const Curve2Point before = *lastPath()->getFirstAnchor();
    const Vector3 pivot = view->getFrame().pivot;
    const int undos = undoCount();
    // The pivot sits in the middle of the rectangle: the dialog offers the move alone, with the
    // keyboard in its first field. A move of 25 along x, OK.
    bool opened = false;
    nextIdleStep = [&] {
        vqWindow* w = vqGetFocusWindow();
        while (w && !dynamic_cast<OrvikTransformDialog*>(w)) w = w->getParent();
        auto* dialog = dynamic_cast<OrvikTransformDialog*>(w);
        ASSERT_NE(dialog, nullptr) << "no Transform dialog has the keyboard";
        opened = true;
        dialog->translateField(0)->getEditField()->setText("25");
        dialog->setKeyboardFocus(dialog);
        T::key(platform::Key::Return);
    };
    vqEvent event;
    event.point = vqPoint(100, 70);
    view->onDoubleClick(event);
    EXPECT_TRUE(opened);
    const Curve2Point after = *lastPath()->getFirstAnchor();
    EXPECT_NEAR(after.x, before.x + 25, 1e-9);
    EXPECT_NEAR(after.y, before.y, 1e-9);
    EXPECT_NEAR(view->getFrame().pivot[0], pivot[0] + 25, 1e-9) << "the pivot went along";
    EXPECT_EQ(undoCount(), undos + 1);
    sceneManager().undo();
    EXPECT_NEAR(lastPath()->getFirstAnchor()->x, before.x, 1e-9);
}

TEST_F(VectorViewShapeTest, DuplicateAtObjectLevelCopiesTheObjectInOneUndoStep) {
    useShape(toolids::kPolygonShape);
    drag(vqPoint(60, 50), vqPoint(140, 90));
    ASSERT_EQ(objectCount(), objectsAtStart + 1);
    const int undos = undoCount();
    view->setTool(toolids::kArrow, toolids::kObjectSelect);
    ASSERT_TRUE(view->duplicate());
    EXPECT_EQ(objectCount(), objectsAtStart + 2);
    EXPECT_EQ(undoCount(), undos + 1);
    // At path level the selected paths are copied within the outline, as before.
    view->setTool(toolids::kArrow, toolids::kCurveSelect);
    InputProfile2* outline = view->getShownOutline();
    ASSERT_NE(outline, nullptr);
    const int paths = outline->getCompositeCount();
    outline->getComposite(paths - 1)->selected = 1;
    ASSERT_TRUE(view->duplicate());
    EXPECT_EQ(outline->getCompositeCount(), paths + 1);
    EXPECT_EQ(objectCount(), objectsAtStart + 2);
}

}  // namespace vector_view_shape_test
