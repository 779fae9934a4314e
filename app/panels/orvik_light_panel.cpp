#include "app/panels/orvik_light_panel.h"

#include <cmath>
#include <string>

#include "app/swatches/orvik_swatch_control.h"
#include "app/views/orvik_lighting_viewer.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "document/swatch_style.h"
#include "objects/cameras/light.h"
#include "render/scene_renderer.h"
#include "toolkit/controls/vq_caption.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_color_control.h"
#include "toolkit/controls/vq_dropper.h"
#include "toolkit/controls/vq_fill.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_slider.h"
#include "toolkit/graphics/vq_device.h"

namespace {

constexpr int kRayCounts[] = {1, 4, 16, 36, 64, 144, 256};
constexpr int kDefaultRayCount = 36;
// The occlusion setting that means "off".
constexpr int kLightOcclusionOff = 1;
// The five outlines around the viewer, from the outside in, in these interface colours.
constexpr int kViewerFrameColors[] = {11, 12, 13, 14, 11};
constexpr int kViewerFrameMargin = 5;

vqWindowOptions lightPanelOptions() {
    vqWindowOptions options;
    options.visible = false;
    return options;
}

bool isAmbientLight(const LightX& light) {
    return std::string(light.getName()) == OrvikLightPanel::kAmbientName;
}

void enableLightControl(vqControl& control, bool on) {
    if (on) control.enable();
    else control.disable();
}

void checkLightBox(vqCheckbox& box, bool on) {
    if (on) box.check();
    else box.uncheck();
}

LightX* documentLightAt(SceneX* scene, int index) {
    if (!scene || index < 0 || index >= scene->getMemberCount(kMemberTypeLight)) return nullptr;
    return LightX::fromMember(scene->getMember(kMemberTypeLight, index));
}

// A light channel as the colour control holds it: 16 bits, truncated.
uint16_t lightColorChannel(float value) {
    if (!(value > 0.0f)) return 0;
    if (value >= 1.0f) return 65535;
    return uint16_t(value * 65535.0f);
}

}  // namespace

OrvikLightPanel::OrvikLightPanel(const vqRect& rect, vqWindow* parent, OrvikSceneManager& scenes,
                                 OrvikLightManager* lights)
    : vqPanelChild(rect, parent, "OrvikLightPanel", lightPanelOptions()),
      scenes_(scenes),
      lights_(lights) {
    create();
    setTitle(kTitle);
    setDescription(kDescription);
    createLightControls();
    createAllLightsControls();
    createViewer();
    // The viewer's drags bring the swatch up to date as the other edits do.
    viewer_->setDragListener([this] {
        if (previewSwatch_) previewSwatch_->setThumbnailStale(true);
    });
    scenes_.addReplacementListener(*this);
    refresh(0);
    selectLight(1);
}

OrvikLightPanel::~OrvikLightPanel() {
    scenes_.removeReplacementListener(*this);
    hide();
    releasePreviewSwatch();
}

// ---------------------------------------------------------------------------- life cycle

void OrvikLightPanel::resetForNewScene() {
    viewer_->setupCamera();
    refresh(0);
    selectLight(1);
}

void OrvikLightPanel::refresh(int mode) {
    if (mode == 0) {
        fillLightList();
        showShadowSettings();
        showOcclusionSettings();
        updateLightLabels();
    }
    viewer_->matchMainCamera();
    if (mode != 1) selectLight(currentIndex_);
    if (!isHidden()) viewer_->requestRedraw();
}

void OrvikLightPanel::sceneAboutToBeReplaced(SceneX&) {
    releaseSceneReferences();
}

void OrvikLightPanel::releaseSceneReferences() {
    releasePreviewSwatch();
    viewer_->releaseSceneReferences();
}

void OrvikLightPanel::releasePreviewSwatch() {
    // The control lets go of the record before it goes.
    if (swatchControl_) swatchControl_->setSwatch(nullptr, true);
    scenes_.editingState().setEditedLight(nullptr);
    previewSwatch_.reset();
}

// ---------------------------------------------------------------------------- showing the model

OrvikSceneRenderer& OrvikLightPanel::renderer() const {
    return scenes_.getRenderer();
}

LightX* OrvikLightPanel::getCurrentLight() const {
    return documentLightAt(documentScene(), currentIndex_);
}

int OrvikLightPanel::indexOfLight(const LightX* light) const {
    SceneX* scene = documentScene();
    const int count = scene ? scene->getMemberCount(kMemberTypeLight) : 0;
    for (int i = 0; i < count; ++i)
        if (scene->getMember(kMemberTypeLight, i) == light) return i;
    return -1;
}

void OrvikLightPanel::fillLightList() {
    lightList_->clear();
    SceneX* scene = documentScene();
    const int count = scene ? scene->getMemberCount(kMemberTypeLight) : 0;
    for (int i = 0; i < count; ++i)
        if (LightX* light = documentLightAt(scene, i))
            lightList_->addItem(light->getName(), kLightEntryBase + i);
}

void OrvikLightPanel::showShadowSettings() {
    const ViewRenderParams& params = renderer().params;
    checkLightBox(*disableShadowsBox_, !params.castShadows);
    checkLightBox(*transparentBox_, params.transparentShadows != 0);
    checkLightBox(*rayTraceBox_, params.rayTraceShadows != 0);
    shadowRaysMenu_->selectItemById(itemOfRayCount(params.shadowRays));
    enableLightControl(*shadowRaysMenu_, params.rayTraceShadows != 0);
}

void OrvikLightPanel::showOcclusionSettings() {
    const ViewRenderParams& params = renderer().params;
    const bool on = params.ambientOcclusion != kLightOcclusionOff;
    checkLightBox(*occlusionBox_, on);
    enableOcclusionControls(on);
    if (on) occlusionQualityMenu_->selectItemById(params.ambientOcclusion);
    occlusionRaysMenu_->selectItemById(itemOfRayCount(params.ambientRays));
    occlusionDistanceSlider_->showValue(params.ambientDistance);
    occlusionDarknessSlider_->showValue(params.ambientDarkness * 100.0);
}

void OrvikLightPanel::enableOcclusionControls(bool on) {
    for (vqControl* control : {static_cast<vqControl*>(occlusionQualityMenu_.get()),
                               static_cast<vqControl*>(occlusionRaysMenu_.get()),
                               static_cast<vqControl*>(occlusionDistanceSlider_.get()),
                               static_cast<vqControl*>(occlusionDarknessSlider_.get())})
        enableLightControl(*control, on);
}

void OrvikLightPanel::enableShadowSliders(bool on) {
    enableLightControl(*darknessSlider_, on);
    enableLightControl(*softnessSlider_, on);
}

void OrvikLightPanel::updateLightLabels() {
    SceneX* scene = documentScene();
    const int count = scene ? scene->getMemberCount(kMemberTypeLight) : 0;
    for (int i = 0; i < count; ++i) {
        const LightX* light = documentLightAt(scene, i);
        if (!light) continue;
        const bool on = light->isVisibleInTree();
        const bool shadows = light->castsShadows();
        std::string label = kAmbientName;
        if (i > 0) {
            label = "Light " + std::to_string(i);
            label += !on ? " (OFF)" : shadows ? " (ON, Shadows)" : " (ON)";
        }
        lightList_->setTextByValue(kLightEntryBase + i, label.c_str());
        lightList_->setItemFlags(kLightEntryBase + i, i > 0 && shadows, !on, false);
    }
}

void OrvikLightPanel::selectLight(int index) {
    LightX* light = documentLightAt(documentScene(), index);
    if (!light) return;
    currentIndex_ = index;
    lightList_->selectItemById(kLightEntryBase + index);
    const bool ambient = isAmbientLight(*light);
    viewer_->setLight(ambient ? nullptr : light);
    viewer_->setDraggable(!ambient);
    // The ambient light casts no shadow: the All Lights shadow boxes have nothing to say for it.
    if (ambient) disableShadowsBox_->uncheck();
    enableLightControl(*disableShadowsBox_, !ambient);
    enableLightControl(*transparentBox_, !ambient);
    checkLightBox(*onBox_, light->isVisibleInTree());
    showLight(light);
}

void OrvikLightPanel::showLight(LightX* light) {
    const int index = indexOfLight(light);
    if (index < 0) return;
    makePreviewSwatch(*light);
    lightList_->selectItemById(kLightEntryBase + index);
    showLightValues(*light);
    if (isAmbientLight(*light)) {
        shadowsBox_->uncheck();
        shadowsBox_->disable();
        enableShadowSliders(false);
    } else {
        shadowsBox_->enable();
        checkLightBox(*shadowsBox_, light->castsShadows());
        enableShadowSliders(light->castsShadows());
    }
    viewer_->requestRedraw();
}

void OrvikLightPanel::showLightValues(const LightX& light) {
    const float* color = light.getColor();
    vqColor shown(lightColorChannel(color[0]), lightColorChannel(color[1]), lightColorChannel(color[2]),
                  vqColor::kRGB);
    colorControl_->setColor(shown);
    intensitySlider_->showValue(light.getIntensity() * 100.0);
    darknessSlider_->showValue(light.getShadowDarkness() * 100.0);
    softnessSlider_->showValue(light.getShadowSoftness());
}

// The swatch record refers to the light where it lives: showing a light copies nothing.
void OrvikLightPanel::makePreviewSwatch(LightX& light) {
    releasePreviewSwatch();
    SceneX* scene = documentScene();
    if (!scene) return;
    previewSwatch_ = std::make_unique<OrvikLightStyle>(scene, light, 0);
    swatchControl_->setSwatch(previewSwatch_.get(), true);
    // The light manager's drops and double clicks reach the edited light through the record.
    scenes_.editingState().setEditedLight(previewSwatch_.get());
}

// ---------------------------------------------------------------------------- drawing

bool OrvikLightPanel::draw(vqEvent&) {
    vqPaintDevice device(this);
    drawBackground(device);
    int inset = -kViewerFrameMargin;
    for (int index : kViewerFrameColors) {
        const vqColor color(index);
        vqPen pen(1, &color);
        pen.selectInto(&device);
        const int left = kViewerLeft + inset, top = kViewerTop + inset;
        const int right = kViewerLeft + kViewerWidth - 1 - inset;
        const int bottom = kViewerTop + kViewerHeight - 1 - inset;
        device.moveTo(left, top);
        device.lineTo(right, top);
        device.lineTo(right, bottom);
        device.lineTo(left, bottom);
        device.lineTo(left, top);
        pen.deselect();
        ++inset;
    }
    return true;
}

// ---------------------------------------------------------------------------- ray menus

int OrvikLightPanel::rayCountOfItem(int item) {
    if (item < 1 || item > int(std::size(kRayCounts))) return kDefaultRayCount;
    return kRayCounts[item - 1];
}

int OrvikLightPanel::itemOfRayCount(int count) {
    for (int i = 0; i < int(std::size(kRayCounts)); ++i)
        if (kRayCounts[i] == count) return i + 1;
    return itemOfRayCount(kDefaultRayCount);
}
