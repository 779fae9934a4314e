// The numeric slider: values and their limits, the pixel mappings (linear and knee), dragging,
// typing, keys and drawing.

#include "toolkit/controls/vq_slider.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_field_pair_focus.h"
#include "toolkit/window/vq_shell_services.h"
#include "toolkit/graphics/vq_device.h"
#include "toolkit/graphics/vq_drawing_helpers.h"
#include "toolkit/graphics/vq_offscreen_device.h"
#include "toolkit/window/vq_keys.h"
#include "toolkit/window/vq_loops.h"

namespace {

constexpr int kFieldWidth = 30;
constexpr int kFieldHeight = 16;
constexpr int kMovedFieldWidth = 35;
constexpr double kUnclampedFieldLimit = 400000000.0;

// Digits after the point for a displayed value: the format's one precision digit.
int precision(int decimals) {
    return std::clamp(decimals, 0, 9);
}

// The whole part of a value as text ("%d" of the truncated value, safe for any double).
std::string wholeText(double value) {
    double t = std::trunc(value);
    if (t == 0) t = 0;  // no "-0"
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", t);
    return text;
}

// The number at the start of a field's text; false (nothing taken) when there is none.
bool readField(vqEditField* field, double& out) {
    char text[vqEditField::kReadLimit] = {};
    field->getText(text);
    float f = 0;
    if (std::sscanf(text, "%f", &f) != 1) return false;
    out = f;
    return true;
}

}  // namespace

vqSlider::vqSlider(const vqRect& rect, vqWindow* parent, int id, const vqSliderOptions& o)
    : vqControl(rect, parent, o.label ? o.label : "", id),
      minimum_(o.minimum),
      maximum_(o.maximum),
      hardMin_(o.minimum),
      hardMax_(o.maximum),
      labelStyle_(o.labelStyle),
      value_(o.value),
      decimals_(o.decimals) {
    if (o.kneeScale) {
        knee_ = true;
        kneeValue_ = o.knee == 0 ? o.minimum + (o.maximum - o.minimum) / 10 : o.knee;
        makeKneeCurve();
    }
    double_ = o.doubleSlider;
    mayCross_ = o.handlesMayCross;
    spanGrip_ = o.spanGrip;
    second_ = o.secondValue;
    create();
    if (o.withFields) {
        vqRect c;
        getClientRect(c);
        field1_ = makeField(c.width() - (double_ ? 80 : 40));
        if (double_) field2_ = makeField(c.width() - 40);
    }
    updateEditFields();
}

vqSlider::~vqSlider() {
    deleteFields();
    delete curve_;
}

void vqSlider::initialize() {
    vqControl::initialize();
    minimum_ = maximum_ = value_ = second_ = 0;
    pos1_ = pos2_ = 0;
    labelWidth_ = -1;
    clampMin_ = clampMax_ = true;
    knee_ = false;
    delete curve_;
    curve_ = nullptr;
    double_ = false;
    maxSpan_ = kNoSpan;
    dragMode_ = kDragNone;
    deleteFields();
}

// ---- Fields ----

vqEditField* vqSlider::makeField(int x) {
    auto* field = new vqEditField(vqRect(x, 0, x + kFieldWidth, kFieldHeight), this, getId(),
                                  {.digitsOnly = true});
    if (decimals_ >= 1) field->setStepValues(0.1, 0.01, 0.5);
    if (clampMin_) field->setMinimum(minimum_);
    if (clampMax_) field->setMaximum(maximum_);
    return field;
}

void vqSlider::deleteFields() {
    delete field1_;
    delete field2_;
    field1_ = field2_ = nullptr;
}

void vqSlider::updateEditFields() {
    auto write = [this](vqEditField* field, double& value) {
        if (!field) return;
        char text[64];
        if (decimals_ == 0) {
            value = value >= 0 ? std::trunc(value + 0.5) : std::trunc(value - 0.5);
            std::snprintf(text, sizeof text, "%s", wholeText(value).c_str());
        } else {
            std::snprintf(text, sizeof text, "%g", value);
        }
        field->setText(text);
    };
    write(field1_, value_);
    write(field2_, second_);
}

std::string vqSlider::drawnFieldText(double value) const {
    if (decimals_ < 1) return wholeText(value);
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", precision(decimals_), value);
    std::string s = text;
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return s;
}

std::string vqSlider::labelValueText(double value) const {
    if (decimals_ < 1) return wholeText(value);
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", precision(decimals_), value);
    return text;
}

// ---- Values and limits ----

void vqSlider::setValueRaw(double value) {
    value_ = value;
    redraw();
}

void vqSlider::setSecondValue(double value) {
    second_ = value;
    if (double_ && !mayCross_) second_ = std::max(second_, value_);
    redraw();
}

void vqSlider::setClampToHardLimits(bool on) {
    clampMin_ = clampMax_ = on;
}

void vqSlider::setClampMinimum(bool on) {
    clampMin_ = on;
    for (vqEditField* f : {field1_, field2_}) {
        if (f) f->setMinimum(on ? minimum_ : -kUnclampedFieldLimit);
    }
}

void vqSlider::setClampMaximum(bool on) {
    clampMax_ = on;
    for (vqEditField* f : {field1_, field2_}) {
        if (f) f->setMaximum(on ? maximum_ : kUnclampedFieldLimit);
    }
}

void vqSlider::setHardLimits(double low, double high) {
    setHardMinimum(low);
    setHardMaximum(high);
}

void vqSlider::setHardMinimum(double x) {
    hardMin_ = x;
    clampMin_ = true;
}

void vqSlider::setHardMaximum(double x) {
    hardMax_ = x;
    clampMax_ = true;
}

void vqSlider::clampToHardLimits() {
    for (double* v : {&value_, &second_}) {
        if (clampMin_ && *v < hardMin_) *v = hardMin_;
        if (clampMax_ && *v > hardMax_) *v = hardMax_;
    }
}

void vqSlider::setSnapValue(int value) {
    snap_ = true;
    snapValue_ = value;
}

void vqSlider::setMinimum(double x) {
    minimum_ = x;
    value_ = std::max(value_, x);
    redraw();
}

void vqSlider::setMaximum(double x) {
    maximum_ = x;
    value_ = std::min(value_, x);
    redraw();
}

void vqSlider::setNumberFormat(int decimals) {
    decimals_ = decimals;
    redraw();
}

void vqSlider::setRange(double minimum, double maximum, int decimals) {
    minimum_ = minimum;
    maximum_ = maximum;
    decimals_ = decimals;
    if (value_ < minimum) value_ = minimum;
    if (value_ > maximum) value_ = maximum;
    for (vqEditField* f : {field1_, field2_}) {
        if (!f) continue;
        if (clampMin_) f->setMinimum(minimum);
        if (clampMax_) f->setMaximum(maximum);
    }
    redraw();
}

void vqSlider::clampIntoRange(double& v) const {
    // A range given backwards still clamps into the interval between its ends.
    v = std::clamp(v, std::min(minimum_, maximum_), std::max(minimum_, maximum_));
}

void vqSlider::setShowScale(bool on) {
    showScale_ = on;
    redraw();
}

void vqSlider::setHandlesBelowTrack(bool on) {
    handlesBelow_ = on;
    redraw();
}

void vqSlider::setShowSpanGrip(bool on) {
    spanGrip_ = on;
    redraw();
}

void vqSlider::applySpan(bool secondFollows) {
    if (!double_ || !(maxSpan_ > kNoSpan)) return;
    double lead = secondFollows ? value_ : second_;
    double& follow = secondFollows ? second_ : value_;
    if (follow < lead && lead - follow > maxSpan_) {
        follow = lead - maxSpan_;
    } else if (follow > lead && follow - lead > maxSpan_) {
        follow = lead + maxSpan_;
    }
}

void vqSlider::setMaximumSpan(double span) {
    maxSpan_ = span;
    if (span > kNoSpan && double_) applySpan(true);
    redraw();
}

void vqSlider::setKneeScale(bool on, double knee) {
    knee_ = on;
    if (!on) return;  // the curve is kept, only no longer used
    kneeValue_ = knee == 0 ? minimum_ + (maximum_ - minimum_) / 10 : knee;
    makeKneeCurve();
}

void vqSlider::makeKneeCurve() {
    delete curve_;
    curve_ = new vqKneeCurve;
    curve_->outMin = minimum_;
    curve_->outRange = maximum_ - minimum_;
    curve_->p = std::exp(0.5 * std::log((maximum_ - minimum_) / (kneeValue_ - minimum_)));
}

bool vqSlider::kneeUsable() const {
    // A knee at or below the minimum, or a curve over an empty range, has no halves to map.
    return knee_ && curve_ && kneeValue_ > minimum_ && curve_->outRange > 0 &&
           std::isfinite(curve_->p) && curve_->p > 0 && curve_->inScale != 0;
}

void vqSlider::setDoubleSlider(bool on) {
    double_ = on;
    vqRect c;
    getClientRect(c);
    if (on) {
        if (!mayCross_) second_ = std::max(value_, second_);
        if (field1_ && !field2_) {
            deleteFields();
            field1_ = makeField(c.width() - 80);
            field2_ = makeField(c.width() - 40);
            updateEditFields();
        }
    } else if (field2_) {
        deleteFields();
        field1_ = makeField(c.width() - 40);
        updateEditFields();
    }
    if (isDisabled()) {
        for (vqEditField* f : {field1_, field2_}) {
            if (f) f->disable();
        }
    }
    redraw();
}

// ---- Geometry ----

bool vqSlider::low() {
    vqRect c;
    getClientRect(c);
    return c.height() <= 7;
}

int vqSlider::labelWidth() {
    if (labelWidth_ < 0) {
        if (labelStyle_ == 1) {
            labelWidth_ = 10;
        } else if (labelStyle_ == 0) {
            if (getName()[0] == '\0') {
                labelWidth_ = 6;
            } else {
                vqOffscreenDevice measure(this);
                vqFont font(0);
                font.selectInto(&measure);
                labelWidth_ = measure.getTextWidth(getName()) + 10;
                font.deselect();
            }
        }
    }
    return labelWidth_;
}

int vqSlider::getTrackLeft() {
    return low() ? 6 : labelWidth();
}

int vqSlider::getTrackRight() {
    vqRect c;
    getClientRect(c);
    return c.width() - (low() ? 6 : 10);
}

int vqSlider::getTrackY() {
    vqRect c;
    getClientRect(c);
    return handlesBelow_ ? c.height() - 8 : c.height();
}

int vqSlider::getHandleLeft(bool first) {
    return positionFromValue(first) - (handlesBelow_ ? 5 : 4);
}

int vqSlider::getHandleRight(bool first) {
    return positionFromValue(first) + (handlesBelow_ ? 6 : 5);
}

int vqSlider::getHandleTop() {
    if (handlesBelow_) return getTrackY() + 5;
    vqRect c;
    getClientRect(c);
    return c.height() - 6;
}

int vqSlider::positionFromValue(bool first) {
    double v = first ? value_ : second_;
    double range = maximum_ - minimum_;
    int left = getTrackLeft(), right = getTrackRight();
    double length = right - left;
    double x = left;
    if (kneeUsable() && length > 0) {
        const vqKneeCurve& k = *curve_;
        if (v < minimum_) {
            x = left;
        } else if (v < kneeValue_) {
            x = left + length * 0.5 * (v - minimum_) / (kneeValue_ - minimum_);
        } else {
            double t = (v - k.outMin) / k.outRange;
            x = left + length * (k.inOffset + k.inScale * std::pow(t, 1.0 / k.p));
        }
    } else if (range != 0 && length > 0) {
        x = left + (v - minimum_) * length / range;
    }
    if (!(x <= right)) x = std::isnan(x) ? left : right;
    if (x < left) x = left;
    return int(x);
}

double vqSlider::valueAt(int x) {
    double d = x - getTrackLeft();
    double length = getTrackLength();
    double range = maximum_ - minimum_;
    double v = minimum_;
    if (length > 0 && range != 0) {
        if (kneeUsable()) {
            const vqKneeCurve& k = *curve_;
            double t = d / length;
            if (d <= 0) {
                v = minimum_;
            } else if (t < 0.5) {
                v = minimum_ + 2 * t * (kneeValue_ - minimum_);
            } else {
                v = k.outMin + k.outRange * std::pow((t - k.inOffset) / k.inScale, k.p);
                if (v < 1.0) v = 1.0;
            }
        } else {
            v = minimum_ + range * d / length;
        }
    }
    if (snap_ && std::fabs(v - snapValue_) < 3.0) v = snapValue_;
    return v;
}

void vqSlider::valueFromPosition(bool first) {
    if (first) {
        value_ = valueAt(pos1_);
    } else {
        second_ = valueAt(pos2_);
    }
}

// ---- Focus and enabling ----

void vqSlider::setRect(const vqRect& rect) {
    vqControl::setRect(rect);
    if (!field1_ && !field2_) return;
    vqRect c;
    getClientRect(c);
    int x0 = c.width() - (field2_ ? 80 : 40);
    if (field1_) field1_->setRect(vqRect(x0, 0, x0 + kMovedFieldWidth, kFieldHeight));
    if (field2_) field2_->setRect(vqRect(x0 + 40, 0, x0 + 40 + kMovedFieldWidth, kFieldHeight));
    updateEditFields();
}

void vqSlider::setFocus(int how) {
    if (!isDisabled() && field1_) field1_->setFocus(how);
}

bool vqSlider::takeTabFocus() {
    // Without fields the slider itself takes the focus, for its arrow keys.
    if (std::optional<bool> taken = vqTabThroughFieldPair(field1_, field2_, false)) return *taken;
    return vqControl::takeTabFocus();
}

bool vqSlider::takeBackTabFocus() {
    if (std::optional<bool> taken = vqTabThroughFieldPair(field1_, field2_, true)) return *taken;
    return vqControl::takeBackTabFocus();
}

void vqSlider::disable() {
    for (vqEditField* f : {field1_, field2_}) {
        if (f) f->disable();
    }
    vqControl::disable();
}

void vqSlider::enable() {
    for (vqEditField* f : {field1_, field2_}) {
        if (f) f->enable();
    }
    vqControl::enable();
}

// ---- The mouse ----

vqChangeValue vqSlider::reportedValue() const {
    if (double_) return Vector2{value_, second_};
    return value_;
}

bool vqSlider::onMouseDown(vqEvent& event) {
    if (isDisabled()) return false;
    std::shared_ptr<const bool> alive = lifeToken();
    notifyDragBegins(reportedValue());
    if (!*alive) return false;
    int x = event.point.x;
    pressX_ = lastX_ = x;
    int p1 = positionFromValue(true);
    // A press on the first handle grabs it where it was taken; a press beside it moves it there.
    if (getHandleLeft(true) < x && x < getHandleRight(true)) {
        moving_ = false;
        grabOffset_ = p1 - x;
    } else {
        moving_ = true;
        grabOffset_ = 0;
    }
    vqControl::onMouseDown(event);
    if (!double_) {
        dragMode_ = kDragFirst;
        keyMovesFirst_ = true;
        onMouseMove(event);
        return false;
    }
    dragMode_ = kDragNone;
    grabOffset_ = 0;
    int p2 = positionFromValue(false);
    auto grab = [&](int mode, int offset) {
        dragMode_ = mode;
        grabOffset_ = offset;
        if (mode != kDragBoth) keyMovesFirst_ = mode == kDragFirst;
        if (*alive) onMouseMove(event);
    };
    if (value_ == second_ && value_ == minimum_) {
        // Both handles stacked at the left end: only the second can move away.
        grab(kDragSecond, p2 - x);
    } else if (getHandleLeft(true) <= x && x <= getHandleRight(true)) {
        grab(kDragFirst, p1 - x);
    } else if (getHandleLeft(false) <= x && x <= getHandleRight(false)) {
        grab(kDragSecond, p2 - x);
    }
    if (*alive && spanGrip_ && dragMode_ == kDragNone) {
        int mid = (p1 + p2) / 2;
        if (mid - 1 <= x && x <= mid + 4) {
            grabOffset2_ = p2 - x;
            grab(kDragBoth, p1 - x);
        }
    }
    if (*alive) redraw();
    return false;
}

bool vqSlider::dragTo(int x) {
    double before1 = value_, before2 = second_;
    int mode = double_ ? dragMode_ : kDragFirst;
    switch (mode) {
        case kDragFirst:
            pos1_ = x + grabOffset_;
            valueFromPosition(true);
            clampIntoRange(value_);
            if (double_ && !mayCross_ && second_ < value_) value_ = second_;
            applySpan(true);
            break;
        case kDragSecond:
            pos2_ = x + grabOffset_;
            valueFromPosition(false);
            clampIntoRange(second_);
            if (!mayCross_ && value_ > second_) second_ = value_;
            applySpan(false);
            break;
        case kDragBoth: {
            double d = second_ - value_;
            bool reversed = d < 0;
            pos1_ = x + grabOffset_;
            pos2_ = x + grabOffset2_;
            valueFromPosition(true);
            valueFromPosition(false);
            // The pair keeps its distance; at either end of the range the leading one stops.
            if (!reversed) {
                if (value_ <= minimum_) {
                    value_ = minimum_;
                    second_ = minimum_ + d;
                } else if (second_ >= maximum_) {
                    second_ = maximum_;
                    value_ = maximum_ - d;
                }
            } else {
                if (value_ >= maximum_) {
                    value_ = maximum_;
                    second_ = maximum_ + d;
                } else if (second_ <= minimum_) {
                    second_ = minimum_;
                    value_ = minimum_ - d;
                }
            }
            break;
        }
        default:
            return false;
    }
    lastX_ = x;
    return value_ != before1 || second_ != before2;
}

void vqSlider::reportDragChange() {
    redraw();
    updateEditFields();
    if (vqShell().realtimeSliders() != vqIsShiftKeyDown()) notifyDragContinues(reportedValue());
}

bool vqSlider::onMouseMove(vqEvent& event) {
    if (isDisabled()) return false;
    vqControl::onMouseMove(event);
    if (!isMouseDown()) return false;
    if (!moving_) {
        if (event.point.x == pressX_) return false;
        moving_ = true;
    }
    if (dragTo(event.point.x)) reportDragChange();
    return false;
}

bool vqSlider::onMouseUp(vqEvent& event) {
    if (isDisabled()) {
        // Disabled during a drag: the parent still hears it end.
        notifyDragEnds(reportedValue());
        return false;
    }
    dragMode_ = kDragNone;
    bool suppressed = suppressClick_;
    suppressClick_ = true;
    std::shared_ptr<const bool> alive = lifeToken();
    vqControl::onMouseUp(event);
    if (!*alive) return false;
    suppressClick_ = suppressed;
    notifyDragEnds(reportedValue());
    return false;
}

// ---- Keys ----

// Left and Right move the handle last pressed by one pixel of the track, through the same
// mapping, limits and pairing rules as a drag; the parent hears the new value.
bool vqSlider::onKeyDown(vqEvent& event) {
    const int key = event.keyCode();
    if (isDisabled() || (key != vqkeys::kLeft && key != vqkeys::kRight)) {
        return vqControl::onKeyDown(event);
    }
    bool first = !double_ || keyMovesFirst_;
    int step = key == vqkeys::kLeft ? -1 : 1;
    int from = positionFromValue(first);
    int savedMode = dragMode_, savedOffset = grabOffset_;
    dragMode_ = first ? kDragFirst : kDragSecond;
    grabOffset_ = 0;
    bool changed = dragTo(from + step);
    dragMode_ = savedMode;
    grabOffset_ = savedOffset;
    if (changed) {
        redraw();
        updateEditFields();
        notifyChange(reportedValue());
    }
    return false;
}

// ---- Typing ----

bool vqSlider::onControlChange(vqControl& control, const vqControlChange& change) {
    if (&control != field1_ && &control != field2_)
        return vqControl::onControlChange(control, change);
    if (const vqTabOut* tab = change.get<vqTabOut>()) {
        notifyChange(*tab);
        return true;
    }
    if (!change.holds<std::string>()) return false;
    // A first value that moved by more than 1.0 leads; otherwise the second one does.
    bool firstChanged = false;
    double typed = 0;
    if (field1_ && readField(field1_, typed)) {
        firstChanged = std::fabs(value_ - typed) > 1.0;
        value_ = typed;
    }
    if (field2_ && readField(field2_, typed)) second_ = typed;
    if (double_ && !mayCross_ && second_ < value_) {
        if (firstChanged) {
            value_ = second_;
        } else {
            second_ = value_;
        }
    }
    if (double_ && maxSpan_ > kNoSpan) {
        applySpan(firstChanged);
        updateEditFields();
    }
    updateEditFields();
    redraw();
    notifyChange(reportedValue());
    return true;
}

// ---- Drawing ----

void vqSlider::drawTrack(vqDevice& device) {
    int ty = getTrackY();
    vqDrawLine(device, vqGreyColor(0), getTrackLeft(), ty, getTrackRight() + 1, ty);
}

void vqSlider::drawSlider(vqDevice& device, bool first) {
    int pos = positionFromValue(first);
    int left = getHandleLeft(first), right = getHandleRight(first);
    int top = getHandleTop(), ty = getTrackY();
    vqPoint corners[4] = {vqPoint(pos, ty), vqPoint(left - 1, top + 1), vqPoint(right + 1, top + 1),
                          vqPoint(pos, ty)};
    vqRegion region(corners, 4);
    int level = first ? (dragMode_ == kDragFirst ? 196 : 228)
                      : (dragMode_ == kDragSecond ? 96 : 128);
    device.fillRegion(region, vqBrush(vqGreyColor(level)));
    device.frameRegion(region, vqBrush(vqColor(6)));
    if (handlesBelow_) {
        vqDrawLine(device, vqColor(5), left + 1, top + 1, right + 1, top + 1);
    } else {
        vqDrawLine(device, vqColor(5), left, top, right + 2, top);
    }
}

void vqSlider::drawHandleMarker(vqDevice& device) {
    int m = (positionFromValue(true) + positionFromValue(false)) / 2 - 1;
    int ty = getTrackY();
    device.frameRect(vqRect(m - 1, ty - 3, m + 3, ty + 5), vqBrush(vqGreyColor(0)));
    bool pressed = isMouseDown() && dragMode_ == kDragBoth;
    device.fillRect(vqRect(m, ty - 2, m + 2, ty + 4), vqBrush(vqGreyColor(pressed ? 128 : 204)));
    vqColor shadow = vqGreyColor(160);
    vqPen pen(1, &shadow);
    pen.selectInto(&device);
    device.moveTo(m + 3, ty - 2);
    device.lineTo(m + 3, ty + 5);
    device.lineTo(m - 1, ty + 5);
    pen.deselect();
}

void vqSlider::drawScale(vqDevice& device) {
    int ty = getTrackY();
    vqColor black = vqGreyColor(0);
    vqPen pen(1, &black);
    pen.selectInto(&device);
    for (int x : {getTrackLeft(), (getTrackLeft() + getTrackRight()) / 2, getTrackRight()}) {
        device.moveTo(x, ty - 3);
        device.lineTo(x, ty);
    }
    pen.deselect();
}

void vqSlider::drawLabel(vqDevice& device, const vqRect& client) {
    platform::Rgb previous = device.getTextBrush();
    device.setTextBrush(isDisabled() ? platform::Rgb{100, 100, 100} : platform::Rgb{0, 0, 0});
    vqFont font(0);
    font.selectInto(&device);
    if (labelStyle_ == 0 && !low() && getName()[0] != '\0') {
        vqRect label(0, 0, labelWidth(), client.height());
        device.drawTextTransparent(getName(), label, kTextVerticalCenter, true);
    } else if (labelStyle_ == 1) {
        std::string text = getName();
        if (!field1_) text += ": " + labelValueText(value_);
        int x = labelWidth() - 4;
        device.drawTextTransparent(text.c_str(), vqRect(x, 0, client.width(), client.height()),
                                   0, true);
        if (!field1_ && double_) {
            device.drawTextTransparent(labelValueText(second_).c_str(),
                                       vqRect(client.width() - 30, 0, client.width(),
                                              client.height()),
                                       0, true);
        }
    }
    font.deselect();
    device.setTextBrush(previous);
}

bool vqSlider::draw(vqEvent&) {
    vqOffscreenDevice buffer(this);
    vqRect client;
    getClientRect(client);
    client.moveToOrigin();
    vqColor background(1);
    buffer.setBackgroundColor(background);
    buffer.fillRect(client, vqBrush(background));
    drawBackground(buffer);
    labelWidth();
    drawLabel(buffer, client);
    if (field1_) field1_->setText(drawnFieldText(value_).c_str());
    if (field2_) field2_->setText(drawnFieldText(second_).c_str());
    drawTrack(buffer);
    if (showScale_) drawScale(buffer);
    if (!isDisabled()) {
        if (double_) {
            if (spanGrip_) drawHandleMarker(buffer);
            drawSlider(buffer, false);
        }
        drawSlider(buffer, true);
    }
    vqPaintDevice device(this);
    buffer.copyToDevice(device);
    return true;
}
