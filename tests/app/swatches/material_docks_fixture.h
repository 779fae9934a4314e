#pragma once
// The Material Docks panel over the real material and object managers, as the application has
// it (the material manager gives the docks their swatches in the document's editing state, which
// the panel follows), with what its tests read: a part's front material and the document's undo
// count.

#include <memory>
#include <string>

#include "app/swatches/orvik_palette_panel.h"
#include "materials/material_stack.h"
#include "tests/app/swatches/swatch_panel_fixture.h"

namespace swatchpanels {

class MaterialDocksTest : public SwatchPanelTest {
  protected:
    void SetUp() override {
        SwatchPanelTest::SetUp();
        docks = std::make_unique<OrvikPalettePanel>(vqRect(0, 0, 302, 160), parent,
                                                    document->materials, document->objectManager);
        docks->show();
        docks->setRect(vqRect(0, 0, 302, 160));
    }
    void releaseWindows() override {
        docks.reset();
    }
    static std::string frontMaterial(Object* object, int part) {
        MaterialStack* stack = object->getMaterialStack(part, Object::kFront);
        SceneMember* first = stack ? stack->getFirstMaterial() : nullptr;
        return first ? first->getName() : "";
    }
    int undoCount() {
        int undo = 0, redo = 0;
        getSceneUndoCounts(document->scene(), undo, redo);
        return undo;
    }

    std::unique_ptr<OrvikPalettePanel> docks;
};

}  // namespace swatchpanels
