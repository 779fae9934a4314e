// The Material Docks panel's Material pane: the selected dock's texture mapping shown from its
// first layer, and each edit of the pane written into the dock material's layers of every
// selected object as one undo step (a drag of the transform or a field: one step at its press).

#include <iterator>
#include <utility>
#include <vector>

#include "app/panes/vq_twirly_pane.h"
#include "app/swatches/orvik_palette_panel.h"
#include "core/ptr_array.h"
#include "core/scene_x.h"
#include "core/user_messages.h"
#include "document/scene_manager.h"
#include "managers/document_changes.h"
#include "managers/manager_services.h"
#include "managers/orvik_camera_manager.h"
#include "managers/orvik_object_manager.h"
#include "objects/base/object.h"
#include "objects/cameras/camera.h"
#include "platform/ui/input.h"
#include "platform/ui/key.h"
#include "render/scene_renderer.h"
#include "toolkit/controls/vq_cap_ed.h"
#include "toolkit/controls/vq_caption.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_transform.h"

namespace {

constexpr const char* kMappingTip = "Choose the way images are\rapplied to the object";
constexpr const char* kTilingTip = "Choose the method used to repeat\rthe material on the object";
constexpr const char* kTilingFieldTip =
    "Set how many times a material is repeated\racross the surface of the object.";
constexpr const char* kTilingHelp =
    "- Repeating Tiling \xD0 each repeat looks the\rsame as the original\r\r- Mirror Tiling \xD0 "
    "flips each tile as it is\rrepeated\r\r- No Tiling Use Last Color \xD0 Applies the tile \ronce "
    "then uses the edge colors of the\rtiles for the rest of the object.";

struct MenuItem {
    const char* text;  // null: a separator
    int value;
};

constexpr MenuItem kMappingItems[] = {
    {"UV (proportional)", kMappingUVP},
    {"UV (fit)", kMappingUV},
    {nullptr, 0},
    {"Spherical", kMappingSpherical},
    {nullptr, 0},
    {"Front (Planar Z+)", kMappingPlanarZ},
    {"Back (Planar Z-)", kMappingPlanarNZ},
    {"Right (Planar X+)", kMappingPlanarX},
    {"Left (Planar X-)", kMappingPlanarNX},
    {"Top (Planar Y+)", kMappingPlanarY},
    {"Bottom (Planar Y-)", kMappingPlanarNY},
    {nullptr, 0},
    {"Cylindrical X", kMappingCylindricalX},
    {"Cylindrical Y", kMappingCylindricalY},
    {"Cylindrical Z", kMappingCylindricalZ},
    {nullptr, 0},
    {"Cubic", kMappingCubic},
    {nullptr, 0},
    {"Camera View", kMappingCamera},
};

constexpr MenuItem kTilingItems[] = {
    {"Tiling - Repeat", kTilingRepeat},
    {"Tiling - Mirror", kTilingMirror},
    {"No Tiling - Use Last Color", kTilingNone},
};

void addItems(vqMenu& menu, const MenuItem* items, size_t count) {
    for (size_t i = 0; i < count; ++i)
        items[i].text ? menu.addItem(items[i].text, items[i].value) : menu.addSeparator();
}

// The title the tiling menu shows for a style; null: it keeps the one it has.
const char* tilingTitle(int style) {
    switch (style) {
        case kTilingNone:
            return "None - Last Color";
        case kTilingRepeat:
            return "Tiling - Repeat";
        case kTilingMirror:
            return "Tiling - Mirror";
        default:
            return nullptr;
    }
}

// The main camera and the output's aspect, as the Camera mapping projects from them.
MappingCamera mainCameraMapping() {
    MappingCamera out;
    if (Camera* camera = getCurrentSceneCamera()) {
        out.world = camera->getWorldMatrix();
        out.perspective = camera->getProjection() == 0;
        out.lens = camera->getLens();
        out.aperture = camera->getAperture();
        out.orthoWidth = camera->getOrthoWidth();
    }
    if (OrvikSceneManager* scenes = appSceneManager()) {
        const ViewRenderParams& params = scenes->getRenderer().params;
        if (params.frameHeight > 0)
            out.aspect = params.pixelAspect * params.frameWidth / params.frameHeight;
    }
    return out;
}

}  // namespace

void OrvikPalettePanel::buildMappingPane() {
    vqTwirlyPane& pane = *mappingPane_;
    vqRect rect;
    pane.getRect(rect);
    pane.addPictureFrame(5, 5, 50, 50, kThumbnailId);
    pane.addCaption(79, 7, "Mapping:")->setToolTip(kMappingTip, false);
    vqMenu* mapping = pane.addMenu(132, 7, 115, kMappingMenuId);
    addItems(*mapping, kMappingItems, std::size(kMappingItems));
    mapping->selectItemById(kMappingUVP);
    mapping->setToolTip(kMappingTip, false);
    pane.addHorizontalDivider(74, 29, 235);
    pane.addTransform(72, 36, rect.width() - 10, kTransformId, true, true);
    pane.addHorizontalDivider(62, 126, 247);
    vqMenu* tiling = pane.addMenu(67, 136, 115, kTilingMenuId);
    addItems(*tiling, kTilingItems, std::size(kTilingItems));
    tiling->selectItemById(kTilingRepeat);
    tiling->setTitle(tilingTitle(kTilingRepeat), false, false);
    tiling->setToolTip(kTilingTip, false);
    tiling->setHelpText(kTilingHelp, false);
    for (const auto& field : {std::pair{kTilingXId, 198}, std::pair{kTilingYId, 257}}) {
        vqCapEd* number = pane.addCapEd(field.second, 136, 12, field.first,
                                        field.first == kTilingXId ? "X" : "Y", 1, 1, 5);
        number->setRange(1, 100);
        number->setToolTip(kTilingFieldTip, false);
    }
    pane.hide();
}

std::vector<Object*> OrvikPalettePanel::selectedObjects() {
    std::vector<Object*> out;
    int cursor = 0;
    while (Object* object = objects_.nextSelectedObject(cursor))
        out.push_back(object);
    return out;
}

void OrvikPalettePanel::showTilingState() {
    auto* tiling = dynamic_cast<vqMenu*>(mappingPane_->findControl(kTilingMenuId));
    if (!tiling) return;
    const int style = tiling->getSelectedValue();
    if (const char* title = tilingTitle(style)) tiling->setTitle(title, false, false);
    for (int id : {kTilingXId, kTilingYId}) {
        if (auto* field = dynamic_cast<vqCapEd*>(mappingPane_->findControl(id)))
            style == kTilingNone ? field->disable() : field->enable();
    }
}

void OrvikPalettePanel::showStackMapping(const MaterialStack& stack, const char* name) {
    mappingPane_->setTitle(name ? name : "");
    const MaterialStackItem* first = stack.getItem(0);
    if (!first) {
        mappingPane_->hide();
        return;
    }
    const DockMappingSettings shown = dockMappingOf(*first);
    if (auto* mapping = dynamic_cast<vqMenu*>(mappingPane_->findControl(kMappingMenuId))) {
        // A style the menu does not offer (Drawing) shows as its first item.
        mapping->findIndexOfValue(shown.mappingStyle) >= 0
            ? mapping->selectItemById(shown.mappingStyle)
            : mapping->selectIndex(0);
    }
    if (auto* transform = dynamic_cast<vqTransform*>(mappingPane_->findControl(kTransformId)))
        transform->setTransform(shown.transform);
    if (auto* tiling = dynamic_cast<vqMenu*>(mappingPane_->findControl(kTilingMenuId)))
        tiling->selectItemById(shown.tilingStyle);
    if (auto* x = dynamic_cast<vqCapEd*>(mappingPane_->findControl(kTilingXId)))
        x->setValue(shown.tilingX);
    if (auto* y = dynamic_cast<vqCapEd*>(mappingPane_->findControl(kTilingYId)))
        y->setValue(shown.tilingY);
    showTilingState();
    mappingPane_->show();
    mappingPane_->requestRedraw();
}

DockMappingSettings OrvikPalettePanel::paneMapping() {
    DockMappingSettings out;
    if (auto* mapping = dynamic_cast<vqMenu*>(mappingPane_->findControl(kMappingMenuId)))
        out.mappingStyle = mapping->getSelectedValue();
    if (auto* transform = dynamic_cast<vqTransform*>(mappingPane_->findControl(kTransformId)))
        out.transform = transform->transform;
    if (auto* tiling = dynamic_cast<vqMenu*>(mappingPane_->findControl(kTilingMenuId)))
        out.tilingStyle = tiling->getSelectedValue();
    for (int id : {kTilingXId, kTilingYId}) {
        auto* field = dynamic_cast<vqCapEd*>(mappingPane_->findControl(id));
        if (!field) continue;
        // A count below 1 is raised to 1 where the user sees it too.
        if (field->getValue() < 1) field->setValue(1);
        (id == kTilingXId ? out.tilingX : out.tilingY) = field->getValue();
    }
    return out;
}

bool OrvikPalettePanel::askSpreadMapping() {
    return userMessages().askQuestion(kSpreadQuestion, "Yes", "No", nullptr) == 1;
}

bool OrvikPalettePanel::onMappingChange(vqControl& control, const vqControlChange& change) {
    const int id = control.getId();
    if (id < kMappingMenuId || id > kTilingYId || mappingPane_->findControl(id) != &control)
        return false;
    if (selectedDock_ < 0) return true;
    // A menu's choice is its own step; a drag or a typed value opens its step at its start.
    const bool menu = id == kMappingMenuId || id == kTilingMenuId;
    if (menu || change.phase == vqChangePhase::begins || change.phase == vqChangePhase::single)
        objects_.recordSelectionMaterialUndo();
    std::vector<Object*> selection = selectedObjects();
    if (id == kMappingMenuId) {
        const int style = paneMapping().mappingStyle;
        bool spread = false;
        if (style != kMappingUV && style != kMappingUVP) {
            spread = isOneFragmentedObject(selection) ||
                     (asksToSpread(selection, style) && askSpreadMapping());
        }
        if (platform::isKeyDown(platform::Key::Shift)) spread = true;
        const MappingCamera camera = mainCameraMapping();
        applyMappingStyle(selection, selectedDock_, style, spread, &camera);
        // Fragments made afresh from their object take its new mapping too.
        PtrArray<Object*> fragmented;
        for (Object* object : selection)
            if (object->hasStateFlag(Object::kStateHasFragments)) fragmented.append(object);
        if (fragmented.count() > 0) {
            objects_.rebuildFragments(fragmented, false);
            selection = selectedObjects();
            applyMappingStyle(selection, selectedDock_, style, spread, &camera);
        }
    }
    showTilingState();
    storeDockMapping(selection, selectedDock_, paneMapping());
    announceDocumentChange(ChangeKind::appearance);
    layOut();
    return true;
}
