// The editors' selection of an extruded object's face curves, and the materials its style lists.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "profiles/composite_curve2.h"
#include "profiles/input_profile2.h"
#include "tests/objects/extruded_fixtures.h"

namespace {

class ObjectXFaceCurvesTest : public ::testing::Test {
  protected:
    ObjectXFaceCurvesTest() {
        // Three composites: two free squares and a parametric one.
        face = new ProfileI(&scene, "Three");
        face->getProfilePort()->setOutline(
            outlineOf({polyline({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true),
                       polyline({{2, 0}, {3, 0}, {3, 1}, {2, 1}}, true),
                       polyline({{4, 0}, {5, 0}, {5, 1}, {4, 1}}, true)}));
        object = new ObjectX(&scene, "Obj");
        object->setFace("Three");
        object->setStyle(ObjectXStyle::kDefaultStyleName);
    }

    InputProfile2& outline() { return *face->getOutline(); }

    // Per composite: its selected flag, and whether every point of it is selected.
    std::vector<int> selectedComposites() {
        std::vector<int> out;
        for (int i = 0; i < outline().getCompositeCount(); ++i)
            out.push_back(outline().getComposite(i)->selected);
        return out;
    }
    std::vector<int> compositesWithAllPointsSelected() {
        std::vector<int> out;
        for (int i = 0; i < outline().getCompositeCount(); ++i) {
            bool all = true;
            for (const Curve2& c : outline().getComposite(i)->curves())
                for (const Curve2Point& p : c.points())
                    all = all && p.selected;
            out.push_back(all ? 1 : 0);
        }
        return out;
    }

    ExtrudedScene fixture;
    SceneX& scene = fixture.scene;
    ProfileI* face = nullptr;
    ObjectX* object = nullptr;
};

}  // namespace

TEST_F(ObjectXFaceCurvesTest, SelectAllMarksEveryCompositeAndThePointsOfFreeOnes) {
    outline().getComposite(2)->shapeType = CompositeCurve2::SQUARE;
    object->selectAllFaceCurves();
    EXPECT_EQ(selectedComposites(), (std::vector<int>{1, 1, 1}));
    // The parametric shape is edited by its handles: its points stay unselected.
    EXPECT_EQ(compositesWithAllPointsSelected(), (std::vector<int>{1, 1, 0}));
}

TEST_F(ObjectXFaceCurvesTest, InvertingReversesEachComposite) {
    outline().getComposite(1)->selected = 1;
    object->invertFaceCurveSelection(1);
    EXPECT_EQ(selectedComposites(), (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(compositesWithAllPointsSelected(), (std::vector<int>{1, 0, 1}));
    object->invertFaceCurveSelection(1);
    EXPECT_EQ(selectedComposites(), (std::vector<int>{0, 1, 0}));
}

// Without the flag a selection is kept; with nothing selected the first composite becomes
// selected, except on a lathe (and an object without a style counts as no lathe).
TEST_F(ObjectXFaceCurvesTest, WithoutInvertingSomethingIsLeftSelected) {
    outline().getComposite(2)->selected = 1;
    object->invertFaceCurveSelection(0);
    EXPECT_EQ(selectedComposites(), (std::vector<int>{0, 0, 1}));

    outline().getComposite(2)->selected = 0;
    object->invertFaceCurveSelection(0);
    EXPECT_EQ(selectedComposites(), (std::vector<int>{1, 0, 0}));

    auto* lathe = new ObjectXStyle(&scene, "Lathe");
    lathe->setExtrusionStyle(ObjectXStyle::kLathe);
    lathe->setPerimProfile("Three");
    auto* vase = new ObjectX(&scene, "Vase");
    vase->setFace("Three");
    vase->setStyle("Lathe");
    outline().getComposite(0)->selected = 0;
    vase->invertFaceCurveSelection(0);
    EXPECT_EQ(selectedComposites(), (std::vector<int>{0, 0, 0}));
}

TEST_F(ObjectXFaceCurvesTest, ObjectsWithoutAFaceOrCurvesAreLeftAlone) {
    auto* bare = new ObjectX(&scene, "Bare");
    bare->selectAllFaceCurves();
    bare->invertFaceCurveSelection(0);
    bare->invertFaceCurveSelection(1);
    new ProfileI(&scene, "Empty");
    bare->setFace("Empty");
    bare->invertFaceCurveSelection(0);
    bare->selectAllFaceCurves();
    EXPECT_EQ(bare->getFace()->getOutline()->getCompositeCount(), 0);
    EXPECT_EQ(selectedComposites(), (std::vector<int>{0, 0, 0}));
}

TEST_F(ObjectXFaceCurvesTest, ReferencedMaterialsAreTheStyleStacksOfTheSide) {
    new FakeMaterial(&scene, "Gold");
    new FakeMaterial(&scene, "Slate");
    ObjectXStyle* style = fixture.defaultStyle;
    style->setPartMaterial(1, "Gold", Object::kFront);
    style->setPartMaterial(0, "Slate", Object::kBack);
    auto names = [](const NameRefArray& refs) {
        std::vector<std::string> out;
        for (const NameRef& r : refs)
            out.emplace_back(r.getName());
        return out;
    };
    EXPECT_EQ(names(object->collectReferencedMembers(Object::kFront)),
              (std::vector<std::string>{"defaultMtl", "Gold"}));
    EXPECT_EQ(names(object->collectReferencedMembers(Object::kBack)),
              (std::vector<std::string>{"Slate"}));
    auto* bare = new ObjectX(&scene, "Bare");
    EXPECT_EQ(bare->collectReferencedMembers(Object::kFront).count(), 0);
}
