// The Material Docks panel: construction and layout, the docks loaded from the selected object,
// their selection, and the palette commands.

#include "app/swatches/orvik_palette_panel.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/commands/keymap.h"
#include "app/panes/vq_twirly_pane.h"
#include "app/ui_strings.h"
#include "core/member_types.h"
#include "core/name_ref.h"
#include "core/scene_x.h"
#include "core/user_messages.h"
#include "document/editing_state.h"
#include "document/scene_manager.h"
#include "document/swatch_style.h"
#include "managers/document_changes.h"
#include "managers/manager_services.h"
#include "managers/orvik_material_manager.h"
#include "managers/orvik_object_manager.h"
#include "materials/material_stack.h"
#include "materials/material_x.h"
#include "objects/base/object.h"
#include "objects/extrusion/object_x.h"
#include "objects/groups/object_c.h"
#include "objects/primitives/object_p.h"
#include "objects/primitives/primitive_meshes.h"
#include "toolkit/controls/vq_caption.h"
#include "toolkit/controls/vq_divider.h"
#include "toolkit/controls/vq_fill.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/window/vq_keys.h"

namespace {

vqWindowOptions hiddenDocksPanel() {
    vqWindowOptions options;
    options.visible = false;
    return options;
}

// The badges' pictures, docks 1 to 6: green badges with the digits.
constexpr int kBadgePictures[OrvikPalettePanel::kDockCount] = {185, 181, 182, 183, 184, 180};
constexpr int kButtonType = 5;
constexpr int kDeleteButtonPicture = 20828;
// The layout: the dock's swatch and badge sizes, the flow's steps, the rows' start.
constexpr int kDockSize = 60, kBadgeSize = 13, kDockStep = 90, kDockRowStep = 80, kDockRowRoom = 83,
              kDocksLeft = 5, kDocksTop = 30, kBadgeDrop = 45;
constexpr int kDocksSeparatorGrey = 4;
// The strings of the two menu items and of the swap message.
constexpr int kSwapString = 70, kDeleteString = 71, kSwapRefusedString = 250;

const char* paletteText(int id, const char* fallback) {
    const char* text = GetUIString(id);
    return text ? text : fallback;
}

// Badge 1's help text; the others name their own number.
std::string badgeHelp(int dock) {
    char text[512];
    std::snprintf(text, sizeof text,
                  "Double click a swatch to edit it in the\rMaterial Editor.\r\rAssign a material "
                  "to an object by\rdragging a swatch onto the green\rmarkers in the Material "
                  "Set-up panel.\r\rAny place you see a little green #%d\rmarker, the object will "
                  "be colored\rwith the material in this dock.\r\rChanging what's in the dock "
                  "will\rchange what's applied to the object.",
                  dock);
    return text;
}

// The docks a primitive of the type shows, before its fragments count.
int primitiveDockCount(int type) {
    switch (type) {
        case kPrimitiveCustom:
        case kPrimitiveCube:
        case kPrimitiveSlab:
            return 6;
        case kPrimitivePyramid4:
            return 5;
        case kPrimitivePyramid3:
            return 4;
        case kPrimitiveCylinder:
            return 3;
        case kPrimitiveCone:
            return 2;
        case kPrimitiveNull:
        case kPrimitiveGroupNull:
            return 0;
        default:
            return 1;
    }
}

}  // namespace

const char* const OrvikPalettePanel::kDescription =
    "The primary selection is the object with\rthe red bounding box.  Secondary\rselections "
    "have green bounding boxes.\r\rMaterials for only the primary selection\rare shown in this "
    "palette; but if you\rchange the material, all selected objects\rare changed.";

// ================================================================================ life

OrvikPalettePanel::OrvikPalettePanel(const vqRect& rect, vqWindow* parent,
                                     OrvikMaterialManager& materials, OrvikObjectManager& objects)
    : vqPanelChild(rect, parent, "OrvikPalettePanel", hiddenDocksPanel()),
      materials_(materials),
      objects_(objects) {
    create();
    setTitle(kTitle);
    setDescription(kDescription);
    const vqRect parked(0, 0, 1, 1);
    deleteButton_ = std::make_unique<vqPictureButton>(parked, this, kDeleteButtonId);
    deleteButton_->setButtonType(kButtonType);
    deleteButton_->setNormalPicture(kDeleteButtonPicture);
    deleteButton_->setPressedPicture(kDeleteButtonPicture);
    deleteButton_->setToolTip("Delete the selected swatches", false);
    menu_ = std::make_unique<vqMenu>(parked, this, kMenuId);
    menu_->setTitle("Palette Commands", false, false);
    menu_->addItem(paletteText(kSwapString, "Swap Materials"), kSwapMaterials);
    menu_->addItem(paletteText(kDeleteString, "Delete Selected Materials"),
                   kDeleteSelectedMaterials);
    menu_->setToolTip("These commands work on selected\rswatches in the Material Docks", false);
    nameCaption_ = std::make_unique<vqCaption>(vqRect(10, 5, 130, 22), this);
    nameCaption_->setToolTip("The name of the primary selection", false);
    nameCaption_->setHelpText(kDescription, false);
    separator_ = std::make_unique<vqFill>(parked, this,
                                          vqFillOptions{.color = vqColor(kDocksSeparatorGrey)});
    buildDocks();
    divider_ = std::make_unique<vqDivider>(
        vqRect(5, 145, std::max(6, rect.width() - 5), 147), this,
        vqDividerOptions{.color = vqColor(uint16_t(102 * 257), uint16_t(102 * 257),
                                          uint16_t(102 * 257), vqColor::kRGB)});
    mappingPane_ =
        std::make_unique<vqTwirlyPane>(vqRect(5, 150, std::max(6, rect.width() - 5), 350), this,
                                       kMappingPaneId, vqTwirlyPaneOptions{.title = "Material"});
    buildMappingPane();
    layOut();
    // The material manager gives the docks swatches while they are open, in the editing state.
    if (OrvikSceneManager* scenes = appSceneManager()) {
        editing_ = &scenes->editingState();
        subscription_ = std::make_unique<ScopedChangeSubscription>(scenes->changes(), *this);
        editing_->setOpen(EditingPanel::materialDocks, true);
    }
}

OrvikPalettePanel::~OrvikPalettePanel() {
    subscription_.reset();
    if (!editing_) return;
    editing_->setOpen(EditingPanel::materialDocks, false);
    for (int part = 0; part < kDockCount; ++part)
        editing_->setDockMaterial(part, nullptr);
}

void OrvikPalettePanel::onChanges(const ChangeSet& changes) {
    if (!editing_ || !changes.has(ChangeKind::editingState)) return;
    // The docks show what the editing state gives them; the selected object's parts wear it.
    for (int part = 0; part < kDockCount; ++part) {
        OrvikMaterialStyle* given = editing_->dockMaterial(part);
        if (given && given != docks_[size_t(part)]->shownSwatch() &&
            materials_.swatches().indexOf(given) >= 0)
            docks_[size_t(part)]->setSwatch(given, true);
    }
}

void OrvikPalettePanel::buildDocks() {
    for (int part = 0; part < kDockCount; ++part) {
        const vqRect cell(0, 0, kDockSize, kDockSize);
        docks_[size_t(part)] = std::make_unique<OrvikSwatchControl>(
            cell, this, kFirstDockId + part,
            OrvikSwatchControlOptions{.kind = SwatchControlView::kMaterialKind,
                                      .showMarkFrames = true,
                                      .replaceable = true,
                                      .insertable = false,
                                      .markerAtLeft = true,
                                      .manager = &materials_});
        docks_[size_t(part)]->setEmptyPicture(kEmptyDockPicture);
        auto badge = std::make_unique<vqPictureButton>(
            vqRect(0, 0, kBadgeSize, kBadgeSize), this, kFirstBadgeId + part,
            vqPictureButtonOptions{.dragData = kBadgeDragKind});
        badge->setButtonType(kButtonType);
        badge->setNormalPicture(kBadgePictures[part]);
        char tip[32];
        std::snprintf(tip, sizeof tip, "Material Dock %d", part + 1);
        badge->setToolTip(tip, false);
        badge->setHelpText(badgeHelp(part + 1).c_str(), false);
        badges_[size_t(part)] = std::move(badge);
    }
}

// ================================================================================ layout

void OrvikPalettePanel::setRect(const vqRect& rect) {
    vqPanelChild::setRect(rect);
    layOut();
}

void OrvikPalettePanel::layOut() {
    vqRect client;
    getClientRect(client);
    const int width = client.width();
    menu_->setRect(vqRect(width - 125, 5, width - 5, 22));
    deleteButton_->setRect(vqRect(width - 145, 6, width - 130, 21));
    separator_->setRect(vqRect(0, 24, std::max(1, width), 25));
    int x = kDocksLeft, y = kDocksTop;
    for (int part = 0; part < kDockCount; ++part) {
        if (part >= shownDocks_) continue;
        badges_[size_t(part)]->setRect(
            vqRect(x, y + kBadgeDrop, x + kBadgeSize, y + kBadgeDrop + kBadgeSize));
        docks_[size_t(part)]->setRect(
            vqRect(x + kBadgeSize, y, x + kBadgeSize + kDockSize, y + kDockSize));
        x += kDockStep;
        if (part != kDockCount - 1 && x + kDockRowRoom > width) {
            x = kDocksLeft;
            y += kDockRowStep;
        }
    }
    const int dividerRight = std::max(6, width - 5);
    divider_->setRect(vqRect(5, y + kDockRowStep, dividerRight, y + kDockRowStep + 2));
    vqRect pane;
    mappingPane_->getRect(pane);
    const int paneTop = y + 87;
    mappingPane_->setRect(vqRect(5, paneTop, dividerRight, paneTop + pane.height()));
    setContentWidth(0, false);
    setContentHeight(paneTop + pane.height() + 5, false);
}

// ================================================================================ the docks

Object* OrvikPalettePanel::materialTarget() const {
    // The scene's selection itself: the manager's cache of it may be brought up to date after
    // the panels hear of the change.
    Object* primary = objects_.getFirstSelectedObject();
    if (!primary || !primary->isTextBlockNull()) return primary;
    // The null stands for its text: the docks show its first character's materials.
    for (int i = 0; i < primary->countChildren(false); ++i) {
        if (ObjectX* extruded = ObjectX::fromMember(primary->getChild(i))) return extruded;
    }
    return primary;
}

int OrvikPalettePanel::dockCountFor(const Object* object) {
    if (!object) return 0;
    auto* member = const_cast<Object*>(object);
    if (ObjectX::fromMember(member) || ObjectC::fromMember(member)) return kDockCount;
    const ObjectP* primitive = ObjectP::fromMember(member);
    if (!primitive) return kDockCount;
    const int type = primitive->getPrimitiveType();
    if (type == kPrimitiveNull || type == kPrimitiveGroupNull) return 0;
    int count = primitiveDockCount(type);
    // Fragments add the inner surfaces' parts.
    if (primitive->hasStateFlag(Object::kStateHasFragments)) count += kDockCount;
    return std::min(count, kDockCount);
}

OrvikMaterialStyle* OrvikPalettePanel::dockSwatch(int part) const {
    OrvikSwatchControl* control = dock(part);
    return control ? dynamic_cast<OrvikMaterialStyle*>(control->shownSwatch()) : nullptr;
}

void OrvikPalettePanel::refreshDocks() {
    Object* target = materialTarget();
    SceneX* document = documentScene();
    for (int part = 0; part < kDockCount; ++part) {
        MaterialStack* stack = target ? target->getMaterialStack(part, Object::kFront) : nullptr;
        SceneMember* material = stack ? stack->getFirstMaterial() : nullptr;
        OrvikStyle* swatch = nullptr;
        if (material && std::string(material->getName()) != kDefaultMaterialName) {
            swatch = materials_.swatches().find(material->getName());
            auto* scene = document ? dynamic_cast<MaterialX*>(document->findMember(
                                         kMemberTypeMaterial, material->getName()))
                                   : nullptr;
            // A part whose material has no library swatch gets one, outside the bin.
            if (!swatch && scene) swatch = materials_.addSwatchForMaterial(*scene);
        }
        docks_[size_t(part)]->setSwatch(swatch, true);
    }
    shownDocks_ = dockCountFor(target);
    for (int part = 0; part < kDockCount; ++part) {
        if (part < shownDocks_) {
            docks_[size_t(part)]->show();
            badges_[size_t(part)]->show();
        } else {
            docks_[size_t(part)]->hide();
            badges_[size_t(part)]->hide();
        }
    }
    layOut();
    requestRedraw();
}

void OrvikPalettePanel::refreshDockSelection() {
    selectedDock_ = -1;
    for (int part = 0; part < kDockCount; ++part) {
        docks_[size_t(part)]->refresh();
        OrvikStyle* swatch = docks_[size_t(part)]->shownSwatch();
        if (selectedDock_ < 0 && swatch && swatch->getMark() == 1) selectedDock_ = part;
    }
    // The Material pane shows the selected dock's mapping, in the target's part of that dock.
    Object* target = materialTarget();
    MaterialStack* stack = target && selectedDock_ >= 0
                               ? target->getMaterialStack(selectedDock_, Object::kFront)
                               : nullptr;
    OrvikStyle* swatch =
        selectedDock_ >= 0 ? docks_[size_t(selectedDock_)]->shownSwatch() : nullptr;
    if (stack && swatch) {
        showStackMapping(*stack, swatch->getName());
    } else {
        mappingPane_->hide();
    }
}

void OrvikPalettePanel::showSelectionName() {
    Object* first = objects_.getFirstSelectedObject();
    nameCaption_->setText(first ? first->getName() : "");
}

void OrvikPalettePanel::refreshPanel() {
    refreshDocks();
    refreshDockSelection();
    showSelectionName();
}

void OrvikPalettePanel::setPartMaterial(int part, OrvikMaterialStyle* swatch) {
    if (part < 0 || part >= kDockCount) return;
    docks_[size_t(part)]->setSwatch(swatch, true);
    applyDock(part);
}

void OrvikPalettePanel::applyDock(int part) {
    if (part < 0 || part >= kDockCount) return;
    materials_.giveDockSwatch(part, dockSwatch(part));
}

bool OrvikPalettePanel::isMaterialInDocks(const NameRef& name) const {
    Object* target = materialTarget();
    if (!target || name.isEmpty()) return false;
    for (int part = 0; part < kDockCount; ++part) {
        MaterialStack* stack = target->getMaterialStack(part, Object::kFront);
        SceneMember* material = stack ? stack->getFirstMaterial() : nullptr;
        if (material && material->getNameRef() == name) return true;
    }
    return false;
}

void OrvikPalettePanel::onMaterialChanged(const NameRef& name) {
    for (int part = 0; part < kDockCount; ++part) {
        OrvikMaterialStyle* swatch = dockSwatch(part);
        if (swatch && swatch->getMemberRef() == name) docks_[size_t(part)]->refresh();
    }
}

// ================================================================================ commands

void OrvikPalettePanel::swapMaterials() {
    int primary = -1, secondary = -1;
    for (int part = 0; part < shownDocks_; ++part) {
        OrvikStyle* swatch = docks_[size_t(part)]->shownSwatch();
        const int mark = swatch ? swatch->getMark() : 0;
        if (mark == 1) primary = part;
        if (mark == 2) secondary = part;
    }
    if (primary < 0 || secondary < 0) {
        showMessage(paletteText(kSwapRefusedString, kSwapRefused));
        return;
    }
    OrvikMaterialStyle* first = dockSwatch(primary);
    OrvikMaterialStyle* second = dockSwatch(secondary);
    // Both parts of every selected object change: one undo step of them first.
    objects_.recordSelectionMaterialUndo();
    setPartMaterial(primary, second);
    setPartMaterial(secondary, first);
}

void OrvikPalettePanel::deleteSelectedMaterials() {
    SceneX* document = documentScene();
    if (!document) return;
    const NameRef defaults(document->getNameTable(), kDefaultMaterialName);
    bool recorded = false;
    for (int part = 0; part < shownDocks_; ++part) {
        OrvikStyle* swatch = docks_[size_t(part)]->shownSwatch();
        if (!swatch || swatch->getMark() == 0) continue;
        // Every part this command resets is in one undo step.
        if (!recorded) objects_.recordSelectionMaterialUndo();
        recorded = true;
        objects_.applyMaterialToSelectedParts(part, defaults, false, true);
    }
    materials_.swatches().selectSwatch(nullptr, false);
    refreshDocks();
    refreshDockSelection();
    announceLibraryChange(ChangeKind::swatches);
}

void OrvikPalettePanel::onPaletteCommand(int value) {
    if (value != kSwapMaterials && value != kDeleteSelectedMaterials) return;
    if (value == kSwapMaterials) swapMaterials();
    if (value == kDeleteSelectedMaterials) deleteSelectedMaterials();
    refreshPanel();
}

bool OrvikPalettePanel::onControlChange(vqControl& control, const vqControlChange& change) {
    if (onMappingChange(control, change)) return true;
    // The Material pane opened or closed: the panel's content grows or shrinks with it.
    if (&control == mappingPane_.get()) {
        layOut();
        relayoutHolder();
        return true;
    }
    if (&control == deleteButton_.get()) {
        if (change.holds<vqClick>()) onPaletteCommand(kDeleteSelectedMaterials);
        return true;
    }
    if (&control == menu_.get()) {
        if (const auto* choice = change.get<vqMenuChoice>()) onPaletteCommand(choice->value);
        return true;
    }
    for (int part = 0; part < kDockCount; ++part) {
        OrvikSwatchControl& dockControl = *docks_[size_t(part)];
        if (&control != &dockControl) continue;
        const vqClick* click = change.get<vqClick>();
        if (!click || click->count != 1) return true;
        OrvikStyle* swatch = dockControl.shownSwatch();
        // A click on an empty dock without Shift clears the selection; with Shift it changes
        // nothing.
        if (swatch || !dockControl.wasShiftAtPress())
            materials_.swatches().selectSwatch(swatch, swatch && dockControl.wasShiftAtPress());
        refreshDockSelection();
        announceLibraryChange(ChangeKind::swatches);
        return true;
    }
    return vqPanelChild::onControlChange(control, change);
}

// The palette's keys are its keymap's (Delete, Backspace); any other key (Ctrl+Z with a dock
// focused) goes on to the workspace's shortcuts.
bool OrvikPalettePanel::onKeyDown(vqEvent& event) {
    if (runBoundKey(commandContext(), KeyContext::materialPalette, event, this)) return false;
    return vqPanelChild::onKeyDown(event);
}

bool OrvikPalettePanel::onMouseDown(vqEvent&) {
    materials_.swatches().selectSwatch(nullptr, false);
    refreshDockSelection();
    announceLibraryChange(ChangeKind::swatches);
    return false;
}
