// The static text label.

#include "toolkit/controls/vq_caption.h"

#include <cstring>
#include <new>

#include "toolkit/graphics/vq_device.h"

namespace {

// The style font of a constructor or setFontStyle argument; -1 for none.
int styleFontOf(int style) {
    switch (style) {
        case 0:
            return 0;
        case 1:
            return 2;
        case 2:
            return 3;
        default:
            return -1;
    }
}

}  // namespace

vqCaption::vqCaption(const vqRect& rect, vqWindow* parent, const vqCaptionOptions& options)
    : vqControl(rect, parent, options.text ? options.text : "", -1) {
    fillColor_ = options.fill;
    fillOn_ = options.fillOn;
    int font = styleFontOf(options.style);
    fontStyle_ = font >= 0 ? font : 0;
    faceBold_ = options.style == 2;
    if (options.face) {
        std::strncpy(faceName_, options.face, sizeof faceName_ - 1);
        faceHeight_ = options.faceHeight;
    }
    textOffsetX_ = options.textOffsetX;
    textOffsetY_ = options.textOffsetY;
    alignment_ = options.alignment;
    create();
}

vqCaption::~vqCaption() = default;

void vqCaption::initialize() {
    vqControl::initialize();
    fillColor_ = vqColor(1);
    alignment_ = kCaptionLeft;
}

void vqCaption::getTypeName(char* out) const {
    std::strcpy(out, "vqCaption");
}

void vqCaption::setFontStyle(int style) {
    int font = styleFontOf(style);
    if (font >= 0) fontStyle_ = font;
}

void vqCaption::setText(const char* text) {
    setName(text);
    redraw();
}

void vqCaption::setFillColor(const vqColor* color) {
    if (color) {
        fillOn_ = true;
        fillColor_ = *color;
    }
    redraw();
}

void vqCaption::setBackgroundColor(const vqColor& color, bool) {
    vqWindow::setBackgroundColor(color, false);
    setFillColor(&color);
}

bool vqCaption::draw(vqEvent&) {
    if (isHidden()) return false;
    vqPaintDevice device(this);
    vqFont styleFont(fontStyle_);
    std::unique_ptr<vqFont> faceFont;
    styleFont.selectInto(&device);
    if (faceName_[0]) {
        faceFont = std::make_unique<vqFont>(faceName_, faceHeight_, faceBold_, faceItalic_);
        faceFont->selectInto(&device);
    }
    int flags = 0;
    if (alignment_ & kCaptionCenter) flags |= kTextCentered;
    if (alignment_ & kCaptionVerticalCenter) flags |= kTextVerticalCenter;
    vqRect client;
    getClientRect(client);
    vqRect textRect = client;
    textRect.offset(textOffsetX_, textOffsetY_);
    platform::Canvas* dc = device.getDC();
    vqBrush fill(fillColor_);
    // Plain and smooth text take the same colour: black, or grey 0x80 on a disabled filled one.
    platform::Rgb ink = (fillOn_ && isDisabled()) ? platform::Rgb{0x80, 0x80, 0x80}
                                                  : platform::Rgb{0, 0, 0};
    device.setTextBrush(ink);
    if (dc) dc->setTextColor(ink);
    if (fillOn_) {
        if (!isWindowless()) device.fillRect(client, fill);
        if (dc) {
            dc->setBackgroundColor(vqDrawingColor(fillColor_));
            dc->setBackgroundMode(platform::BackgroundMode::Opaque);
        }
        device.drawText(getName(), textRect, flags);
    } else {
        if (isWindowless()) device.fillRect(client, fill);
        drawBackground(device);
        device.drawTextTransparent(getName(), textRect, flags, true);
    }
    faceFont.reset();
    styleFont.deselect();
    return false;
}

vqCaption* vqMakeCaption(vqWindow* parent, int x, int y, int width, const char* text) {
    vqRect r(x, y, x + width, y + 15);
    return new vqCaption(r, parent,
                         {.text = text, .alignment = kCaptionLeft | kCaptionVerticalCenter});
}
