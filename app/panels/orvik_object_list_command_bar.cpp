#include "app/panels/orvik_object_list_command_bar.h"

#include <cstring>

#include "app/layers/orvik_layer.h"
#include "app/layers/orvik_layer_list.h"
#include "app/panels/object_creation_commands.h"
#include "core/alert_beep.h"
#include "core/vq_color.h"
#include "managers/orvik_object_manager.h"
#include "objects/primitives/primitive_meshes.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/dialogs/vq_alert.h"
#include "toolkit/dialogs/vq_message.h"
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

// What a creating button makes, as the Object menu and the Object Controls make it.
int kindOfButton(int id) {
    switch (id) {
        case OrvikObjectListCommandBar::kCreateNull:
            return newobjects::kNull;
        case OrvikObjectListCommandBar::kCreateLathe:
            return newobjects::kLatheObject;
        case OrvikObjectListCommandBar::kCreateText:
            return newobjects::kText;
        case OrvikObjectListCommandBar::kOpenArtwork:
            return newobjects::kArtwork;
        case OrvikObjectListCommandBar::kImportObject:
            return newobjects::kModelImport;
        default:
            return newobjects::kNoSuchKind;
    }
}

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

platform::Win* OrvikObjectListCommandBar::ownerWindow() {
    return getNativeHandle();
}

bool OrvikObjectListCommandBar::hasSelectedVisibleRow() const {
    return list_.firstSelectedVisibleRow() != nullptr;
}

bool OrvikObjectListCommandBar::runCommand(int id, int value, bool ctrl) {
    // Renames in progress end before the scene changes under them.
    list_.commitRenames();
    OrvikObjectManager* objects = services_.objects;
    SceneX* scene = services_.scene ? services_.scene() : nullptr;
    if (!objects || !scene) {
        if (findControl(id)) alertBeep();
        return findControl(id) != nullptr;
    }
    switch (id) {
        case kDelete:
            deleteSelection(value);
            return true;
        case kCreateNull:
        case kCreateLathe:
            createOnTrack(id, ctrl);
            return true;
        case kPrimitiveMenu:
            // The menu's items are the primitive types Sphere to Pyramid (4).
            if (value < kPrimitiveSphere || value > kPrimitivePyramid4) return true;
            newobjects::createObjectOfKind(*objects, scene, newobjects::primitiveKind(value),
                                           {ctrl, ownerWindow()});
            break;
        case kCreateText:
        case kOpenArtwork:
        case kImportObject:
            newobjects::createObjectOfKind(*objects, scene, kindOfButton(id), {ctrl, ownerWindow()});
            break;
        case kGroup:
            groupSelection();
            return true;
        case kUngroup:
            ungroupSelection();
            return true;
        default:
            return false;
    }
    if (services_.changed) services_.changed();
    return true;
}

void OrvikObjectListCommandBar::createOnTrack(int id, bool ctrl) {
    const bool made = newobjects::createObjectOfKind(*services_.objects, services_.scene(),
                                                     kindOfButton(id), {ctrl, ownerWindow()}) == 0;
    if (!made) {
        vqMessage(kNoTrackMessage, getParent());
        return;
    }
    if (services_.changed) services_.changed();
}

void OrvikObjectListCommandBar::deleteSelection(int value) {
    if (list_.getLayerCount() == 0 || !hasSelectedVisibleRow()) {
        alertBeep();
        return;
    }
    if (value == kAskFirst &&
        vqAlert(getParent(), kDeleteQuestion, "Yes", "No", nullptr, 0, "") != 1)
        return;
    // The question was asked here: the tracks left empty go with their objects without another.
    services_.objects->deleteSelection(OrvikObjectManager::EmptiedTracks::remove, true, true);
    if (services_.changed) services_.changed();
}
