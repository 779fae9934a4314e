// The 3D Preview panel's life cycle: bound to each new document, refreshed, and its
// interface state captured into and applied from its record.

#include "app/panels/orvik_3d_panel.h"

#include <cstring>

#include "app/views/multi_scene_view.h"
#include "app/views/orvik_scene_view.h"
#include "app/views/tool_shelf.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "document/preferences.h"
#include "document/scene_manager.h"
#include "render/scene_renderer.h"
#include "toolkit/controls/vq_background_chooser.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_menu.h"

namespace {

using UIState = Orvik3DPanelUIState;

// The guides menu's check marks by item index, with the record's fields.
struct GuideMark {
    int index;
    bool UIState::*field;
    uint8_t ViewRenderParams::*setting;  // null: the floor, which has a preference too
};
constexpr GuideMark kGuideMarks[] = {
    {Orvik3DPanel::kFloorItem, &UIState::showFloor, nullptr},
    {Orvik3DPanel::kAlphaCheckersItem, &UIState::alphaCheckers, &ViewRenderParams::alphaCheckers},
    {Orvik3DPanel::kActionSafeItem, &UIState::gridActionSafe, &ViewRenderParams::actionSafe},
    {Orvik3DPanel::kTitleSafeItem, &UIState::gridTitleSafe, &ViewRenderParams::titleSafe},
    {Orvik3DPanel::kLowerThirdItem, &UIState::gridLowerThird, &ViewRenderParams::lowerThird},
    {Orvik3DPanel::kUpperThirdItem, &UIState::gridUpperThird, &ViewRenderParams::upperThird},
    {Orvik3DPanel::k12FieldItem, &UIState::grid12Field, &ViewRenderParams::twelveFieldGrid},
    {Orvik3DPanel::k4x3Inside16x9Item, &UIState::grid4x3Inside16x9,
     &ViewRenderParams::fourByThreeIn16x9}};

UIState* panelState(vqUIState* state) {
    return dynamic_cast<UIState*>(state);
}

vqCheckbox* objectAxesBox(OrvikToolShelf& shelf) {
    return dynamic_cast<vqCheckbox*>(shelf.findViewControl(shelfcontrols::kObjectAxes));
}

}  // namespace

void Orvik3DPanel::attachToScene() {
    showRenderSettingsOnShelf();
    syncViews();
    // The views look the scene up at each paint; what they keep of it is their cameras' names,
    // which the new document's cameras of those names now answer.
    for (int n = 1; n <= kViewCount; ++n) {
        pointView(n, getViewCameraName(n).c_str());
        getView(n - 1)->rebuildDisplayLists();
    }
    rebuildRenderTestControl();
    placeParts();
}

void Orvik3DPanel::updatePanel() {
    attachToScene();
}

void Orvik3DPanel::refreshPanel() {
    const ViewRenderParams& settings = scenes_.getRenderer().params;
    for (auto& view : views_) {
        ViewRenderParams& params = view->getRenderParams();
        params.displayPathType = settings.displayPathType;
        params.arrowDirection = settings.arrowDirection;
        params.hudValue = settings.hudValue;
    }
    // A camera replaced in the scene is picked up, an unknown name shows the main camera.
    for (int n = 1; n <= kViewCount; ++n) pointView(n, getViewCameraName(n).c_str());
    for (auto& view : views_) view->rebuildDisplayLists();
    holder_->relayout();
    redrawViews();
}

void Orvik3DPanel::syncUIState(vqUIState* state) {
    UIState* record = panelState(state);
    if (!record) return;
    record->backgroundImage = "";
    record->selectionNames.clear();
}

void Orvik3DPanel::saveUIState(vqUIState* state) {
    UIState* record = panelState(state);
    if (!record) return;
    record->selectionNames.clear();
    const ToolShelfState& tools = shelf_->state();
    record->mode = tools.getMode();
    record->tool = tools.getTool();
    record->subTool = tools.getSubTool();
    const ViewRenderParams& settings = scenes_.getRenderer().params;
    record->viewQuality = settings.displayMode == 0 ? 0 : 2;
    record->backgroundColor = settings.backgroundColor;
    record->backgroundColor[3] = float(settings.backgroundOpacity);
    record->backgroundOpacity = settings.backgroundOpacity;
    record->backgroundImageOn = settings.useBackgroundImage != 0;
    record->thumbnail.reset();
    if (vqCheckbox* axes = objectAxesBox(*shelf_)) record->objectAxisMode = axes->isChecked();
    record->viewsActive = getViewLayout();
    record->viewsHorizPercent = getViewsHorizPercent();
    record->viewsVertPercent = getViewsVertPercent();
    record->cameras = slots_;
    captureGuides(*record);
    applyStateToRenderSettings(*record);
    if (SceneX* scene = scenes_.getDocumentScene())
        for (int i = 0; i < scene->getSelectionCount(); ++i)
            if (SceneMember* member = scene->getSelected(i))
                record->selectionNames.emplace_back(member->getName());
}

void Orvik3DPanel::restoreUIState(vqUIState* state) {
    UIState* record = panelState(state);
    if (!record) return;
    ToolShelfState& tools = shelf_->state();
    tools.selectMode(record->mode);
    tools.selectTool(record->tool, -1, true);
    tools.selectSubTool(record->subTool, true);
    if (vqCheckbox* axes = objectAxesBox(*shelf_)) {
        if (record->objectAxisMode) axes->check();
        else axes->uncheck();
    }
    holder_->setObjectAxisMode(record->objectAxisMode);
    splitMenu_->selectItemById(record->viewsActive);
    slots_ = record->cameras;
    const int layout = record->viewsActive;
    if (layout >= UIState::kOneView && layout <= UIState::kFourViews) {
        showLayoutCameras(layout);
        // Behind one view the others keep looking through their four-view cameras, so that the
        // main camera's view is found there when view 1 shows another.
        if (layout == UIState::kOneView)
            for (int n = 2; n <= kViewCount; ++n)
                pointView(n, slots_[size_t(UIState::kFourCamera1 + n - 1)].c_str());
        holder_->setLayoutMode(layout, false);
    }
    holder_->setSplitX(record->viewsHorizPercent);
    holder_->setSplitY(record->viewsVertPercent);
    applyGuides(*record);
    applyStateToRenderSettings(*record);
    showRenderSettingsOnShelf();
    syncViews();
    holder_->relayout();
    applySelection(*record);
    rebuildRenderTestControl();
}

void Orvik3DPanel::applySelection(const Orvik3DPanelUIState& state) {
    SceneX* scene = scenes_.getDocumentScene();
    if (state.selectionNames.empty() || !scene) return;
    scene->clearSelection(true);
    for (const AString& name : state.selectionNames) {
        SceneMember* member = scene->findMemberByName(name.c_str());
        // Only objects come back: a camera or a light selected then is not selected again.
        if (member && member->getMemberType() == kMemberTypeObject) scene->addToSelection(member);
    }
}

void Orvik3DPanel::captureGuides(Orvik3DPanelUIState& state) const {
    for (const GuideMark& mark : kGuideMarks)
        state.*mark.field = guidesMenu_->isItemChecked(mark.index);
}

void Orvik3DPanel::showGuidesOfRenderSettings() {
    const ViewRenderParams& settings = scenes_.getRenderer().params;
    for (const GuideMark& mark : kGuideMarks) {
        const bool on = mark.setting ? settings.*mark.setting != 0 : settings.showGroundGrid != 0;
        guidesMenu_->setItemChecked(mark.index, on);
    }
}

void Orvik3DPanel::applyGuides(const Orvik3DPanelUIState& state) {
    for (const GuideMark& mark : kGuideMarks)
        guidesMenu_->setItemChecked(mark.index, state.*mark.field);
}

void Orvik3DPanel::applyStateToRenderSettings(const Orvik3DPanelUIState& state) {
    ViewRenderParams& settings = scenes_.getRenderer().params;
    settings.displayMode = state.viewQuality == 0 ? 0 : state.viewQuality == 1 ? 1 : 2;
    settings.backgroundColor = state.backgroundColor;
    settings.backgroundOpacity = state.backgroundColor[3];
    settings.backgroundColor[3] = 1.0f;
    settings.useBackgroundImage = state.backgroundImageOn ? 1 : 0;
    applyGuidesToRenderSettings(state);
}

void Orvik3DPanel::applyGuidesToRenderSettings(const Orvik3DPanelUIState& state) {
    ViewRenderParams& settings = scenes_.getRenderer().params;
    OrvikPrefs& preferences = scenes_.preferences();
    preferences.groundPlane = state.showFloor;
    settings.showGroundGrid = state.showFloor ? 1 : 0;
    settings.groundGridHeight = double(preferences.groundPlaneLevel);
    for (const GuideMark& mark : kGuideMarks)
        if (mark.setting) settings.*mark.setting = state.*mark.field ? 1 : 0;
}

void Orvik3DPanel::showRenderSettingsOnShelf() {
    const ViewRenderParams& settings = scenes_.getRenderer().params;
    shelf_->setDraftShading(settings.displayMode != 0);
    vqBackgroundChooser* chooser = shelf_->backgroundChooser();
    if (!chooser) return;
    const ColorF& c = settings.backgroundColor;
    chooser->setColor(c[0], c[1], c[2], 1.0f);
    chooser->setOpacity(settings.backgroundOpacity);
    chooser->setImageOn(settings.useBackgroundImage != 0);
    const char* path = documentBackgroundPath();
    const APath* shown = chooser->getImageFile();
    if (!path) chooser->setImageFile(nullptr, nullptr);
    else if (!shown || std::strcmp(shown->c_str(), path) != 0) chooser->setImageFile(path, nullptr);
}

void Orvik3DPanel::syncViews() {
    const ViewRenderParams& settings = scenes_.getRenderer().params;
    for (auto& view : views_) {
        ViewRenderParams& params = view->getRenderParams();
        params.displayMode = settings.displayMode;
        params.backgroundColor = settings.backgroundColor;
        params.backgroundOpacity = settings.backgroundOpacity;
        params.useBackgroundImage = settings.useBackgroundImage;
        params.showGroundGrid = settings.showGroundGrid;
        params.groundGridHeight = settings.groundGridHeight;
        for (const GuideMark& mark : kGuideMarks)
            if (mark.setting) params.*mark.setting = settings.*mark.setting;
        params.displayPathType = settings.displayPathType;
        view->refresh();
    }
}
