#include "app/views/tool_modes.h"

#include <algorithm>
#include <cstring>

namespace {

// One row per id that has a keyword or a cursor; ids 20 to 39 are the shelf's other controls.
struct ToolRow {
    int id;
    const char* keyword;
    int cursor;  // resource number; -1 the system arrow
};

constexpr ToolRow kToolRows[] = {
    {0, "Camera", -1},
    {1, "Object", -1},
    {2, "Set", -1},
    {3, "Light", -1},
    {4, "Tumble", 762},
    {5, "Roll", 763},
    {6, "Track", 760},
    {7, "Hand", 760},
    {8, "Dolly", 761},
    {9, "Zoom", 764},
    // No cursor of its own: the zoom cursor serves.
    {10, "ZoomOut", 764},
    {11, "Scale", 766},
    {12, "Pick", -1},
    {13, "Arrow", -1},
    {14, "Pen", -1},
    {15, "Pencil", -1},
    {16, "Corner", -1},
    {17, "Shape", -1},
    {18, "Text", -1},
    {19, "Split", 770},
    {40, "ObjectSelect", 700},
    {41, "CurveSelect", 701},
    {42, "PointSelect", 702},
    {43, "PenSub", 710},
    {44, "PenAdd", 711},
    {45, "PenSubtract", 712},
    {46, "PenConvert", 713},
    {47, "PenAuto", 714},
    {48, "PencilSub", 720},
    // No cursor of its own: the pencil's serves.
    {49, "PencilMagnet", 720},
    {50, "BevelCorner", 731},
    {51, "RoundCorner", 730},
    {52, "RoundCorner2", 730},
    {53, "SquareShape", 740},
    {54, "RectangleShape", 740},
    {55, "RoundedRectangleShape", 740},
    {56, "CircleShape", 740},
    {57, "EllipseShape", 740},
    {58, "PolygonShape", 740},
    {59, "StarShape", 740},
    {60, "PlusShape", 740},
    {61, "", -1},
    {62, "TextBlockSub", 750},
    {63, "TextOutline", 750},
    {64, "SplitSub", -1},
};

const ToolRow* findToolRow(int id) {
    for (const ToolRow& row : kToolRows) {
        if (row.id == id) return &row;
    }
    return nullptr;
}

bool inRange(int id, int first, int last) {
    return id >= first && id <= last;
}

}  // namespace

const char* ToolIdToName(int id) {
    const ToolRow* row = findToolRow(id);
    return row ? row->keyword : "";
}

int ToolNameToId(const char* name) {
    if (!name || !*name) return toolids::kTumble;
    for (const ToolRow& row : kToolRows) {
        if (std::strcmp(row.keyword, name) == 0) return row.id;
    }
    return toolids::kTumble;
}

int modeToTarget(int mode) {
    if (mode == toolids::kCameraMode) return viewtool::kTargetCamera;
    if (mode == toolids::kLightMode) return viewtool::kTargetLight;
    return viewtool::kTargetObjects;
}

int toolToMouseMode(int tool) {
    switch (tool) {
        case toolids::kTumble:
            return viewtool::kTumbleMode;
        case toolids::kRoll:
            return viewtool::kRollMode;
        case toolids::kTrack:
        case toolids::kHand:
            return viewtool::kTrackMode;
        case toolids::kDolly:
            return viewtool::kDollyMode;
        case toolids::kZoom:
        case toolids::kZoomOut:
            return viewtool::kZoomMode;
        case toolids::kScale:
            return viewtool::kScaleMode;
        case toolids::kSplit:
            return viewtool::kSplitMode;
        default:
            return viewtool::kSelectionMode;
    }
}

int cursorForTool(int tool, int subTool) {
    const bool byTool = inRange(tool, toolids::kTumble, toolids::kScale) || tool == toolids::kSplit;
    const ToolRow* row = findToolRow(byTool ? tool : subTool);
    if (!row || (!byTool && !inRange(subTool, toolids::kFirstSubTool, toolids::kLastSubTool)))
        return -1;
    return row->cursor;
}

bool isCameraTool(int tool) {
    return inRange(tool, toolids::kTumble, toolids::kLastCameraTool);
}

bool isPointTool(int tool, int subTool) {
    if (isCameraTool(tool)) return false;
    if (tool == toolids::kPen || tool == toolids::kPencil || tool == toolids::kCorner) return true;
    return inRange(subTool, toolids::kPointSelect, toolids::kRoundCorner2);
}

bool isCurveTool(int tool, int subTool) {
    if (tool == toolids::kArrow) return subTool == toolids::kCurveSelect;
    if (tool == toolids::kShape) return true;
    if (tool == toolids::kText)
        return subTool == toolids::kTextOutline || subTool == toolids::kCurveSelect;
    return false;
}

bool isObjectTool(int tool, int subTool) {
    if ((tool == toolids::kArrow && subTool == toolids::kObjectSelect) ||
        (tool == toolids::kText && subTool == toolids::kTextBlockSub) || tool == toolids::kSplit) {
        return true;
    }
    if (tool == toolids::kShape) return false;
    if ((tool == toolids::kText || tool == toolids::kArrow) &&
        (subTool == toolids::kTextOutline || subTool == toolids::kCurveSelect))
        return false;
    return !isPointTool(tool, subTool);
}

// ---------------------------------------------------------------------------- the controls

void ToolShelfState::addControl(int id) {
    controls_.push_back(Control{id, true, false, -1});
    rememberedSubTools_.push_back(-1);
}

void ToolShelfState::addSubToolControl(int id, int parentTool) {
    controls_.push_back(Control{id, true, false, parentTool});
    rememberedSubTools_.push_back(-1);
    subToolControls_.push_back(controls_.size() - 1);
}

int ToolShelfState::controlIndex(int id) const {
    for (size_t i = 0; i < controls_.size(); ++i) {
        if (controls_[i].id == id) return int(i);
    }
    return -1;
}

ToolShelfState::Control* ToolShelfState::findControl(int id) {
    const int index = controlIndex(id);
    return index < 0 ? nullptr : &controls_[size_t(index)];
}

ToolShelfState::Control* ToolShelfState::findSubToolControl(int id) {
    for (size_t index : subToolControls_) {
        if (controls_[index].id == id) return &controls_[index];
    }
    return nullptr;
}

bool ToolShelfState::enableControl(int id) {
    Control* control = findControl(id);
    if (!control || control->enabled) return false;
    control->enabled = true;
    return true;
}

void ToolShelfState::disableControl(int id) {
    if (Control* control = findControl(id)) control->enabled = false;
}

void ToolShelfState::addView(ToolShelfListener* view) {
    if (view) views_.push_back(view);
}

void ToolShelfState::removeView(ToolShelfListener* view) {
    std::erase(views_, view);
}

// ---------------------------------------------------------------------------- queries

bool ToolShelfState::isPointToolNow(int tool, int subTool) const {
    return isPointTool(tool < 0 ? tool_ : tool, subTool < 0 ? subTool_ : subTool);
}

bool ToolShelfState::allowsDoubleClickEdit() const {
    return mode_ != toolids::kLightMode && tool_ != toolids::kZoom && tool_ != toolids::kZoomOut;
}

int ToolShelfState::cursorFor(int tool, int subTool) const {
    return cursorForTool(tool < 0 ? tool_ : tool, subTool < 0 ? subTool_ : subTool);
}

ToolShelfState::EditLevel ToolShelfState::editLevel() const {
    return {isPointTool(tool_, subTool_), isCurveTool(tool_, subTool_),
            isObjectTool(tool_, subTool_)};
}

void ToolShelfState::setRememberedSubTool(size_t index, int subTool) {
    if (index >= rememberedSubTools_.size()) rememberedSubTools_.resize(index + 1, 0);
    rememberedSubTools_[index] = subTool;
}

int ToolShelfState::getRememberedSubTool(size_t index) const {
    return index < rememberedSubTools_.size() ? rememberedSubTools_[index] : -1;
}

// ---------------------------------------------------------------------------- state changes

// The camera tools a mode allows: Light mode turns the light with Tumble only, Camera mode has
// nothing to scale.
void ToolShelfState::enableCameraToolsFor(int mode) {
    const bool light = mode == toolids::kLightMode;
    for (int tool : {toolids::kRoll, toolids::kTrack, toolids::kDolly}) {
        if (light)
            disableControl(tool);
        else
            enableControl(tool);
    }
    enableControl(toolids::kTumble);
    if (light || mode == toolids::kCameraMode)
        disableControl(toolids::kScale);
    else
        enableControl(toolids::kScale);
}

bool ToolShelfState::selectMode(int mode) {
    Control* control = findControl(mode);
    if (!control || !inRange(mode, toolids::kFirstMode, toolids::kLastMode)) return false;
    const bool enabled = control->enabled;
    if (enabled) {
        for (int id = toolids::kFirstMode; id <= toolids::kLastMode; ++id) {
            Control* button = findControl(id);
            if (!button || !button->enabled) continue;
            button->on = id == mode;
            if (id == mode) mode_ = mode;
        }
        for (ToolShelfListener* view : views_) {
            view->setToolTarget(modeToTarget(mode));
            view->syncToolFromShelf(false, true, true);
        }
    }
    enableCameraToolsFor(mode);
    return enabled;
}

void ToolShelfState::setToolOn(int tool) {
    for (int id = toolids::kFirstTool; id <= toolids::kLastTool; ++id) {
        Control* button = findControl(id);
        if (!button || !button->enabled) continue;
        button->on = id == tool;
        if (id != tool) continue;
        tool_ = tool;
        if (!showsSubTools_) continue;
        // The tool's first sub-tool is taken at once; a remembered one may replace it below.
        for (size_t index : subToolControls_) {
            if (controls_[index].parentTool == tool) {
                selectSubTool(controls_[index].id, false);
                break;
            }
        }
    }
}

bool ToolShelfState::selectTool(int tool, int subTool, bool notify) {
    const int index = controlIndex(tool);
    if (index < 0) return false;
    const int current = controlIndex(tool_);
    if (current >= 0) rememberedSubTools_[size_t(current)] = subTool_;
    const bool changes =
        inRange(tool, toolids::kFirstTool, toolids::kLastTool) && controls_[size_t(index)].enabled;
    if (changes) {
        const EditLevel before = editLevel();
        setToolOn(tool);
        const int remembered = rememberedSubTools_[size_t(index)];
        if (subTool != -1)
            selectSubTool(subTool, false);
        else if (remembered != -1)
            selectSubTool(remembered, false);
        if (notify) {
            const bool levelChanged = !isCameraTool(tool) && !(editLevel() == before);
            for (ToolShelfListener* view : views_) {
                view->setToolMouseMode(toolToMouseMode(tool));
                view->syncToolFromShelf(levelChanged, true, true);
            }
        }
    }
    return changes;
}

void ToolShelfState::setSubToolOn(int subTool) {
    for (int id = toolids::kFirstSubTool; id <= toolids::kLastSubTool; ++id) {
        Control* button = findSubToolControl(id);
        if (!button) continue;
        subTool_ = subTool;
        if (button->enabled) button->on = id == subTool;
    }
}

bool ToolShelfState::selectSubTool(int subTool, bool notify) {
    const Control* control = findSubToolControl(subTool);
    const bool changes = inRange(subTool, toolids::kFirstSubTool, toolids::kLastSubTool) &&
                         control && control->enabled;
    if (changes) {
        const EditLevel before = editLevel();
        const int previous = subTool_;
        setSubToolOn(subTool);
        if (notify) {
            const EditLevel after = editLevel();
            const bool penSwap = (previous == toolids::kPenSub && subTool == toolids::kPenAuto) ||
                                 (previous == toolids::kPenAuto && subTool == toolids::kPenSub);
            const bool levelChanged =
                after.point != before.point || after.curve != before.curve || penSwap;
            for (ToolShelfListener* view : views_)
                view->syncToolFromShelf(levelChanged, true, true);
        }
    }
    return changes;
}
