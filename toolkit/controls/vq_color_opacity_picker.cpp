// The colour and opacity picker: layout and parts, the value and the fields, the mouse, the
// parts' commands, and the drawing with its three cached pictures.

#include "toolkit/controls/vq_color_opacity_picker.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "platform/ui/cursor.h"
#include "platform/ui/input.h"
#include "platform/ui/key.h"
#include "toolkit/controls/vq_caption.h"
#include "toolkit/controls/vq_color_control.h"
#include "toolkit/controls/vq_dropper.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/graphics/vq_device.h"
#include "toolkit/graphics/vq_drawing_helpers.h"
#include "toolkit/graphics/vq_offscreen_device.h"
#include "toolkit/graphics/vq_picture.h"

namespace {

constexpr int kPickerFieldRowHeight = 23;
constexpr int kPickerBackgroundGrey = 140;
constexpr int kPickerPaleFrameGrey = 0x88;
constexpr int kPickerMarkerGrey = 225;
constexpr int kPickerDraggedMarkerGrey = 200;
constexpr int kPickerCircleRadius = 5;
constexpr double kPickerFullChannel = 65535.0;

// A fraction of the picker's value: clamped into 0..1, a NaN taken as 0.
double pickerFraction(double v) {
    if (!(v >= 0.0)) return 0.0;
    return std::min(v, 1.0);
}

// The 16-bit channel of a fraction in 0..1, truncated.
uint16_t pickerChannel(double fraction) {
    return static_cast<uint16_t>(pickerFraction(fraction) * kPickerFullChannel);
}

// Where a pixel lies along a span of n pixels: 0 at the first, 1 at the last; 0 for a span of
// one pixel or none.
double pickerAlong(int offset, int n) {
    return n > 1 ? double(offset) / double(n - 1) : 0.0;
}

// Half-open containment, as the picker's areas are hit.
bool pickerContains(const vqRect& r, const vqPoint& p) {
    return p.x >= r.left() && p.x < r.right() && p.y >= r.top() && p.y < r.bottom();
}

// A whole number shown in a field, held to the range of an int (a NaN shows 0).
int pickerWhole(double v) {
    if (!(v == v)) return 0;
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(std::clamp(v, lo, hi)));
}

// Writes one pixel of a 24-bit picture from an RGB colour (16-bit channels over 257).
void pickerPutPixel(vqPicture& picture, int x, int y, const uint16_t rgb[3]) {
    uint8_t* p = picture.pixelAddress(x, y);
    if (!p) return;
    p[0] = vqColor::to8Bit(rgb[2]);
    p[1] = vqColor::to8Bit(rgb[1]);
    p[2] = vqColor::to8Bit(rgb[0]);
}

void pickerPutHsv(vqPicture& picture, int x, int y, uint16_t h, uint16_t s, uint16_t v) {
    const uint16_t hsv[3] = {h, s, v};
    uint16_t rgb[3];
    vqColor::hsvToRgb(hsv, rgb);
    pickerPutPixel(picture, x, y, rgb);
}

void pickerPutGrey(vqPicture& picture, int x, int y, int level) {
    const uint16_t g = vqColor::from8Bit(static_cast<uint8_t>(std::clamp(level, 0, 255)));
    const uint16_t rgb[3] = {g, g, g};
    pickerPutPixel(picture, x, y, rgb);
}

// A marker: the filled triangle, its black outline and the grey line along one edge.
void pickerMarker(vqDevice& device, const vqPoint (&corners)[3], int grey, vqPoint lineFrom,
                  vqPoint lineTo) {
    vqRegion region(corners, 3);
    vqBrush fill(vqGreyColor(grey));
    device.fillRegion(region, fill);
    const vqColor black = vqGreyColor(0);
    vqPen pen(1, &black);
    pen.selectInto(&device);
    device.moveTo(corners[0].x, corners[0].y);
    device.lineTo(corners[1].x, corners[1].y);
    device.lineTo(corners[2].x, corners[2].y);
    device.lineTo(corners[0].x, corners[0].y);
    pen.deselect();
    vqDrawLine(device, vqGreyColor(kPickerPaleFrameGrey), lineFrom.x, lineFrom.y, lineTo.x,
               lineTo.y);
}

}  // namespace

// ---- Construction ----

vqColorOpacityPicker::vqColorOpacityPicker(const vqRect& rect, vqWindow* parent, int id)
    : vqControl(rect, parent, "", id) {
    vqColorOpacityPicker::initialize();
    create();
    const int w = rect.width();
    const int h = rect.height() - kPickerFieldRowHeight;
    hueRect_ = vqRect(8, 8, w - 8, h / 5);
    hueHit_ = vqRect(0, 0, w, h / 5);
    fieldRect_ = vqRect(8, hueRect_.bottom() + 6, 13 * w / 16 - 14, h - 8);
    fieldHit_ = fieldRect_;
    opacityRect_ = vqRect(fieldRect_.right() + 6, hueRect_.bottom() + 6, w - 8, h - 8);
    opacityHit_ = vqRect(fieldRect_.right() + 6, hueRect_.bottom() - 2, w, h);
    makeParts();
    setMode(mode_);
}

void vqColorOpacityPicker::makeParts() {
    const int x0 = fieldRect_.left() + fieldRect_.width() / 2;
    const int y = fieldRect_.bottom();
    const int a = opacityRect_.left();
    swatch_ = new vqColorControl(vqRect(-100, -100, -74, -80), this, "", kDropperId,
                                 vqColor(65535, 65535, 65535, vqColor::kRGB));
    dropper_ = new vqDropper(vqRect(8, y + 4, 28, y + 24), this, kDropperId, swatch_);

    const vqColor captionGrey = vqGreyColor(kPickerBackgroundGrey);
    auto caption = [&](int left, int width, const char* text) {
        return new vqCaption(vqRect(left, y + 8, left + width, y + 23), this,
                             {.text = text, .fillOn = true, .fill = captionGrey});
    };
    auto field = [&](int left, int fieldId) {
        auto* f = new vqEditField(vqRect(left, y + 6, left + 32, y + 23), this, fieldId,
                                  {.digitsOnly = true});
        f->setRange(0, 255);
        return f;
    };
    auto arrow = [&](int left, int top, int arrowId, bool up) {
        auto* b = new vqPictureButton(vqRect(left, top, left + 14, top + 9), this, arrowId);
        b->setNormalPicture(up ? kUpArrowPicture : kDownArrowPicture);
        b->setPressedPicture(up ? kUpArrowPressedPicture : kDownArrowPressedPicture);
        return b;
    };
    // The three colour fields, 60 pixels apart around the middle of the saturation/value field;
    // then the opacity field under the opacity bar.
    const int fieldIds[3] = {kFirstFieldId, kSecondFieldId, kThirdFieldId};
    for (int i = 0; i < 3; ++i) {
        const int left = x0 - 64 + 60 * i;
        captions_[i] = caption(left - 10, 10, "");
        fields_[i] = field(left, fieldIds[i]);
        arrows_[2 * i] = arrow(left + 32, y + 6, fieldIds[i] + 1, true);
        arrows_[2 * i + 1] = arrow(left + 32, y + 14, fieldIds[i] + 2, false);
    }
    captions_[3] = caption(a - 1, 9, "A");
    fields_[3] = field(a + 9, kOpacityFieldId);
    arrows_[6] = arrow(a + 41, y + 6, kOpacityFieldId + 1, true);
    arrows_[7] = arrow(a + 41, y + 14, kOpacityFieldId + 2, false);
}

vqColorOpacityPicker::~vqColorOpacityPicker() {
    deletePictures();
    // Every part, the step arrows included: the toolkit leaves the child objects of a deleted
    // window to their owner.
    for (vqPictureButton*& b : arrows_) {
        delete b;
        b = nullptr;
    }
    for (vqEditField*& f : fields_) {
        delete f;
        f = nullptr;
    }
    for (vqCaption*& c : captions_) {
        delete c;
        c = nullptr;
    }
    delete dropper_;
    dropper_ = nullptr;
    delete swatch_;
    swatch_ = nullptr;
}

void vqColorOpacityPicker::initialize() {
    hue_ = transparency_ = saturation_ = inverseValue_ = 0.0;
    mode_ = kModeRGB;
    colorActive_ = opacityActive_ = false;
    deletePictures();
    dragTarget_ = kDragNone;
}

void vqColorOpacityPicker::deletePictures() {
    delete huePicture_;
    delete fieldPicture_;
    delete opacityPicture_;
    huePicture_ = fieldPicture_ = opacityPicture_ = nullptr;
}

vqChangeValue vqColorOpacityPicker::partValue(bool opacity) const {
    if (opacity) return getOpacity();
    return getColor();
}

// ---- The value ----

vqColor vqColorOpacityPicker::hsvOf(double hue, double saturation, double inverseValue) const {
    return vqColor(pickerChannel(hue), pickerChannel(saturation),
                   pickerChannel(1.0 - pickerFraction(inverseValue)), vqColor::kHSV);
}

vqColor vqColorOpacityPicker::getColor() const {
    return hsvOf(hue_, saturation_, inverseValue_);
}

void vqColorOpacityPicker::setColor(vqColor color, bool takeHue, bool takeSaturationValue) {
    if (takeHue) hue_ = color.getHue() / kPickerFullChannel;
    if (takeSaturationValue) {
        saturation_ = color.getSaturation() / kPickerFullChannel;
        inverseValue_ = 1.0 - color.getBrightness() / kPickerFullChannel;
    }
    uint16_t shown[3] = {};
    bool show = true;
    if (mode_ == kModeRGB) {
        shown[0] = color.getRed();
        shown[1] = color.getGreen();
        shown[2] = color.getBlue();
    } else if (mode_ == kModeHSV) {
        shown[0] = color.getHue();
        shown[1] = color.getSaturation();
        shown[2] = color.getBrightness();
    } else {
        show = false;
    }
    if (show) {
        for (int i = 0; i < 3; ++i)
            fields_[i]->setInt(vqColor::to8Bit(shown[i]));
    }
    setActiveParts(true, false);
    redraw();
}

void vqColorOpacityPicker::setOpacity(double p) {
    if (std::isnan(p)) p = 1.0;  // no opacity at all: shown and kept as opaque
    transparency_ = pickerFraction(1.0 - p);
    fields_[3]->setInt(pickerWhole(p * 255.0));
    setActiveParts(false, true);
    redraw();
}

void vqColorOpacityPicker::setMode(int mode) {
    mode_ = mode;
    const char* labels[2][3] = {{"R", "G", "B"}, {"H", "S", "V"}};
    if (mode == kModeRGB || mode == kModeHSV) {
        for (int i = 0; i < 3; ++i)
            captions_[i]->setText(labels[mode][i]);
    }
    if (colorActive_) setColor(getColor(), true, true);
}

void vqColorOpacityPicker::setActiveParts(bool colorActive, bool opacityActive) {
    colorActive_ = colorActive;
    opacityActive_ = opacityActive;
    if (colorActive) {
        dropper_->enable();
    } else {
        dropper_->disable();
        for (int i = 0; i < 3; ++i)
            fields_[i]->setText("");
    }
    if (!opacityActive) fields_[3]->setText("");
    deletePictures();
}

// ---- The mouse ----

bool vqColorOpacityPicker::onMouseDown(vqEvent& event) {
    std::shared_ptr<const bool> alive = lifeToken();
    vqControl::onMouseDown(event);
    if (!*alive) return true;
    dragTarget_ = kDragNone;
    if (colorActive_) {
        if (pickerContains(hueHit_, event.point))
            dragTarget_ = kDragHue;
        else if (pickerContains(fieldHit_, event.point))
            dragTarget_ = kDragField;
    }
    if (opacityActive_ && pickerContains(opacityHit_, event.point)) dragTarget_ = kDragOpacity;
    // A drag begins with the value as it stood: the parent can keep it before the press moves it.
    if (dragTarget_ != kDragNone) notifyDragBegins(partValue(dragTarget_ == kDragOpacity));
    if (*alive) onMouseMove(event);
    return true;
}

bool vqColorOpacityPicker::onMouseMove(vqEvent& event) {
    std::shared_ptr<const bool> alive = lifeToken();
    vqControl::onMouseMove(event);
    if (!*alive) return true;
    const bool fieldCursor =
        colorActive_ && (dragTarget_ == kDragField ||
                         (dragTarget_ == kDragNone && pickerContains(fieldHit_, event.point)));
    platform::setCursor(fieldCursor ? platform::Cursor::fromResource(kFieldCursor)
                                    : platform::Cursor::of(platform::StdCursor::Arrow));
    if (!isMouseDown() || dragTarget_ == kDragNone) return true;
    dragTo(event.point);
    if (*alive) notifyDragContinues(partValue(dragTarget_ == kDragOpacity));
    return true;
}

void vqColorOpacityPicker::dragTo(const vqPoint& point) {
    switch (dragTarget_) {
        case kDragHue: {
            const double hue =
                pickerFraction(pickerAlong(point.x - hueRect_.left(), hueRect_.width()));
            hue_ = hue;
            delete fieldPicture_;
            fieldPicture_ = nullptr;
            setColor(hsvOf(hue, saturation_, inverseValue_), true, false);
            break;
        }
        case kDragField: {
            const double s =
                pickerFraction(pickerAlong(point.x - fieldRect_.left(), fieldRect_.width()));
            const double iv =
                pickerFraction(pickerAlong(point.y - fieldRect_.top(), fieldRect_.height()));
            saturation_ = s;
            inverseValue_ = iv;
            setColor(hsvOf(hue_, s, iv), false, true);
            break;
        }
        case kDragOpacity: {
            const double t =
                pickerFraction(pickerAlong(point.y - opacityRect_.top(), opacityRect_.height()));
            transparency_ = t;
            setOpacity(1.0 - t);
            break;
        }
        default:
            break;
    }
}

bool vqColorOpacityPicker::onMouseUp(vqEvent& event) {
    std::shared_ptr<const bool> alive = lifeToken();
    suppressClick_ = true;
    vqControl::onMouseUp(event);
    if (!*alive) return true;
    notifyDragEnds(partValue(dragTarget_ == kDragOpacity));
    if (!*alive) return true;
    platform::setCursor(platform::Cursor::of(platform::StdCursor::Arrow));
    dragTarget_ = kDragNone;
    if (parent_) setKeyboardFocus(parent_);
    return true;
}

// ---- Commands from the parts ----

void vqColorOpacityPicker::readFields() {
    if (colorActive_) {
        // The fields take any digits; a number past 255 counts as 255.
        int v[3];
        for (int i = 0; i < 3; ++i)
            v[i] = std::clamp(fields_[i]->getInt(), 0, 255);
        const auto c = [&](int i) { return vqColor::from8Bit(static_cast<uint8_t>(v[i])); };
        const int space = mode_ == kModeHSV ? vqColor::kHSV : vqColor::kRGB;
        setColor(vqColor(c(0), c(1), c(2), space), true, true);
    } else {
        for (int i = 0; i < 3; ++i)
            fields_[i]->setText("");
    }
    if (opacityActive_)
        setOpacity(fields_[3]->getInt() / 255.0);
    else
        fields_[3]->setText("");
}

void vqColorOpacityPicker::stepArrow(int component, bool up, bool shift) {
    const double step = (up ? 1.0 : -1.0) * (shift ? 10.0 : 1.0);
    std::shared_ptr<const bool> alive = lifeToken();
    notifyChange(vqComponentStep{component, step});
    if (*alive) redraw();
}

bool vqColorOpacityPicker::stepOfArrow(int arrowId, bool shift) {
    const bool hsv = mode_ == kModeHSV;
    struct ArrowPair {
        int fieldId;
        int component;
    };
    const ArrowPair pairs[4] = {{kFirstFieldId, hsv ? kHue : kRed},
                                {kSecondFieldId, hsv ? kSaturation : kGreen},
                                {kThirdFieldId, hsv ? kValue : kBlue},
                                {kOpacityFieldId, kOpacity}};
    for (const ArrowPair& pair : pairs) {
        if (arrowId != pair.fieldId + 1 && arrowId != pair.fieldId + 2) continue;
        stepArrow(pair.component, arrowId == pair.fieldId + 1, shift);
        return true;
    }
    return false;
}

void vqColorOpacityPicker::tabAmongFields(int fromId, bool backwards) {
    const int ids[3] = {kFirstFieldId, kSecondFieldId, kThirdFieldId};
    for (int i = 0; i < 3; ++i) {
        if (ids[i] != fromId) continue;
        fields_[(i + (backwards ? 2 : 1)) % 3]->setFocus(0);
        return;
    }
    if (fromId == kOpacityFieldId) fields_[3]->setFocus(0);
}

bool vqColorOpacityPicker::onControlChange(vqControl& control, const vqControlChange& change) {
    if (change.id == 0 || &control == swatch_) return false;
    if (const vqTabOut* tab = change.get<vqTabOut>()) {
        tabAmongFields(change.id, tab->backwards);
        return true;
    }
    std::shared_ptr<const bool> alive = lifeToken();
    readFields();
    if (!*alive) return true;
    if (&control == dropper_) {
        if (!colorActive_) return true;
        setColor(*swatch_->getColor(), true, true);
        notifyChange(getColor());
        if (*alive) redraw();
        return true;
    }
    if (change.holds<vqClick>()) {
        stepOfArrow(change.id, platform::isKeyDown(platform::Key::Shift));
        return true;
    }
    if (!change.holds<std::string>()) return true;
    notifyChange(partValue(&control == fields_[3]));
    if (*alive) redraw();
    return true;
}

// ---- Drawing ----

vqPicture* vqColorOpacityPicker::buildHueImage(int width, int height) const {
    auto* picture = new vqPicture(width, height, 24);
    const uint16_t saturation = colorActive_ ? 65535 : 16383;
    for (int x = 0; x < width; ++x) {
        const auto hue = static_cast<uint16_t>(pickerAlong(x, width) * kPickerFullChannel);
        for (int y = 0; y < height; ++y)
            pickerPutHsv(*picture, x, y, hue, saturation, 65535);
    }
    return picture;
}

vqPicture* vqColorOpacityPicker::buildSaturationValueImage(int width, int height) const {
    auto* picture = new vqPicture(width, height, 24);
    const auto hue = pickerChannel(hue_);
    for (int y = 0; y < height; ++y) {
        const double yf = pickerAlong(y, height);
        for (int x = 0; x < width; ++x) {
            const double xf = pickerAlong(x, width);
            if (colorActive_) {
                pickerPutHsv(*picture, x, y, hue, static_cast<uint16_t>(xf * kPickerFullChannel),
                             static_cast<uint16_t>((1.0 - yf) * kPickerFullChannel));
            } else {
                pickerPutHsv(
                    *picture, x, y, 0, static_cast<uint16_t>(xf * 16383.75),
                    static_cast<uint16_t>(((1.0 - yf) * 0.25 + 0.75) * kPickerFullChannel));
            }
        }
    }
    return picture;
}

vqPicture* vqColorOpacityPicker::buildOpacityImage(int width, int height) const {
    auto* picture = new vqPicture(width, height, 24);
    for (int y = 0; y < height; ++y) {
        const double down = pickerAlong(y, height);
        const double a = 1.0 - down;
        for (int x = 0; x < width; ++x) {
            const int square = (x / 4 + y / 4) % 2 == 0 ? 64 : 32;
            const int grey = opacityActive_ ? static_cast<int>(a * 255.0 + square * (1.0 - a))
                                            : static_cast<int>((1.0 - 0.25 * down) * 255.0);
            pickerPutGrey(*picture, x, y, grey);
        }
    }
    return picture;
}

void vqColorOpacityPicker::drawFrames(vqDevice& device) {
    const vqBrush black(vqGreyColor(0));
    const vqBrush pale(vqGreyColor(kPickerPaleFrameGrey));
    auto frame = [&](vqRect r, bool active) {
        if (!active) {
            device.frameRect(r, pale);
            return;
        }
        device.frameRect(r, black);
        r.inset(1, 1);
        device.frameRect(r, black);
    };
    frame(hueRect_, colorActive_);
    frame(fieldRect_, colorActive_);
    frame(opacityRect_, opacityActive_);
}

void vqColorOpacityPicker::drawHueMarker(vqDevice& device) {
    const int x = static_cast<int>(hueRect_.left() + 1 + (hueRect_.width() - 3) * hue_);
    const int y = hueRect_.top() - 1;
    const vqPoint corners[3] = {{x - 6, y - 6}, {x + 7, y - 6}, {x, y + 1}};
    pickerMarker(device, corners,
                 dragTarget_ == kDragHue ? kPickerDraggedMarkerGrey : kPickerMarkerGrey,
                 {x + 6, y - 5}, {x, y + 1});
}

void vqColorOpacityPicker::drawOpacityMarker(vqDevice& device) {
    const int x = opacityRect_.right();
    const int y =
        static_cast<int>(opacityRect_.top() + 1 + (opacityRect_.height() - 3) * transparency_);
    const vqPoint corners[3] = {{x + 6, y - 6}, {x + 6, y + 6}, {x, y}};
    pickerMarker(device, corners,
                 dragTarget_ == kDragOpacity ? kPickerDraggedMarkerGrey : kPickerMarkerGrey,
                 {x + 6, y - 4}, {x + 6, y + 7});
}

bool vqColorOpacityPicker::draw(vqEvent&) {
    vqOffscreenDevice buffer(this);
    vqRect client;
    getClientRect(client);
    buffer.fillRect(client, vqBrush(vqGreyColor(kPickerBackgroundGrey)));

    struct Area {
        vqPicture*& picture;
        const vqRect& rect;
        vqPicture* (vqColorOpacityPicker::*build)(int, int) const;
    };
    const Area areas[3] = {
        {huePicture_, hueRect_, &vqColorOpacityPicker::buildHueImage},
        {fieldPicture_, fieldRect_, &vqColorOpacityPicker::buildSaturationValueImage},
        {opacityPicture_, opacityRect_, &vqColorOpacityPicker::buildOpacityImage},
    };
    for (const Area& area : areas) {
        if (!area.picture)
            area.picture = (this->*area.build)(area.rect.width(), area.rect.height());
        area.picture->draw(buffer, area.rect.left(), area.rect.top(), 0);
    }
    drawFrames(buffer);
    if (colorActive_) drawHueMarker(buffer);
    if (opacityActive_) drawOpacityMarker(buffer);
    if (colorActive_) {
        const int cx = fieldRect_.left() + static_cast<int>(fieldRect_.width() * saturation_);
        const int cy = fieldRect_.top() + static_cast<int>(fieldRect_.height() * inverseValue_);
        const vqColor black = vqGreyColor(0);
        vqPen pen(1, &black);
        pen.selectInto(&buffer);
        buffer.drawCircle(vqRect(cx - kPickerCircleRadius, cy - kPickerCircleRadius,
                                 cx + kPickerCircleRadius, cy + kPickerCircleRadius));
        pen.deselect();
    }
    vqPaintDevice device(this);
    buffer.copyToDevice(device);
    dropper_->redraw();
    for (vqPictureButton* arrow : arrows_)
        arrow->redraw();
    return true;
}
