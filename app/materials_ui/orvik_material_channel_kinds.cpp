// The kinds of channel row: the colour row with its base colour, the one-value and the two-value
// rows with their sliders.

#include "app/materials_ui/orvik_material_channel_kinds.h"

#include <algorithm>
#include <cmath>

#include "app/materials_ui/orvik_shader_block.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_color_control.h"
#include "toolkit/controls/vq_dropper.h"
#include "toolkit/controls/vq_slider.h"

namespace {

// A slider of a row's header: labelled along its top, no number fields.
std::unique_ptr<vqSlider> makeChannelSlider(vqWindow* parent, int x, int y, int w, int h, int id,
                                            const char* label) {
    auto slider = std::make_unique<vqSlider>(
        vqRect(x, y, x + w, y + h), parent, id,
        vqSliderOptions{.label = label, .minimum = 0, .maximum = 100, .value = 0, .labelStyle = 1});
    slider->setBackgroundColor(vqTwirlyPane::background(), false);
    return slider;
}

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
    notifyHost(kAboutToChange, change.id);
    notifyHost(kSettingChanged, change.id);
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
