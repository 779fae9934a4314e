// The Material Docks panel's Material pane over the real material and object managers: the pane
// shows the selected dock's mapping; a mapping style chosen in it projects over each object or,
// as the user agrees, spread over the whole selection, into every part that wears the dock's
// material (and no other), as one undo step; the tiling's None disables its counts, a count of 0
// is held at 1; the projection's sides are fitted to the texture's proportions; one fragmented
// object with its fragments spreads without a question.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/panes/vq_twirly_pane.h"
#include "app/swatches/dock_texture_mapping.h"
#include "app/swatches/orvik_palette_panel.h"
#include "materials/material_stack.h"
#include "objects/primitives/object_p.h"
#include "objects/primitives/primitive_meshes.h"
#include "platform/ui/window.h"
#include "platform/ui/window_focus.h"
#include "tests/app/swatches/material_docks_fixture.h"
#include "toolkit/controls/vq_cap_ed.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_menu.h"

namespace dock_texture_mapping_test {

using Panel = OrvikPalettePanel;

// The questions answered as the test says (the spread question among them).
class Answers : public UserMessages {
  public:
    int askQuestion(const char* text, const char*, const char*, vqWindow*) override {
        asked.emplace_back(text);
        return answer;
    }
    int answer = 1;
    std::vector<std::string> asked;

  private:
    ScopedService<UserMessages> scope_{*this};
};

class DockTextureMappingTest : public swatchpanels::MaterialDocksTest {
  protected:
    // A box of the sides at the place, wearing Gold on the parts given.
    ObjectP* box(const char* name, double sx, double sy, double sz, double x,
                 std::initializer_list<int> goldParts) {
        ObjectP* made = document->addPrimitive(name, nullptr, kPrimitiveCube);
        made->setPrimVal1(sx);
        made->setPrimVal2(sy);
        made->setPrimVal3(sz);
        made->getTransform().setTranslate({x, 0, 0});
        for (int part : goldParts)
            made->setPartMaterial(part, gold->getName(), Object::kFront);
        return made;
    }
    // The objects selected and dock 1 (part 0) the selected dock, as a click on it leaves it.
    void selectWithDockOne(std::initializer_list<SceneMember*> members) {
        document->select(members);
        document->objectManager.updateSelection(true);
        docks->refreshPanel();
        document->materials.swatches().selectSwatch(docks->dock(0)->shownSwatch(), false);
        docks->refreshPanel();
    }
    template <typename T>
    T& paneControl(int id) {
        return *dynamic_cast<T*>(docks->mappingPane()->findControl(id));
    }
    // A menu of the pane chosen as the menu reports it.
    void choose(int menuId, int value) {
        vqMenu& menu = paneControl<vqMenu>(menuId);
        menu.selectItemById(value);
        vqControlChange change;
        change.value = vqMenuChoice{menu.findIndexOfValue(value), value};
        menu.notifyParent(change);
    }
    // A value typed into a tiling count.
    void type(int fieldId, double value) {
        vqCapEd& field = paneControl<vqCapEd>(fieldId);
        field.setValue(value);
        vqControlChange change;
        change.value = value;
        field.notifyParent(change);
    }
    static MaterialStackItem& layer(Object* object, int part) {
        return *object->getMaterialStack(part, Object::kFront)->getItem(0);
    }

    OrvikMaterialStyle* gold = nullptr;
    Answers answers;

    void SetUp() override {
        MaterialDocksTest::SetUp();
        gold = document->material("Gold");
    }
};

// Top (Planar Y+) over two boxes, spread as the user agrees: one centre and one extent from the
// union of their world boxes in both, in every part wearing Gold (parts 1 and 3 of the first)
// and in no other part; one undo step, which Ctrl+Z takes back.
TEST_F(DockTextureMappingTest, AStyleSpreadOverTheSelectionReachesEveryPartOfTheDocksMaterial) {
    ObjectP* left = box("Left", 10, 10, 10, -20, {0, 2});
    ObjectP* right = box("Right", 10, 10, 10, 20, {0});
    selectWithDockOne({left, right});
    ASSERT_TRUE(platform::winStyles(docks->mappingPane()->getNativeHandle()) &
                platform::WinStyle::Visible)
        << "a selected dock shows its mapping";
    const MaterialStackItem otherBefore = layer(left, 1);
    const int undos = undoCount();

    choose(Panel::kMappingMenuId, kMappingPlanarY);
    ASSERT_EQ(answers.asked.size(), 1u);
    EXPECT_EQ(answers.asked[0], Panel::kSpreadQuestion);
    for (Object* object : {static_cast<Object*>(left), static_cast<Object*>(right)}) {
        SCOPED_TRACE(object->getName());
        const MaterialStackItem& l = layer(object, 0);
        EXPECT_EQ(l.mappingStyle, kMappingPlanarY);
        EXPECT_EQ(l.applySpread, 1);
        EXPECT_NEAR(l.applyCenter[0], 0.0, 1e-9) << "the middle of both boxes";
        // PlanarY projects (x, z): 50 across both boxes' x, 10 deep.
        EXPECT_NEAR(l.applyWidth, 50.0, 1e-9);
        EXPECT_NEAR(l.applyHeight, 50.0, 1e-9) << "held to the square texture's proportions";
    }
    EXPECT_EQ(layer(left, 2).mappingStyle, kMappingPlanarY) << "the dock's material elsewhere";
    EXPECT_TRUE(layer(left, 1) == otherBefore) << "another material's part";
    EXPECT_EQ(undoCount(), undos + 1);

    document->sceneManager.undo();
    EXPECT_EQ(layer(left, 0).mappingStyle, kMappingUVP);
    EXPECT_EQ(layer(right, 0).mappingStyle, kMappingUVP);
}

// Answered "No", each box is projected over its own box: its own centre (object space) and its
// own sides; the UV styles never ask and never spread.
TEST_F(DockTextureMappingTest, WithoutSpreadEachObjectIsProjectedOverItsOwnBox) {
    ObjectP* wide = box("Wide", 20, 10, 10, -20, {0});
    ObjectP* small = box("Small", 10, 10, 10, 20, {0});
    selectWithDockOne({wide, small});
    answers.answer = 2;
    choose(Panel::kMappingMenuId, kMappingPlanarZ);
    EXPECT_EQ(layer(wide, 0).applySpread, 0);
    // PlanarZ projects (x, y): 20 by 10 on a square texture, r = 2: the height follows.
    EXPECT_NEAR(layer(wide, 0).applyWidth, 20.0, 1e-9);
    EXPECT_NEAR(layer(wide, 0).applyHeight, 20.0, 1e-9);
    EXPECT_NEAR(layer(small, 0).applyWidth, 10.0, 1e-9);
    EXPECT_NEAR(layer(wide, 0).applyCenter[0], 0.0, 1e-9) << "object space";

    answers.asked.clear();
    choose(Panel::kMappingMenuId, kMappingUV);
    EXPECT_TRUE(answers.asked.empty());
    EXPECT_EQ(layer(wide, 0).mappingStyle, kMappingUV);
    EXPECT_EQ(layer(wide, 0).applySpread, 0);
}

// The tiling: None disables the counts and titles the menu; a count typed below 1 is held at 1
// in the field and the layers; each edit is stored in every selected object.
TEST_F(DockTextureMappingTest, TheTilingStoresItsStyleAndCountsHeldToOne) {
    ObjectP* a = box("A", 10, 10, 10, 0, {0});
    ObjectP* b = box("B", 10, 10, 10, 30, {0});
    selectWithDockOne({a, b});
    struct Step {
        const char* what;
        int tiling;  // chosen first, 0: none
        int field;   // typed into, 0: none
        double typed;
        int wantStyle;
        double wantX, wantY;
        bool countsEnabled;
    };
    const Step steps[] = {
        {"mirror", kTilingMirror, 0, 0, kTilingMirror, 1, 1, true},
        {"three across", 0, Panel::kTilingXId, 3, kTilingMirror, 3, 1, true},
        {"zero down", 0, Panel::kTilingYId, 0, kTilingMirror, 3, 1, true},
        {"none", kTilingNone, 0, 0, kTilingNone, 3, 1, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.tiling) choose(Panel::kTilingMenuId, step.tiling);
        if (step.field) type(step.field, step.typed);
        for (Object* object : {static_cast<Object*>(a), static_cast<Object*>(b)}) {
            EXPECT_EQ(layer(object, 0).tilingStyle, step.wantStyle);
            EXPECT_EQ(layer(object, 0).tilingX, step.wantX);
            EXPECT_EQ(layer(object, 0).tilingY, step.wantY);
        }
        EXPECT_EQ(paneControl<vqCapEd>(Panel::kTilingYId).getValue(), step.wantY);
        EXPECT_EQ(platform::isEnabled(
                      paneControl<vqCapEd>(Panel::kTilingXId).getEditField()->getNativeHandle()),
                  step.countsEnabled);
    }
    EXPECT_STREQ(paneControl<vqMenu>(Panel::kTilingMenuId).getTitle(), "None - Last Color");
}

// One fragmented object selected with its fragments spreads without asking; a second object
// in the selection, or a plain object, makes it a question again.
TEST_F(DockTextureMappingTest, OneFragmentedObjectWithItsFragmentsSpreadsWithoutAsking) {
    ObjectP* whole = box("Whole", 10, 10, 10, 0, {0});
    whole->setStateFlag(Object::kStateHasFragments, true);
    ObjectP* pieceA = document->addPrimitive("PieceA", whole, kPrimitiveCube);
    ObjectP* pieceB = document->addPrimitive("PieceB", whole, kPrimitiveCube);
    for (ObjectP* piece : {pieceA, pieceB})
        piece->setStateFlag(Object::kStateIsFragment, true);
    ObjectP* other = box("Other", 10, 10, 10, 30, {0});
    struct Case {
        const char* what;
        std::vector<Object*> selection;
        bool oneFragmented;
    };
    const Case cases[] = {
        {"the object and its fragments", {whole, pieceA, pieceB}, true},
        {"the fragments alone", {pieceA, pieceB}, false},
        {"another object too", {whole, pieceA, other}, false},
        {"plain objects", {other, whole}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(isOneFragmentedObject(c.selection), c.oneFragmented);
    }
    EXPECT_FALSE(asksToSpread({whole, other}, kMappingUVP));
    EXPECT_TRUE(asksToSpread({whole, other}, kMappingCubic));
    EXPECT_FALSE(asksToSpread({whole}, kMappingCubic));
}

}  // namespace dock_texture_mapping_test
