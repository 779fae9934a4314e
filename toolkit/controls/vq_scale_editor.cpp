// The scale editor: box geometry, hit test, dragging, typed values and drawing.

#include "toolkit/controls/vq_scale_editor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/graphics/vq_device.h"
#include "toolkit/graphics/vq_offscreen_device.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit/window/vq_loops.h"

namespace {

// A press within this many pixels of an edge grabs the edge.
constexpr int kEdgeReach = 2;
constexpr double kFullDrag = 200.0;

bool near(int a, int b) {
    return std::abs(a - b) <= kEdgeReach;
}

bool within(int v, int low, int high) {
    return low <= v && v <= high;
}

}  // namespace

vqScale::vqScale(const vqRect& rect, vqWindow* parent, int id, const vqScaleOptions& options)
    : vqAxisEditor(rect, parent, id, options.label, options.scale, kFirstBoxPicture),
      nameWidth_(rect.width()) {
    showOnSet_ = true;
    vqRect c;
    getClientRect(c);
    int l = c.left(), t = c.top(), r = c.right(), b = c.bottom();
    fieldX_ = r - 33;
    int h = (b - t - 20) / 2;
    fieldY_ = h - 8;
    side_ = int((r - l - 40) * 0.5);
    int s = side_, d = s / 2;
    boxX_ = d + 2;
    boxY_ = int(s * 0.167 + h + 20);
    int x0 = boxX_, y0 = boxY_;
    corners_[0] = {x0 - d, y0 - d};
    corners_[1] = {x0, y0 - 2 * d};
    corners_[2] = {x0 + s - 1, y0 - 2 * d};
    corners_[3] = {x0 + s - 1, y0 + s - 2 * d - 1};
    corners_[4] = {x0 + d, y0 + d};
    corners_[5] = {x0 - d, y0 + d};
    corners_[6] = {x0 + d, y0 - d};
    if (options.withFields) makeFields(fieldX_, fieldY_, 30, 20);
}

vqScale::~vqScale() = default;

int vqScale::hitTestPress() {
    int px = current_.x, py = current_.y;
    const vqPoint* c = corners_;
    if ((near(py, c[1].y) && within(px, c[1].x, c[2].x)) ||
        (near(py, c[0].y) && within(px, c[0].x, c[6].x)) ||
        (near(py, c[5].y) && within(px, c[5].x, c[4].x))) {
        return kHorizontalEdge;
    }
    if ((near(px, c[0].x) && within(py, c[0].y, c[5].y)) ||
        (near(px, c[6].x) && within(py, c[6].y, c[4].y)) ||
        (near(px, c[2].x) && within(py, c[2].y, c[3].y))) {
        return kVerticalEdge;
    }
    // The 45° edges through the front corners, each up and right to its back corner.
    auto receding = [&](const vqPoint& front, const vqPoint& back) {
        return std::abs(px + py - front.x - front.y - 1) <= kEdgeReach &&
               within(px, front.x, back.x) && within(py, back.y, front.y);
    };
    if (receding(c[0], c[1]) || receding(c[6], c[2]) || receding(c[4], c[3])) {
        return kRecedingEdge;
    }
    if (within(px, c[0].x, c[3].x) && within(py, c[1].y, c[5].y)) return kInside;
    return kNothing;
}

double vqScale::factorFor(int amount) {
    if (amount >= 0) return 1 + amount / kFullDrag;
    return 1 - std::min(std::abs(amount), int(kFullDrag)) / kFullDrag;
}

bool vqScale::applyDrag() {
    int hx = current_.x - press_.x;
    int vy = press_.y - current_.y;
    int a = 0;
    if (grabbed_ == kHorizontalEdge) {
        a = hx;
    } else if (grabbed_ == kVerticalEdge) {
        a = vy;
    } else if (hx == 0) {
        a = vy;
    } else if (std::abs(hx) != std::abs(vy)) {
        a = std::abs(hx) > std::abs(vy) ? hx : vy;
    } else {
        a = std::min(hx, vy);  // equal magnitudes: the shrinking one when they disagree
    }
    double f = factorFor(a);
    switch (grabbed_) {
        case kInside:
            if (vqIsControlKeyDown()) {
                values_[0] = values_[1] = values_[2] = start_[0] * f;
            } else {
                for (int i = 0; i < kAxes; ++i)
                    values_[i] = start_[i] * f;
            }
            return true;
        case kHorizontalEdge: values_[0] = start_[0] * f; return true;
        case kVerticalEdge: values_[1] = start_[1] * f; return true;
        case kRecedingEdge: values_[2] = start_[2] * f; return true;
        default: return false;
    }
}

bool vqScale::onControlChange(vqControl& control, const vqControlChange& change) {
    bool fromField = false;
    for (vqEditField* field : fields_)
        fromField = fromField || &control == field;
    if (!fromField) return vqAxisEditor::onControlChange(control, change);
    if (const vqTabOut* tab = change.get<vqTabOut>()) {
        notifyChange(*tab);
        return true;
    }
    if (!change.holds<std::string>()) return false;
    for (int i = 0; i < kAxes; ++i) {
        if (fields_[i]) readField(fields_[i], values_[i]);
    }
    redraw();
    notifyChange(values());
    return true;
}

void vqScale::drawWireframe(vqDevice& device) {
    const vqPoint* c = corners_;
    vqPoint outline[6] = {c[0], c[1], c[2], c[3], c[4], c[5]};
    vqRegion region(outline, 6);
    device.fillRegion(region, vqBrush(vqColor(65535, 65535, 65535, vqColor::kRGB)));
    vqColor grey(38550, 38550, 38550, vqColor::kRGB);
    vqPen pen(1, &grey);
    pen.selectInto(&device);
    auto edge = [&](const vqPoint& from, int x, int y) {
        device.moveTo(from.x, from.y);
        device.lineTo(x, y);
    };
    edge(c[1], c[2].x - 1, c[2].y);
    edge(c[0], c[6].x - 1, c[6].y);
    edge(c[5], c[4].x - 1, c[4].y);
    edge(c[0], c[1].x, c[1].y);
    edge(c[6], c[2].x, c[2].y);
    edge(c[4], c[3].x, c[3].y);
    edge(c[0], c[5].x, c[5].y - 1);
    edge(c[6], c[4].x, c[4].y - 1);
    edge(c[2], c[3].x, c[3].y - 1);
    pen.deselect();
}

bool vqScale::draw(vqEvent&) {
    vqOffscreenDevice buffer(this);
    drawBackground(buffer);
    vqRect c;
    getClientRect(c);
    vqFont font(0);
    font.selectInto(&buffer);
    buffer.setTextBrush(platform::Rgb{0, 0, 0});
    buffer.drawTextTransparent(getName(), vqRect(0, 0, nameWidth_, c.bottom()), kTextCentered,
                               true);
    if (isDisabled()) {
        drawWireframe(buffer);
    } else {
        const char* letters[kAxes] = {"X", "Y", "Z"};
        for (int i = 0; i < kAxes; ++i) {
            int x = fieldX_ - 11, y = fieldY_ + 2 + 20 * i;
            buffer.drawTextTransparent(letters[i], vqRect(x, y, x + 9, y + 16), 0, false);
        }
        pictures_[grabbed_]->draw(buffer, -4, 23, 0);
    }
    font.deselect();
    vqPaintDevice device(this);
    buffer.copyToDevice(device);
    return true;
}
