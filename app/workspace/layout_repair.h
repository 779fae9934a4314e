#pragma once
// Checking a stored layout before a frame window shows it. A layout read from a file may name
// panels the program does not have, name a panel twice, carry sizes that are zero or negative,
// splits with a child missing, or more frames across than the window can hold at their least
// size. What can be mended is mended (unknown and repeated panels dropped, a selected tab out of
// range reset, split amounts kept inside their node, children's rectangles recomputed from their
// parent); a layout whose shape cannot be shown is refused, and the caller shows its default
// layout instead. Each mend and refusal is said in one line of the report.

#include <functional>
#include <string>

class vqFrameTree;
class vqRect;

// Splits deeper than this are refused: no window holds frames nested so far.
inline constexpr int kMaxLayoutDepth = 24;

struct LayoutReport {
    std::string text;  // one line per finding, each ending with a line break
    void add(const std::string& line) { text += line + "\n"; }
    bool empty() const { return text.empty(); }
};

// Mends tree in place; false when it cannot be shown in area (then it is left as it was read,
// partly mended). knownPanel says whether a panel id has a panel.
bool repairFrameTree(vqFrameTree& tree, const vqRect& area,
                     const std::function<bool(int panelId)>& knownPanel, LayoutReport& report);
