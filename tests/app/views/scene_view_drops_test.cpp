// Swatches dragged onto a scene view on the headless window layer, over the real material
// manager: which drags the view takes and the outline it shows, the outline following the
// pointer and going when the drag leaves, and a material dropped on an object, which takes it
// as one undo step with the dropped swatch the one marked. The swatch thumbnail control is a
// small stand-in: a drag control that shows a swatch.

#include <memory>
#include <optional>
#include <string>

#include "app/app_services.h"
#include "app/views/orvik_scene_view.h"
#include "app/views/swatch_drops.h"
#include "document/swatch_style.h"
#include "document/undo_snapshots.h"
#include "managers/orvik_material_manager.h"
#include "materials/material_stack.h"
#include "materials/material_x.h"
#include "objects/cameras/camera.h"
#include "objects/primitives/primitive_meshes.h"
#include "platform/gl/gl_context.h"
#include "platform/gl/gl_display.h"
#include "tests/managers/manager_fixture.h"
#include "tests/support/user_messages_recorder.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/controls/vq_drag_ctl.h"

namespace scene_view_drops_test {

namespace gl = platform::gl;

// The swatch thumbnail control as the view sees it: a drag control of a kind showing a swatch.
class FakeSwatchControl : public vqDragCtl, public SwatchDragSource {
  public:
    FakeSwatchControl(const vqRect& rect, vqWindow* parent, int kind, OrvikStyle* swatch)
        : vqDragCtl(rect, parent, "swatch", 50, 0), kind_(kind), swatch_(swatch) {}
    int getDragKind() override { return kind_; }
    OrvikStyle* getSwatch() override { return swatch_; }

  private:
    int kind_;
    OrvikStyle* swatch_;
};

// The managers of a document as the program has them, with the material manager.
struct Managers : manager_fixture::ManagerTest {
    Managers() {
        peers.materialManager = &materials;
        materials.connectManagers(peers);
        library.libraries.peers = &peers;
        library.manager = &sceneManager;
        library.tracks = &trackManager;
        setSceneUndoDepth(scene(), 20);
    }
    void TestBody() override {}
    using ManagerTest::addPrimitive;
    using ManagerTest::scene;
    using ManagerTest::sceneManager;

    manager_fixture::RecordingManagerServices panels;
    manager_fixture::SwatchSceneServices library;
    ScopedService<ManagerServices> installedPanels{panels};
    ScopedService<SceneManagerServices> installedLibrary{library};
    OrvikMaterialManager materials;
};

class SceneViewDropsTest : public tktest::ControlHostTest {
  protected:
    void SetUp() override {
        ControlHostTest::SetUp();
        installed_.emplace(appShell_);
        if (!gl::openDisplay()) GTEST_SKIP() << "no OpenGL display: " << gl::lastError();
        managers.emplace();
        // The view fills the parent's left 200 by 200; the bin's control sits at (250, 20).
        view = std::make_unique<OrvikSceneView>(vqRect(0, 0, 200, 200), parent, 8,
                                                "|CamFront", managers->sceneManager, nullptr);
        view->setSwatchDropManagers({&managers->materials, nullptr, nullptr});
        cube = managers->addPrimitive("Cube", nullptr, kPrimitiveCube);
        cube->setPrimVal1(100);
        cube->setPrimVal2(100);
        cube->setPrimVal3(100);
        for (const char* name : {"Lacquer", "Chalk"}) {
            auto* material = new MaterialX(&managers->scene(), name);
            swatches.push_back(managers->materials.addSwatchForMaterial(*material));
        }
    }
    void TearDown() override {
        view.reset();
        managers.reset();
        gl::makeCurrent(nullptr, nullptr);
        installed_.reset();
        ControlHostTest::TearDown();
    }
    FakeSwatchControl& source(int kind, OrvikStyle* swatch) {
        control = std::make_unique<FakeSwatchControl>(vqRect(250, 20, 310, 80), parent, kind,
                                                      swatch);
        return *control;
    }
    static vqEvent at(int x, int y) {
        vqEvent event;
        event.point.set(x, y);
        return event;
    }
    std::string firstPartMaterial() {
        MaterialStack* stack = cube->getMaterialStack(0, 1);
        SceneMember* first = stack ? stack->getFirstMaterial() : nullptr;
        return first ? first->getName() : "";
    }
    int undoCount() {
        int undo = 0, redo = 0;
        getSceneUndoCounts(managers->scene(), undo, redo);
        return undo;
    }

    std::optional<Managers> managers;
    std::unique_ptr<OrvikSceneView> view;
    std::unique_ptr<FakeSwatchControl> control;
    std::vector<OrvikMaterialStyle*> swatches;
    ObjectP* cube = nullptr;

  private:
    AppShellServices appShell_;
    UserMessagesRecorder messages_;
    std::optional<ScopedService<vqShellServices>> installed_;
};

TEST_F(SceneViewDropsTest, TheViewTakesSwatchDragsAndShowsTheirOutline) {
    struct Row {
        const char* name;
        int dragKind;
        bool withSwatch;
        bool taken;
        int dropKind, width, height;
    };
    const Row rows[] = {
        {"material", 1, true, true, swatchdrop::kMaterial, 60, 60},
        {"object style", 3, true, true, swatchdrop::kObjectStyle, 74, 83},
        {"lighting style", 4, true, true, swatchdrop::kLightingStyle, 120, 83},
        {"light", 5, true, false, swatchdrop::kNone, 0, 0},
        {"no kind", 0, true, false, swatchdrop::kNone, 0, 0},
        {"material control without a swatch", 1, false, false, swatchdrop::kNone, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FakeSwatchControl& from = source(row.dragKind, row.withSwatch ? swatches[0] : nullptr);
        vqEvent enter = at(30, 40);
        EXPECT_EQ(view->canAcceptDrop(&from, enter), row.taken);
        EXPECT_EQ(view->getDropKind(), row.dropKind);
        const auto& marker = view->getDropMarker();
        EXPECT_EQ(marker.x, row.taken ? 30 : -1);
        EXPECT_EQ(marker.y, row.taken ? 40 : -1);
        if (row.taken) {
            EXPECT_EQ(marker.width, row.width);
            EXPECT_EQ(marker.height, row.height);
            bool feedback = false;
            vqEvent over = at(90, 70);
            view->onDragOver(&from, over, &feedback);
            EXPECT_TRUE(feedback);
            EXPECT_EQ(view->getDropMarker().x, 90);
            EXPECT_EQ(view->getDropMarker().y, 70);
        }
        vqEvent leave = at(0, 0);
        view->onDragLeave(&from, leave);
        EXPECT_EQ(view->getDropKind(), swatchdrop::kNone);
        EXPECT_EQ(view->getDropMarker().x, -1);
    }
    // A view that takes no drops refuses a material.
    view->setDropEnabled(false);
    vqEvent enter = at(30, 40);
    EXPECT_FALSE(view->canAcceptDrop(&source(1, swatches[0]), enter));
}

TEST_F(SceneViewDropsTest, AMaterialDroppedOnTheObjectIsOneUndoStepAndMarksItsSwatch) {
    const std::string before = firstPartMaterial();
    EXPECT_EQ(view->pickAt(100, 100), cube) << "the cube is not under the view's centre";
    // A drop outside the object changes nothing.
    FakeSwatchControl& from = source(1, swatches[0]);
    vqEvent enter = at(5, 5);
    ASSERT_TRUE(view->canAcceptDrop(&from, enter));
    const int undos = undoCount();
    // The toolkit hands the drop over in the view's coordinates.
    vqEvent corner = at(5, 5);
    view->onDrop(&from, corner);
    EXPECT_EQ(firstPartMaterial(), before);
    EXPECT_EQ(view->getDropMarker().x, -1);
    EXPECT_EQ(undoCount(), undos);
    // The view's centre is the cube's front. The material comes into the document under a
    // name of its own, a copy of the swatch's.
    ASSERT_TRUE(view->canAcceptDrop(&from, enter));
    vqEvent centre = at(100, 100);
    view->onDrop(&from, centre);
    EXPECT_EQ(firstPartMaterial().rfind("Lacquer", 0), 0u) << firstPartMaterial();
    EXPECT_EQ(undoCount(), undos + 1);
    EXPECT_EQ(swatches[0]->getMark(), 1);
    EXPECT_EQ(swatches[1]->getMark(), 0);
    ASSERT_TRUE(applyUndoSnapshot(managers->scene()));
    EXPECT_EQ(firstPartMaterial(), before);
}

}  // namespace scene_view_drops_test

namespace scene_view_drops_test {

// A drop lands on what a click at the same point would pick: two cubes, one above the other in
// the view, and the material dropped on the upper one's pixels goes to that one alone.
TEST_F(SceneViewDropsTest, ADropGoesToTheObjectAClickAtThatPointPicks) {
    cube->setPrimVal1(40);
    cube->setPrimVal2(40);
    cube->setPrimVal3(40);
    cube->getTransform().setTranslate({0.0, 60.0, 0.0});
    ObjectP* lower = managers->addPrimitive("Lower", nullptr, kPrimitiveCube);
    lower->setPrimVal1(40);
    lower->setPrimVal2(40);
    lower->setPrimVal3(40);
    lower->getTransform().setTranslate({0.0, -60.0, 0.0});
    int upperRow = -1, lowerRow = -1;
    for (int y = 0; y < 200; ++y) {
        Object* hit = view->pickAt(100, y);
        if (hit == cube && upperRow < 0) upperRow = y;
        if (hit == lower && lowerRow < 0) lowerRow = y;
    }
    ASSERT_GE(upperRow, 0) << "the upper cube is not in the view";
    ASSERT_GE(lowerRow, 0) << "the lower cube is not in the view";
    ASSERT_LT(upperRow, lowerRow) << "a click picks the upper cube nearer the top";

    auto front = [](Object* object) {
        MaterialStack* stack = object->getMaterialStack(0, 1);
        SceneMember* first = stack ? stack->getFirstMaterial() : nullptr;
        return std::string(first ? first->getName() : "");
    };
    const std::string lowerBefore = front(lower);
    FakeSwatchControl& from = source(1, swatches[1]);
    vqEvent enter = at(100, upperRow + 2);
    ASSERT_TRUE(view->canAcceptDrop(&from, enter));
    vqEvent drop = at(100, upperRow + 2);
    view->onDrop(&from, drop);
    EXPECT_EQ(front(cube).rfind("Chalk", 0), 0u) << front(cube);
    EXPECT_EQ(front(lower), lowerBefore);
}

}  // namespace scene_view_drops_test
