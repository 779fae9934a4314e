#include "app/views/tool_shelf.h"

#include <algorithm>
#include <memory>

#include "app/views/orvik_scene_view.h"
#include "managers/orvik_object_manager.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/graphics/vq_device.h"

namespace {

// The pictures of a mode or tool button (bitmap resources; 0: none) and its tooltip.
struct ButtonLook {
    int id;
    int normal, on, disabled;
    bool reportsDoubleClicks;
    const char* tooltip;
    const char* helpText;
};

constexpr ButtonLook kButtonLooks[] = {
    {toolids::kCameraMode, 104, 103, 356, false, "Camera Mode (C)",
     "Select this mode then use the\rmanipulation tools to change\rthe camera's view."},
    {toolids::kObjectMode, 109, 107, 0, false, "Object Mode (O)",
     "Select this mode then use the\rmanipulation tools to change the\rposition of the selected "
     "objects."},
    {toolids::kLightMode, 110, 108, 312, false, "Light Mode (L)",
     "Select this mode then use the\rmanipulation tools to change the\rdirection of the lights."},
    {toolids::kTumble, 127, 115, 128, false, "Tumble (T)", nullptr},
    {toolids::kRoll, 122, 123, 121, false, "Roll (R)", nullptr},
    {toolids::kTrack, 116, 117, 207, false, "Track (M) or Spacebar", nullptr},
    {toolids::kDolly, 119, 120, 118, false, "Dolly (D) or Control+Spacebar", nullptr},
    {toolids::kZoom, 170, 190, 316, true, "Zoom (Z) Hold Option/Alt to zoom out", nullptr},
    {toolids::kScale, 125, 126, 124, false, "Scale (S)", nullptr},
    {toolids::kPick, 132, 130, 322, true, "Selection Tool (V)", nullptr},
    {toolids::kArrow, 1600, 20627, 0, true,
     "Selection Tools (V)\rRepeat V to cycle through sub-tools", nullptr},
    {toolids::kPencil, 1612, 20631, 0, false, "Pencil Tool (N)", nullptr},
    {toolids::kCorner, 1616, 20632, 0, false,
     "Cornering Tool (C) -\rRepeat C to cycle through sub-tools",
     " Click on a corner and drag out\ra rounding circle.\r\rSelect multiple corners to round\rthem "
     "all at once.\r\rOnce a corner is rounded you can\rclick on other corners to round\rthem the "
     "same amount.\r\rRounding can be changed by\rdragging on the rounding circle\rafter "
     "reselecting the object."},
};

const ButtonLook* lookOf(int id) {
    for (const ButtonLook& look : kButtonLooks)
        if (look.id == id) return &look;
    return nullptr;
}

}  // namespace

OrvikToolShelf::OrvikToolShelf(const vqRect& rect, vqWindow* parent, int id)
    : vqControl(rect, parent, "Toolbar", id) {
    create();
    state_.addView(this);
}

// The attached views are left alone: their owner lets them go first.
OrvikToolShelf::~OrvikToolShelf() {
    for (Slot& slot : slots_)
        delete slot.control;
}

bool OrvikToolShelf::createToolModeButton(int id) {
    if (findViewControl(id)) return false;
    if (id > toolids::kLastTool) return createViewControl(id);
    const ButtonLook* look = lookOf(id);
    if (!look || findButton(id)) return false;
    auto* button = new vqPictureButton(vqRect(0, 5, kButtonWidth, 5 + kButtonHeight), this, id);
    button->setNormalPicture(look->normal);
    button->setOnPicture(look->on);
    button->setPressedPicture(look->on);
    if (look->disabled) button->setDisabledPicture(look->disabled);
    button->setReportDoubleClicks(look->reportsDoubleClicks);
    button->setToolTip(look->tooltip, true);
    if (look->helpText) button->setHelpText(look->helpText, true);
    buttons_.push_back({id, button});
    slots_.push_back({button, 5, kButtonWidth, kButtonHeight});
    state_.addControl(id);
    showState();
    return true;
}

void OrvikToolShelf::addGap(int pixels) {
    if (!slots_.empty()) slots_.back().gapAfter += pixels;
}

void OrvikToolShelf::createButtons(std::span<const int> layout) {
    for (int id : layout) {
        if (id == kGap)
            addGap(kGapWidth);
        else
            createToolModeButton(id);
    }
}

vqRect OrvikToolShelf::rectAtTopOf(const vqRect& client) {
    return vqRect(client.left(), client.top(), client.right(), client.top() + kHeight);
}

vqRect OrvikToolShelf::areaBelow(const vqRect& client) {
    vqRect below = client;
    below.setTop(client.top() + kHeight);
    return below;
}

vqPictureButton* OrvikToolShelf::findButton(int id) const {
    for (const Button& entry : buttons_)
        if (entry.id == id) return entry.button;
    return nullptr;
}

void OrvikToolShelf::addView(OrvikSceneView* view) {
    if (!view || std::find(views_.begin(), views_.end(), view) != views_.end()) return;
    views_.push_back(view);
    view->setToolShelf(&state_);
}

void OrvikToolShelf::removeView(OrvikSceneView* view) {
    views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
}

bool OrvikToolShelf::selectMode(int mode) {
    const bool changed = state_.selectMode(mode);
    showState();
    return changed;
}

bool OrvikToolShelf::selectTool(int tool) {
    const bool changed = state_.selectTool(tool, -1, true);
    showState();
    return changed;
}

void OrvikToolShelf::showState() {
    for (Button& entry : buttons_) {
        const ToolShelfState::Control* control = state_.findControl(entry.id);
        if (!control) continue;
        if (control->enabled && entry.button->isDisabled()) entry.button->enable();
        if (!control->enabled && !entry.button->isDisabled()) entry.button->disable();
        // Lit by the current mode and tool: the state may leave a greyed button marked on.
        const bool on = entry.id == state_.getMode() || entry.id == state_.getTool();
        if (on != entry.button->isOn()) {
            if (on)
                entry.button->setOn();
            else
                entry.button->setOff();
        }
    }
}

void OrvikToolShelf::setRect(const vqRect& rect) {
    vqControl::setRect(rect);
    // The buttons stand on the row's bottom; the other controls keep their own top.
    int x = 5;
    for (Slot& slot : slots_) {
        const int top = slot.height == kButtonHeight ? kRowBottom - kButtonHeight : slot.top;
        slot.control->setRect(vqRect(x, top, x + slot.width, top + slot.height));
        x += slot.width + slot.gapAfter;
    }
}

bool OrvikToolShelf::draw(vqEvent&) {
    vqPaintDevice device(this);
    drawBackground(device);
    return false;
}

void OrvikToolShelf::applyCommand(int id, int value) {
    if (id >= toolids::kFirstMode && id <= toolids::kLastMode) {
        selectMode(id);
    } else if (id >= toolids::kFirstTool && id <= toolids::kLastTool) {
        selectTool(id);
        const bool doubleClick = value == 1;
        if (doubleClick && id == toolids::kZoom) {
            for (OrvikSceneView* view : views_)
                view->fitView(false, false);
        } else if (doubleClick && (id == toolids::kPick || id == toolids::kArrow) &&
                   objectManager_) {
            objectManager_->selectAll(true, false);
            objectManager_->updateSelection(false);
        }
    }
    notifyChange(0);
}

bool OrvikToolShelf::onCommand(vqEvent& event) {
    applyCommand(event.id, event.commandValue() == 1 ? 1 : 0);
    return false;
}

bool OrvikToolShelf::onControlChange(vqControl& control, const vqControlChange& change) {
    if (findViewControl(control.getId()) == &control) {
        const vqMenuChoice* choice = change.get<vqMenuChoice>();
        const bool* checked = change.get<bool>();
        const vqClick* clicked = change.get<vqClick>();
        if (control.getId() == shelfcontrols::kBackground)
            applyViewCommand(control.getId(), change.part);
        else if (choice)
            applyViewCommand(control.getId(), choice->value);
        else if (checked)
            applyViewCommand(control.getId(), *checked ? 1 : 0);
        else if (clicked)
            applyViewCommand(control.getId(), 0);
        return true;
    }
    const vqClick* click = change.get<vqClick>();
    if (!click || !findButton(control.getId())) return vqControl::onControlChange(control, change);
    applyCommand(control.getId(), click->count == 2 ? 1 : 0);
    return true;
}
