// Where a panel goes: near the rectangle its frame last had (insertPanel, the Panel menu), or
// where the user dropped its tab (dropPanel).

#include <cmath>

#include "app/panels/vq_panel.h"
#include "app/panels/vq_panel_child.h"
#include "app/workspace/vq_frame.h"
#include "app/workspace/vq_frame_tree.h"
#include "core/user_messages.h"

namespace {

// A candidate this close in area to the target takes the panel as it offers.
constexpr double kSameAreaTolerance = 0.1;
// A target spanning this much of the area's width (height) gets a full row (column).
constexpr double kSpanningShare = 0.95;

int contentWidthOf(vqPanel* panel) {
    return panel->getContent() ? panel->getContent()->getContentWidth() : 0;
}

int contentHeightOf(vqPanel* panel) {
    return panel->getContent() ? panel->getContent()->getContentHeight() : 0;
}

}  // namespace

vqFrameTreeNode* vqFrameTree::findPlacement(vqPanel* panel, const vqRect& target,
                                            vqRect& candidate, int& side, double& fraction) {
    vqFrameTreeNode* best = nullptr;
    root->visitPreOrder([&](vqFrameTreeNode& node) {
        if (node.frame && node.frame->evaluatePlacement(target, contentWidthOf(panel),
                                                        contentHeightOf(panel), candidate, side,
                                                        fraction)) {
            best = &node;
        }
        return true;
    });
    return best;
}

bool vqFrameTree::placeByTarget(vqPanel* panel, const vqRect&, vqFrameTreeNode* best, int side,
                                double fraction) {
    if (side == 0) {
        best->frame->addAndSelectPanel(panel);
        return true;
    }
    return splitNode(side, best, panel, fraction);
}

bool vqFrameTree::insertPanel(vqPanel* panel, const vqRect& target, vqWindow* holder) {
    if (!panel) return false;
    if (!root || (!root->frame && !root->isInner())) {
        root = std::make_unique<vqFrameTreeNode>(new vqFrame(target, holder));
    }
    vqRect candidate(0, 0, 0, 0);
    int side = 0;
    double fraction = 0.5;
    vqFrameTreeNode* best = nullptr;
    if (isEmptyRootFrame()) {
        best = root.get();
        candidate = target;
    } else {
        best = findPlacement(panel, target, candidate, side, fraction);
    }
    if (best && candidate.area() > 0 &&
        std::abs(1.0 - double(target.area()) / double(candidate.area())) < kSameAreaTolerance) {
        return placeByTarget(panel, target, best, side, fraction);
    }
    const vqRect ra = root->refreshRect();
    if (ra.width() > 0 && double(target.width()) / ra.width() >= kSpanningShare) {
        const int ch = contentHeightOf(panel);
        const double f = ch < 1 ? 0.5 : double(ch + 4) / ra.height();
        const bool below =
            std::abs(target.top() - ra.top()) > std::abs(target.bottom() - ra.bottom());
        return splitNode(below ? 2 : 1, root.get(), panel, f);
    }
    if (ra.height() > 0 && double(target.height()) / ra.height() >= kSpanningShare) {
        const int cw = contentWidthOf(panel);
        const double f = cw < 1 ? 0.5 : double(cw + 8) / ra.width();
        const bool left =
            std::abs(target.left() - ra.left()) < std::abs(target.right() - ra.right());
        return splitNode(left ? 3 : 4, root.get(), panel, f);
    }
    if (best) return placeByTarget(panel, target, best, side, fraction);
    showMessage(kInsertPanelErrorText);
    return false;
}

bool vqFrameTree::isEmptyRootFrame() const {
    return root && root->frame && root->frame->panelCount() == 0;
}

bool vqFrameTree::dropOnLeaf(vqFrameTreeNode& leaf, vqFrame* source, int tabIndex,
                             const vqPoint& p, bool& done) {
    leaf.frame->clearHighlight();
    const int zone = leaf.frame->dropZoneAt(p);
    if (zone == vqFrame::kNoZone) return false;
    done = true;
    vqRect r;
    leaf.frame->getRect(r);
    const bool across = zone == vqFrame::kLeftZone || zone == vqFrame::kRightZone;
    const bool along = zone == vqFrame::kTopZone || zone == vqFrame::kBottomZone;
    if ((across && r.width() <= 2 * MinFrameWidth) || (along && r.height() <= 2 * MinFrameHeight)) {
        showMessage(kNoRoomToSplitText);
        return false;
    }
    vqPanel* panel = source->getPanelAt(tabIndex);
    if (!panel) return false;
    if (zone == vqFrame::kTabZone) {
        source->removePanelAt(tabIndex);
        leaf.frame->addAndSelectPanel(panel);
        return true;
    }
    source->removePanelAt(tabIndex);
    const int side = zone == vqFrame::kLeftZone    ? 3
                     : zone == vqFrame::kRightZone ? 4
                     : zone == vqFrame::kTopZone   ? 1
                                                   : 2;
    return splitNode(side, &leaf, panel, 0.5);
}

bool vqFrameTree::dropPanel(vqFrame* source, int tabIndex, const vqPoint& p) {
    if (!root || !source) return false;
    bool done = false;
    bool moved = false;
    root->visitPostOrder([&](vqFrameTreeNode& node) {
        if (!node.frame) return true;
        moved = dropOnLeaf(node, source, tabIndex, p, done);
        return !done;
    });
    return moved;
}
