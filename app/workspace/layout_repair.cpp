#include "app/workspace/layout_repair.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "app/workspace/vq_frame_tree.h"

namespace {

std::string layoutName(const vqFrameTree& tree) {
    return tree.name.isEmpty() ? std::string("(unnamed)") : std::string(tree.name.c_str());
}

// The shape faults that no mend can fix.
bool checkShape(vqFrameTreeNode& node, int depth, LayoutReport& report) {
    if (depth > kMaxLayoutDepth) {
        report.add("the layout is nested deeper than " + std::to_string(kMaxLayoutDepth) +
                   " splits");
        return false;
    }
    if (node.splitDirection < kFrameLeaf || node.splitDirection > kSplitStacked) {
        report.add("a frame has the unknown split direction " +
                   std::to_string(node.splitDirection));
        return false;
    }
    if (node.isInner() != (node.first && node.second)) {
        report.add(node.isInner() ? "a split has only one side" : "a frame holds split sides");
        return false;
    }
    if (node.frameRect.width() <= 0 || node.frameRect.height() <= 0) {
        report.add("a frame has no area (" + std::to_string(node.frameRect.width()) + " x " +
                   std::to_string(node.frameRect.height()) + ")");
        return false;
    }
    if (!node.isInner()) return true;
    return checkShape(*node.first, depth + 1, report) &&
           checkShape(*node.second, depth + 1, report);
}

// Amounts kept inside their node, children's rectangles made their parent's shares.
void mendGeometry(vqFrameTreeNode& node, LayoutReport& report) {
    if (!node.isInner()) return;
    const int extent = railFar(node.frameRect, node.splitDirection) -
                       railNear(node.frameRect, node.splitDirection);
    const int amount = std::clamp(node.splitAmount, 0, extent);
    if (amount != node.splitAmount) {
        report.add("a split amount of " + std::to_string(node.splitAmount) +
                   " was kept inside its frame of " + std::to_string(extent));
        node.splitAmount = amount;
    }
    node.first->frameRect = node.firstShare();
    node.second->frameRect = node.secondShare();
    mendGeometry(*node.first, report);
    mendGeometry(*node.second, report);
}

void mendPanels(vqFrameTreeNode& root, const std::function<bool(int)>& knownPanel,
                LayoutReport& report) {
    std::vector<int> seen;
    root.visitPreOrder([&](vqFrameTreeNode& node) {
        if (!node.isLeaf()) return true;
        std::vector<int> kept;
        for (int id : node.panelIds) {
            if (!knownPanel(id)) {
                report.add("the panel " + std::to_string(id) + " does not exist");
            } else if (std::find(seen.begin(), seen.end(), id) != seen.end()) {
                report.add("the panel " + std::to_string(id) + " is placed twice");
            } else {
                kept.push_back(id);
                seen.push_back(id);
            }
        }
        node.panelIds = kept;
        if (node.selectedPanel < 0 || node.selectedPanel >= int(kept.size())) node.selectedPanel = 0;
        return true;
    });
}

}  // namespace

bool repairFrameTree(vqFrameTree& tree, const vqRect& area,
                     const std::function<bool(int)>& knownPanel, LayoutReport& report) {
    const std::string prefix = "Layout " + layoutName(tree) + ": ";
    LayoutReport found;
    bool showable = tree.root != nullptr;
    if (!showable) found.add("it holds no frames");
    if (showable) showable = checkShape(*tree.root, 1, found);
    if (showable) {
        mendGeometry(*tree.root, found);
        mendPanels(*tree.root, knownPanel, found);
        const int columns = tree.root->countVerticalSplits(INT_MAX, true) + 1;
        const int rows = tree.root->countHorizontalSplits(INT_MAX, true) + 1;
        if (columns * MinFrameWidth > area.width() || rows * MinFrameHeight > area.height()) {
            found.add(std::to_string(columns) + " columns and " + std::to_string(rows) +
                      " rows of frames do not fit " + std::to_string(area.width()) + " x " +
                      std::to_string(area.height()) + " pixels");
            showable = false;
        }
    }
    size_t start = 0;
    while (start < found.text.size()) {
        const size_t end = found.text.find('\n', start);
        report.add(prefix + found.text.substr(start, end - start));
        start = end + 1;
    }
    return showable;
}
