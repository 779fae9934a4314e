#pragma once
// What a drawing tool's key chooses on a tool shelf: pressed while the shelf is on another tool, the
// tool with the sub-tool it had when it was left; pressed again, the next of its sub-tools in the
// order the key steps through them (a sub-tool outside that order goes to the first). The Arrow
// steps from whole outlines to paths to points, the Pen from drawing through automatic curves,
// adding, subtracting and converting points, the Corner from round through inverse round to bevel,
// the Shape through its nine shapes.

#include <span>

class ToolShelfState;

// The sub-tools the tool's key steps through, in order; empty for a tool whose key does not step.
std::span<const int> steppedSubTools(int tool);

// The key's choice made on the shelf (the views following it are told); false when the shelf
// refuses the tool.
bool selectToolStepping(ToolShelfState& shelf, int tool);
