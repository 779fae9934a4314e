#include "app/panels/orvik_object_list_command_bar.h"

#include <cstring>
#include <iterator>

#include "app/commands/command_context_holder.h"
#include "app/commands/command_registry.h"
#include "app/commands/ui_context.h"
#include "app/layers/orvik_layer.h"
#include "app/layers/orvik_layer_list.h"
#include "core/alert_beep.h"
#include "core/vq_color.h"
#include "managers/orvik_object_manager.h"
#include "objects/primitives/primitive_meshes.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/dialogs/vq_alert.h"
#include "toolkit/graphics/vq_device.h"
#include "toolkit/window/vq_loops.h"

namespace {

// The bar's grey and its outline (the fixed interface grey 0x6464).
constexpr uint16_t kCommandBarGrey = 0xBFFF;
constexpr uint16_t kCommandBarOutline = 0x6464;

struct CommandBarButton {
    int id;
    int normalPicture, pressedPicture;
    const char* toolTip;
    const char* helpText;
};

// From the right end to the left, as the bar shows them; the primitive menu stands in its place
// among them (kPrimitiveMenu has no pictures of its own).
constexpr CommandBarButton kCommandBarButtons[] = {
    {OrvikObjectListCommandBar::kDelete, 1654, 1655, "Delete the selected Layers", nullptr},
    {OrvikObjectListCommandBar::kUngroup, 20485, 20486, "Ungroup Selected",
     "Ungroups the selected layers by one level.\r\rYou can also ungroup by dragging\rlayers in "
     "between higher-level layers."},
    {OrvikObjectListCommandBar::kGroup, 20483, 20484, "Group Selected",
     "Creates a group from the selected layers.\r\rYou can also create groups by dragging\rlayers "
     "onto other layers."},
    {OrvikObjectListCommandBar::kCreateNull, 20620, 20621, "Create a 3D Null",
     "Nulls are not visible.  They are used to\rgroup objects together so all the objects\rlinked "
     "to them can be rotated or moved \rmore easily.\r\rMake objects children of a Null by\rdragging "
     "their layer onto the Null's layer."},
    {OrvikObjectListCommandBar::kCreateLathe, 20481, 20482, "Create a Lathe Object",
     "Creates an arc in the Object Drawing panel.\rReshape the arc, do not delete it.\r\rIt is "
     "often easier to begin drawing with the\rpen tool, then use the Object > Convert To\rLathe "
     "Object command."},
    {OrvikObjectListCommandBar::kPrimitiveMenu, 0, 0, "Create a 3D Primitive (Sphere, Cube, etc.)",
     nullptr},
    {OrvikObjectListCommandBar::kCreateText, 20612, 20613, "Create a 3D Text Block", nullptr},
    {OrvikObjectListCommandBar::kOpenArtwork, 20614, 20615, "Open an Adobe Illustrator (.ai) file",
     "Make sure 'Use Compression' is OFF\rwhen you save your Illustrator file.\r\rAlso make sure "
     "there are no placed\rimages, clipping masks or patterned fills.\r\rConvert text to Outlines "
     "before saving\rthe Illustrator file."},
    {OrvikObjectListCommandBar::kImportObject, 20616, 20617, "Import a 3D Object",
     "Only .vqo files, created by another\rTolbrent software, can be edited\ronce imported.  All "
     "other imported\robjects can be textured, repositioned\rand animated, but their geometry\rcannot "
     "be changed."},
};

// The primitive menu's items and the primitive type each makes.
struct PrimitiveItem {
    const char* text;
    int type;
};
constexpr PrimitiveItem kPrimitiveItems[] = {
    {"Sphere", kPrimitiveSphere},       {"Plane (Wall)", kPrimitivePlane},
    {"Plane (Floor)", kPrimitiveFloor}, {"Cube", kPrimitiveCube},
    {"Slab", kPrimitiveSlab},           {"Cylinder", kPrimitiveCylinder},
    {"Cone", kPrimitiveCone},           {"Torus", kPrimitiveTorus},
    {"Pyramid (3)", kPrimitivePyramid3}, {"Pyramid (4)", kPrimitivePyramid4}};

// The command of the registry each button runs: the creating buttons run the Object menu's
// commands, Delete, Group and Ungroup the layer list's.
struct ButtonCommand {
    int id;
    const char* command;
};
constexpr ButtonCommand kButtonCommands[] = {
    {OrvikObjectListCommandBar::kDelete, "layers.delete"},
    {OrvikObjectListCommandBar::kUngroup, "layers.ungroup"},
    {OrvikObjectListCommandBar::kGroup, "layers.group"},
    {OrvikObjectListCommandBar::kCreateNull, "object.create.null"},
    {OrvikObjectListCommandBar::kCreateLathe, "object.create.lathe"},
    {OrvikObjectListCommandBar::kCreateText, "object.create.text"},
    {OrvikObjectListCommandBar::kOpenArtwork, "object.import.artwork"},
    {OrvikObjectListCommandBar::kImportObject, "object.import.model"},
};

// The primitive menu's choice (a primitive type, Sphere 1 to Pyramid (4) 10) runs the Object
// menu's Create 3D Primitive entry of the type.
constexpr const char* kPrimitiveCommandIds[] = {
    "object.create.primitive.1", "object.create.primitive.2", "object.create.primitive.3",
    "object.create.primitive.4", "object.create.primitive.5", "object.create.primitive.6",
    "object.create.primitive.7", "object.create.primitive.8", "object.create.primitive.9",
    "object.create.primitive.10"};
static_assert(std::size(kPrimitiveCommandIds) == size_t(kPrimitivePyramid4 - kPrimitiveSphere + 1));

}  // namespace

OrvikObjectListCommandBar::OrvikObjectListCommandBar(const vqRect& rect, OrvikLayerList& list,
                                                     Services services)
    : vqControl(rect, &list, "OrvikObjectListCommandBar", 0),
      list_(list),
      services_(std::move(services)) {
    create();
    setBackgroundColor(vqColor(kCommandBarGrey, kCommandBarGrey, kCommandBarGrey, vqColor::kRGB),
                       false);
    for (const CommandBarButton& button : kCommandBarButtons) {
        if (button.id == kPrimitiveMenu) {
            addPrimitiveMenu();
        } else {
            addButton(button.id, button.normalPicture, button.pressedPicture, button.toolTip,
                      button.helpText);
        }
    }
    setRect(rect);
}

OrvikObjectListCommandBar::~OrvikObjectListCommandBar() {
    for (Slot& slot : slots_) delete slot.control;
    slots_.clear();
}

void OrvikObjectListCommandBar::getTypeName(char* out) const {
    std::strcpy(out, "OrvikObjectListCommandBar");
}

void OrvikObjectListCommandBar::addButton(int id, int normalPicture, int pressedPicture,
                                          const char* toolTip, const char* helpText) {
    auto* button = new vqPictureButton(vqRect(0, 0, kButtonWidth, kHeight), this, id);
    button->setNormalPicture(normalPicture);
    button->setPressedPicture(pressedPicture);
    button->setToolTip(toolTip, true);
    if (helpText) button->setHelpText(helpText, true);
    slots_.push_back({id, button});
}

void OrvikObjectListCommandBar::addPrimitiveMenu() {
    auto* menu = new vqMenu(vqRect(0, 0, kButtonWidth, kHeight), this, kPrimitiveMenu);
    menu->setTitle("3D", false, false);
    for (const PrimitiveItem& item : kPrimitiveItems) menu->addItem(item.text, item.type);
    menu->setToolTip("Create a 3D Primitive (Sphere, Cube, etc.)", true);
    slots_.push_back({kPrimitiveMenu, menu});
}

vqControl* OrvikObjectListCommandBar::findControl(int id) const {
    for (const Slot& slot : slots_)
        if (slot.id == id) return slot.control;
    return nullptr;
}

void OrvikObjectListCommandBar::setRect(const vqRect& rect) {
    vqControl::setRect(rect);
    // The first button ends at the bar's right end; each next one stands to its left.
    int left = rect.width() - kButtonWidth;
    for (Slot& slot : slots_) {
        slot.control->setRect(vqRect(left, 0, left + kButtonWidth, kHeight));
        left -= kButtonWidth;
    }
    invalidate();
}

bool OrvikObjectListCommandBar::draw(vqEvent&) {
    vqPaintDevice device(this);
    vqRect client;
    getClientRect(client);
    client.moveToOrigin();
    device.fillRect(client, vqBrush(kCommandBarGrey, kCommandBarGrey, kCommandBarGrey));
    const vqColor outline(kCommandBarOutline, kCommandBarOutline, kCommandBarOutline,
                          vqColor::kRGB);
    vqPen pen(1, &outline);
    pen.selectInto(&device);
    device.moveTo(0, 0);
    device.lineTo(client.width(), 0);
    pen.deselect();
    return false;
}

bool OrvikObjectListCommandBar::onControlChange(vqControl& control, const vqControlChange& change) {
    const int id = control.getId();
    if (const vqMenuChoice* choice = change.get<vqMenuChoice>()) {
        if (id == kPrimitiveMenu) return runCommand(id, choice->value, vqIsControlKeyDown());
    }
    if (change.get<vqClick>() && findControl(id))
        return runCommand(id, kAskFirst, vqIsControlKeyDown());
    return vqControl::onControlChange(control, change);
}

bool OrvikObjectListCommandBar::hasSelectedVisibleRow() const {
    return list_.firstSelectedVisibleRow() != nullptr;
}

const char* OrvikObjectListCommandBar::commandOfControl(int id, int value) {
    if (id == kPrimitiveMenu) {
        if (value < kPrimitiveSphere || value > kPrimitivePyramid4) return nullptr;
        return kPrimitiveCommandIds[value - kPrimitiveSphere];
    }
    for (const ButtonCommand& button : kButtonCommands)
        if (button.id == id) return button.command;
    return nullptr;
}

bool OrvikObjectListCommandBar::contextHere(UiContext& here) const {
    const UiContext* context = commandContextOfWindow(this);
    if (!context || !context->commands) return false;
    here = *context;
    here.focus = const_cast<OrvikObjectListCommandBar*>(this);
    return true;
}

void OrvikObjectListCommandBar::refreshAvailability() {
    UiContext here;
    const bool withContext = contextHere(here);
    for (Slot& slot : slots_) {
        bool runs = false;
        if (withContext && slot.id == kPrimitiveMenu) {
            for (const char* id : kPrimitiveCommandIds) runs = runs || here.commands->canRun(id, here);
        } else if (withContext) {
            const char* command = commandOfControl(slot.id, 0);
            runs = command && here.commands->canRun(command, here);
        }
        if (runs != slot.control->isDisabled()) continue;
        if (runs)
            slot.control->enable();
        else
            slot.control->disable();
    }
}

bool OrvikObjectListCommandBar::runCommand(int id, int value, bool ctrl) {
    if (!findControl(id)) return false;
    const char* command = commandOfControl(id, value);
    // A menu choice that names no primitive does nothing.
    if (!command) return true;
    // Renames in progress end before the scene changes under them.
    list_.commitRenames();
    UiContext here;
    clickWithCtrl_ = ctrl;
    clickDeleteValue_ = value;
    const bool ran = contextHere(here) && here.commands->run(command, here);
    clickWithCtrl_ = false;
    clickDeleteValue_ = kAskFirst;
    if (!ran) {
        alertBeep();
        return true;
    }
    if (services_.changed) services_.changed();
    return true;
}

void OrvikObjectListCommandBar::deleteSelection() {
    if (list_.getLayerCount() == 0 || !hasSelectedVisibleRow()) {
        alertBeep();
        return;
    }
    if (clickDeleteValue_ == kAskFirst &&
        vqAlert(getParent(), kDeleteQuestion, "Yes", "No", nullptr, 0, "") != 1)
        return;
    // The question was asked here: the tracks left empty go with their objects without another.
    services_.objects->deleteSelection(OrvikObjectManager::EmptiedTracks::remove, true, true);
}
