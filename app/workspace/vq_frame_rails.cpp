// Frame layout and rails: rectangles from split amounts, the refit of a layout into a resized
// area, and the two ways of dragging rails (pushing neighbours, or moving marked edges).
//
// During a drag the nodes' rectangles are the truth: they change step by step, and the frames
// follow when the dirty layout runs after the move.

#include <algorithm>
#include <cmath>
#include <string>

#include "app/workspace/vq_frame.h"
#include "app/workspace/vq_frame_tree.h"
#include "app/workspace/vq_frame_tree_node.h"
#include "core/user_messages.h"

namespace {

// A pushing drag that has not settled after this many queued moves is stopped.
constexpr int kMaxRailSteps = 100;
constexpr const char* kRailSupportAddress = "workspace@tolbrent.invalid";

int countSplits(const vqFrameTreeNode* node, int direction, int coordinate, bool before) {
    if (!node) return 0;
    int own = 0;
    if (node->splitDirection == direction) {
        const int line = node->splitLine();
        own = (before ? line < coordinate : line > coordinate) ? 1 : 0;
    }
    const int c1 = countSplits(node->first.get(), direction, coordinate, before);
    const int c2 = countSplits(node->second.get(), direction, coordinate, before);
    // Children side by side along the axis add their splits; across it the larger side counts.
    return node->splitDirection == direction ? own + c1 + c2 : own + std::max(c1, c2);
}

// Size of r along the direction's axis.
int extentOf(const vqRect& r, int direction) {
    return railFar(r, direction) - railNear(r, direction);
}

// The coordinate of p along the direction's axis.
int& axisOf(vqPoint& p, int direction) {
    return direction == kSplitSideBySide ? p.x : p.y;
}

bool inHalfOpen(double v, double low, double high) {
    return low <= v && v < high;
}

bool rangesOverlap(double aLow, double aHigh, double bLow, double bHigh) {
    return inHalfOpen(aLow, bLow, bHigh) || inHalfOpen(aHigh, bLow, bHigh) ||
           inHalfOpen(bLow, aLow, aHigh) || inHalfOpen(bHigh, aLow, aHigh);
}

struct RailHit {
    int x = 0;
    int y = 0;
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;

    void includeX(double v) {
        xMin = std::min(xMin, v);
        xMax = std::max(xMax, v);
    }
    void includeY(double v) {
        yMin = std::min(yMin, v);
        yMax = std::max(yMax, v);
    }
};

void widenRailHit(const vqFrameTreeNode& node, RailHit& hit) {
    const vqRect& r = node.frameRect;
    const bool withinY = r.top() <= hit.y && hit.y <= r.bottom();
    const bool withinX = r.left() <= hit.x && hit.x <= r.right();
    const bool onVertical = (hit.x == r.left() || hit.x == r.right()) ||
                            (node.splitDirection == kSplitSideBySide && node.splitLine() == hit.x);
    const bool onHorizontal = (hit.y == r.top() || hit.y == r.bottom()) ||
                              (node.splitDirection == kSplitStacked && node.splitLine() == hit.y);
    if (onVertical && withinY) {
        hit.includeY(r.top() + 1);
        hit.includeY(r.bottom() - 1);
    }
    if (onHorizontal && withinX) {
        hit.includeX(r.left() + 1);
        hit.includeX(r.right() - 1);
    }
}

int railFlagsAt(const vqFrameTreeNode& node, const RailHit& hit) {
    const vqRect& r = node.frameRect;
    const bool alongY = rangesOverlap(r.top(), r.bottom(), hit.yMin, hit.yMax);
    const bool alongX = rangesOverlap(r.left(), r.right(), hit.xMin, hit.xMax);
    int flags = 0;
    if (hit.x == r.left() && alongY) flags |= kRailLeft;
    if (hit.x == r.right() && alongY) flags |= kRailRight;
    if (hit.y == r.top() && alongX) flags |= kRailTop;
    if (hit.y == r.bottom() && alongX) flags |= kRailBottom;
    const int line = node.splitLine();
    if ((node.splitDirection == kSplitSideBySide && std::abs(hit.x - line) <= RailGrab && alongY) ||
        (node.splitDirection == kSplitStacked && std::abs(hit.y - line) <= RailGrab && alongX)) {
        flags |= kRailOwnLine;
    }
    return flags;
}

void showRailLoopMessage(int direction) {
    const std::string text = std::string("ERROR: Infinitely looping over ") +
                             (direction == kSplitStacked ? "vertical" : "horizontal") +
                             " rails. Please email " + kRailSupportAddress +
                             "\r\rThen select a different workspace to continue working.";
    showMessage(text.c_str());
}

}  // namespace

// ---------------------------------------------------------------------------- counting

int vqFrameTreeNode::countVerticalSplits(int x, bool before) const {
    return countSplits(this, kSplitSideBySide, x, before);
}

int vqFrameTreeNode::countHorizontalSplits(int y, bool before) const {
    return countSplits(this, kSplitStacked, y, before);
}

vqFrameTreeNode* vqFrameTreeNode::findSpanRoot(vqFrameTreeNode* root) {
    // Across a stacked split the extent is left to right; across a side-by-side one top to
    // bottom.
    const int across = splitDirection == kSplitSideBySide ? kSplitStacked : kSplitSideBySide;
    vqFrameTreeNode* span = this;
    while (root && span != root) {
        vqFrameTreeNode* parent = root->findParent(span);
        if (!parent || railNear(parent->frameRect, across) != railNear(frameRect, across) ||
            railFar(parent->frameRect, across) != railFar(frameRect, across)) {
            break;
        }
        span = parent;
    }
    return span;
}

bool vqFrameTreeNode::hasDirtyFrame() const {
    if (frame && frame->isDirty()) return true;
    return (first && first->hasDirtyFrame()) || (second && second->hasDirtyFrame());
}

void vqFrameTreeNode::markFramesDirty(bool dirty) {
    if (frame) frame->setDirty(dirty);
    if (first) first->markFramesDirty(dirty);
    if (second) second->markFramesDirty(dirty);
}

void vqFrameTreeNode::markChanged(const vqRect& before, int amountBefore) {
    if (frameRect != before || splitAmount != amountBefore) markFramesDirty(true);
}

// ---------------------------------------------------------------------------- layout

void vqFrameTree::layoutAll() {
    if (!root) return;
    root->visitPreOrder([](vqFrameTreeNode& node) {
        if (node.frame) node.frame->setFrameRect(node.frameRect);
        if (node.isInner() && node.first && node.second) {
            node.first->setRectAndLayout(node.firstShare());
            node.second->setRectAndLayout(node.secondShare());
        }
        return true;
    });
}

void vqFrameTree::layoutDirty() {
    if (!root) return;
    root->visitPreOrder([](vqFrameTreeNode& node) {
        if (node.frame) {
            if (node.frame->isDirty()) node.frame->setFrameRect(node.frameRect);
            return true;
        }
        if (!node.first || !node.second) return true;
        const vqRect shares[2] = {node.firstShare(), node.secondShare()};
        vqFrameTreeNode* children[2] = {node.first.get(), node.second.get()};
        for (int i = 0; i < 2; ++i) {
            vqFrameTreeNode& child = *children[i];
            if (!child.hasDirtyFrame()) continue;
            // A dirty leaf lays itself out when the walk reaches it.
            if (child.frameRect != shares[i]) child.frameRect = shares[i];
        }
        return true;
    });
}

void vqFrameTreeNode::resizeTo(const vqRect& newRect, const vqRect& oldArea,
                               const vqRect& newArea, int tolerance) {
    const vqRect r = frameRect;
    const double sx = r.width() > 0 ? double(newRect.width()) / r.width() : 1.0;
    const double sy = r.height() > 0 ? double(newRect.height()) / r.height() : 1.0;
    vqRect nr = newRect;
    if (std::abs(r.left() - oldArea.left()) <= tolerance) nr.setLeft(newArea.left());
    if (std::abs(r.top() - oldArea.top()) <= tolerance) nr.setTop(newArea.top());
    if (std::abs(r.right() - oldArea.right()) <= tolerance) nr.setRight(newArea.right());
    if (std::abs(r.bottom() - oldArea.bottom()) <= tolerance) nr.setBottom(newArea.bottom());
    if (isInner()) {
        const int d = splitDirection;
        const int least = minFrameExtent(d);
        const double scaled = splitAmount * (d == kSplitSideBySide ? sx : sy);
        const int nearCount = countSplits(first.get(), d, railNear(r, d) + splitAmount, true) + 1;
        splitAmount = scaled > least * nearCount ? int(scaled) : least * nearCount;
        const int farCount = countSplits(second.get(), d, railNear(r, d) + splitAmount, false) + 1;
        splitAmount = std::min(splitAmount, railFar(nr, d) - least * farCount - railNear(nr, d));
        // An area too small for the frames on both sides still keeps the line inside it.
        splitAmount = std::clamp(splitAmount, 0, std::max(0, extentOf(nr, d)));
    }
    setRectAndLayout(nr);
    if (frame) frame->setDirty(true);
    if (first) first->resizeTo(firstShare(), oldArea, newArea, tolerance);
    if (second) second->resizeTo(secondShare(), oldArea, newArea, tolerance);
}

// ---------------------------------------------------------------------------- finding rails

void vqFrameTree::collectRailsAt(int x, int y, std::vector<vqFrameTreeNode*>& list) {
    if (!root) return;
    root->visitPostOrder([&](vqFrameTreeNode& node) {
        const vqRect& r = node.frameRect;
        if (node.splitDirection == kSplitSideBySide) {
            if (std::abs(x - node.splitLine()) <= RailGrab && r.top() <= y && y <= r.bottom())
                list.push_back(&node);
        } else if (node.splitDirection == kSplitStacked) {
            if (std::abs(y - node.splitLine()) <= RailGrab && r.left() <= x && x <= r.right())
                list.push_back(&node);
        }
        return true;
    });
}

void vqFrameTree::markRailsAt(int x, int y, std::vector<vqFrameTreeNode*>& list) {
    if (!root) return;
    RailHit hit{x, y, double(x), double(x), double(y), double(y)};
    root->visitPostOrder([&](vqFrameTreeNode& node) {
        if (node.isInner()) widenRailHit(node, hit);
        return true;
    });
    root->visitPostOrder([&](vqFrameTreeNode& node) {
        node.railFlags = node.isInner() ? railFlagsAt(node, hit) : 0;
        if (node.railFlags != 0 && (list.empty() || list.back() != &node)) list.push_back(&node);
        return true;
    });
}

// ---------------------------------------------------------------------------- edge mode

void vqFrameTreeNode::clampDrag(vqPoint& p) const {
    const vqRect& r = frameRect;
    const int a = splitAmount;
    const bool stacked = splitDirection == kSplitStacked;
    const bool sideBySide = splitDirection == kSplitSideBySide;
    if (railFlags & kRailTop) {
        p.y = std::min(p.y, r.bottom() - MinFrameHeight);
        if (stacked) p.y = std::min(p.y, r.bottom() - a - MinFrameHeight);
    }
    if (railFlags & kRailBottom) {
        p.y = std::max(p.y, r.top() + MinFrameHeight);
        if (stacked) p.y = std::max(p.y, r.top() + a + MinFrameHeight);
    }
    if (railFlags & kRailLeft) {
        p.x = std::min(p.x, r.right() - MinFrameWidth);
        if (sideBySide) p.x = std::min(p.x, r.right() - a - MinFrameWidth);
    }
    if (railFlags & kRailRight) {
        p.x = std::max(p.x, r.left() + MinFrameWidth);
        if (sideBySide) p.x = std::max(p.x, r.left() + a + MinFrameWidth);
    }
    if (!(railFlags & kRailOwnLine)) return;
    for (const vqFrameTreeNode* child : {first.get(), second.get()}) {
        if (!child || !child->isLiveLeaf()) continue;
        if (sideBySide) {
            p.x = std::min(std::max(p.x, r.left() + MinFrameWidth), r.right() - MinFrameWidth);
        } else if (stacked) {
            p.y = std::min(std::max(p.y, r.top() + MinFrameHeight), r.bottom() - MinFrameHeight);
        }
    }
}

void vqFrameTreeNode::applyDrag(const vqPoint& p) {
    const vqRect before = frameRect;
    const int amountBefore = splitAmount;
    if (railFlags & kRailTop) frameRect.setTop(p.y);
    if (railFlags & kRailBottom) frameRect.setBottom(p.y);
    if (railFlags & kRailLeft) frameRect.setLeft(p.x);
    if (railFlags & kRailRight) frameRect.setRight(p.x);
    if ((railFlags & kRailOwnLine) && isInner()) {
        const int to = splitDirection == kSplitSideBySide ? p.x : p.y;
        splitAmount = std::max(0, to - railNear(frameRect, splitDirection));
    }
    markChanged(before, amountBefore);
}

// ---------------------------------------------------------------------------- pushing mode

void vqFrameTreeNode::dragRail(vqPoint& p, vqFrameTreeNode* root) {
    if (!isInner()) return;
    const int d = splitDirection;
    const int least = minFrameExtent(d);
    const int line = splitLine();
    vqFrameTreeNode* span = findSpanRoot(root);
    const vqRect& a = span->frameRect;
    const int before = countSplits(span, d, line, true) + 1;
    const int after = countSplits(span, d, line, false) + 1;
    int& coordinate = axisOf(p, d);
    const int incoming = coordinate;
    if (incoming - railNear(a, d) < least * before) coordinate = railNear(a, d) + least * before;
    if (railFar(a, d) - incoming < least * after) coordinate = railFar(a, d) - least * after;
    // A span that cannot hold its frames at their least size (a window made very small) keeps
    // its rails: pushing there would only drive frames past the area's edges.
    if (extentOf(a, d) < least * (before + after)) coordinate = line;
    if (coordinate == line) return;

    std::vector<RailMove> queue{{coordinate < line, line, coordinate}};
    int steps = 0;
    while (!queue.empty()) {
        if (steps == kMaxRailSteps) {
            showRailLoopMessage(d);
            break;
        }
        const RailMove move = queue.front();
        queue.erase(queue.begin());
        span->applyRailMove(queue, move, d);
        ++steps;
    }
}

void vqFrameTreeNode::applyRailMove(std::vector<RailMove>& queue, const RailMove& move,
                                    int direction) {
    const vqRect before = frameRect;
    const int amountBefore = splitAmount;
    const bool ownDirection = isInner() && splitDirection == direction;
    if (railNear(frameRect, direction) == move.from) {
        setRailNear(frameRect, direction, move.to);
        // The node's own line keeps its place when its near edge moves.
        if (ownDirection) splitAmount += move.from - move.to;
    }
    if (railFar(frameRect, direction) == move.from) setRailFar(frameRect, direction, move.to);
    if (ownDirection) keepRoomAfterRailMove(queue, move, before, amountBefore);
    markChanged(before, amountBefore);
    if (first) first->applyRailMove(queue, move, direction);
    if (second) second->applyRailMove(queue, move, direction);
}

void vqFrameTreeNode::keepRoomAfterRailMove(std::vector<RailMove>& queue, const RailMove& move,
                                            const vqRect& before, int amountBefore) {
    const int d = splitDirection;
    const int least = minFrameExtent(d);
    const int nearBefore = railNear(before, d);
    const auto queueMove = [&](int from, int to) {
        if (from != to) queue.push_back({move.decreasing, from, to});
    };
    if (railNear(frameRect, d) + splitAmount == move.from)
        splitAmount = move.to - railNear(frameRect, d);
    const int nearRoom = least * (countSplits(first.get(), d, nearBefore + amountBefore, true) + 1);
    const int farRoom =
        least * (countSplits(second.get(), d, nearBefore + amountBefore, false) + 1);
    if (splitAmount < nearRoom) {
        if (move.decreasing) {
            setRailNear(frameRect, d, nearBefore + splitAmount - nearRoom);
            splitAmount = nearRoom;
            queueMove(nearBefore, railNear(frameRect, d));
        } else {
            splitAmount = nearRoom;
            queueMove(nearBefore + amountBefore, railNear(frameRect, d) + splitAmount);
        }
    } else if (extentOf(frameRect, d) - splitAmount < farRoom) {
        if (move.decreasing) {
            splitAmount = extentOf(frameRect, d) - farRoom;
            queueMove(nearBefore + amountBefore, railNear(frameRect, d) + splitAmount);
        } else {
            setRailFar(frameRect, d, nearBefore + splitAmount + farRoom);
            queueMove(railFar(before, d), railFar(frameRect, d));
        }
    }
    splitAmount = std::max(0, splitAmount);
}
