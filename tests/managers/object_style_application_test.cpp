// Object styles applied to the selection: a swatch's style (from its own library scene) reaches the
// selected vector objects and nothing else, shared or as one fresh copy; lathes only get the
// message; drops on the selection and on one object; own and default copies of the styles under
// unique names; undo; styles naming members their library does not hold; and a rendered frame
// that shows the new bevel.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/scene_x.h"
#include "document/project_file.h"
#include "document/swatch_style.h"
#include "document/undo_snapshots.h"
#include "managers/orvik_object_manager.h"
#include "materials/material_x.h"
#include "objects/cameras/camera.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "profiles/profile_i.h"
#include "render/view_render_params.h"
#include "tests/managers/manager_fixture.h"
#include "tests/render/ray_trace_fixture.h"
#include "tests/support/user_messages_recorder.h"

namespace object_style_application_test {

using manager_fixture::deleteMembersNotIn;
using manager_fixture::memberNames;
using manager_fixture::sceneText;

constexpr const char* kLatheMessage =
    "\rObject Styles cannot be applied to Lathe Objects. Only materials can be applied to Lathe "
    "Objects.";

class ObjectStyleApplicationTest : public manager_fixture::ManagerTest {
  protected:
    ObjectStyleApplicationTest() {
        setSceneUndoDepth(scene(), 20);
        // The swatch's library: a style "Chisel" with a bevel and material of its own.
        auto* bevel = new ProfileI(&library, "Chisel Bevel");
        bevel->makeStandardShape(1, 30, 30);
        auto* copper = new MaterialX(&library, "Copper");
        const float colour[4] = {0.8f, 0.4f, 0.2f, 1.0f};
        copper->setColor(colour);
        swatchStyle = new ObjectXStyle(&library, "Chisel");
        swatchStyle->setDepth(42.0);
        swatchStyle->setPerimProfile("Chisel Bevel");
        swatchStyle->setPartMaterial(0, "Copper", Object::kFront);
    }

    ObjectX* vectorObject() {
        ObjectX* made = nullptr;
        objectManager.createExtrudedObject(false, nullptr, false, true, false, false, false, 0, 0,
                                           &made);
        return made;
    }
    ObjectX* latheObject() {
        ObjectX* made = nullptr;
        objectManager.createExtrudedObject(true, nullptr, false, true, false, false, false, 0, 0,
                                           &made);
        return made;
    }
    void selectAndUpdate(std::initializer_list<SceneMember*> members) {
        select(members);
        objectManager.updateSelection(true);
    }
    static std::string styleName(ObjectX* object) { return object->getStyleRef().getName(); }

    SceneX library{"Style Library"};
    ObjectXStyle* swatchStyle = nullptr;
    UserMessagesRecorder messages;
};

// Two vector objects and a lathe: the lathe message once, one fresh copy of the swatch's style
// shared by both vector objects (the swatch's values, its bevel and material brought into the
// document), and the lathe's own style untouched.
TEST_F(ObjectStyleApplicationTest, SelectionSharesOneFreshCopyAndLathesOnlyGetTheMessage) {
    ObjectX* a = vectorObject();
    ObjectX* b = vectorObject();
    ObjectX* lathe = latheObject();
    ASSERT_TRUE(a && b && lathe);
    const std::string latheStyle = styleName(lathe);
    const double latheDepth = lathe->getStyle()->getDepth();
    selectAndUpdate({a, lathe, b});

    EXPECT_TRUE(objectManager.applyObjectStyle(swatchStyle, false));

    EXPECT_EQ(messages.messages, std::vector<std::string>{kLatheMessage});
    EXPECT_EQ(styleName(a), styleName(b));
    EXPECT_NE(styleName(a), "Chisel");
    ObjectXStyle* applied = a->getStyle();
    ASSERT_NE(applied, nullptr);
    EXPECT_EQ(applied->getScene(), &scene());
    EXPECT_DOUBLE_EQ(applied->getDepth(), 42.0);
    ASSERT_NE(applied->getPerimProfile(), nullptr);
    EXPECT_EQ(applied->getPerimProfile()->getScene(), &scene());
    // The fresh copy duplicates what the style uses ("Chisel Bevel.1", "Copper.1").
    EXPECT_EQ(std::string(applied->getPerimProfile()->getName()).rfind("Chisel Bevel", 0), 0u);
    SceneMember* material = applied->getMaterialStack(0, Object::kFront)->getFirstMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->getScene(), &scene());
    EXPECT_EQ(std::string(material->getName()).rfind("Copper", 0), 0u);
    // The swatch's style that only the copy was made from does not stay behind unused.
    EXPECT_EQ(scene().findMember(kMemberTypeObjectXStyle, "Chisel"), nullptr);
    EXPECT_EQ(scene().findMember(kMemberTypeProfile, "Chisel Bevel"), nullptr);
    EXPECT_EQ(styleName(lathe), latheStyle);
    EXPECT_DOUBLE_EQ(lathe->getStyle()->getDepth(), latheDepth);
    EXPECT_TRUE(lathe->getStyle()->isLathe());
    // The panels follow the primary object's new style.
    EXPECT_EQ(objectManager.primaryStyle(), applied);
}

// Used directly, every object names the document's style of the swatch's name, so a later edit
// of that style reaches all of them.
TEST_F(ObjectStyleApplicationTest, UsedDirectlyTheObjectsShareTheDocumentsStyle) {
    ObjectX* a = vectorObject();
    ObjectX* b = vectorObject();
    selectAndUpdate({a, b});
    ASSERT_TRUE(objectManager.applyObjectStyle(swatchStyle, true));
    EXPECT_EQ(styleName(a), "Chisel");
    EXPECT_EQ(styleName(b), "Chisel");
    a->getStyle()->setDepth(7.0);
    EXPECT_DOUBLE_EQ(b->getStyle()->getDepth(), 7.0);
    EXPECT_DOUBLE_EQ(swatchStyle->getDepth(), 42.0);
}

// The results that change nothing: no primary object, only primitives, only lathes, no style.
TEST_F(ObjectStyleApplicationTest, NothingToStyleChangesNothing) {
    ObjectX* object = vectorObject();
    ObjectX* lathe = latheObject();
    ObjectP* primitive = addPrimitive("Ball");
    const std::set<std::string> names = memberNames(scene());
    const std::string objectStyle = styleName(object);
    const std::string latheStyle = styleName(lathe);

    EXPECT_FALSE(objectManager.applyObjectStyle(swatchStyle, false)) << "no primary object";
    selectAndUpdate({primitive});
    EXPECT_TRUE(objectManager.applyObjectStyle(swatchStyle, false)) << "primitives only";
    selectAndUpdate({lathe});
    EXPECT_TRUE(objectManager.applyObjectStyle(swatchStyle, false)) << "lathes only";
    selectAndUpdate({object});
    EXPECT_FALSE(objectManager.applyObjectStyle(nullptr, false)) << "no style";

    EXPECT_EQ(memberNames(scene()), names);
    EXPECT_EQ(styleName(object), objectStyle);
    EXPECT_EQ(styleName(lathe), latheStyle);
    EXPECT_EQ(messages.messages, std::vector<std::string>{kLatheMessage});
}

// One undo gives back the scene as it was, byte for byte, used directly or as a copy: the
// objects' styles, and none of what the application brought in (the style, its copy, their bevel
// and material).
TEST_F(ObjectStyleApplicationTest, UndoRestoresTheObjects) {
    for (bool useDirectly : {false, true}) {
        SCOPED_TRACE(useDirectly);
        ObjectX* a = vectorObject();
        ObjectX* b = vectorObject();
        selectAndUpdate({a, b});
        const std::string before = sceneText(scene());

        ASSERT_TRUE(objectManager.applyObjectStyle(swatchStyle, useDirectly));
        ASSERT_NE(sceneText(scene()), before);
        applyUndoSnapshot(scene());
        EXPECT_EQ(sceneText(scene()), before);
    }
}

// Undo and redo of an applied style, three times over: each redo gives back the scene as the
// application left it and each undo the scene as it was, and no cycle adds a member (a copy of
// the face, "...-faceProfile.1", or of the style's material, "Copper.2", came with each redo).
TEST_F(ObjectStyleApplicationTest, UndoAndRedoCyclesAddNoMembers) {
    ObjectX* a = vectorObject();
    ObjectX* b = vectorObject();
    selectAndUpdate({a, b});
    const std::set<std::string> before = memberNames(scene());
    ASSERT_TRUE(objectManager.applyObjectStyle(swatchStyle, false));
    const std::string applied = sceneText(scene());
    const std::set<std::string> names = memberNames(scene());
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        ASSERT_TRUE(applyUndoSnapshot(scene()));
        EXPECT_EQ(memberNames(scene()), before);
        ASSERT_TRUE(applyRedoSnapshot(scene()));
        EXPECT_EQ(memberNames(scene()), names);
        EXPECT_EQ(sceneText(scene()), applied);
    }
}

// A selected fragment stands for its source object, which gets the style; the fragment is left
// for the rebuild.
TEST_F(ObjectStyleApplicationTest, FragmentPassesTheStyleToItsSource) {
    ObjectX* source = vectorObject();
    ObjectX* fragment = vectorObject();
    fragment->linkParent(source);
    source->setStateFlag(Object::kStateHasFragments, true);
    fragment->setStateFlag(Object::kStateIsFragment, true);
    const std::string fragmentStyle = styleName(fragment);
    selectAndUpdate({fragment});

    ASSERT_TRUE(objectManager.applyObjectStyle(swatchStyle, true));
    EXPECT_EQ(styleName(source), "Chisel");
    EXPECT_EQ(styleName(fragment), fragmentStyle);
}

// A style whose bevel, hole profile and materials its library does not hold is applied without
// harm: the object takes it, and its geometry still builds.
TEST_F(ObjectStyleApplicationTest, StyleNamingMissingMembersIsApplied) {
    auto* broken = new ObjectXStyle(&library, "Broken");
    broken->setPerimProfile("No Such Bevel");
    broken->setPartMaterial(1, "No Such Material", Object::kFront);
    ObjectX* object = vectorObject();
    selectAndUpdate({object});

    EXPECT_TRUE(objectManager.applyObjectStyle(broken, false));
    ASSERT_NE(object->getStyle(), nullptr);
    EXPECT_EQ(object->getStyle()->getPerimProfile(), nullptr);
    Bounds3D bounds;
    object->computeBounds(bounds, 0);
    EXPECT_FALSE(bounds.isEmpty());

    // A swatch without a style member changes nothing.
    OrvikObjectStyle empty(&library);
    EXPECT_FALSE(objectManager.applyObjectStyleToSelection(nullptr, &empty, {}, false, nullptr));
    EXPECT_FALSE(objectManager.applyObjectStyleToSelection(nullptr, nullptr, {}, false, nullptr));
}

// Own copies and fresh default styles get "<object>-style.1" made unique; lathes keep their
// lathe set-up on a reset.
TEST_F(ObjectStyleApplicationTest, CopyAndResetGiveUniquelyNamedStyles) {
    ObjectX* object = vectorObject();
    ObjectX* lathe = latheObject();
    ASSERT_STREQ(object->getName(), "Vector Object.1");
    new ObjectXStyle(&scene(), "Vector Object.1-style.1");
    object->getStyle()->setDepth(33.0);
    selectAndUpdate({object, lathe});

    objectManager.copySelectionStyles();
    EXPECT_EQ(styleName(object), "Vector Object.1-style.2");
    EXPECT_DOUBLE_EQ(object->getStyle()->getDepth(), 33.0);
    EXPECT_EQ(styleName(lathe), std::string(lathe->getName()) + "-style.1");
    EXPECT_TRUE(lathe->getStyle()->isLathe());

    const std::string latheStyle = styleName(lathe);
    objectManager.resetSelectionStyles();
    EXPECT_EQ(styleName(object), "Vector Object.1-style.3");
    ObjectXStyle* defaults = findObjectXStyle(scene(), ObjectXStyle::kDefaultStyleName);
    EXPECT_TRUE(object->getStyle()->isEqual(*defaults));
    EXPECT_EQ(styleName(lathe), latheStyle);
    EXPECT_TRUE(lathe->getStyle()->isLathe());
}

// ------------------------------------------------------------------------------ drops and frames

// The document's main camera looking straight at the origin from +z, and a frame of it.
class StyleFrameTest : public ObjectStyleApplicationTest {
  protected:
    void aimMainCamera() {
        CameraX* camera =
            CameraX::fromMember(scene().findMember(kMemberTypeCamera, kMainCameraName));
        ASSERT_NE(camera, nullptr);
        camera->setMode(Camera::LOOKAT);
        camera->setEye({0.0, 0.0, 600.0});
        camera->setTarget({0.0, 0.0, 0.0});
    }
    ViewRenderParams params() const {
        ViewRenderParams made = raytrace::frameParams(kSize, kSize);
        made.cameraName = kMainCameraName;
        return made;
    }
    // The pixels the objects cover.
    int coveredPixels() {
        const raytrace::Frame frame = raytrace::rayTrace(scene(), params());
        EXPECT_EQ(frame.result, 0);
        int covered = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                covered += frame.pixel(x, y)[3] > 0.5f ? 1 : 0;
        return covered;
    }
    Camera* mainCamera() {
        return CameraX::fromMember(scene().findMember(kMemberTypeCamera, kMainCameraName));
    }

    static constexpr int kSize = 48;
};

// The style's wide bevel shows: the object covers more of the frame after the style is applied.
TEST_F(StyleFrameTest, AppliedBevelShowsInTheFrame) {
    ObjectX* object = vectorObject();
    aimMainCamera();
    selectAndUpdate({object});
    const int before = coveredPixels();
    ASSERT_GT(before, 0);

    ASSERT_TRUE(objectManager.applyObjectStyle(swatchStyle, false));
    const int after = coveredPixels();
    EXPECT_GT(after, before + before / 10) << before << " pixels before, " << after << " after";
}

// A drop on an unselected object leaves the selection alone (the view then styles the object under
// the drop by itself); a drop on a selected one or beside every object styles the selection.
TEST_F(StyleFrameTest, DropsStyleTheSelectionOrTheObjectUnderThem) {
    ObjectX* target = vectorObject();
    ObjectX* selected = vectorObject();
    selected->getTransform().setTranslate({0.0, 400.0, 0.0});  // out of the frame
    aimMainCamera();
    selectAndUpdate({selected});
    const std::string selectedStyle = styleName(selected);
    OrvikObjectStyle swatch(&library);
    swatch.setMemberRef(swatchStyle->getNameRef(), &library);
    const ViewRenderParams view = params();
    const OrvikObjectManager::ViewDropPoint centre{kSize, kSize, kSize / 2.0, kSize / 2.0};
    const OrvikObjectManager::ViewDropPoint corner{kSize, kSize, 0.0, 0.0};

    EXPECT_FALSE(objectManager.applyObjectStyleToSelection(&view, &swatch, centre, true, nullptr));
    EXPECT_EQ(styleName(selected), selectedStyle);

    objectManager.applyObjectStyleToObject(view, &swatch, centre, true, nullptr);
    EXPECT_EQ(styleName(target), "Chisel");
    EXPECT_EQ(styleName(selected), selectedStyle);

    EXPECT_TRUE(objectManager.applyObjectStyleToSelection(&view, &swatch, corner, true,
                                                          mainCamera()));
    EXPECT_EQ(styleName(selected), "Chisel");
}

// A lathe under a drop keeps its style and the user is told.
TEST_F(StyleFrameTest, DropOnALatheOnlyTells) {
    ObjectX* lathe = latheObject();
    aimMainCamera();
    const std::string latheStyle = styleName(lathe);
    OrvikObjectStyle swatch(&library);
    swatch.setMemberRef(swatchStyle->getNameRef(), &library);
    const OrvikObjectManager::ViewDropPoint centre{kSize, kSize, kSize / 2.0, kSize / 2.0};

    objectManager.applyObjectStyleToObject(params(), &swatch, centre, false, nullptr);
    EXPECT_EQ(styleName(lathe), latheStyle);
    EXPECT_EQ(messages.messages, std::vector<std::string>{kLatheMessage});
}

}  // namespace object_style_application_test
