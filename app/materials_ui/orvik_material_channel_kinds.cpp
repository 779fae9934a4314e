// The kinds of channel row: the colour row with its base colour, the one-value and the two-value
// rows with their sliders, the transparency and reflectivity rows with their ray-traced looks.

#include "app/materials_ui/orvik_material_channel_kinds.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/dialogs/value_prompts.h"
#include "app/materials_ui/orvik_shader_block.h"
#include "app/materials_ui/refraction_presets.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_color_control.h"
#include "toolkit/controls/vq_dropper.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_slider.h"
#include "toolkit/dialogs/vq_message.h"

namespace {

// A slider of a row's header: labelled along its top, no number fields; 0 to 100 from 0 unless
// the options say otherwise.
std::unique_ptr<vqSlider> makeChannelSlider(vqWindow* parent, int x, int y, int w, int h, int id,
                                            const char* label, vqSliderOptions options = {}) {
    options.label = label;
    options.labelStyle = 1;
    options.withFields = false;
    auto slider = std::make_unique<vqSlider>(vqRect(x, y, x + w, y + h), parent, id, options);
    slider->setBackgroundColor(vqTwirlyPane::background(), false);
    return slider;
}

// The header's controls of the ray-traced rows all stand at 144, 158 wide.
constexpr int kRayRowControlLeft = 144, kRayRowControlWidth = 158, kRayRowSliderHeight = 25,
              kRayRowMenuHeight = 17;

std::unique_ptr<vqSlider> makeRayRowSlider(vqWindow* parent, int y, int id, const char* label,
                                           vqSliderOptions options = {}) {
    return makeChannelSlider(parent, kRayRowControlLeft, y, kRayRowControlWidth,
                             kRayRowSliderHeight, id, label, options);
}

std::unique_ptr<vqMenu> makeRayRowMenu(vqWindow* parent, int y, int id) {
    auto menu = std::make_unique<vqMenu>(
        vqRect(kRayRowControlLeft, y, kRayRowControlLeft + kRayRowControlWidth,
               y + kRayRowMenuHeight),
        parent, id);
    menu->setBackgroundColor(vqTwirlyPane::background(), false);
    return menu;
}

void setChannelTips(vqControl& control, const char* toolTip, const char* helpText = nullptr) {
    control.setToolTip(toolTip, false);
    if (helpText) control.setHelpText(helpText, false);
}

// The counts of rays a fuzzy or blurry look may be traced with.
constexpr int kRayCounts[] = {1, 4, 16, 36, 64, 144, 256};

// "1 ray", "4 rays", ...
std::string rayCountText(int count) {
    return std::to_string(count) + (count == 1 ? " ray" : " rays");
}

// Every count, the first selected.
void fillRaysMenu(vqMenu& menu) {
    for (int count : kRayCounts)
        menu.addItem(rayCountText(count).c_str(), count);
    menu.selectIndex(0);
}

// An item chosen from a rays menu is what it shows from then on.
void showChosenRays(vqMenu& menu) {
    menu.setTitle("", false, false);
}

void enableRowControl(vqControl& control, bool enabled) {
    enabled ? control.enable() : control.disable();
}

constexpr const char* kRefractionPromptTitle = "Refraction Index";
constexpr const char* kRefractionPrompt = "Refraction Index:";

void labelChannelSlider(vqSlider& slider, const char* label) {
    slider.setName(label ? label : "");
    slider.redraw();
}

uint16_t channelWord(float c) {
    // A value outside 0..1 would wrap round in 16 bits: it is held at the ends.
    const double clamped = std::isfinite(c) ? std::clamp(double(c), 0.0, 1.0) : 0.0;
    return uint16_t(clamped * 65535.0);
}

}  // namespace

// ---------------------------------------------------------------------------- the colour row

OrvikMaterialChannelColor::OrvikMaterialChannelColor(const vqRect& rect, vqWindow* parent, int id,
                                                     int closedHeight, bool grayscale)
    : OrvikMaterialChannel(rect, parent, id, closedHeight, grayscale) {
    vqWindow* contents = getContents();
    baseColorBox_ = std::make_unique<vqCheckbox>(
        vqRect(168, 13, 243, 30), contents, kBaseColorBoxId,
        vqCheckboxOptions{.label = "Base Color", .background = background()});
    baseColorBox_->setToolTip("Turn the Base Color On or Off", false);
    baseColorBox_->setHelpText(
        "The base color is the color at the bottom of the\rshader stack.  All other colors are "
        "laid on top\rof the base color.\r\rTurning off the base color leaves the object\r"
        "transparent wherever the base color shows.",
        false);
    colorSwatch_ = std::make_unique<vqColorControl>(vqRect(246, 12, 272, 32), contents, "",
                                                    kSwatchId,
                                                    vqColor(65535, 65535, 65535, vqColor::kRGB));
    colorSwatch_->setToolTip("Click to choose a Base Color", false);
    dropper_ = std::make_unique<vqDropper>(vqRect(274, 12, 294, 32), contents, kDropperId,
                                           colorSwatch_.get());
    dropper_->setBackgroundColor(background(), false);
    dropper_->setToolTip("Sample a color", false);
}

OrvikMaterialChannelColor::~OrvikMaterialChannelColor() = default;

bool OrvikMaterialChannelColor::onControlChange(vqControl& control, const vqControlChange& change) {
    if (OrvikMaterialChannel::onControlChange(control, change)) return true;
    if (change.id < kBaseColorBoxId || change.id > kDropperId) return true;
    if (change.holds<vqHover>() || change.holds<vqClick>()) return true;
    reportSettingEdit(change.id);
    return true;
}

bool OrvikMaterialChannelColor::hasVisibleContent() {
    return isActive() && (isBaseColorOn() || OrvikMaterialChannel::hasVisibleContent());
}

Rgba OrvikMaterialChannelColor::getThumbnailBackground(int x, int y) {
    if (isActive() && isBaseColorOn()) return getBaseColor();
    return OrvikMaterialChannel::getThumbnailBackground(x, y);
}

void OrvikMaterialChannelColor::setBaseColorOn(bool on) {
    on ? baseColorBox_->check() : baseColorBox_->uncheck();
}

bool OrvikMaterialChannelColor::isBaseColorOn() const {
    return baseColorBox_->isChecked();
}

void OrvikMaterialChannelColor::setBaseColor(const float rgb[3]) {
    colorSwatch_->setColor(
        vqColor(channelWord(rgb[0]), channelWord(rgb[1]), channelWord(rgb[2]), vqColor::kRGB));
}

Rgba OrvikMaterialChannelColor::getBaseColor() const {
    const vqColor& c = *colorSwatch_->getColor();
    return Rgba(float(c.getRed() / 65535.0), float(c.getGreen() / 65535.0),
                float(c.getBlue() / 65535.0), 1.0f);
}

// ---------------------------------------------------------------------------- one value

OrvikMaterialChannelSingleSlider::OrvikMaterialChannelSingleSlider(const vqRect& rect,
                                                                   vqWindow* parent, int id,
                                                                   int closedHeight,
                                                                   bool grayscale)
    : OrvikMaterialChannel(rect, parent, id, closedHeight, grayscale),
      slider_(makeChannelSlider(getContents(), 144, 6, 158, 28, kSliderId, "Value")) {}

OrvikMaterialChannelSingleSlider::~OrvikMaterialChannelSingleSlider() = default;

bool OrvikMaterialChannelSingleSlider::onControlChange(vqControl& control,
                                                       const vqControlChange& change) {
    return OrvikMaterialChannel::onControlChange(control, change) ||
           reportSliderChange(change, kSliderId);
}

bool OrvikMaterialChannelSingleSlider::hasVisibleContent() {
    return OrvikMaterialChannel::hasVisibleContent() && getSliderValue() != 0.0;
}

void OrvikMaterialChannelSingleSlider::setSliderRange(double minimum, double maximum) {
    slider_->setRange(minimum, maximum, slider_->getDecimals());
}

void OrvikMaterialChannelSingleSlider::setSliderLabel(const char* label) {
    labelChannelSlider(*slider_, label);
}

void OrvikMaterialChannelSingleSlider::setSliderValue(double value) {
    slider_->setValueRaw(value);
}

double OrvikMaterialChannelSingleSlider::getSliderValue() const {
    return slider_->getValue();
}

// ---------------------------------------------------------------------------- two values

OrvikMaterialChannelDoubleSlider::OrvikMaterialChannelDoubleSlider(const vqRect& rect,
                                                                   vqWindow* parent, int id,
                                                                   int closedHeight,
                                                                   bool grayscale)
    : OrvikMaterialChannel(rect, parent, id, closedHeight, grayscale),
      firstSlider_(makeChannelSlider(getContents(), 144, 3, 158, 25, kSliderId, "Value 1")),
      secondSlider_(makeChannelSlider(getContents(), 144, 28, 158, 25, kSliderId, "Value 2")) {}

OrvikMaterialChannelDoubleSlider::~OrvikMaterialChannelDoubleSlider() = default;

bool OrvikMaterialChannelDoubleSlider::onControlChange(vqControl& control,
                                                       const vqControlChange& change) {
    return OrvikMaterialChannel::onControlChange(control, change) ||
           reportSliderChange(change, kSliderId);
}

bool OrvikMaterialChannelDoubleSlider::hasVisibleContent() {
    return isActive() && getSecondValue() != 0.0;
}

void OrvikMaterialChannelDoubleSlider::setFirstLabel(const char* label) {
    labelChannelSlider(*firstSlider_, label);
}

void OrvikMaterialChannelDoubleSlider::setFirstValue(double value) {
    firstSlider_->setValueRaw(value);
}

double OrvikMaterialChannelDoubleSlider::getFirstValue() const {
    return firstSlider_->getValue();
}

void OrvikMaterialChannelDoubleSlider::setSecondLabel(const char* label) {
    labelChannelSlider(*secondSlider_, label);
}

void OrvikMaterialChannelDoubleSlider::setSecondValue(double value) {
    secondSlider_->setValueRaw(value);
}

double OrvikMaterialChannelDoubleSlider::getSecondValue() const {
    return secondSlider_->getValue();
}

void OrvikMaterialChannelDoubleSlider::setFirstRange(double minimum, double maximum) {
    firstSlider_->setRange(minimum, maximum, firstSlider_->getDecimals());
}

void OrvikMaterialChannelDoubleSlider::setSecondRange(double minimum, double maximum) {
    secondSlider_->setRange(minimum, maximum, secondSlider_->getDecimals());
}

// ---------------------------------------------------------------------------- rays menus

void showRayCount(vqMenu& menu, int count) {
    if (menu.findIndexOfValue(count) >= 0) {
        menu.selectItemById(count);
        menu.setTitle("", false, false);
        return;
    }
    menu.setTitle(rayCountText(count).c_str(), false, false);
}

std::optional<int> chosenRayCount(vqMenu& menu) {
    if (menu.getTitle()[0] != '\0') return std::nullopt;
    return menu.getSelectedValue();
}

// ---------------------------------------------------------------------------- transparency

OrvikMaterialChannelTransparency::OrvikMaterialChannelTransparency(const vqRect& rect,
                                                                   vqWindow* parent, int id,
                                                                   int closedHeight, bool grayscale)
    : OrvikMaterialChannel(rect, parent, id, closedHeight, grayscale) {
    vqWindow* contents = getContents();
    amountSlider_ = makeRayRowSlider(contents, 3, kAmountSliderId, "Transparency");
    setChannelTips(*amountSlider_, "Lets you see through an object.");
    refractionMenu_ = makeRayRowMenu(contents, 30, kRefractionMenuId);
    fillRefractionMenu(*refractionMenu_);
    setChannelTips(*refractionMenu_, "Set how light moves through the transparent material.",
                   "The ray tracer will be used if the material has any refraction.");
    fuzzySlider_ = makeRayRowSlider(contents, 51, kFuzzySliderId, "Fuzzy Transparency");
    setChannelTips(*fuzzySlider_,
                   "Sets how diffused, or fuzzy, the objects\rbehind the transparent material "
                   "will appear.",
                   "Increase the number of rays to improve the fuzzy quality.");
    raysMenu_ = makeRayRowMenu(contents, 77, kRaysMenuId);
    fillRaysMenu(*raysMenu_);
    setChannelTips(*raysMenu_,
                   "Set how many rays the ray tracer will use\rfor this transparent material.",
                   "More rays will increase render time,\rbut improve the quality of the "
                   "fuzziness.");
    setRefractionIndex(refractionIndex_);
    setConnectorOffset(kConnectorOffset);
}

OrvikMaterialChannelTransparency::~OrvikMaterialChannelTransparency() = default;

bool OrvikMaterialChannelTransparency::onControlChange(vqControl& control,
                                                       const vqControlChange& change) {
    if (OrvikMaterialChannel::onControlChange(control, change)) return true;
    switch (change.id) {
        case kAmountSliderId:
        case kFuzzySliderId:
            enableRayControls();
            return reportSliderChange(change, change.id);
        case kRefractionMenuId:
        case kRaysMenuId: {
            const vqMenuChoice* choice = change.get<vqMenuChoice>();
            if (!choice) return true;
            // A custom index cancelled or refused changes nothing: the host is not told, so
            // that no empty undo step is taken.
            const bool changed = change.id == kRaysMenuId || chooseRefraction(choice->value);
            if (change.id == kRaysMenuId) showChosenRays(*raysMenu_);
            enableRayControls();
            if (changed) reportSettingEdit(change.id);
            return true;
        }
        default:
            return true;
    }
}

bool OrvikMaterialChannelTransparency::chooseRefraction(int item) {
    const double before = refractionIndex_;
    if (const RefractionPreset* preset = refractionPresetOfItem(item)) {
        refractionIndex_ = preset->index;
    } else if (item == kCustomRefractionItem) {
        askCustomRefraction();
    }
    // The menu shows the index it holds now: the preset's name, or the custom index (the
    // one from before when the user cancelled).
    showRefractionPreset(*refractionMenu_, refractionIndex_);
    return item != kCustomRefractionItem || refractionIndex_ != before;
}

bool OrvikMaterialChannelTransparency::askCustomRefraction() {
    for (;;) {
        double typed = refractionIndex_;
        if (!askForDouble(this, kRefractionPromptTitle, kRefractionPrompt, refractionIndex_,
                          &typed))
            return false;
        // An index no ray could be bent by ("nan", or beyond any number) is no answer.
        if (!std::isfinite(typed)) return false;
        if (typed > 0.0) {
            refractionIndex_ = typed;
            return true;
        }
        vqMessage(kRefractionRefused, this);
    }
}

bool OrvikMaterialChannelTransparency::hasVisibleContent() {
    return OrvikMaterialChannel::hasVisibleContent() ||
           (isActive() && amountSlider_->getValue() != 0.0);
}

void OrvikMaterialChannelTransparency::setRefractionIndex(double index) {
    refractionIndex_ = index;
    showRefractionPreset(*refractionMenu_, index);
}

void OrvikMaterialChannelTransparency::enableRayControls() {
    enableRowControl(*raysMenu_, fuzzySlider_->getValue() > 0.0);
}

// ---------------------------------------------------------------------------- reflectivity

OrvikMaterialChannelReflectivity::OrvikMaterialChannelReflectivity(const vqRect& rect,
                                                                   vqWindow* parent, int id,
                                                                   int closedHeight, bool grayscale)
    : OrvikMaterialChannel(rect, parent, id, closedHeight, grayscale) {
    vqWindow* contents = getContents();
    amountSlider_ = makeRayRowSlider(contents, 3, kAmountSliderId, "Reflectivity");
    setChannelTips(*amountSlider_, "Uses a picture as the reflection that appears in a surface.");
    raytraceSlider_ = makeRayRowSlider(contents, 28, kRaytraceSliderId, "Ray Trace Reflectivity");
    setChannelTips(*raytraceSlider_, "Makes a surface reflect other objects in the scene.");
    falloffSlider_ = makeRayRowSlider(contents, 53, kFalloffSliderId, "Falloff",
                                      vqSliderOptions{.maximum = kFalloffMaximum,
                                                      .kneeScale = true,
                                                      .knee = kFalloffKnee,
                                                      .doubleSlider = true,
                                                      .handlesMayCross = false,
                                                      .spanGrip = true});
    setChannelTips(*falloffSlider_,
                   "Sets the distance that reflected objects start to disappear, and the "
                   "distance where reflected objects can't be seen anymore.");
    blurrySlider_ = makeRayRowSlider(contents, 78, kBlurrySliderId, "Blurry Reflections");
    setChannelTips(*blurrySlider_,
                   "Sets how blurry the objects reflected\rby this material will appear.",
                   "Increase the number of rays to improve the blurry quality.");
    raysMenu_ = makeRayRowMenu(contents, 104, kRaysMenuId);
    fillRaysMenu(*raysMenu_);
    setChannelTips(*raysMenu_,
                   "Set how many rays the ray tracer will use\rwhen reflecting objects with "
                   "this material.",
                   "More rays will increase render time,\rbut improve the quality of the "
                   "blurriness.");
    setConnectorOffset(kConnectorOffset);
}

OrvikMaterialChannelReflectivity::~OrvikMaterialChannelReflectivity() = default;

bool OrvikMaterialChannelReflectivity::onControlChange(vqControl& control,
                                                       const vqControlChange& change) {
    if (OrvikMaterialChannel::onControlChange(control, change)) return true;
    switch (change.id) {
        case kAmountSliderId:
        case kRaytraceSliderId:
        case kBlurrySliderId:
        case kFalloffSliderId:
            enableRayControls();
            return reportSliderChange(change, change.id);
        case kRaysMenuId:
            if (change.holds<vqMenuChoice>()) {
                showChosenRays(*raysMenu_);
                enableRayControls();
                reportSettingEdit(kRaysMenuId);
            }
            return true;
        default:
            return true;
    }
}

bool OrvikMaterialChannelReflectivity::hasVisibleContent() {
    return (OrvikMaterialChannel::hasVisibleContent() && amountSlider_->getValue() != 0.0) ||
           (isActive() && raytraceSlider_->getValue() != 0.0);
}

void OrvikMaterialChannelReflectivity::enableRayControls() {
    const bool traced = raytraceSlider_->getValue() > 0.0;
    enableRowControl(*blurrySlider_, traced);
    enableRowControl(*falloffSlider_, traced);
    enableRowControl(*raysMenu_, traced && blurrySlider_->getValue() > 0.0);
}
