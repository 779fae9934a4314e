// The direction knob: dial geometry, grabbing and dragging the values, typed values, Tab order and
// drawing.

#include "toolkit/controls/vq_direction_knob.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/vector_ops.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_field_pair_focus.h"
#include "toolkit/window/vq_shell_services.h"
#include "toolkit/graphics/vq_device.h"
#include "toolkit/graphics/vq_offscreen_device.h"
#include "toolkit/graphics/vq_picture.h"

namespace {

constexpr int kKnobFieldTop = 20;
constexpr int kKnobFieldWidth = 30;
constexpr int kKnobFieldHeight = 16;
constexpr int kKnobFirstFieldLeft = 10;
constexpr int kKnobSecondFieldLeft = 45;
constexpr double kKnobDegrees = 180.0 / 3.14159265358979323846;

// The direction of an angle: reduced to [0, 360). (A remainder rather than repeated steps of 360,
// so a value of many turns costs nothing.)
double knobDirection(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d < 0) d += 360.0;
    return d >= 360.0 ? 0.0 : d;
}

// The turn from direction `from` to direction `to` the shorter way round, in [-180, 180].
double knobShortestTurn(double from, double to) {
    double d = to - from;
    if (d > 180.0) d -= 360.0;
    if (d < -180.0) d += 360.0;
    return d;
}

// The clockwise turn from direction `from` to direction `to`, in [0, 360).
double knobClockwiseTurn(double from, double to) {
    return knobDirection(to - from);
}

// A value within 10 degrees of a quarter turn goes onto it; values between are left alone.
void knobSnapToQuarter(double& value) {
    double n = std::trunc(value);
    double r = std::fmod(n, 90.0);  // the sign of n
    if (n >= 0) {
        if (r <= 10) {
            value = n - r;
        } else if (r >= 80) {
            value = n - r + 90;
        }
    } else {
        if (r >= -10) {
            value = n - r;
        } else if (r <= -80) {
            value = n - r - 90;
        }
    }
}

// The number a field shows, read in single precision; false (nothing taken) when its text holds
// no finite number.
bool knobReadField(vqEditField* field, double& out) {
    char text[vqEditField::kReadLimit] = {};
    field->getText(text);
    float f = 0;
    if (std::sscanf(text, "%f", &f) != 1 || !std::isfinite(f)) return false;
    out = f;
    return true;
}

void knobWriteField(vqEditField* field, double value) {
    double t = std::trunc(value);
    if (t == 0) t = 0;  // no "-0"
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", t);
    field->setText(text);
}

vqColor knobColor(int red, int green, int blue) {
    return vqColor(uint16_t(red * 257), uint16_t(green * 257), uint16_t(blue * 257),
                   vqColor::kRGB);
}

}  // namespace

vqDirectionKnob::vqDirectionKnob(const vqRect& rect, vqWindow* parent, int id,
                                 const vqDirectionKnobOptions& o)
    : vqControl(rect, parent, o.label ? o.label : "", id),
      showEditFields_(o.showEditFields),
      twoValues_(o.twoValues) {
    dial_ = new vqPicture(o.alternatePictures ? kAlternateDialPicture : kDialPicture);
    disabledDial_ =
        new vqPicture(o.alternatePictures ? kAlternateDisabledDialPicture : kDisabledDialPicture);
    value1_ = std::isfinite(o.value1) ? o.value1 : 0.0;
    value2_ = std::isfinite(o.value2) ? o.value2 : 0.0;
    create();
    layOutDial();
    if (showEditFields_) makeEditFields();
}

vqDirectionKnob::~vqDirectionKnob() {
    delete dial_;
    delete disabledDial_;
    delete field1_;
    delete field2_;
}

void vqDirectionKnob::initialize() {
    vqControl::initialize();
    value1_ = value2_ = 0;
    grabOffset_ = 0;
    dragMode_ = kDragNone;
    deleteEditFields();
}

// ---- Fields ----

void vqDirectionKnob::makeEditFields() {
    auto make = [this](int left) {
        auto* field = new vqEditField(
            vqRect(left, kKnobFieldTop, left + kKnobFieldWidth, kKnobFieldTop + kKnobFieldHeight),
            this, getId(), {.digitsOnly = true});
        addControl(field);
        return field;
    };
    field1_ = make(kKnobFirstFieldLeft);
    if (twoValues_) field2_ = make(kKnobSecondFieldLeft);
    updateEditFields();
}

void vqDirectionKnob::deleteEditFields() {
    for (vqEditField** f : {&field1_, &field2_}) {
        if (!*f) continue;
        removeControl(*f);
        delete *f;
        *f = nullptr;
    }
}

void vqDirectionKnob::updateEditFields() {
    if (field1_) knobWriteField(field1_, value1_);
    if (field2_) knobWriteField(field2_, value2_);
}

// ---- Values ----

void vqDirectionKnob::setValue1(double value) {
    if (!std::isfinite(value)) return;
    value1_ = value;
    redraw();
}

void vqDirectionKnob::setValue2(double value) {
    if (!std::isfinite(value)) return;
    value2_ = value;
    redraw();
}

void vqDirectionKnob::setTwoValues(bool twoValues) {
    twoValues_ = twoValues;
    bool fits = (field2_ != nullptr) == twoValues_;
    if (showEditFields_ && field1_ && !fits) {
        deleteEditFields();
        makeEditFields();
        if (isDisabled()) {
            for (vqEditField* f : {field1_, field2_}) {
                if (f) f->disable();
            }
        }
    }
    redraw();
}

// ---- Focus and enabling ----

void vqDirectionKnob::focusEditField() {
    if (!isDisabled() && field1_) field1_->setFocus(0);
}

bool vqDirectionKnob::takeTabFocus() {
    return vqTabThroughFieldPair(field1_, field2_, false).value_or(false);
}

bool vqDirectionKnob::takeBackTabFocus() {
    return vqTabThroughFieldPair(field1_, field2_, true).value_or(false);
}

void vqDirectionKnob::disable() {
    for (vqEditField* f : {field1_, field2_}) {
        if (f) f->disable();
    }
    vqControl::disable();
}

void vqDirectionKnob::enable() {
    for (vqEditField* f : {field1_, field2_}) {
        if (f) f->enable();
    }
    vqControl::enable();
    redraw();
    updateEditFields();
}

// ---- Geometry ----

void vqDirectionKnob::layOutDial() {
    vqRect c;
    getClientRect(c);
    radius_ = std::max(std::min(c.width() - kLabelColumn, c.height()) / 2, 0);
    centreX_ = c.left() + kLabelColumn + radius_;
    centreY_ = c.top() + radius_;
}

double vqDirectionKnob::pointerAngle(const vqPoint& point) const {
    // y upwards; a point on the centre has no direction and gives acos(0), 90 degrees.
    Vector3 v = normalizeVector3({double(point.x - centreX_), double(centreY_ - point.y), 0.0});
    double angle = std::acos(std::clamp(v[1], -1.0, 1.0)) * kKnobDegrees;
    if (point.x < centreX_) angle = 360.0 - angle;
    return knobDirection(angle);
}

// ---- The mouse ----

void vqDirectionKnob::grabAt(double a) {
    double d1 = knobDirection(value1_), d2 = knobDirection(value2_);
    if (twoValues_ && std::fabs(knobShortestTurn(d2, a)) <= kGrabReach) {
        dragMode_ = kDragSecond;
        grabOffset_ = knobShortestTurn(d2, a);
    }
    // The first value wins when both pointers are near.
    if (std::fabs(knobShortestTurn(d1, a)) <= kGrabReach) {
        dragMode_ = kDragFirst;
        grabOffset_ = knobShortestTurn(d1, a);
    }
    if (dragMode_ != kDragNone) return;
    double turn1 = std::trunc(knobShortestTurn(d1, a));
    if (!twoValues_) {
        value1_ += turn1;
        dragMode_ = kDragFirst;
        return;
    }
    double low = std::min(value1_, value2_), high = std::max(value1_, value2_);
    double dLow = knobDirection(low);
    bool onArc = knobClockwiseTurn(dLow, a) <= knobClockwiseTurn(dLow, knobDirection(high));
    if (high - low > 360.0 || onArc) {
        dragMode_ = kDragBoth;
        grabOffset_ = knobShortestTurn(d1, a);
        return;
    }
    double turn2 = std::trunc(knobShortestTurn(d2, a));
    if (std::fabs(turn1) <= std::fabs(turn2)) {
        value1_ += turn1;
        dragMode_ = kDragFirst;
    } else {
        value2_ += turn2;
        dragMode_ = kDragSecond;
    }
}

vqChangeValue vqDirectionKnob::reportedValue() const {
    if (twoValues_) return Vector2{value1_, value2_};
    return value1_;
}

bool vqDirectionKnob::onMouseDown(vqEvent& event) {
    if (isDisabled()) return false;
    std::shared_ptr<const bool> alive = lifeToken();
    notifyDragBegins(reportedValue());
    if (!*alive) return false;
    press_ = current_ = event.point;
    dragging_ = false;
    dragMode_ = kDragNone;
    grabOffset_ = 0;
    grabAt(pointerAngle(event.point));
    vqControl::onMouseDown(event);
    onMouseMove(event);
    if (!*alive) return false;
    updateEditFields();
    redraw();
    return false;
}

double vqDirectionKnob::dragStep(double& value, bool snap) {
    double target = knobDirection(pointerAngle(current_) - grabOffset_);
    double delta = target - knobDirection(value);
    if (delta > 180.0) {
        delta -= 360.0;
    } else if (delta < -180.0) {
        delta += 360.0;
    }
    value += delta;
    if (snap) knobSnapToQuarter(value);
    return delta;
}

bool vqDirectionKnob::onMouseMove(vqEvent& event) {
    if (isDisabled()) return false;
    vqControl::onMouseMove(event);
    if (!isMouseDown()) return false;
    // The drag starts once the pointer has left the press point.
    if (!dragging_) {
        if (event.point == press_) return false;
        dragging_ = true;
    }
    current_ = event.point;
    bool snap = !event.shiftDown;
    switch (dragMode_) {
        case kDragFirst: dragStep(value1_, snap); break;
        case kDragBoth: value2_ += dragStep(value1_, snap); break;
        case kDragSecond: dragStep(value2_, snap); break;
        default: break;
    }
    redraw();
    updateEditFields();
    if (vqShell().realtimeSliders() != event.shiftDown) notifyDragContinues(reportedValue());
    return false;
}

bool vqDirectionKnob::onMouseUp(vqEvent& event) {
    if (isDisabled()) {
        notifyDragEnds(reportedValue());
        return false;
    }
    dragging_ = false;
    dragMode_ = kDragNone;
    std::shared_ptr<const bool> alive = lifeToken();
    // The angle is what the parent hears: the release ends the press without a click.
    suppressClick_ = true;
    vqControl::onMouseUp(event);
    if (!*alive) return false;
    suppressClick_ = false;
    notifyDragEnds(reportedValue());
    if (!*alive) return false;
    updateEditFields();
    return false;
}

// ---- Typing ----

bool vqDirectionKnob::onControlChange(vqControl& control, const vqControlChange& change) {
    if (&control != field1_ && &control != field2_)
        return vqControl::onControlChange(control, change);
    if (const vqTabOut* tab = change.get<vqTabOut>()) {
        // Both fields carry the knob's id, so the tab list cannot tell which one sent the Tab:
        // the one with the focus did. Past the last field the walk comes round to the first, as
        // it does in a tab list.
        if (!vqTabThroughFieldPair(field1_, field2_, tab->backwards).value_or(true)) {
            vqEditField* wrap = tab->backwards && field2_ ? field2_ : field1_;
            if (wrap) wrap->setFocus(0);
        }
        return true;
    }
    if (!change.holds<std::string>()) return false;
    double typed = 0;
    if (field1_ && knobReadField(field1_, typed)) value1_ = typed;
    if (field2_ && knobReadField(field2_, typed)) value2_ = typed;
    redraw();
    notifyChange(reportedValue());
    return true;
}

// ---- Drawing ----

void vqDirectionKnob::drawArc(vqDevice& device) {
    platform::Canvas* canvas = device.getDC();
    if (!canvas) return;
    // From the lower value's direction clockwise to the higher one's: the arc a press grabs.
    double low = std::min(value1_, value2_), high = std::max(value1_, value2_);
    double from = knobDirection(low);
    double sweep = high - low >= 360.0 ? 360.0 : knobClockwiseTurn(from, knobDirection(high));
    bool both = dragging_ && dragMode_ == kDragBoth;
    vqColor color = both ? knobColor(23, 49, 190) : knobColor(45, 98, 232);
    vqPen pen(4, &color);
    pen.selectInto(&device);
    int r = std::max(radius_ - 3, 0);
    // Screen angles run counter-clockwise from the right; ours clockwise from the top.
    double start = 90.0 - from;
    double rad = start / kKnobDegrees;
    canvas->moveTo(centreX_ + int(std::lround(r * std::cos(rad))),
                   centreY_ - int(std::lround(r * std::sin(rad))));
    canvas->arc(centreX_, centreY_, r, start, -sweep);
    pen.deselect();
}

void vqDirectionKnob::drawPointer(vqDevice& device, double value, int red, int green, int blue) {
    auto at = [&](double degrees, double reach) {
        double rad = degrees / kKnobDegrees;
        return vqPoint(centreX_ + int(std::lround(reach * radius_ * std::sin(rad))),
                       centreY_ - int(std::lround(reach * radius_ * std::cos(rad))));
    };
    double d = knobDirection(value);
    vqPoint corners[3] = {at(d, 0.9), at(d - 25.0, 0.4), at(d + 25.0, 0.4)};
    vqRegion region(corners, 3);
    vqColor color = knobColor(red, green, blue);
    device.fillRegion(region, vqBrush(color));
    device.frameRegion(region, vqBrush(color));
}

bool vqDirectionKnob::draw(vqEvent&) {
    vqOffscreenDevice buffer(this);
    drawBackground(buffer);
    layOutDial();
    int corner = 4 - radius_;
    if (isDisabled()) {
        disabledDial_->draw(buffer, centreX_ + corner, centreY_ + corner, 0);
    } else {
        vqFont font(0);
        font.selectInto(&buffer);
        buffer.setTextBrush(platform::Rgb{0, 0, 0});
        int top = field1_ ? 0 : centreY_ - 6;
        buffer.drawTextTransparent(getName(), vqRect(10, top, 85, top + 15), 0, true);
        font.deselect();
        dial_->draw(buffer, centreX_ + corner, centreY_ + corner, 0);
        if (twoValues_) {
            drawArc(buffer);
            drawPointer(buffer, value2_, 205, 0, 0);
        }
        drawPointer(buffer, value1_, 45, 164, 0);
    }
    vqPaintDevice device(this);
    buffer.copyToDevice(device);
    return true;
}
