// The Light Editor's controls at their fixed places: the edited light's controls on the left and
// top, the All Lights group on the right, the lighting viewer under the intensity slider. Each is
// made with its tool tip and help text; the panel owns them all.

#include "app/panels/orvik_light_panel.h"
#include "app/swatches/orvik_swatch_control.h"
#include "app/ui_strings.h"
#include "app/views/orvik_lighting_viewer.h"
#include "core/vq_color.h"
#include "managers/orvik_light_manager.h"
#include "toolkit/controls/vq_caption.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_color_control.h"
#include "toolkit/controls/vq_dropper.h"
#include "toolkit/controls/vq_fill.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_slider.h"

namespace {

// A place as x, y, width and height in the panel.
vqRect lightPanelPlace(int x, int y, int width, int height) {
    return vqRect(x, y, x + width, y + height);
}

// The interface string of the id, or the text it has in the product's strings.
const char* lightPanelString(int id, const char* fallback) {
    const char* text = GetUIString(id);
    return text ? text : fallback;
}

constexpr int kLightCommandsTitleString = 219;
constexpr int kSaveLightToBinString = 220;
// The ray menus start at "16 rays".
constexpr int kStartingLightRayItem = 3;

struct LightRayItem {
    const char* text;
    int value;
};
constexpr LightRayItem kLightRayItems[] = {{"1 ray", 1},    {"4 rays", 2},   {"16 rays", 3},
                                      {"36 rays", 4},  {"64 rays", 5},  {"144 rays", 6},
                                      {"256 rays", 7}};

void addLightRayItems(vqMenu& menu) {
    for (const LightRayItem& item : kLightRayItems)
        menu.addItem(item.text, item.value);
    menu.selectItemById(kStartingLightRayItem);
}

void setLightControlTexts(vqWindow& window, const char* toolTip, const char* help) {
    if (toolTip) window.setToolTip(toolTip, true);
    if (help) window.setHelpText(help, true);
}

std::unique_ptr<vqCheckbox> makeLightBox(vqWindow* parent, int id, const char* label, int x,
                                         int y, int width) {
    return std::make_unique<vqCheckbox>(lightPanelPlace(x, y, width, 17), parent, id,
                                        vqCheckboxOptions{.label = label});
}

// An integer slider labelled along its top.
std::unique_ptr<vqSlider> makeLightSlider(vqWindow* parent, int id, const char* label, int x,
                                          int y, int height, double minimum, double maximum,
                                          double value, bool withField) {
    return std::make_unique<vqSlider>(lightPanelPlace(x, y, 148, height), parent, id,
                                      vqSliderOptions{.label = label,
                                                      .minimum = minimum,
                                                      .maximum = maximum,
                                                      .value = value,
                                                      .decimals = 0,
                                                      .labelStyle = 1,
                                                      .withFields = withField});
}

}  // namespace

const char* const OrvikLightPanel::kTitle =
    "This is where you control the settings of\rindividual lights.";
const char* const OrvikLightPanel::kDescription =
    "Tolbrent' built-in lights are all parallel\rstyle lighting.\r\rFor more control use the host "
    "application's lights\rand turn on the Use Comp Lights option.\r(plug-in version).";

void OrvikLightPanel::createLightControls() {
    lightList_ = std::make_unique<vqMenu>(lightPanelPlace(11, 5, 140, 17), this, kLightListId);
    setLightControlTexts(*lightList_, "Choose a light to edit.",
             "The bullet shows the selected light.\r\rIf the Light is in Italics the light is\r"
             "turned off.\r\rIf the Light is in Bold the light casts\rshadows.");
    commandsMenu_ = std::make_unique<vqMenu>(lightPanelPlace(186, 5, 140, 17), this, kCommandsId);
    commandsMenu_->setTitle(lightPanelString(kLightCommandsTitleString, "Light Commands..."),
                            false, false);
    commandsMenu_->addItem(lightPanelString(kSaveLightToBinString, "Save Light To Bin"),
                           kSaveToBinItem);
    commandsMenu_->selectIndex(0);
    setLightControlTexts(*commandsMenu_, "Commands which act on lights.", nullptr);
    // The edited light as a light swatch: dragged into the Light Swatches bin it becomes one of
    // theirs, and a light swatch dropped on it is applied to the edited light.
    swatchControl_ = std::make_unique<OrvikSwatchControl>(
        lightPanelPlace(221, 30, 60, 60), this, kSwatchId,
        OrvikSwatchControlOptions{.kind = SwatchControlView::kLightKind,
                                  .showMarkFrames = true,
                                  .replaceable = true,
                                  .insertable = false,
                                  .markerAtLeft = true,
                                  .editsSwatch = true,
                                  .manager = lights_});
    onBox_ = makeLightBox(this, kOnId, "Turn On This Light", 27, 30, 130);
    setLightControlTexts(*onBox_, "Turns the selected light on or off.", nullptr);

    const char* colorTip = "Sets the color of the selected light.";
    const char* colorHelp =
        "Dark colors will make the light seem dim.\r\rIt's better to select a light version of "
        "a color\rwhen tinting your lights.";
    colorCaption_ = std::make_unique<vqCaption>(lightPanelPlace(27, 60, 35, 17), this,
                                                vqCaptionOptions{.text = "Color"});
    setLightControlTexts(*colorCaption_, colorTip, colorHelp);
    colorControl_ = std::make_unique<vqColorControl>(lightPanelPlace(62, 57, 26, 20), this, "",
                                                     kColorId, vqColor(10));
    setLightControlTexts(*colorControl_, colorTip, colorHelp);
    dropper_ = std::make_unique<vqDropper>(lightPanelPlace(92, 57, 20, 20), this, kDropperId,
                                           colorControl_.get());
    setLightControlTexts(*dropper_, "Choose a light's color from any pixel on\rthe screen.", nullptr);

    intensitySlider_ = makeLightSlider(this, kIntensityId, "Light Intensity", 26, 92, 28, 0, 100,
                                       100, true);
    setLightControlTexts(*intensitySlider_, "Sets how bright the light is.",
             "If you choose a dark color, an intensity of\r100 will still be dark.\r\rIf using "
             "many lights you should reduce the\rintensity of them all or else you'll get hot\r"
             "spots on your objects.");
    shadowsBox_ = makeLightBox(this, kShadowsId, "Shadow Casting", 196, 97, 100);
    setLightControlTexts(*shadowsBox_, "Turns shadow casting on or off.", nullptr);
    darknessSlider_ = makeLightSlider(this, kDarknessId, "Shadow Darkness", 206, 120, 24, 0, 100,
                                      70, false);
    setLightControlTexts(*darknessSlider_, "Sets how dark a shadow appears in the\rfinal rendering.",
             "A darkness value of 0 creates no shadow.\r\rA darkness value of 100 is always too "
             "dark.");
    softnessSlider_ = makeLightSlider(this, kSoftnessId, "Shadow Softness", 206, 144, 24, 1, 20, 8,
                                      false);
    setLightControlTexts(*softnessSlider_, "Makes the edges of a shadow fuzzy.",
             "Be careful, this setting can really increase\rrendering time.");
    // The patch behind the shadow controls: siblings made later are drawn under the earlier ones.
    shadowFill_ = std::make_unique<vqFill>(lightPanelPlace(202, 105, 160, 75), this,
                                           vqFillOptions{.color = vqColor(7)});
}

void OrvikLightPanel::createAllLightsControls() {
    allLightsCaption_ = std::make_unique<vqCaption>(lightPanelPlace(196, 185, 148, 17), this,
                                                    vqCaptionOptions{.text = "All Lights"});
    disableShadowsBox_ = makeLightBox(this, kDisableShadowsId, "Disable All Shadows", 196, 202, 148);
    setLightControlTexts(*disableShadowsBox_, "Lets you turn off all shadows.",
             "Useful when diagnosing rendering problems.");
    transparentBox_ = makeLightBox(this, kTransparentShadowsId, "Transparent Shadows", 196, 224,
                                   148);
    setLightControlTexts(*transparentBox_,
             "Lights will use the transparency of the materials when casting shadows.",
             "This can be much slower than normal shadow rendering, but can offer more accurate "
             "shadows for\robjects with transparency.");
    rayTraceBox_ = makeLightBox(this, kRayTraceId, "Ray Trace Shadows", 196, 246, 148);
    setLightControlTexts(*rayTraceBox_, "Use ray tracing to calculate shadows.\rOtherwise shadow maps will be used.",
             "This can be slower than shadow maps,\rbut can offer more accurate shadows,\rand can "
             "cast true penumbras.");
    shadowRaysMenu_ =
        std::make_unique<vqMenu>(lightPanelPlace(216, 263, 95, 17), this, kShadowRaysId);
    addLightRayItems(*shadowRaysMenu_);
    setLightControlTexts(*shadowRaysMenu_,
             "Set the number of rays to cast\rwhen calculating ray traced shadows.\rMore rays "
             "makes shadows smoother but adds rendering time.",
             nullptr);

    occlusionBox_ = makeLightBox(this, kOcclusionId, "Ambient Occlusion", 196, 287, 148);
    setLightControlTexts(*occlusionBox_,
             "Automatically darkens corners and places where objects are close to other "
             "objects. Adds realism but increases rendering time.",
             nullptr);
    occlusionQualityMenu_ =
        std::make_unique<vqMenu>(lightPanelPlace(216, 304, 128, 17), this, kOcclusionQualityId);
    occlusionQualityMenu_->addItem("Faster", 2);
    occlusionQualityMenu_->addItem("More Accurate", 3);
    occlusionQualityMenu_->selectIndex(0);
    setLightControlTexts(*occlusionQualityMenu_, "'Faster' is sampled per vertex.\r'More Accurate' is sampled "
             "per pixel.", "");
    occlusionRaysMenu_ =
        std::make_unique<vqMenu>(lightPanelPlace(216, 324, 95, 17), this, kOcclusionRaysId);
    addLightRayItems(*occlusionRaysMenu_);
    setLightControlTexts(*occlusionRaysMenu_,
             "Set the number of rays to cast\rwhen calculating ambient occlusion.\rMore rays give "
             "a smoother result but\rincreases rendering time.",
             nullptr);
    occlusionDistanceSlider_ = makeLightSlider(this, kOcclusionDistanceId, "Ambient Distance", 206,
                                               346, 24, 1, 500, 20, false);
    occlusionDistanceSlider_->setKneeScale(true, 100);
    setLightControlTexts(*occlusionDistanceSlider_, "Objects within this distance will cause darkening.",
             nullptr);
    occlusionDarknessSlider_ = makeLightSlider(this, kOcclusionDarknessId, "Ambient Darkness",
                                               206, 370, 24, 0, 100, 80, false);
    setLightControlTexts(*occlusionDarknessSlider_, "Sets how much a surface gets darkened.", nullptr);
}

void OrvikLightPanel::createViewer() {
    const vqRect place =
        lightPanelPlace(kViewerLeft, kViewerTop, kViewerWidth, kViewerHeight);
    viewer_ = std::make_unique<OrvikLightingViewer>(place, this, scenes_);
    if (viewer_->isHidden()) viewer_->show();
    viewer_->setRect(place);
    setLightControlTexts(*viewer_, "Drag to set the direction of the selected light.",
             "The view of the sphere matches the view of\rthe Main Camera.\r\rThe selected light "
             "is shown with a red box\raround its arrow.");
    viewer_->setupCamera();
}
