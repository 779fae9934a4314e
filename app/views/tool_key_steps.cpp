#include "app/views/tool_key_steps.h"

#include <algorithm>

#include "app/views/tool_modes.h"

namespace {

using namespace toolids;

constexpr int kArrowSteps[] = {kObjectSelect, kCurveSelect, kPointSelect};
constexpr int kPenSteps[] = {kPenSub, kPenAuto, kPenAdd, kPenSubtract, kPenConvert};
constexpr int kCornerSteps[] = {kRoundCorner, kRoundCorner2, kBevelCorner};
constexpr int kShapeSteps[] = {kSquareShape,  kRectangleShape, kRoundedRectangleShape,
                               kCircleShape,  kEllipseShape,   kPolygonShape,
                               kStarShape,    kPlusShape,      kGearShape};

}  // namespace

std::span<const int> steppedSubTools(int tool) {
    switch (tool) {
        case kArrow: return kArrowSteps;
        case kPen: return kPenSteps;
        case kCorner: return kCornerSteps;
        case kShape: return kShapeSteps;
        default: return {};
    }
}

bool selectToolStepping(ToolShelfState& shelf, int tool) {
    const std::span<const int> steps = steppedSubTools(tool);
    const auto in = [&steps](int subTool) {
        return std::find(steps.begin(), steps.end(), subTool);
    };
    if (shelf.getTool() != tool) {
        if (!shelf.selectTool(tool, -1, true)) return false;
        // A tool never chosen before starts on its first sub-tool.
        if (!steps.empty() && in(shelf.getSubTool()) == steps.end())
            shelf.selectTool(tool, steps.front(), true);
        return true;
    }
    if (steps.empty()) return true;
    const auto at = in(shelf.getSubTool());
    const int next = at == steps.end() || at + 1 == steps.end() ? steps.front() : *(at + 1);
    return shelf.selectTool(tool, next, true);
}
