// The values a 3D view shows while an object tool drags: the first dragged cube's position,
// rotation or scale as the tool changes it, in the view's heads-up custom line for as long as
// the drag lasts, gone at the release.

#include "app/views/drag_readout.h"

#include <string>

#include "tests/app/views/view_tools_fixture.h"

namespace drag_readout_test {

using namespace viewtool;
using Tool = ViewToolSteps::Tool;

class DragReadoutTest : public viewtoolstest::ViewToolsFixture {};

TEST_F(DragReadoutTest, EachToolReadsWhatItChanges) {
    left->getTransform().setTranslate({-40, 1.5, 0});
    left->getTransform().setRotate({10, 20, 30.126});
    left->getTransform().setScale({1, 2, 0.5});
    struct Case {
        Tool tool;
        const char* text;
    };
    const Case cases[] = {
        {Tool::track, "Position X: -40.00  Y: 1.50  Z: 0.00"},
        {Tool::dolly, "Position X: -40.00  Y: 1.50  Z: 0.00"},
        {Tool::tumble, "Rotate X: 10.00  Y: 20.00  Z: 30.13"},
        {Tool::roll, "Rotate X: 10.00  Y: 20.00  Z: 30.13"},
        {Tool::scale, "Scale X: 1.00  Y: 2.00  Z: 0.50"},
    };
    for (const Case& c : cases) EXPECT_STREQ(dragReadout(c.tool, *left).c_str(), c.text);
}

TEST_F(DragReadoutTest, TheViewShowsTheFirstCubesPlaceWhileTheDragLasts) {
    select({left, right});
    auto move = tools(kTargetObjects, kTrackMode);
    // Left is seen about column 21, row 50 of the 101-pixel view.
    move->mouseDown(21, 50, false, false, false);
    EXPECT_TRUE(params.hudText.isEmpty());
    move->mouseDrag(41, 50, false, false, false, false, false);
    const std::string during = params.hudText.c_str();
    EXPECT_EQ(during, dragReadout(Tool::track, *left).c_str());
    EXPECT_GT(left->getTransform().getTranslate()[0], -40.0) << "the drag moved nothing";
    EXPECT_NE(during, "Position X: -40.00  Y: 0.00  Z: 0.00");
    move->mouseUp(false);
    EXPECT_TRUE(params.hudText.isEmpty());
}

}  // namespace drag_readout_test
