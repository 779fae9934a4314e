#pragma once
// What a material swatch dropped among the controls of the material panels does (the Material
// Swatches bin's cells, the six Material Docks, the Material Editor's control), or a double click
// on one; a drop onto an object in a 3D view is the view's (app/views/material_view_drop.h).
// These are the panels' rules; what each changes is done by the material manager's operations
// (the library's list and files, the docks' parts, the editor's swatch), and the document's
// editing state says which of the panels are open and hands the editor its swatch.
//
// By source and target:
//   - onto a filled bin cell: the swatch goes in front of the one shown there;
//   - dock onto dock: the target shows the swatch and its part of the selected objects takes the
//     material (the source dock empties, or with a copying source keeps it and the target gets a
//     copy), one undo step;
//   - onto the editor (or a double click): the editor takes the swatch and is brought forward;
//     from a copying source the editor's swatch takes the dropped one's basic settings instead;
//   - editor onto a dock: the dock and its part take the edited swatch;
//   - editor onto an empty bin cell: the swatch is placed there, or a copy when the user asks for
//     one because the bin holds it already (the editor then edits the copy);
//   - bin onto a dock: the dock and its part take a copy of the swatch (the swatch itself from a
//     copying source);
//   - dock (or any other) onto an empty bin cell: placed there; from a dock, a copy when the user
//     asks for one, which the dock and its part then take.
// The marks then: the double-clicked swatch alone, none after a drop on the editor, else the
// swatch the target shows. UI thread only.

#include "managers/swatch_library_manager.h"

class OrvikMaterialManager;
class OrvikMaterialStyle;

class MaterialSwatchDrops {
  public:
    explicit MaterialSwatchDrops(OrvikMaterialManager& materials) : materials_(materials) {}

    // The swatch being dragged (SwatchControlView::draggedSwatch) dropped from the source onto
    // the target, or double-clicked (no target). 1 when taken, 0 when refused: a control of
    // another kind, no dragged swatch, or a target that shows the dragged swatch already.
    int dropAmongControls(SwatchControlView& source, SwatchControlView* target);

  private:
    struct Drop;
    void ontoDock(Drop& drop);
    void ontoEditor(Drop& drop);
    void fromEditorOntoDock(Drop& drop);
    void fromEditorOntoBin(Drop& drop);
    void fromBinOntoDock(Drop& drop);
    void ontoBinCell(Drop& drop);
    // The swatch copyIfAlreadyInBin chose, listed at the drop's target cell: the dragged swatch
    // itself moves there, a copy is listed there. The listed record of the copy, or null when
    // the dragged swatch moved or nothing could be listed.
    OrvikMaterialStyle* placeChosenAtTarget(Drop& drop, OrvikMaterialStyle* chosen);
    void markAfter(const Drop& drop);

    OrvikMaterialManager& materials_;
};

// A drop (or double click: no target) among swatch controls handed to the rules of its kind:
// the material panels' above, the other kinds' their library manager's. 1 when taken.
int dropAmongSwatchControls(SwatchLibraryManager& manager, SwatchControlView& source,
                            SwatchControlView* target, int dropFlag);
