// A material swatch dropped on a view of cubes under the document's camera, through the view's
// rule and the material manager of a real document: which objects' part takes the material (the
// selection's or the object hit's), whether it comes in under a name of its own, what is
// announced, and the undo that brings the scene back byte for byte.
#include "app/views/material_view_drop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/scene_x.h"
#include "core/vq_rect.h"
#include "document/undo_snapshots.h"
#include "document/view_point_picking.h"
#include "materials/material_stack.h"
#include "materials/material_x.h"
#include "objects/cameras/camera.h"
#include "objects/primitives/primitive_meshes.h"
#include "render/view_render_params.h"
#include "tests/managers/material_manager_fixture.h"

namespace material_view_drop_test {

using manager_fixture::sceneText;
using material_fixture::MaterialManagerTest;

// Cubes under the document's main camera: "Hit" at the origin, in the middle of the view, and
// "Far" well outside the view.
class MaterialViewDropTest : public MaterialManagerTest {
  protected:
    MaterialViewDropTest() {
        params.outputWidth = params.frameWidth = 512;
        params.outputHeight = params.frameHeight = 512;
        hit = cube("Hit", {0, 0, 0});
        far = cube("Far", {20000, 0, 0});
        other = cube("Other", {-20000, 0, 0});
        Object* picked = nullptr;
        auto* camera = dynamic_cast<Camera*>(scene().findMember(kMemberTypeCamera, "dflt_cam"));
        part = pickPartOfObjectAt(params, *camera, kViewSize, kViewSize, kCentre.x, kCentre.y,
                                  picked, nullptr);
        EXPECT_EQ(picked, hit);
        dropped = placed("Lacquer", 0.8f);
    }

    ObjectP* cube(const char* name, const Vector3& at) {
        ObjectP* made = addPrimitive(name, nullptr, kPrimitiveCube);
        made->setPrimVal1(10);
        made->setPrimVal2(10);
        made->setPrimVal3(10);
        made->getTransform().setTranslate(at);
        return made;
    }
    std::string partMaterial(Object* object) {
        MaterialStack* stack = object->getMaterialStack(part, 1);
        SceneMember* first = stack ? stack->getFirstMaterial() : nullptr;
        return first ? first->getName() : "";
    }
    void drop(const vqPoint& at, bool keep) {
        dropMaterialOnView(manager, params, *dropped, vqRect(0, 0, kViewSize, kViewSize), at, keep,
                           nullptr, nullptr);
    }

    static constexpr int kViewSize = 101;
    const vqPoint kCentre{50, 50};
    const vqPoint kCorner{0, 100};
    ViewRenderParams params;
    ObjectP* hit = nullptr;
    ObjectP* far = nullptr;
    ObjectP* other = nullptr;
    int part = -1;
    OrvikMaterialStyle* dropped = nullptr;
};

TEST_F(MaterialViewDropTest, ADroppedMaterialReachesTheSelectionOrOnlyTheObjectHit) {
    ASSERT_GE(part, 0);
    struct Case {
        const char* name;
        std::vector<SceneMember*> selection;
        vqPoint at;
        std::vector<Object*> changed;
    };
    const Case cases[] = {
        {"selected object hit", {far, hit}, kCentre, {hit, far}},
        {"unselected object hit", {far}, kCentre, {hit}},
        {"nothing hit", {far, hit}, kCorner, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (Object* object :
             {static_cast<Object*>(hit), static_cast<Object*>(far), static_cast<Object*>(other)})
            object->setPartMaterial(part, Object::kDefaultMaterialName, 1);
        scene().clearSelection(true);
        for (SceneMember* member : c.selection)
            scene().addToSelection(member, 1, false);
        announced();
        const std::string before = sceneText(scene());

        drop(c.at, true);
        for (Object* object :
             {static_cast<Object*>(hit), static_cast<Object*>(far), static_cast<Object*>(other)}) {
            const bool changed = std::count(c.changed.begin(), c.changed.end(), object) > 0;
            EXPECT_EQ(partMaterial(object), changed ? "Lacquer" : Object::kDefaultMaterialName)
                << object->getName();
        }
        if (c.changed.empty()) {
            EXPECT_EQ(sceneText(scene()), before);
        } else {
            // Each changed object is announced, whichever panels exist.
            const std::vector<ChangeNotice> notices = announced();
            for (Object* object : c.changed)
                EXPECT_TRUE(has(notices, ChangeKind::appearance, object)) << object->getName();
            // Undo brings the objects back byte for byte.
            EXPECT_TRUE(applyUndoSnapshot(scene()));
            EXPECT_EQ(sceneText(scene()), before);
        }
    }
}

TEST_F(MaterialViewDropTest, WithoutKeepTheMaterialComesInUnderANameOfItsOwn) {
    ASSERT_GE(part, 0);
    openOnly({EditingPanel::materialDocks});
    drop(kCentre, false);
    const std::string given = partMaterial(hit);
    EXPECT_NE(given, "Lacquer");
    MaterialX* copy = documentMaterial(given.c_str());
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(redOf(given.c_str()), 0.8f);
    // The copy stays in the document; the dropped swatch and its material are untouched, and no
    // swatch is left behind for the copy.
    EXPECT_TRUE(copy->isPermanent());
    EXPECT_EQ(swatch(given.c_str()), nullptr);
    EXPECT_EQ(swatch("Lacquer"), dropped);
    EXPECT_TRUE(has(announced(), ChangeKind::appearance, hit));
}

}  // namespace material_view_drop_test
