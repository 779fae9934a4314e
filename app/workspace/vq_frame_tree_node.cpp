// The frame tree's nodes: copies, walks, shares of a split and making stored leaves live.

#include "app/workspace/vq_frame_tree_node.h"

#include <algorithm>
#include <cmath>

#include "app/panels/vq_panel.h"
#include "app/panels/vq_panel_child.h"
#include "app/workspace/vq_frame.h"
#include "core/class_registration.h"

namespace {

// An edge mapped within AreaMargin of the area's same edge lands on it.
int snapToArea(int value, int areaEdge) {
    return std::abs(value - areaEdge) <= AreaMargin ? areaEdge : value;
}

}  // namespace

int railNear(const vqRect& r, int direction) {
    return direction == kSplitSideBySide ? r.left() : r.top();
}

int railFar(const vqRect& r, int direction) {
    return direction == kSplitSideBySide ? r.right() : r.bottom();
}

void setRailNear(vqRect& r, int direction, int value) {
    direction == kSplitSideBySide ? r.setLeft(value) : r.setTop(value);
}

void setRailFar(vqRect& r, int direction, int value) {
    direction == kSplitSideBySide ? r.setRight(value) : r.setBottom(value);
}

int minFrameExtent(int direction) {
    return direction == kSplitSideBySide ? MinFrameWidth : MinFrameHeight;
}

vqFrameTreeNode::vqFrameTreeNode() {
    registerOncePerClass(this, &vqFrameTreeNode::registerKeywords);
}

vqFrameTreeNode::vqFrameTreeNode(vqFrame* liveFrame) : frame(liveFrame) {
    registerOncePerClass(this, &vqFrameTreeNode::registerKeywords);
    if (frame) frame->getRect(frameRect);
}

vqFrameTreeNode::vqFrameTreeNode(vqFrameTreeNode& source, double sx, double sy,
                                 const vqRect& area) {
    registerOncePerClass(this, &vqFrameTreeNode::registerKeywords);
    const vqRect r = source.refreshRect();
    const auto mapX = [&](int x) { return int((x - area.left()) * sx + area.left()); };
    const auto mapY = [&](int y) { return int((y - area.top()) * sy + area.top()); };
    frameRect.set(snapToArea(mapX(r.left()), area.left()), snapToArea(mapY(r.top()), area.top()),
                  snapToArea(mapX(r.right()), area.right()),
                  snapToArea(mapY(r.bottom()), area.bottom()));
    if (!source.panelIds.empty()) {
        panelIds = source.panelIds;
        selectedPanel = source.selectedPanel;
    } else if (source.frame && source.frame->panelCount() > 0) {
        for (int i = 0; i < source.frame->panelCount(); ++i)
            panelIds.push_back(source.frame->getPanelAt(i)->getPanelId());
        selectedPanel = source.frame->getSelectedIndex();
    }
    splitDirection = source.splitDirection;
    splitAmount = int(source.splitAmount * (splitDirection == kSplitSideBySide ? sx : sy));
    if (source.first) first = std::make_unique<vqFrameTreeNode>(*source.first, sx, sy, area);
    if (source.second) second = std::make_unique<vqFrameTreeNode>(*source.second, sx, sy, area);
}

vqFrameTreeNode::~vqFrameTreeNode() = default;

const vqRect& vqFrameTreeNode::refreshRect() {
    if (frame) frame->getRect(frameRect);
    return frameRect;
}

void vqFrameTreeNode::setRectAndLayout(const vqRect& rect) {
    frameRect = rect;
    if (frame) frame->setFrameRect(rect);
}

bool vqFrameTreeNode::visitPostOrder(const Visit& visit) {
    if (first && !first->visitPostOrder(visit)) return false;
    if (second && !second->visitPostOrder(visit)) return false;
    return visit(*this);
}

bool vqFrameTreeNode::visitPreOrder(const Visit& visit) {
    if (!visit(*this)) return false;
    if (first && !first->visitPreOrder(visit)) return false;
    return !second || second->visitPreOrder(visit);
}

vqFrameTreeNode* vqFrameTreeNode::findParent(const vqFrameTreeNode* node) {
    if (!node) return nullptr;
    if (first.get() == node || second.get() == node) return this;
    if (first) {
        if (vqFrameTreeNode* found = first->findParent(node)) return found;
    }
    return second ? second->findParent(node) : nullptr;
}

int vqFrameTreeNode::splitLine() const {
    return railNear(frameRect, splitDirection) + splitAmount;
}

vqRect vqFrameTreeNode::firstShare() const {
    vqRect share = frameRect;
    setRailFar(share, splitDirection, splitLine());
    return share;
}

vqRect vqFrameTreeNode::secondShare() const {
    vqRect share = frameRect;
    setRailNear(share, splitDirection, splitLine());
    return share;
}

int vqFrameTreeNode::depth() const {
    const int below = std::max(first ? first->depth() : 0, second ? second->depth() : 0);
    return below + 1;
}

void vqFrameTreeNode::deleteChildren() {
    if (first) first->deleteChildren();
    if (second) second->deleteChildren();
    first.reset();
    second.reset();
}

void vqFrameTreeNode::realizeFrames(vqWindow* holder, const PanelLookup& lookup) {
    std::vector<int> placed;
    // Panels already in live frames of this subtree keep their place.
    visitPreOrder([&](vqFrameTreeNode& node) {
        if (node.frame) {
            for (int i = 0; i < node.frame->panelCount(); ++i)
                placed.push_back(node.frame->getPanelAt(i)->getPanelId());
        }
        return true;
    });
    realizeSubtree(holder, lookup, placed);
}

void vqFrameTreeNode::realizeSubtree(vqWindow* holder, const PanelLookup& lookup,
                                     std::vector<int>& placed) {
    // Every stored leaf gets a frame, also one whose panels are all missing: a leaf without a
    // frame would leave a hole in the workspace that no drop or rail could reach.
    if (isLeaf() && !frame) realizeLeaf(holder, lookup, placed);
    panelIds.clear();
    if (frame) frame->reparent(holder);
    if (first) first->realizeSubtree(holder, lookup, placed);
    if (second) second->realizeSubtree(holder, lookup, placed);
}

void vqFrameTreeNode::realizeLeaf(vqWindow* holder, const PanelLookup& lookup,
                                  std::vector<int>& placed) {
    frame = std::make_unique<vqFrame>(frameRect, holder);
    for (int id : panelIds) {
        if (std::find(placed.begin(), placed.end(), id) != placed.end()) continue;
        vqPanel* panel = lookup ? lookup(id) : nullptr;
        if (!panel) continue;
        placed.push_back(id);
        frame->addPanel(panel, false);
        panel->show();
        if (panel->getContent()) panel->getContent()->show();
    }
    frame->measureTabs();
    const bool hasTab = selectedPanel >= 0 && selectedPanel < frame->panelCount();
    frame->selectPanel(hasTab ? selectedPanel : 0, false);
}
