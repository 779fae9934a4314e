// The Material Docks panel over the real material and object managers: how many docks each kind
// of object shows and where they flow, the docks showing the selected object's part materials
// (a library swatch made for a material that has none), a swatch dragged from the bin onto dock 3
// applying its material to that part of every selected object as one undo step (also when a
// swatch outside the bin bears the name its copy takes), Swap Materials
// and Delete Selected Materials each one step, and their refusals.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/swatches/orvik_palette_panel.h"
#include "core/vq_rect.h"
#include "document/view_point_picking.h"
#include "materials/material_stack.h"
#include "materials/material_x.h"
#include "objects/cameras/camera.h"
#include "objects/primitives/object_p.h"
#include "objects/primitives/primitive_meshes.h"
#include "render/view_render_params.h"
#include "tests/app/swatches/material_docks_fixture.h"
#include "toolkit/controls/vq_caption.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_picture_button.h"

namespace orvik_palette_panel_test {

using platform::test::MouseAction;

class OrvikPalettePanelTest : public swatchpanels::MaterialDocksTest {
  protected:
    void releaseWindows() override {
        bin.clear();
        MaterialDocksTest::releaseWindows();
    }
    void selectOnly(std::initializer_list<SceneMember*> members) {
        document->select(members);
        document->objectManager.updateSelection(true);
        docks->refreshPanel();
    }
    // A bin cell of the material library, in a window of its own beside the docks.
    OrvikSwatchControl& binCell(OrvikStyle* swatch) {
        const int k = int(bin.size());
        if (!binWindow) binWindow = top("bin", {500, 100, 800, 300});
        bin.push_back(std::make_unique<OrvikSwatchControl>(
            vqRect(k * 60, 0, k * 60 + 60, 60), binWindow, 11200 + k,
            OrvikSwatchControlOptions{.kind = SwatchControlView::kMaterialKind,
                                      .insertable = true,
                                      .manager = &document->materials}));
        bin.back()->setBinPosition(0, k);
        bin.back()->setSwatch(swatch, true);
        return *bin.back();
    }

    // A cube 10 units across at the origin, in the middle of the view dropOnView drops on.
    ObjectP* cube(const char* name) {
        ObjectP* made = document->addPrimitive(name, nullptr, kPrimitiveCube);
        made->setPrimVal1(10);
        made->setPrimVal2(10);
        made->setPrimVal3(10);
        return made;
    }
    // The swatch dropped on the middle of a 3D view through the document's camera, and the part
    // seen there.
    static ViewRenderParams viewParams() {
        ViewRenderParams params;
        params.outputWidth = params.frameWidth = 512;
        params.outputHeight = params.frameHeight = 512;
        return params;
    }
    void dropOnView(OrvikMaterialStyle& swatch) {
        document->materials.applyDroppedMaterial(viewParams(), swatch,
                                                 vqRect(0, 0, kViewSize, kViewSize),
                                                 vqPoint{kViewSize / 2, kViewSize / 2}, false,
                                                 nullptr, nullptr);
    }
    int partAtViewMiddle() {
        auto* camera =
            dynamic_cast<Camera*>(document->scene().findMember(kMemberTypeCamera, "dflt_cam"));
        Object* hit = nullptr;
        return camera ? pickPartOfObjectAt(viewParams(), *camera, kViewSize, kViewSize,
                                           kViewSize / 2, kViewSize / 2, hit, nullptr)
                      : -1;
    }
    static constexpr int kViewSize = 101;
    static float redOf(OrvikStyle* swatch) { return swatchpanels::redOf(swatch); }

    // How Cobalt first reaches the selection: through dock 3 of two cubes or of two characters,
    // or dropped on the cubes in a 3D view.
    enum class FirstDrop { cubesDock, charactersDock, view };

    // Cobalt given to a part of the selection, that undone and the project saved (which drops
    // the materials nothing uses), then Cobalt dragged from the bin onto the part's dock: the
    // part of both objects shows a listed swatch of Cobalt's material.
    void dropOnDockAfterAnUndoneDrop(FirstDrop firstDrop) {
        OrvikMaterialStyle* cobalt = document->material("Cobalt", 0.1f);
        Object* first = nullptr;
        Object* second = nullptr;
        if (firstDrop == FirstDrop::charactersDock) {
            auto text = document->addText("Ab", 2, {0, 1});
            first = text.characters[0];
            second = text.characters[1];
        } else {
            first = cube("First");
            second = cube("Second");
        }
        selectOnly({first, second});
        OrvikSwatchControl& cell = binCell(cobalt);
        const int part = firstDrop == FirstDrop::view ? partAtViewMiddle() : 2;
        ASSERT_GE(part, 0);
        if (firstDrop == FirstDrop::view) {
            dropOnView(*cobalt);
        } else {
            dragOnto(cell, *docks->dock(part));
        }
        // The docks follow the selection's new material (a swatch made for it, outside the bin).
        docks->refreshPanel();
        ASSERT_EQ(frontMaterial(first, part).rfind("Cobalt", 0), 0u) << frontMaterial(first, part);
        document->sceneManager.undo();
        docks->refreshPanel();
        ASSERT_EQ(frontMaterial(first, part), "defaultMtl");
        // The purge of a project save: the first drop's material, unused now, goes; its swatch
        // outside the bin stays listed under its name.
        document->scene().purgeUnusedMembers(1, true);

        // A moment later: the second press on the cell is no double click.
        platform::test::advance(1000);
        dragOnto(cell, *docks->dock(part));
        OrvikStyle* docked = docks->dock(part)->shownSwatch();
        ASSERT_NE(docked, nullptr) << "no swatch: the part took the default material";
        EXPECT_EQ(frontMaterial(first, part), docked->getName());
        EXPECT_EQ(frontMaterial(second, part), docked->getName());
        EXPECT_EQ(redOf(docked), redOf(cobalt)) << "the user's material, not another";
        EXPECT_GE(document->materials.swatches().indexOf(docked), 0) << "listed";
        EXPECT_TRUE(isPlacedSwatch(*cobalt)) << "the bin keeps its swatch";
    }

    std::vector<std::unique_ptr<OrvikSwatchControl>> bin;
    tktest::RecWindow* binWindow = nullptr;
};

TEST_F(OrvikPalettePanelTest, EachKindOfObjectShowsItsDocksInRowsThatFitThePanel) {
    struct Case {
        const char* name;
        int primitive;  // -1: an extruded object
        bool fragments;
        int docks;
    };
    const Case cases[] = {
        {"extruded", -1, false, 6},
        {"cube", kPrimitiveCube, false, 6},
        {"pyramid of four", kPrimitivePyramid4, false, 5},
        {"pyramid of three", kPrimitivePyramid3, false, 4},
        {"cylinder", kPrimitiveCylinder, false, 3},
        {"cone", kPrimitiveCone, false, 2},
        {"fragmented cone", kPrimitiveCone, true, 6},
        {"sphere", kPrimitiveSphere, false, 1},
        {"null", kPrimitiveNull, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object* object = c.primitive < 0 ? static_cast<Object*>(document->addExtruded(c.name))
                                         : document->addPrimitive(c.name, nullptr, c.primitive);
        if (c.fragments) object->setStateFlag(Object::kStateHasFragments, true);
        selectOnly({object});
        EXPECT_EQ(docks->shownDockCount(), c.docks);
        for (int part = 0; part < OrvikPalettePanel::kDockCount; ++part)
            EXPECT_EQ(docks->dock(part)->isHidden(), part >= c.docks) << part;
        EXPECT_STREQ(docks->nameCaption()->getName(), c.name);
    }
    selectOnly({});
    EXPECT_EQ(docks->shownDockCount(), 0);
    EXPECT_STREQ(docks->nameCaption()->getName(), "");

    // Three docks to a row, 90 pixels apart, in a panel 302 wide; two in one 200 wide.
    selectOnly({document->addPrimitive("Box")});
    vqRect placed;
    docks->dock(4)->getRect(placed);
    EXPECT_EQ(placed, vqRect(108, 110, 168, 170));
    docks->setRect(vqRect(0, 0, 200, 160));
    docks->dock(2)->getRect(placed);
    EXPECT_EQ(placed, vqRect(18, 110, 78, 170));
    docks->dock(5)->getRect(placed);
    EXPECT_EQ(placed, vqRect(108, 190, 168, 250));
}

TEST_F(OrvikPalettePanelTest, TheDocksShowThePartsMaterialsAsLibrarySwatches) {
    OrvikMaterialStyle* gold = document->material("Gold");
    new MaterialX(&document->scene(), "Copper");
    ObjectP* cube = document->addPrimitive("Cube");
    cube->setPartMaterial(0, "Gold", Object::kFront);
    cube->setPartMaterial(2, "Copper", Object::kFront);
    selectOnly({cube});
    EXPECT_EQ(docks->dock(0)->shownSwatch(), gold);
    EXPECT_EQ(docks->dock(1)->shownSwatch(), nullptr) << "defaultMtl: an empty dock";
    OrvikStyle* copper = docks->dock(2)->shownSwatch();
    ASSERT_NE(copper, nullptr);
    EXPECT_STREQ(copper->getName(), "Copper");
    EXPECT_EQ(document->materials.swatches().indexOf(copper), 1) << "a swatch made for it";
    EXPECT_FALSE(isPlacedSwatch(*copper)) << "outside the bin";
}

TEST_F(OrvikPalettePanelTest, ASwatchDroppedOnDockThreeGoesOnThatPartOfTheSelectionInOneStep) {
    OrvikMaterialStyle* gold = document->material("Gold");
    ObjectP* first = document->addPrimitive("First");
    ObjectP* second = document->addPrimitive("Second");
    selectOnly({first, second});
    const std::string before = frontMaterial(first, 2);
    const int undoBefore = undoCount();
    dragOnto(binCell(gold), *docks->dock(2));

    // The bin's swatch stays in the bin; the dock and the parts take a copy of its material.
    OrvikStyle* docked = docks->dock(2)->shownSwatch();
    ASSERT_NE(docked, nullptr);
    EXPECT_NE(docked, gold);
    const std::string applied = docked->getName();
    EXPECT_EQ(applied.rfind("Gold", 0), 0u) << applied;
    EXPECT_EQ(frontMaterial(first, 2), applied);
    EXPECT_EQ(frontMaterial(second, 2), applied);
    EXPECT_EQ(frontMaterial(first, 0), before) << "only the dock's part";
    EXPECT_EQ(undoCount(), undoBefore + 1);
    EXPECT_EQ(docked->getMark(), 1) << "the dropped dock's swatch is the one selected";

    document->sceneManager.undo();
    EXPECT_EQ(frontMaterial(first, 2), before);
    EXPECT_EQ(frontMaterial(second, 2), before);
}

// The user's material reaches the dock whatever came before the drop. The first drop's swatch
// outside the bin outlives its material, and the new copy of Cobalt takes the name it bears.
TEST_F(OrvikPalettePanelTest, ASwatchDroppedOnADockAgainAfterAnUndoGivesThePartItsMaterial) {
    dropOnDockAfterAnUndoneDrop(FirstDrop::cubesDock);
}

TEST_F(OrvikPalettePanelTest, ASwatchDroppedOnACharactersDockAgainAfterAnUndoGivesItsMaterial) {
    dropOnDockAfterAnUndoneDrop(FirstDrop::charactersDock);
}

TEST_F(OrvikPalettePanelTest, ASwatchDroppedOnADockAfterAnUndoneViewDropGivesThePartItsMaterial) {
    dropOnDockAfterAnUndoneDrop(FirstDrop::view);
}

// Alt held: a dock's swatch dragged onto another dock puts a copy there, also when a swatch
// outside the bin already bears the name the copy takes (its material purged as unused).
TEST_F(OrvikPalettePanelTest, ADocksSwatchCopiedOntoAnotherDockReachesItsPartDespiteANamesake) {
    OrvikMaterialStyle* gold = document->material("Gold", 0.9f);
    OrvikMaterialStyle* stale =
        document->materials.addSwatchForMaterial(*new MaterialX(&document->scene(), "Gold.1"));
    ASSERT_NE(stale, nullptr);
    document->scene().purgeUnusedMembers(1, true);
    ASSERT_EQ(stale->getMember(), nullptr) << "the namesake outlives its material";
    ObjectP* box = cube("Box");
    box->setPartMaterial(0, "Gold", Object::kFront);
    selectOnly({box});
    const int undoBefore = undoCount();

    dragOnto(*docks->dock(0), *docks->dock(3), platform::Mod::Alt);
    OrvikStyle* copied = docks->dock(3)->shownSwatch();
    ASSERT_NE(copied, nullptr) << "no swatch: the part took the default material";
    EXPECT_NE(copied, gold);
    EXPECT_EQ(frontMaterial(box, 3), copied->getName());
    EXPECT_EQ(redOf(copied), redOf(gold));
    EXPECT_EQ(frontMaterial(box, 0), "Gold") << "the source dock keeps its swatch";
    EXPECT_EQ(undoCount(), undoBefore + 1);
    // The namesake stands for the copy: one swatch of the name.
    const std::vector<std::string> listed = swatchpanels::SwatchDocument::names(
        document->materials.swatches());
    EXPECT_EQ(std::count(listed.begin(), listed.end(), copied->getName()), 1);
    EXPECT_EQ(copied, stale);
}

TEST_F(OrvikPalettePanelTest, SwapAndDeleteChangeTheMarkedDocksPartsInOneStepEach) {
    ObjectP* cube = document->addPrimitive("Cube");
    for (const char* name : {"Gold", "Jade"})
        document->material(name);
    cube->setPartMaterial(0, "Gold", Object::kFront);
    cube->setPartMaterial(3, "Jade", Object::kFront);
    selectOnly({cube});
    // Only one dock marked: swapping is refused with the message, and nothing is recorded.
    const int undoStart = undoCount();
    mouse(*docks->dock(0), MouseAction::LeftClick, {30, 30});
    docks->onControlChange(*docks->commandMenu(),
                           vqControlChange{vqMenuChoice{0, OrvikPalettePanel::kSwapMaterials}});
    ASSERT_FALSE(answers.messages.empty());
    EXPECT_EQ(answers.messages.back(), OrvikPalettePanel::kSwapRefused);
    EXPECT_EQ(undoCount(), undoStart);

    mouse(*docks->dock(3), MouseAction::LeftClick, {30, 30}, platform::Mod::Shift);
    docks->onControlChange(*docks->commandMenu(),
                           vqControlChange{vqMenuChoice{0, OrvikPalettePanel::kSwapMaterials}});
    EXPECT_EQ(frontMaterial(cube, 0), "Jade");
    EXPECT_EQ(frontMaterial(cube, 3), "Gold");
    EXPECT_EQ(undoCount(), undoStart + 1);

    // Delete Selected Materials with dock 4 marked: its part back to defaultMtl.
    // (A moment later: a second click on the dock is no double click.)
    platform::test::advance(1000);
    mouse(*docks->dock(3), MouseAction::LeftClick, {30, 30});
    mouse(*docks->deleteButton(), MouseAction::LeftClick, {7, 7});
    EXPECT_EQ(frontMaterial(cube, 3), "defaultMtl");
    EXPECT_EQ(frontMaterial(cube, 0), "Jade");
    EXPECT_EQ(undoCount(), undoStart + 2);
    EXPECT_EQ(document->materials.swatches().markedCount(), 0);
    document->sceneManager.undo();
    EXPECT_EQ(frontMaterial(cube, 3), "Gold");
}

}  // namespace orvik_palette_panel_test
