// Painting a workspace frame: the border, the scroller band and thumb, the tab row with one tab per
// panel, and the drop or reorder highlight. Everything goes to a back buffer of the frame's size
// that is copied to the window in one step; the panels are child windows and paint themselves.

#include <cmath>

#include "app/panels/vq_panel.h"
#include "app/workspace/vq_frame.h"
#include "app/workspace/vq_frame_pictures.h"
#include "app/workspace/workspace_colors.h"
#include "toolkit/graphics/vq_device.h"
#include "toolkit/graphics/vq_offscreen_device.h"
#include "toolkit/graphics/vq_picture.h"


namespace {

void drawFramePicture(const vqFramePictures& art, vqDevice& device, int id, int x, int y,
                      int width = 0) {
    if (vqPicture* picture = art.get(id)) picture->draw(device, x, y, width);
}

}  // namespace

bool vqFrame::draw(vqEvent&) {
    vqPaintDevice target(this);
    vqOffscreenDevice device(this);
    drawBackground(device);
    const vqFramePictures* art = pictures();
    if (!art || !art->get(vqFramePictures::kSelectedLeft)) {
        device.copyToDevice(target);
        return false;
    }
    const int w = device.width();
    const int h = device.height();
    const vqBrush grey(workspaceDarkGrey());
    int top = kBorder + kBandGap;
    if (w - 2 * kBorder < totalTabWidth_) {
        drawScroller(device, w);
        top = kBorder + pictureHeight(vqFramePictures::kThumbGrip) + 2 * kBandGap;
    } else {
        tabScroll_ = 0;
        device.fillRect(vqRect(kBorder, kBorder, w - kBorder, kBorder + kBandGap), grey);
    }
    const int tabBottom = top + tabHeight();
    device.fillRect(vqRect(kBorder, top, w - kBorder, tabBottom), grey);
    if (panels_.empty()) device.fillRect(vqRect(kBorder, tabBottom, w - kBorder, h - kBorder), grey);

    int x = kBorder - tabScroll_;
    for (int i = 0; i < panelCount(); ++i)
        x = drawTab(device, i, x, top);
    const int lineStart = panels_.empty() ? kBorder : x - kTabGap;
    if (lineStart + 1 < w) {
        device.moveTo(lineStart, tabBottom);
        device.lineTo(w, tabBottom);
    }
    device.fillRect(vqRect(0, 0, w, kBorder), grey);
    device.fillRect(vqRect(0, h - kBorder, w, h), grey);
    device.fillRect(vqRect(0, 0, kBorder, h), grey);
    device.fillRect(vqRect(w - kBorder, 0, w, h), grey);
    drawHighlight(device, w, h, top);
    device.copyToDevice(target);
    dirty_ = false;
    return true;
}

void vqFrame::drawScroller(vqDevice& device, int width) {
    const vqFramePictures& art = *pictures();
    const int track = width - 2 * kBorder;
    const int bandBottom = kBorder + pictureHeight(vqFramePictures::kThumbGrip) + 2 * kBandGap;
    device.fillRect(vqRect(kBorder, kBorder, width - kBorder, bandBottom),
                    vqBrush(workspaceDarkGrey()));
    const int room = track - thumbWidth_;
    tabScroll_ = room > 0 ? int(double(thumbPos_) / room * (totalTabWidth_ - track)) : 0;
    const int fill = thumbWidth_ - art.width(vqFramePictures::kThumbLeft) - art.width(vqFramePictures::kThumbRight) -
                     art.width(vqFramePictures::kThumbGrip);
    const int fill1 = int(fill * 0.5);
    const int fill2 = int(fill * 0.5 + 0.5);
    int x = kBorder + thumbPos_;
    const int y = kBorder + kBandGap;
    drawFramePicture(art, device, vqFramePictures::kThumbLeft, x, y);
    x += art.width(vqFramePictures::kThumbLeft);
    if (fill1 > 0) drawFramePicture(art, device, vqFramePictures::kThumbFill, x, y, fill1);
    x += fill1;
    drawFramePicture(art, device, vqFramePictures::kThumbGrip, x, y);
    x += art.width(vqFramePictures::kThumbGrip);
    if (fill2 > 0) drawFramePicture(art, device, vqFramePictures::kThumbFill, x, y, fill2);
    x += fill2;
    drawFramePicture(art, device, vqFramePictures::kThumbRight, x, y);
}

int vqFrame::drawTab(vqDevice& device, int index, int x, int top) {
    const vqFramePictures& art = *pictures();
    vqPanel* panel = panels_[size_t(index)];
    const bool selected = index == selectedIndex_;
    const int label = panel->getTabLabelWidth();
    drawFramePicture(art, device, selected ? vqFramePictures::kSelectedLeft : vqFramePictures::kOtherLeft, x, top);
    x += art.width(vqFramePictures::kSelectedLeft);
    drawFramePicture(art, device, selected ? vqFramePictures::kSelectedMiddle : vqFramePictures::kOtherMiddle, x, top,
                     art.width(vqFramePictures::kCloseBox) + 2 * kLabelMargin + label);
    if (selected) {
        const int inset =
            int((art.height(vqFramePictures::kSelectedMiddle) - art.height(vqFramePictures::kCloseBox)) * 0.5 + 1);
        drawFramePicture(art, device, vqFramePictures::kCloseBox, x, top + inset);
    }
    x += art.width(vqFramePictures::kCloseBox) + kLabelMargin;
    vqFont font(0);
    font.selectInto(&device);
    device.drawTextTransparent(panel->getName(), vqRect(x, top + 2, x + label, top + 2 + tabHeight()),
                               0, true);
    font.deselect();
    x += label + kLabelMargin;
    drawFramePicture(art, device, selected ? vqFramePictures::kSelectedRight : vqFramePictures::kOtherRight, x, top);
    return x + art.width(vqFramePictures::kSelectedRight) + kTabGap;
}

void vqFrame::drawHighlight(vqDevice& device, int w, int h, int top) {
    const vqBrush yellow(workspaceYellow());
    switch (highlightZone_) {
        case kTabHighlight:
            for (int inset = 0; inset < kBorder; ++inset)
                device.frameRect(vqRect(inset, inset, w - inset, top + tabHeight() - inset), yellow);
            break;
        case kLeftHighlight: device.fillRect(vqRect(0, 0, kBorder, h), yellow); break;
        case kRightHighlight: device.fillRect(vqRect(w - kBorder, 0, w, h), yellow); break;
        case kTopHighlight: device.fillRect(vqRect(0, 0, w, kBorder), yellow); break;
        case kBottomHighlight: device.fillRect(vqRect(0, h - kBorder, w, h), yellow); break;
        default: break;
    }
}
