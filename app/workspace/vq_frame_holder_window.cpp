#include "app/workspace/vq_frame_holder_window.h"

#include "app/workspace/vq_frame_tree_node.h"
#include "app/workspace/vq_frame_window.h"
#include "app/workspace/workspace_colors.h"
#include "toolkit/graphics/vq_device.h"

vqFrameHolderWindow::vqFrameHolderWindow(const vqRect& rect, vqWindow* parent)
    : vqPanel(rect, parent, kName, kFrameHolderPanelId) {
    setBackgroundColor(workspaceDarkGrey(), false);
}

vqFrameHolderWindow::~vqFrameHolderWindow() = default;

int vqFrameHolderWindow::outerEdge() const {
    const auto* window = dynamic_cast<const vqFrameWindow*>(getParent());
    return window ? window->getOuterEdge() : 0;
}

bool vqFrameHolderWindow::draw(vqEvent&) {
    vqPaintDevice device(this);
    vqRect client;
    getClientRect(client);
    const int w = client.width();
    const int h = client.height();
    const vqRect top(0, 0, w, AreaMargin);
    const vqRect bottom(0, h - AreaMargin, w, h);
    const vqRect left(0, 0, AreaMargin, h);
    const vqRect right(w - AreaMargin, 0, w, h);
    const vqBrush grey(workspaceDarkGrey());
    for (const vqRect& strip : {top, bottom, left, right})
        device.fillRect(strip, grey);
    const vqBrush yellow(workspaceYellow());
    switch (outerEdge()) {
        case 2: device.fillRect(left, yellow); break;
        case 3: device.fillRect(right, yellow); break;
        case 4: device.fillRect(top, yellow); break;
        case 5: device.fillRect(bottom, yellow); break;
        default: break;
    }
    return true;
}
