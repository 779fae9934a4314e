// The help pop-up: sizing and placing, the "?" column and expanding to the help text.

#include "toolkit/window/vq_tool_tip_window.h"

#include "platform/draw/font.h"
#include "toolkit/graphics/vq_device.h"
#include "toolkit/graphics/vq_layer_rect.h"
#include "toolkit/graphics/vq_offscreen_device.h"

namespace {

vqToolTipWindow* currentHelpPopup = nullptr;

platform::Font popupFont() {
    platform::Font f;
    f.face = "Arial";
    f.px = 11;
    return f;
}

}  // namespace

vqToolTipWindow* vqGetCurrentHelpPopup() {
    return currentHelpPopup;
}

vqToolTipWindow::vqToolTipWindow(const vqRect& rect, vqWindow* creator)
    : vqWindow(rect, nullptr, "", vqWindowOptions{.visible = false, .topLevel = true}),
      creator_(creator) {
    isToolTipKind_ = true;
    setCenterOnCreate(false);
    create();
    setBackgroundColor(vqColor(0xFFFF, 0xFFFF, 0xCCCC, vqColor::kRGB), false);
    currentHelpPopup = this;
}

vqToolTipWindow::~vqToolTipWindow() {
    if (currentHelpPopup == this) currentHelpPopup = nullptr;
}

bool vqToolTipWindow::collapsedWithHelp() const {
    return !expanded_ && getHelpText()[0] != '\0';
}

void vqToolTipWindow::popUp(vqWindow* owner, const char* tip, const char* help, int x, int y,
                            bool expanded) {
    owner_ = owner;
    setToolTip(tip, false);
    setHelpText(help, false);
    expanded_ = expanded;

    // Collapsed it shows the tip alone: the help text is what expanding it is for.
    const char* shown = expanded_ ? getHelpText() : plainToolTip_;
    platform::Size text = platform::measureText(popupFont(), shown, 1 << 20, 0);
    int width = text.width + 10;
    int height = text.height + 5;
    if (collapsedWithHelp()) width += kMarkerWidth;

    int dx = 12;
    int dy = 16;
    if (getHelpText()[0] && owner_) {
        vqRect edges;
        owner_->rectInHost(edges, true);
        int hostX = 0, hostY = 0;
        if (vqWindow* host = owner_->getWindowedHost()) host->getScreenPosition(&hostX, &hostY);
        edges.offset(hostX, hostY);
        if (x + 12 > edges.right() - 6) dx = edges.right() - 6 - x;
        if (y + 16 > edges.bottom() - 6) dy = edges.bottom() - 6 - y;
    }
    setClientSize(width, height);
    moveKeepOnScreen(x + dx, y + dy);
    show();
    invalidateNative();
    if (vqWindow* host = getWindowedHost()) host->markForRedraw();
}

void vqToolTipWindow::moveKeepOnScreen(int x, int y) {
    vqRect client;
    getClientRect(client);
    int sw = vqGetScreenWidth();
    int sh = vqGetScreenHeight();
    if (x + client.width() > sw - 5 && x >= 0 && x < sw) x = sw - 5 - client.width();
    if (y + client.height() > sh - 5 && y >= 0 && y < sh) y = sh - 5 - client.height();
    moveTo(x, y);
}

bool vqToolTipWindow::draw(vqEvent&) {
    vqOffscreenDevice off(this);
    drawBackground(off);
    vqRect r;
    getClientRect(r);
    platform::Canvas* dc = off.getDC();
    if (dc) {
        dc->setFont(popupFont());
        dc->setBackgroundMode(platform::BackgroundMode::Transparent);
        dc->setTextColor({0, 0, 0});
        unsigned centred = platform::TextFormat::VCenter | platform::TextFormat::WordBreak;
        if (collapsedWithHelp()) {
            platform::Rgb column = overMarker_ ? platform::Rgb{200, 200, 160}
                                               : platform::Rgb{255, 255, 204};
            dc->fillRect({0, r.top(), kMarkerWidth, r.bottom()}, platform::Brush::solid(column));
            vqRect mark = r;
            mark.offset(2, -1);
            dc->drawText("?", toLayerRect(mark), platform::TextFormat::VCenter);
            r.offset(kMarkerWidth, 1);
            // The grey of the rule colours the text after it too.
            dc->setTextColor({128, 128, 128});
            dc->setPen(platform::Pen::solid(1, {128, 128, 128}));
            dc->line(kMarkerWidth, r.top() - 1, kMarkerWidth, r.bottom());
        }
        r.inset(5, 5);
        const char* text = expanded_ ? getHelpText() : plainToolTip_;
        dc->drawText(text, toLayerRect(r), centred);
    }
    vqPaintDevice paint(this);
    off.copyToDevice(paint);
    return false;
}

bool vqToolTipWindow::onMouseMove(vqEvent& event) {
    bool over = collapsedWithHelp() && event.point.x < kMarkerWidth + 1;
    if (over != overMarker_) invalidateNative();
    overMarker_ = over;
    markForRedraw();
    return true;
}

bool vqToolTipWindow::onMouseUp(vqEvent&) {
    if (!getHelpText()[0]) return true;
    int x = 0, y = 0;
    getScreenPosition(&x, &y);
    std::string tip = plainToolTip_;
    std::string help = getHelpText();
    popUp(owner_, tip.c_str(), help.c_str(), x - 12, y - 16, true);
    return true;
}
