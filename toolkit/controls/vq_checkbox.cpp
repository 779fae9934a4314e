// The check box: layout, the click that toggles it, and its square and circular looks.

#include "toolkit/controls/vq_checkbox.h"

#include "platform/utf8.h"
#include "toolkit/graphics/vq_device.h"
#include "toolkit/graphics/vq_layer_rect.h"
#include "toolkit/graphics/vq_offscreen_device.h"

namespace {

constexpr platform::Rgb kWhite{255, 255, 255};
constexpr platform::Rgb kGrey128{128, 128, 128};
constexpr platform::Rgb kGrey238{238, 238, 238};
constexpr platform::Rgb kBlack{0, 0, 0};

void polyline(platform::Canvas& dc, platform::Rgb color, int width,
              std::initializer_list<platform::Point> points) {
    dc.setPen(platform::Pen::solid(width, color));
    dc.polyline(std::span<const platform::Point>(points.begin(), points.size()));
}

}  // namespace

vqCheckbox::vqCheckbox(const vqRect& rect, vqWindow* parent, int id,
                       const vqCheckboxOptions& options)
    : vqControl(rect, parent, "", id) {
    checked_ = false;
    label_[0] = '\0';
    boxOnLeft_ = true;
    create();
    largeLabel_ = options.largeLabel;
    if (options.background) {
        background_ = *options.background;
        ownBackground_ = true;
    }
    radioStyle_ = options.radioStyle;
    boxOnLeft_ = options.boxOnLeft;
    platform::copyUtf8(label_, sizeof label_, options.label ? options.label : "");

    vqRect client;
    getClientRect(client);
    int l = client.left(), t = client.top(), r = client.right(), b = client.bottom();
    box_ = vqRect(0, 0, kBoxSize, kBoxSize);
    box_.offset(0, (b - t - kBoxSize) / 2 + 1 + t);
    labelRect_ = vqRect(l, t + 2, r, b);
    if (boxOnLeft_) {
        labelRect_ = vqRect(box_.right() + 2, t + 2, r, b);
    } else {
        box_.offset(r - l - kBoxSize, 0);
        labelRect_ = vqRect(l, t + 2, box_.left() - 2, b);
    }
}

vqCheckbox::~vqCheckbox() = default;

void vqCheckbox::initialize() {
    vqControl::initialize();
    checked_ = false;
    label_[0] = '\0';
    boxOnLeft_ = true;
}

void vqCheckbox::check() {
    checked_ = true;
    redraw();
}

void vqCheckbox::uncheck() {
    checked_ = false;
    redraw();
}

void vqCheckbox::setLabel(const char* label) {
    platform::copyUtf8(label_, sizeof label_, label ? label : "");
    redraw();
}

bool vqCheckbox::onCommand(vqEvent& event) {
    event.id = getId();
    return parent_ ? parent_->onCommand(event) : true;
}

bool vqCheckbox::onMouseDown(vqEvent& event) {
    if (isDisabled()) return false;
    vqControl::onMouseDown(event);
    if (!(radioStyle_ && checked_)) vqControl::onMouseMove(event);
    return false;
}

bool vqCheckbox::onMouseMove(vqEvent& event) {
    if (isDisabled()) return false;
    vqControl::onMouseMove(event);
    return false;
}

bool vqCheckbox::onMouseUp(vqEvent& event) {
    if (isDisabled()) return false;
    suppressClick_ = true;
    if (radioStyle_ && checked_) {
        vqControl::onMouseUp(event);
        suppressClick_ = false;
        return false;
    }
    bool inside = isMouseInside();
    vqControl::onMouseUp(event);
    suppressClick_ = false;
    if (inside) checked_ = !checked_;
    redraw();
    if (inside) notifyChange(checked_);
    return false;
}

int vqCheckbox::drawState() {
    bool pressed = isMouseDown() && isMouseInside();
    return (checked_ ? 2 : 0) + (pressed ? 1 : 0);
}

void vqCheckbox::drawBox(vqDevice& device, int state) {
    platform::Canvas* dc = device.getDC();
    if (!dc) return;
    int L = box_.left(), T = box_.top(), R = box_.right(), B = box_.bottom();
    platform::Rect interior{L + 3, T + 2, R - 1, B - 2};
    bool pressed = state == 1 || state == 3;
    dc->fillRect(interior, platform::Brush::solid(pressed ? kGrey128 : kWhite));
    if (state >= 2) {
        int l = interior.left, t = interior.top, r = interior.right, b = interior.bottom;
        polyline(*dc, kBlack, 2, {{l + 1, t + 3}, {l + 3, b - 2}, {r - 1, t + 1}});
    }
    polyline(*dc, kWhite, 1, {{L + 3, B - 1}, {R, B - 1}, {R, T}});
    polyline(*dc, kGrey128, 1, {{R - 1, T + 1}, {L + 2, T + 1}, {L + 2, B}});
    polyline(*dc, kGrey238, 1, {{L + 3, B - 2}, {R - 1, B - 2}, {R - 1, T + 1}});
    polyline(*dc, kBlack, 1, {{R - 2, T + 2}, {L + 3, T + 2}, {L + 3, B - 1}});
}

void vqCheckbox::drawRadio(vqDevice& device, int state) {
    platform::Canvas* dc = device.getDC();
    if (!dc) return;
    int cx = box_.left() + box_.width() / 2;
    int cy = box_.top() + box_.height() / 2;
    int radius = box_.width() / 2;
    auto halfDisc = [&](platform::Rgb color, int r, double start) {
        dc->setPen(platform::Pen::solid(1, color));
        dc->setBrush(platform::Brush::solid(color));
        dc->pie(cx, cy, r, start, 180);
    };
    halfDisc(kGrey128, radius, 45);
    halfDisc(kWhite, radius, 225);
    halfDisc(kGrey238, radius - 1, 225);
    halfDisc(kBlack, radius - 1, 45);
    auto disc = [&](platform::Rgb color, int inset) {
        dc->setPen(platform::Pen::solid(1, color));
        dc->setBrush(platform::Brush::solid(color));
        dc->ellipse({box_.left() + inset, box_.top() + inset, box_.right() - inset,
                     box_.bottom() - inset});
    };
    disc(kWhite, 2);
    if (state >= 2) disc(kBlack, 4);
}

bool vqCheckbox::draw(vqEvent&) {
    vqOffscreenDevice off(this);
    vqRect client;
    getClientRect(client);
    if (!ownBackground_) {
        off.fillRect(client, vqBrush(vqColor(1)));
        drawBackground(off);
    } else {
        if (off.getDC()) off.getDC()->setBackgroundColor(vqDrawingColor(background_));
        drawBackground(off);
        off.fillRect(client, vqBrush(background_));
    }
    int state = drawState();
    if (radioStyle_) {
        drawRadio(off, state);
    } else {
        drawBox(off, state);
    }
    if (platform::Canvas* dc = off.getDC()) {
        vqFont font(largeLabel_ ? 2 : 0);
        font.selectInto(&off);
        platform::Rgb ink = isDisabled() ? platform::Rgb{0x80, 0x80, 0x80} : kBlack;
        dc->setTextColor(ink);
        off.setTextBrush(ink);
        off.drawTextTransparent(label_, labelRect_, kTextVerticalCenter, true);
        font.deselect();
    }
    vqPaintDevice paint(this);
    off.copyToDevice(paint);
    return false;
}
