// The frame tree's shape: splitting a frame for a panel, removing an emptied frame (its sibling
// grows over its place), placing a panel near a remembered rectangle, carrying out a dropped tab,
// and the walks over every frame.

#include "app/workspace/vq_frame_tree.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/panels/vq_panel.h"
#include "app/panels/vq_panel_child.h"
#include "app/workspace/vq_frame.h"
#include "core/class_registration.h"
#include "core/user_messages.h"

namespace {

// Leaves closer than this to the vacated rectangle's facing edge grow over it.
constexpr int kAbsorbReach = 6;

void unionLeafRects(vqFrameTreeNode& node, vqRect& u) {
    node.visitPostOrder([&](vqFrameTreeNode& leaf) {
        if (!leaf.frame) return true;
        const vqRect& r = leaf.refreshRect();
        u.set(std::min(u.left(), r.left()), std::min(u.top(), r.top()),
              std::max(u.right(), r.right()), std::max(u.bottom(), r.bottom()));
        return true;
    });
}

void expandInto(vqFrameTreeNode& node, const vqRect& u) {
    if (node.isInner() && node.first && node.second) {
        const int nearBefore = railNear(node.frameRect, node.splitDirection);
        expandInto(*node.first, u);
        expandInto(*node.second, u);
        vqRect merged = node.first->frameRect;
        merged.unionWith(node.second->frameRect);
        node.frameRect = merged;
        // The split line keeps its place on screen when the node grew before it.
        const int nearAfter = railNear(merged, node.splitDirection);
        if (nearAfter < nearBefore) node.splitAmount += nearBefore - nearAfter;
        return;
    }
    if (!node.frame) return;
    vqRect r = node.refreshRect();
    if (std::abs(u.top() - r.bottom()) < kAbsorbReach) r.setBottom(u.bottom());
    if (std::abs(u.bottom() - r.top()) < kAbsorbReach) r.setTop(u.top());
    if (std::abs(u.left() - r.right()) < kAbsorbReach) r.setRight(u.right());
    if (std::abs(u.right() - r.left()) < kAbsorbReach) r.setLeft(u.left());
    node.setRectAndLayout(r);
}

bool isEmptyLiveLeaf(const vqFrameTreeNode* node) {
    return node && node->frame && node->frame->panelCount() == 0;
}

// Maps an edge for the squeeze of splitNode: towards the far side of the frames area.
int squeezeEdge(int e, double f, int side, const vqRect& area) {
    const int m = AreaMargin;
    const double ha = area.height();
    const double wa = area.width();
    switch (side) {
        case 1: return int((ha + m) - ((ha + m) - e) * f);
        case 2: return int(m + (e - m) * f);
        case 3: return int((wa + m) - ((wa + m) - e) * f);
        default: return int(m + (e - m) * f);
    }
}

void scaleSubtree(vqFrameTreeNode& node, double f, int side, const vqRect& area) {
    vqRect r = node.refreshRect();
    const bool vertical = side == 1 || side == 2;
    if (vertical) {
        r.setTop(squeezeEdge(r.top(), f, side, area));
        r.setBottom(squeezeEdge(r.bottom(), f, side, area));
    } else {
        r.setLeft(squeezeEdge(r.left(), f, side, area));
        r.setRight(squeezeEdge(r.right(), f, side, area));
    }
    const auto snap = [&](int v, int edge) { return std::abs(v - edge) <= AreaMargin ? edge : v; };
    r.set(snap(r.left(), area.left()), snap(r.top(), area.top()), snap(r.right(), area.right()),
          snap(r.bottom(), area.bottom()));
    node.setRectAndLayout(r);
    if (node.first) scaleSubtree(*node.first, f, side, area);
    if (node.second) scaleSubtree(*node.second, f, side, area);
    if (node.first && node.second) {
        const vqRect& fr = node.first->frameRect;
        node.splitAmount = node.splitDirection == kSplitSideBySide ? fr.width() : fr.height();
    }
}

}  // namespace

vqFrameTree::vqFrameTree() {
    registerOncePerClass(this, &vqFrameTree::registerKeywords);
}

vqFrameTree::vqFrameTree(vqFrameTree& source, double sx, double sy, const vqRect& area) {
    registerOncePerClass(this, &vqFrameTree::registerKeywords);
    if (source.root) root = std::make_unique<vqFrameTreeNode>(*source.root, sx, sy, area);
}

vqFrameTree::vqFrameTree(vqFrameTreeNode& leaf, const vqRect& rect) {
    registerOncePerClass(this, &vqFrameTree::registerKeywords);
    root = std::make_unique<vqFrameTreeNode>();
    if (leaf.frame) {
        for (int i = 0; i < leaf.frame->panelCount(); ++i)
            root->panelIds.push_back(leaf.frame->getPanelAt(i)->getPanelId());
        root->selectedPanel = leaf.frame->getSelectedIndex();
    } else {
        root->panelIds = leaf.panelIds;
        root->selectedPanel = leaf.selectedPanel;
    }
    root->frameRect = rect;
}

vqFrameTree::~vqFrameTree() {
    deleteRootNode();
}

void vqFrameTree::setName(const char* text) {
    const std::string value = text ? std::string(text).substr(0, kNameCapacity) : std::string();
    name = value.c_str();
}

void vqFrameTree::retireFrame(std::unique_ptr<vqFrame> frame) {
    if (!frame) return;
    frame->hide();
    retiredFrames_.push_back(std::move(frame));
}

void vqFrameTree::deleteRetiredFrames() {
    while (!retiredFrames_.empty())
        retiredFrames_.pop_back();
}

// ---------------------------------------------------------------------------- splitting

bool vqFrameTree::splitNode(int side, vqFrameTreeNode* node, vqPanel* panel, double fraction) {
    if (!node) return false;
    if (panel) {
        splitWithPanel(side, node, panel, fraction);
        return true;
    }
    if (root) {
        showMessage(kBadTreeTopText);
        return false;
    }
    root.reset(node);
    refreshFrames(true);
    return true;
}

void vqFrameTree::splitWithPanel(int side, vqFrameTreeNode* node, vqPanel* panel, double f) {
    if (!(f > 0.0 && f < 1.0)) f = 0.5;
    auto moved = std::make_unique<vqFrameTreeNode>();
    moved->frameRect = node->refreshRect();
    moved->frame = std::move(node->frame);
    moved->splitDirection = node->splitDirection;
    moved->splitAmount = node->splitAmount;
    moved->first = std::move(node->first);
    moved->second = std::move(node->second);
    const vqRect rootRect = root ? root->refreshRect() : node->frameRect;
    vqRect a = moved->frameRect;
    vqRect b = a;
    const int h = a.height();
    const int w = a.width();
    switch (side) {
        case 1: b.setBottom(b.top() + int(h * f)); a.setTop(a.top() + b.height()); break;
        case 2: a.setBottom(int(a.top() + (1 - f) * h)); b.setTop(a.bottom()); break;
        case 3: b.setRight(b.left() + int(w * f)); a.setLeft(a.left() + b.width()); break;
        default: a.setRight(int(a.left() + (1 - f) * w)); b.setLeft(a.right()); break;
    }
    // The new frame's parent is the holder of the frames already there.
    vqWindow* holder = panel->getParent();
    moved->visitPreOrder([&](vqFrameTreeNode& n) {
        if (!n.frame) return true;
        holder = n.frame->getParent();
        return false;
    });
    auto leaf = std::make_unique<vqFrameTreeNode>(new vqFrame(b, holder));
    vqFrame* newFrame = leaf->frame.get();
    const bool newFirst = side == 1 || side == 3;
    node->splitDirection = side <= 2 ? kSplitStacked : kSplitSideBySide;
    node->splitAmount = newFirst ? (side == 1 ? b.height() : b.width())
                                 : (side == 2 ? a.height() : a.width());
    node->frameRect = moved->frameRect;
    if (moved->isInner()) scaleSubtree(*moved, 1 - f, side, rootRect);
    else moved->setRectAndLayout(a);
    vqFrameTreeNode* movedNode = moved.get();
    if (newFirst) {
        node->first = std::move(leaf);
        node->second = std::move(moved);
    } else {
        node->first = std::move(moved);
        node->second = std::move(leaf);
    }
    newFrame->addPanel(panel, true);
    vqRect placed;
    newFrame->getRect(placed);
    newFrame->setFrameRect(placed);
    movedNode->visitPreOrder([](vqFrameTreeNode& n) {
        if (n.frame) n.frame->redraw();
        return true;
    });
    newFrame->redraw();
}

void vqFrameTree::createRootNode(int panelCount, const vqRect& rect) {
    if (root) return;
    root = std::make_unique<vqFrameTreeNode>();
    root->frameRect = rect;
    root->splitAmount = int(rect.width() * 0.5);
    for (int id = 0; id < panelCount; ++id)
        root->panelIds.push_back(id);
}

// ---------------------------------------------------------------------------- removing

bool vqFrameTree::removeEmptyFrame() {
    if (!root) return false;
    bool removed = false;
    root->visitPostOrder([&](vqFrameTreeNode& parent) {
        if (!parent.first || !parent.second) return true;
        std::unique_ptr<vqFrameTreeNode>* gone = nullptr;
        std::unique_ptr<vqFrameTreeNode>* survivor = nullptr;
        if (isEmptyLiveLeaf(parent.first.get())) {
            gone = &parent.first;
            survivor = &parent.second;
        } else if (isEmptyLiveLeaf(parent.second.get())) {
            gone = &parent.second;
            survivor = &parent.first;
        } else {
            return true;
        }
        vqRect u(1000000, 1000000, -1000000, -1000000);
        unionLeafRects(**gone, u);
        expandInto(**survivor, u);
        retireFrame(std::move((*gone)->frame));
        std::unique_ptr<vqFrameTreeNode> s = std::move(*survivor);
        std::unique_ptr<vqFrameTreeNode> g = std::move(*gone);
        parent.frame = std::move(s->frame);
        parent.splitDirection = s->splitDirection;
        parent.splitAmount = s->splitAmount;
        parent.frameRect = s->frameRect;
        parent.first = std::move(s->first);
        parent.second = std::move(s->second);
        removed = true;
        return false;
    });
    return removed;
}

void vqFrameTree::removePanel(vqPanel* panel) {
    for (vqFrame* frame : frames())
        frame->removePanel(panel);
    removeEmptyFrame();
}

// ---------------------------------------------------------------------------- walks

std::vector<vqFrame*> vqFrameTree::frames() {
    std::vector<vqFrame*> found;
    if (root) {
        root->visitPreOrder([&](vqFrameTreeNode& node) {
            if (node.frame) found.push_back(node.frame.get());
            return true;
        });
    }
    return found;
}

vqFrameTreeNode* vqFrameTree::findLeafOf(const vqFrame* frame) {
    vqFrameTreeNode* found = nullptr;
    if (root && frame) {
        root->visitPreOrder([&](vqFrameTreeNode& node) {
            if (node.frame.get() == frame) found = &node;
            return found == nullptr;
        });
    }
    return found;
}

vqFrameTreeNode* vqFrameTree::findNodeAt(const vqPoint& p) {
    vqFrameTreeNode* found = nullptr;
    if (root) {
        root->visitPostOrder([&](vqFrameTreeNode& node) {
            if (node.refreshRect().containsPoint(p)) found = &node;
            return found == nullptr;
        });
    }
    return found;
}

bool vqFrameTree::findFrameWithPanel(vqPanel* panel, bool* isSelected) {
    for (vqFrame* frame : frames()) {
        if (frame->findPanel(panel, isSelected)) return true;
    }
    return false;
}

void vqFrameTree::activatePanel(vqPanel* panel) {
    for (vqFrame* frame : frames())
        frame->activatePanel(panel);
}

void vqFrameTree::hoverFrames(const vqPoint& p) {
    for (vqFrame* frame : frames())
        frame->updateDropHighlight(p);
}

void vqFrameTree::refreshFrames(bool clearHighlight) {
    for (vqFrame* frame : frames()) {
        if (clearHighlight) frame->clearHighlight();
        frame->redraw();
    }
}

void vqFrameTree::refreshDirtyFrames(bool clearHighlight) {
    for (vqFrame* frame : frames()) {
        if (clearHighlight) frame->clearHighlight();
        if (frame->isDirty()) frame->redraw();
    }
}
