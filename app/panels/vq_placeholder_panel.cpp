#include "app/panels/vq_placeholder_panel.h"

#include "toolkit/graphics/vq_device.h"
#include "toolkit/graphics/vq_offscreen_device.h"

namespace {

// The light grey of a panel's empty parts, 0.7726 of full scale.
constexpr int kPlaceholderGrey = 50632;
// Where the title stands from the panel's top.
constexpr int kPlaceholderTitleTop = 12;

vqWindowOptions placeholderOptions() {
    vqWindowOptions options;
    options.visible = false;
    return options;
}

}  // namespace

vqPlaceholderPanel::vqPlaceholderPanel(vqWindow* parent, const char* title, int contentWidth,
                                       int contentHeight)
    : vqPanelChild(vqRect(0, 0, contentWidth, contentHeight), parent, title,
                   placeholderOptions()) {
    setTitle(title);
    setContentWidth(contentWidth, false);
    setContentHeight(contentHeight, false);
    create();
}

vqPlaceholderPanel::~vqPlaceholderPanel() = default;

bool vqPlaceholderPanel::draw(vqEvent&) {
    vqPaintDevice target(this);
    vqOffscreenDevice device(this);
    const vqRect all(0, 0, device.width(), device.height());
    device.fillRect(all, vqBrush(kPlaceholderGrey, kPlaceholderGrey, kPlaceholderGrey));
    vqFont font(2);
    font.selectInto(&device);
    device.drawTextTransparent(getTitle(),
                               vqRect(0, kPlaceholderTitleTop, device.width(), device.height()),
                               kTextCentered, true);
    font.deselect();
    device.copyToDevice(target);
    return true;
}
