#pragma once
// What a scene view draws and lets the user pick, decided from the rows of a layer list: each row
// stands for a scene node with its visibility, solo, solo-ghost and lock switches. Soloed rows are
// drawn in front of everything; with a solo-ghost row anywhere, the other visible rows are drawn
// as ghosts; with solo alone, the others vanish. Locked rows are drawn but never picked; hidden
// rows are picked but not drawn (unless hidden objects are shown).
//
// Also how a list of objects is framed: flat (in its own plane) for a single object or for the
// characters of one text block.

#include <cstdint>

#include "core/a_string.h"
#include <span>
#include <vector>

class DAGNode;
class Object;
class Scene;

// One row of a layer list as the view reads it.
struct LayerRow {
    DAGNode* node = nullptr;   // the scene node the row stands for
    bool isNodeRow = true;     // false: a row that stands for no scene node (a folder)
};

// The switches of a view that filter the rows.
struct DisplaySwitches {
    bool hideNullObjects = false;
    bool selectedOnly = false;
    bool showHidden = false;
    bool editorVisibility = false;  // the editor's switches rather than the render switches
    bool flatDrawing = false;
    bool includeFragmentSources = false;
};

// A row after the filter, with the switches that decide where it goes.
struct DisplayRow {
    Object* object = nullptr;
    bool visible = false, solo = false, ghost = false, locked = false;
};

struct DisplayLists {
    std::vector<Object*> drawn;
    std::vector<uint8_t> drawnLocked;
    std::vector<Object*> ghosts;
    std::vector<uint8_t> ghostsLocked;
    std::vector<Object*> pickable;
};

// The lists a view keeps, by node name.
struct NamedDisplayLists {
    std::vector<AString> drawn;
    std::vector<uint8_t> drawnLocked;  // empty when the list was not built from layer rows
    std::vector<AString> ghosts;
    std::vector<uint8_t> ghostsLocked;
};

// The object a row stands for with its switches; false when the row does not take part.
bool readDisplayRow(const LayerRow& row, const DisplaySwitches& switches, DisplayRow& out);
// Where each row goes: the solo rule above, in row order.
DisplayLists sortDisplayRows(std::span<const DisplayRow> rows, bool showHidden);
// Whether the objects are framed flat; the top-level nulls and text-block nulls are removed from
// the list (they would only widen the frame).
bool decideFlatFraming(std::vector<Object*>& objects);
// The rows a view follows while there is no layer list: every object of the scene, in the
// scene's order (none without a scene).
std::vector<LayerRow> documentLayerRows(Scene* scene);
