// The rotation editor: dial geometry, hit test, dragging, typed angles and drawing.

#include "toolkit/controls/vq_rotation_editor.h"

#include <algorithm>
#include <cmath>

#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/graphics/vq_device.h"
#include "toolkit/graphics/vq_offscreen_device.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit/window/vq_loops.h"

namespace {

// The rings are ellipses 0.45 of the dial's radius across; the tests scale the short axis up.
constexpr double kRingStretch = 1 / 0.45;
constexpr double kRingBand = 0.35;
constexpr double kReach = 1.1;

}  // namespace

vqRotation::vqRotation(const vqRect& rect, vqWindow* parent, int id,
                       const vqRotationOptions& options)
    : vqAxisEditor(rect, parent, id, options.label, options.angles, kFirstDialPicture),
      labelWidth_(options.labelWidth) {
    const int labelWidth = options.labelWidth;
    vqRect c;
    getClientRect(c);
    int l = c.left(), t = c.top(), r = c.right(), b = c.bottom();
    int d = std::max(std::min(r - labelWidth - l, b - t), 0);
    radius_ = d / 2;
    centreX_ = labelWidth + radius_ + l - 9;
    centreY_ = radius_ + t + 1;
    if (options.withFields) makeFields(centreX_ - 15, centreY_ + radius_ + 4, 37, 18);
}

vqRotation::~vqRotation() = default;

int vqRotation::hitTestPress() {
    double dx = current_.x - centreX_, dy = current_.y - centreY_;
    double R = radius_;
    double r = std::sqrt(dx * dx + dy * dy);
    if (r > kReach * R) return kNothing;
    if (std::fabs(r - R) <= kRingBand * R) return kRim;
    double sy = dy * kRingStretch, sx = dx * kRingStretch;
    if (std::fabs(std::sqrt(dx * dx + sy * sy) - R) <= kRingBand * R) return kFlatRing;
    if (std::fabs(std::sqrt(sx * sx + dy * dy) - R) <= kRingBand * R) return kUprightRing;
    return kBall;
}

bool vqRotation::applyDrag() {
    double hx = current_.x - press_.x, vy = current_.y - press_.y;
    switch (grabbed_) {
        case kBall:
            if (vqIsControlKeyDown()) {
                values_[2] = start_[2] + hx;
            } else {
                values_[0] = start_[0] + vy;
                values_[1] = start_[1] + hx;
            }
            return true;
        case kUprightRing: values_[0] = start_[0] + vy; return true;
        case kFlatRing: values_[1] = start_[1] + hx; return true;
        case kRim: values_[2] = start_[2] - hx; return true;
        default: return false;
    }
}

bool vqRotation::onControlChange(vqControl& control, const vqControlChange& change) {
    bool fromField = false;
    for (vqEditField* field : fields_)
        fromField = fromField || &control == field;
    if (!fromField) return vqAxisEditor::onControlChange(control, change);
    if (const vqTabOut* tab = change.get<vqTabOut>()) {
        if (!isDisabled()) notifyChange(*tab);
        return true;
    }
    if (!change.holds<std::string>()) return false;
    bool changed = false;
    for (int i = 0; i < kAxes; ++i) {
        double typed = values_[i];
        if (fields_[i] && readField(fields_[i], typed) && typed != values_[i]) {
            values_[i] = typed;
            changed = true;
        }
    }
    if (isHidden() || !changed) return true;
    redraw();
    notifyChange(values());
    return true;
}

bool vqRotation::draw(vqEvent&) {
    vqOffscreenDevice buffer(this);
    drawBackground(buffer);
    vqRect c;
    getClientRect(c);
    vqFont font(0);
    font.selectInto(&buffer);
    // A disabled editor shows its name in grey over the background, without the dial.
    buffer.setTextBrush(isDisabled() ? platform::Rgb{100, 100, 100} : platform::Rgb{0, 0, 0});
    if (!isDisabled()) {
        pictures_[grabbed_]->draw(buffer, 40, 0, 0);
        showValuesInFields();
    }
    buffer.drawTextTransparent(getName(), vqRect(0, c.top(), labelWidth_ + 5, c.bottom()), 0,
                               true);
    if (!isDisabled() && fields_[0]) {
        const char* letters[kAxes] = {"X", "Y", "Z"};
        for (int i = 0; i < kAxes; ++i) {
            int x = centreX_ - 26, y = centreY_ + radius_ + 7 + 18 * i;
            buffer.drawTextTransparent(letters[i], vqRect(x, y, x + 9, y + 16), 0, false);
        }
    }
    font.deselect();
    vqPaintDevice device(this);
    buffer.copyToDevice(device);
    return true;
}
