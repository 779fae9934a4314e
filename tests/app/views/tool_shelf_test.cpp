// The tool shelf as the 3D Preview lays it out: where each button goes, and what a click on a
// button does to the tool state the shelf drives, as the user's pointer does it.

#include "app/views/tool_shelf.h"

#include <memory>
#include <vector>

#include "platform/ui/paint.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/graphics/vq_picture.h"
#include "tests/toolkit/toolkit_fixture.h"

namespace tool_shelf_test {

using platform::test::MouseAction;
namespace test = platform::test;
using namespace toolids;

constexpr int kGap = -1;

class ToolShelfTest : public tktest::ControlHostTest {
  protected:
    void SetUp() override {
        ControlHostTest::SetUp();
        shelf = std::make_unique<OrvikToolShelf>(vqRect(0, 0, 300, OrvikToolShelf::kHeight),
                                                 parent, 1);
        for (int id : {kCameraMode, kLightMode, kObjectMode, kGap, kTumble, kRoll, kTrack, kDolly,
                       kScale, kGap, kArrow, kZoom}) {
            if (id == kGap)
                shelf->addGap(10);
            else
                EXPECT_TRUE(shelf->createToolModeButton(id));
        }
        shelf->setRect(vqRect(0, 0, 300, OrvikToolShelf::kHeight));
        shelf->selectMode(kCameraMode);
        shelf->selectTool(kTumble);
        test::pumpUntilIdle();
        take();
    }
    void TearDown() override {
        shelf.reset();
        freePictureCache();
        ControlHostTest::TearDown();
    }
    void click(int id, MouseAction action = MouseAction::LeftClick) {
        test::advance(2000);  // never a double click with an earlier click
        test::mouse(shelf->findButton(id)->getNativeHandle(), action, {10, 10});
        test::pumpUntilIdle();
    }
    // The buttons show the state: the current mode and tool on, the others off.
    void expectButtonsShowState() {
        ToolShelfState& state = shelf->state();
        for (int id : {kCameraMode, kLightMode, kObjectMode, kTumble, kRoll, kTrack, kDolly,
                       kScale, kArrow, kZoom}) {
            SCOPED_TRACE(id);
            const bool current = id == state.getMode() || id == state.getTool();
            EXPECT_EQ(shelf->findButton(id)->isOn(), current);
            EXPECT_EQ(shelf->findButton(id)->isDisabled(), !state.findControl(id)->enabled);
        }
    }

    std::unique_ptr<OrvikToolShelf> shelf;
};

TEST_F(ToolShelfTest, ButtonsAreLaidOutLeftToRightWithTheGaps) {
    const int expectedLeft[][2] = {{kCameraMode, 5}, {kLightMode, 29}, {kObjectMode, 53},
                                   {kTumble, 87},    {kRoll, 111},     {kTrack, 135},
                                   {kDolly, 159},    {kScale, 183},    {kArrow, 217},
                                   {kZoom, 241}};
    for (const auto& [id, left] : expectedLeft) {
        SCOPED_TRACE(id);
        vqRect rect;
        shelf->findButton(id)->getRect(rect);
        EXPECT_EQ(rect.left(), left);
        EXPECT_EQ(rect.width(), OrvikToolShelf::kButtonWidth);
        EXPECT_EQ(rect.bottom(), OrvikToolShelf::kRowBottom);
        EXPECT_NE(shelf->findButton(id)->getNormalPicture(), nullptr) << "the button's picture";
    }
    // Ids that are not mode or tool buttons, and a button made twice, make nothing.
    EXPECT_FALSE(shelf->createToolModeButton(10));
    EXPECT_FALSE(shelf->createToolModeButton(23));
    EXPECT_FALSE(shelf->createToolModeButton(kTumble));
    EXPECT_EQ(shelf->findButton(23), nullptr);
}

TEST_F(ToolShelfTest, AClickOnAButtonSwitchesTheModeOrTool) {
    struct Step {
        int clicked;
        int mode, tool;
    };
    const Step steps[] = {{kObjectMode, kObjectMode, kTumble}, {kTrack, kObjectMode, kTrack},
                          {kLightMode, kLightMode, kTrack},    {kCameraMode, kCameraMode, kTrack},
                          {kDolly, kCameraMode, kDolly},       {kZoom, kCameraMode, kZoom},
                          {kObjectMode, kObjectMode, kZoom},   {kScale, kObjectMode, kScale},
                          {kCameraMode, kCameraMode, kScale},  {kTumble, kCameraMode, kTumble}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.clicked);
        click(step.clicked);
        EXPECT_EQ(shelf->state().getMode(), step.mode);
        EXPECT_EQ(shelf->state().getTool(), step.tool);
        expectButtonsShowState();
        // The panel hears of every change.
        EXPECT_FALSE(tktest::changesHeard(take(), "parent", 1).empty());
    }
    // Scale moves objects only: greyed in Camera and Light mode, a click on it changes nothing.
    for (int mode : {kCameraMode, kLightMode}) {
        SCOPED_TRACE(mode);
        click(mode);
        take();
        ASSERT_TRUE(shelf->findButton(kScale)->isDisabled());
        const int tool = shelf->state().getTool();
        click(kScale);
        EXPECT_EQ(shelf->state().getTool(), tool);
        EXPECT_TRUE(tktest::changesHeard(take(), "parent", 1).empty());
    }
}

}  // namespace tool_shelf_test
