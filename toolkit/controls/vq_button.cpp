// The push button: faces, label and the double click.

#include "toolkit/controls/vq_button.h"

#include "toolkit/graphics/vq_device.h"
#include "toolkit/graphics/vq_layer_rect.h"
#include "toolkit/graphics/vq_offscreen_device.h"

namespace {

platform::Rgb grey(uint8_t level) {
    return {level, level, level};
}

platform::Rgb standard(int index) {
    Rgb8 c = getStandardColor(index);
    return {c.red, c.green, c.blue};
}

vqColor rgbCopy(const vqColor& c) {
    return vqColor(c.getRed(), c.getGreen(), c.getBlue(), vqColor::kRGB);
}

vqColor scaled(const vqColor& c, double factor) {
    auto channel = [factor](uint16_t v) { return uint16_t(v * factor); };
    return vqColor(channel(c.getRed()), channel(c.getGreen()), channel(c.getBlue()),
                   vqColor::kRGB);
}

}  // namespace

vqButton::vqButton(const vqRect& rect, vqWindow* parent, int id, const vqButtonOptions& options)
    : vqControl(rect, parent, options.label ? options.label : "", id) {
    create();
    largeLabel_ = options.largeLabel;
    if (options.faceColor) {
        faceColor_ = std::make_unique<vqColor>(rgbCopy(*options.faceColor));
        pressedFaceColor_ = std::make_unique<vqColor>(scaled(*faceColor_, 0.75));
    }
}

vqButton::~vqButton() = default;

void vqButton::setLabel(const char* label) {
    setName(label);
    redraw();
}

bool vqButton::onDoubleClick(vqEvent& event) {
    vqControl::onMouseUp(event);
    return true;
}

vqButton::Face vqButton::currentFace() {
    if (isDisabled()) return Face::Disabled;
    return isPressed() ? Face::Pressed : Face::Raised;
}

void vqButton::drawFace(vqDevice& device, Face face) {
    platform::Canvas* dc = device.getDC();
    if (!dc) return;
    vqRect client;
    getClientRect(client);
    int l = client.left(), t = client.top(), r = client.right(), b = client.bottom();
    platform::Rgb outline = face == Face::Disabled ? standard(7) : grey(0x40);
    platform::Rgb fill = faceColor_ ? vqDrawingColor(*faceColor_) : standard(2);
    if (face == Face::Pressed) fill = pressedFaceColor_ ? vqDrawingColor(*pressedFaceColor_) : standard(9);
    platform::Pen pen = dc->setPen(platform::Pen::solid(1, outline));
    platform::Brush brush = dc->setBrush(platform::Brush::solid(fill));
    dc->rect(toLayerRect(client));
    if (face != Face::Disabled) {
        bool raised = face == Face::Raised;
        const platform::Point first[] = {{l + 1, b - 2}, {l + 1, t + 1}, {r - 1, t + 1}};
        const platform::Point second[] = {{l + 1, b - 2}, {r - 2, b - 2}, {r - 2, t + 1}};
        dc->setPen(platform::Pen::solid(1, raised ? grey(0xff) : standard(10)));
        dc->polyline(first);
        dc->setPen(platform::Pen::solid(1, raised ? standard(8) : standard(7)));
        dc->polyline(second);
    }
    dc->setPen(pen);
    dc->setBrush(brush);
}

void vqButton::drawLabel(vqDevice& device) {
    platform::Canvas* dc = device.getDC();
    if (!dc) return;
    vqFont font(largeLabel_ ? 2 : 0);
    font.selectInto(&device);
    vqRect client;
    getClientRect(client);
    int h = device.getTextHeight("X");
    int t = client.top(), b = client.bottom();
    int top = t + (b - t - h) / 2;
    vqRect box(client.left(), top - 1, client.right(), top + h);
    platform::Rgb ink = isDisabled() ? vqDrawingColor(vqColor(3)) : platform::Rgb{0, 0, 0};
    platform::Rgb previousBrush = device.getTextBrush();
    platform::Rgb previousInk = dc->setTextColor(ink);
    device.setTextBrush(ink);
    device.drawTextTransparent(getName(), box, kTextCentered, true);
    device.setTextBrush(previousBrush);
    dc->setTextColor(previousInk);
    font.deselect();
}

bool vqButton::draw(vqEvent&) {
    vqOffscreenDevice off(this);
    vqRect client;
    getClientRect(client);
    if (faceColor_) {
        off.fillRect(client, vqBrush(*faceColor_));
    } else {
        off.fillRect(client, vqBrush(vqColor(1)));
        drawBackground(off);
    }
    drawFace(off, currentFace());
    drawLabel(off);
    vqPaintDevice paint(this);
    off.copyToDevice(paint);
    return false;
}
