// The swatch control on the headless window layer, over the real material and object-style
// managers: the frame it shows for each mark and for a drop hovering, which drags it takes (its
// own kind, as a replacement or an insertion marker, never over itself), a bin swatch dragged onto
// another (the library reordered and saved), a double click handing the swatch to its manager,
// and a swatch deleted while it is being dragged: the drop is refused, nothing else changes; a
// record listed later at a deleted swatch's address is not taken for it.

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/swatches/orvik_swatch_control.h"
#include "platform/ui/paint.h"
#include "tests/app/swatches/swatch_panel_fixture.h"

namespace orvik_swatch_control_test {

using platform::test::MouseAction;
using swatchpanels::SwatchDocument;

class OrvikSwatchControlTest : public swatchpanels::SwatchPanelTest {
  protected:
    void releaseWindows() override { controls.clear(); }

    OrvikSwatchControl& control(const vqRect& rect, int kind, OrvikStyle* swatch, bool replaceable,
                                bool insertable, SwatchLibraryManager* manager) {
        OrvikSwatchControlOptions options{.kind = kind,
                                          .showMarkFrames = true,
                                          .replaceable = replaceable,
                                          .insertable = insertable,
                                          .markerAtLeft = true,
                                          .manager = manager};
        controls.push_back(std::make_unique<OrvikSwatchControl>(
            rect, parent, 11200 + int(controls.size()), options));
        controls.back()->setSwatch(swatch, true);
        return *controls.back();
    }
    // A bin cell of the material library at column k of row 0.
    OrvikSwatchControl& cell(int k, OrvikStyle* swatch) {
        OrvikSwatchControl& made =
            control(vqRect(k * 60, 0, k * 60 + 60, 60), SwatchControlView::kMaterialKind, swatch,
                    false, true, &document->materials);
        made.setBinPosition(0, k);
        return made;
    }
    // The colour shown at a point of the control.
    platform::Rgb pixel(OrvikSwatchControl& c, int x, int y) {
        platform::test::pumpUntilIdle();
        parent->redrawMarked(true);
        platform::test::pumpUntilIdle();
        return platform::windowPixel(c.getNativeHandle(), {x, y}).value_or(platform::Rgb{1, 2, 3});
    }

    std::vector<std::unique_ptr<OrvikSwatchControl>> controls;
};

TEST_F(OrvikSwatchControlTest, TheFrameTellsTheMarkOrAHoveringDrop) {
    OrvikMaterialStyle* gold = document->material("Gold");
    struct Case {
        const char* name;
        int mark;
        bool showMarks, dropHovering;
        platform::Rgb middlePen;  // the frame's third pen, 2 pixels in
    };
    const platform::Rgb red{0xFC, 0, 0}, green{0, 0xFC, 0}, normal{0xC7, 0xC7, 0xC7};
    const Case cases[] = {
        {"unmarked", 0, true, false, normal},
        {"primary", 1, true, false, red},
        {"added", 2, true, false, green},
        {"added, marks not shown", 2, false, false, normal},
        {"a drop hovering over an unmarked swatch", 0, true, true, red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controls.clear();
        OrvikSwatchControlOptions options{.kind = SwatchControlView::kMaterialKind,
                                          .showMarkFrames = c.showMarks,
                                          .replaceable = true,
                                          .manager = &document->materials};
        controls.push_back(
            std::make_unique<OrvikSwatchControl>(vqRect(0, 0, 60, 60), parent, 3, options));
        OrvikSwatchControl& shown = *controls.back();
        shown.setSwatch(gold, true);
        gold->clearMark();
        if (c.mark == 1) gold->setMarkOne();
        if (c.mark == 2) gold->setMarkTwo();
        if (c.dropHovering) {
            OrvikSwatchControl& source = cell(2, document->material("Rust"));
            vqEvent over;
            ASSERT_TRUE(shown.canAcceptDrop(&source, over));
        }
        EXPECT_EQ(pixel(shown, 2, 30), c.middlePen);
        EXPECT_EQ(pixel(shown, 0, 30), (platform::Rgb{0, 0, 0})) << "black outside";
    }
}

TEST_F(OrvikSwatchControlTest, ADragIsTakenOnlyByControlsOfItsKindAsReplacementOrInsertion) {
    OrvikMaterialStyle* gold = document->material("Gold");
    OrvikMaterialStyle* rust = document->material("Rust");
    OrvikObjectStyle* chrome = document->objectStyle("Chrome");
    OrvikSwatchControl& source = cell(0, gold);
    struct Case {
        const char* name;
        int kind;
        OrvikStyle* shown;
        bool replaceable, insertable;
        bool taken, dropFrame, marker;
    };
    const std::vector<Case> cases = {
        {"an empty control of the kind", SwatchControlView::kMaterialKind, nullptr, false, false,
         true, true, false},
        {"a filled editor control", SwatchControlView::kMaterialKind, rust, true, false, true, true,
         false},
        {"a filled bin cell", SwatchControlView::kMaterialKind, rust, false, true, true, false,
         true},
        {"the bin cell of the dragged swatch itself", SwatchControlView::kMaterialKind, gold, false,
         true, true, false, false},
        {"a filled control that neither replaces nor inserts", SwatchControlView::kMaterialKind,
         rust, false, false, false, false, false},
        {"an object-style control", SwatchControlView::kObjectStyleKind, chrome, true, true, false,
         false, false},
        {"a control of no kind", 0, nullptr, true, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SwatchLibraryManager* manager = c.kind == SwatchControlView::kObjectStyleKind
                                            ? static_cast<SwatchLibraryManager*>(&document->styles)
                                            : &document->materials;
        OrvikSwatchControl& target = control(vqRect(100, 100, 160, 160), c.kind, c.shown,
                                             c.replaceable, c.insertable, manager);
        vqEvent over;
        // The source publishes what it drags at its press.
        mouse(source, MouseAction::LeftDown, {30, 30});
        EXPECT_EQ(target.canAcceptDrop(&source, over), c.taken);
        EXPECT_EQ(target.isDropHighlighted(), c.dropFrame);
        EXPECT_EQ(target.isInsertHighlighted(), c.marker);
        target.onDragLeave(&source, over);
        EXPECT_FALSE(target.isDropHighlighted() || target.isInsertHighlighted());
        mouse(source, MouseAction::LeftUp, {30, 30});
        controls.pop_back();
    }
}

TEST_F(OrvikSwatchControlTest, ABinSwatchDroppedOnAnotherTakesItsPlaceAndTheLibraryIsSaved) {
    std::vector<OrvikStyle*> shown;
    for (const char* name : {"Amber", "Basalt", "Coral", "Dune"})
        shown.push_back(document->material(name));
    for (int k = 0; k < 4; ++k)
        cell(k, shown[size_t(k)]);
    // Dune onto Basalt: Dune goes before it.
    dragOnto(*controls[3], *controls[1]);
    EXPECT_EQ(SwatchDocument::names(document->materials.swatches()),
              (std::vector<std::string>{"Amber", "Dune", "Basalt", "Coral"}));
    EXPECT_EQ(swatchpanels::indexLines(SwatchKind::material),
              (std::vector<std::string>{"Amber", "Dune", "Basalt", "Coral"}));
    EXPECT_EQ(SwatchControlView::draggedSwatch(), nullptr) << "no drag is under way any more";
    // The library's bin panel, not the control, lays the cells out again; the controls did not
    // take anything on themselves.
    EXPECT_EQ(controls[1]->shownSwatch(), shown[1]);
}

TEST_F(OrvikSwatchControlTest, ADoubleClickHandsTheSwatchToItsManagerAndTellsTheParentNothing) {
    // A material: the Material Editor is brought forward to edit it.
    OrvikSwatchControl& material = cell(0, document->material("Gold"));
    document->openEditingPanels({EditingPanel::materialEditor});
    take();
    int undoBefore = 0, redo = 0;
    getSceneUndoCounts(document->scene(), undoBefore, redo);
    mouse(material, MouseAction::LeftDoubleClick, {30, 30});
    EXPECT_EQ(document->editing().showRequests(EditingPanel::materialEditor), 1)
        << "the editor is asked to come forward";
    int undoAfter = 0;
    getSceneUndoCounts(document->scene(), undoAfter, redo);
    EXPECT_EQ(undoAfter, undoBefore) << "handing the editor a swatch changes no object";
    EXPECT_EQ(document->editing().editedMaterial(), material.shownSwatch());
    EXPECT_EQ(material.shownSwatch()->getMark(), 1)
        << "the double-clicked swatch is the one marked";
    const tktest::Log log = take();
    for (const std::string& heard : tktest::changesHeard(log, "parent", material.getId()))
        EXPECT_NE(heard, "double click") << "a double click is not told";

    // An object style: applied to the selected object, one undo step.
    OrvikObjectStyle* chrome = document->objectStyle("Chrome");
    OrvikSwatchControl& style =
        control(vqRect(0, 100, 74, 183), SwatchControlView::kObjectStyleKind, chrome, false, true,
                &document->styles);
    ObjectX* logo = document->addExtruded("Logo");
    document->select({logo});
    document->objectManager.updateSelection(true);
    getSceneUndoCounts(document->scene(), undoBefore, redo);
    mouse(style, MouseAction::LeftDoubleClick, {30, 30});
    ASSERT_NE(logo->getStyle(), nullptr);
    EXPECT_EQ(std::string(logo->getStyle()->getName()).rfind("Chrome", 0), 0u)
        << logo->getStyle()->getName();
    getSceneUndoCounts(document->scene(), undoAfter, redo);
    EXPECT_EQ(undoAfter, undoBefore + 1);
}

TEST_F(OrvikSwatchControlTest, ASwatchDeletedWhileItIsDraggedIsNotDroppedAndNothingChanges) {
    OrvikMaterialStyle* gold = document->material("Gold");
    OrvikMaterialStyle* rust = document->material("Rust");
    OrvikSwatchControl& source = cell(0, gold);
    OrvikSwatchControl& target = cell(1, rust);
    saveSwatchLibrary(SwatchKind::material, nullptr, false);
    // Pressed and on its way: then the library lets go of the swatch.
    mouse(source, MouseAction::LeftDown, {30, 30});
    mouse(source, MouseAction::Move, {40, 40});
    gold->setMarkOne();
    document->materials.removeSwatches(true, true);
    ASSERT_EQ(document->materials.swatches().indexOf(gold), -1);
    const std::vector<std::string> index = swatchpanels::indexLines(SwatchKind::material);

    // The control no longer shows it, drags nothing, and the drop onto the other cell is refused.
    EXPECT_EQ(source.shownSwatch(), nullptr);
    EXPECT_EQ(source.getSwatch(), nullptr);
    vqEvent over;
    EXPECT_FALSE(target.onDrop(&source, over));
    const platform::Point there =
        platform::mapPoint(target.getNativeHandle(), source.getNativeHandle(), {30, 30});
    mouse(source, MouseAction::Move, there);
    mouse(source, MouseAction::LeftUp, there);
    EXPECT_EQ(SwatchDocument::names(document->materials.swatches()),
              (std::vector<std::string>{"Rust"}));
    EXPECT_EQ(swatchpanels::indexLines(SwatchKind::material), index);
    EXPECT_EQ(target.shownSwatch(), rust);
    // Drawing the control that showed it touches nothing of it.
    EXPECT_NE(pixel(source, 30, 30), (platform::Rgb{1, 2, 3}));
}

// The control keeps the swatch it was given, not its address: once the library has let go of the
// record, another record the library lists later at that address is another swatch, and the
// control shows none and drags none.
TEST_F(OrvikSwatchControlTest, ARecordListedLaterWhereTheShownSwatchWasIsNotTakenForIt) {
    OrvikMaterialStyle* gold = document->material("Gold");
    OrvikSwatchControl& shown = cell(0, gold);
    SwatchList& list = document->materials.swatches();
    // Gold taken out of the library and ended; a new record begins in its storage, as a block
    // handed out again would, and the library lists it (and deletes it in the end).
    ASSERT_TRUE(list.take(gold));
    void* storage = gold;
    gold->~OrvikMaterialStyle();
    auto* rust = new (storage) OrvikMaterialStyle(&document->scene());
    list.add(rust, SwatchList::kFirstFree, SwatchList::kFirstFree);
    ASSERT_GE(list.indexOf(rust), 0);

    EXPECT_EQ(shown.shownSwatch(), nullptr);
    mouse(shown, MouseAction::LeftDown, {30, 30});
    EXPECT_EQ(shown.getSwatch(), nullptr);
    mouse(shown, MouseAction::LeftUp, {30, 30});
    // Given the new record, the control shows it.
    shown.setSwatch(rust, true);
    EXPECT_EQ(shown.shownSwatch(), rust);
}

}  // namespace orvik_swatch_control_test
