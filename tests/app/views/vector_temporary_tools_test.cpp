// The vector view's temporary tools as sequences of held keys: each step the keys held at an idle
// pass and the tool pair the view then has; a release gives back the pair the key saved.

#include "app/views/vector_temporary_tools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/views/tool_modes.h"

namespace {

using namespace toolids;

struct Step {
    HeldToolKeys keys;
    ToolPair expected;
    bool focus = true;
};

struct Sequence {
    const char* name;
    ToolPair start;
    std::vector<Step> steps;
};

constexpr HeldToolKeys kNone{};
constexpr HeldToolKeys kShift{.shift = true};
constexpr HeldToolKeys kCtrl{.ctrl = true};
constexpr HeldToolKeys kCtrlShift{.shift = true, .ctrl = true};
constexpr HeldToolKeys kAlt{.alt = true};
constexpr HeldToolKeys kSpace{.space = true};
constexpr HeldToolKeys kSpaceAlt{.alt = true, .space = true};
constexpr HeldToolKeys kShiftSpace{.shift = true, .space = true};

TEST(VectorTemporaryToolsTest, HeldKeysSwitchTheToolAndTheirReleaseGivesItBack) {
    const Sequence sequences[] = {
        {"Space gives the Hand from any tool, the sub-tool kept",
         {kShape, kStarShape},
         {{kSpace, {kHand, kStarShape}}, {kSpaceAlt, {kHand, kStarShape}},
          {kNone, {kShape, kStarShape}}}},
        {"Shift swaps the pen's Add and Subtract",
         {kPen, kPenAdd},
         {{kShift, {kPen, kPenSubtract}}, {kShift, {kPen, kPenSubtract}},
          {kNone, {kPen, kPenAdd}}}},
        {"and back the other way",
         {kPen, kPenSubtract},
         {{kShift, {kPen, kPenAdd}}, {kNone, {kPen, kPenSubtract}}}},
        {"Shift leaves the drawing pen alone",
         {kPen, kPenSub},
         {{kShift, {kPen, kPenSub}}, {kNone, {kPen, kPenSub}}}},
        {"Alt gives the convert pen from the point Arrow",
         {kArrow, kPointSelect},
         {{kAlt, {kPen, kPenConvert}}, {kNone, {kArrow, kPointSelect}}}},
        {"and from the Pencil",
         {kPencil, kPencilSub},
         {{kAlt, {kPen, kPenConvert}}, {kNone, {kPencil, kPencilSub}}}},
        {"but not from the path Arrow",
         {kArrow, kCurveSelect},
         {{kAlt, {kArrow, kCurveSelect}}, {kNone, {kArrow, kCurveSelect}}}},
        {"Ctrl gives the point Arrow from the Pencil, the path Arrow with Shift",
         {kPencil, kPencilSub},
         {{kCtrlShift, {kArrow, kCurveSelect}}, {kCtrl, {kArrow, kCurveSelect}},
          {kNone, {kPencil, kPencilSub}}}},
        {"Ctrl on the Pen's Add: Shift gives the Subtract, which stays when Shift goes up",
         {kPen, kPenAdd},
         {{kCtrl, {kArrow, kPointSelect}}, {kCtrlShift, {kPen, kPenSubtract}},
          {kCtrl, {kPen, kPenSubtract}}, {kNone, {kPen, kPenAdd}}}},
        {"Ctrl on the drawing pen: Shift switches between the Subtract and the Arrow",
         {kPen, kPenSub},
         {{kCtrl, {kArrow, kPointSelect}}, {kCtrlShift, {kPen, kPenSubtract}},
          {kCtrl, {kArrow, kPointSelect}}, {kNone, {kPen, kPenSub}}}},
        {"Ctrl does nothing to the Shape",
         {kShape, kSquareShape},
         {{kCtrl, {kShape, kSquareShape}}}},
        {"a switch starts only with the keyboard focus; a release is always seen",
         {kArrow, kPointSelect},
         {{kSpace, {kArrow, kPointSelect}, false}, {kSpace, {kHand, kPointSelect}},
          {kNone, {kArrow, kPointSelect}, false}}},
        {"one temporary tool at a time: the first key held keeps it",
         {kPen, kPenAdd},
         {{kShift, {kPen, kPenSubtract}}, {kShiftSpace, {kPen, kPenSubtract}},
          {kAlt, {kPen, kPenAdd}}, {kAlt, {kPen, kPenConvert}}, {kNone, {kPen, kPenAdd}}}},
    };
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        VectorTemporaryTools tools;
        ToolPair current = sequence.start;
        for (size_t i = 0; i < sequence.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            const Step& step = sequence.steps[i];
            current = tools.update(current, step.keys, step.focus);
            EXPECT_EQ(current.tool, step.expected.tool);
            EXPECT_EQ(current.subTool, step.expected.subTool);
        }
        EXPECT_FALSE(tools.isActive());
    }
}

TEST(VectorTemporaryToolsTest, AResetForgetsTheSavedToolAndARestoreGivesItBack) {
    VectorTemporaryTools tools;
    const ToolPair pen{kPen, kPenAdd};
    const ToolPair hand = tools.update(pen, kSpace, true);
    EXPECT_TRUE(tools.isSpaceHand());
    EXPECT_EQ(tools.saved(), pen);
    EXPECT_EQ(tools.restore(hand), pen);
    EXPECT_FALSE(tools.isActive());
    // Nothing saved: a restore keeps what is current.
    EXPECT_EQ(tools.restore(hand), hand);
    // A tool chosen on the shelf while a key is held ends the temporary tool: the key's release
    // then gives nothing back.
    tools.update(pen, kAlt, true);
    ASSERT_TRUE(tools.isActive());
    tools.reset();
    const ToolPair chosen{kShape, kStarShape};
    EXPECT_EQ(tools.update(chosen, kNone, true), chosen);
}

}  // namespace
