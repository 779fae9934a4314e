// The picture frame: the copy of its picture, selection by click, double click and setSelected,
// what the parent hears, and the border it draws.

#include "toolkit/controls/vq_picture_frame.h"

#include <memory>
#include <vector>

#include "platform/ui/paint.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit_fixture.h"

namespace tktest {
namespace {

namespace test = platform::test;
using test::MouseAction;

constexpr int kFrameId = 17;

// A frame whose owner can make it unselectable, as a subclass may.
class LockedFrame : public vqPictureFrame {
  public:
    using vqPictureFrame::vqPictureFrame;
    void setSelectable(bool on) { selectable_ = on; }
};

class PictureFrameTest : public ControlHostTest {
  protected:
    void TearDown() override {
        frame.reset();
        ControlHostTest::TearDown();
    }
    LockedFrame* make(vqRect rect = {10, 10, 50, 40}) {
        frame = std::make_unique<LockedFrame>(rect, parent, kFrameId);
        test::pumpUntilIdle();
        take();
        return frame.get();
    }
    std::vector<std::string> notified() { return changesHeard(take(), "parent", kFrameId); }
    void mouse(MouseAction action, platform::Point at = {10, 10}) {
        test::advance(1000);  // a double click only where a test makes one
        test::mouse(frame->getNativeHandle(), action, at);
        test::pumpUntilIdle();
    }
    // The frame's pixel as shown, 8-bit RGB.
    std::optional<platform::Rgb> pixel(int x, int y) {
        parent->redrawMarked(true);
        test::pumpUntilIdle();
        return platform::windowPixel(frame->getNativeHandle(), {x, y});
    }

    std::unique_ptr<LockedFrame> frame;
};

TEST_F(PictureFrameTest, ANewFrameHasABlankPictureOfItsClientSize) {
    make({10, 10, 50, 40});
    ASSERT_NE(frame->getPicture(), nullptr);
    EXPECT_EQ(frame->getPicture()->getWidth(), 40);
    EXPECT_EQ(frame->getPicture()->getHeight(), 30);
    EXPECT_FALSE(frame->isSelected());
    EXPECT_TRUE(frame->isSelectable());
    EXPECT_EQ(frame->getFrameThickness(), 1);
    char type[64];
    frame->getTypeName(type);
    EXPECT_STREQ(type, "vqPictureFrame");
}

TEST_F(PictureFrameTest, SetPictureKeepsACopyOfItsOwnSize) {
    make();
    auto source = std::make_unique<vqPicture>(12, 9, 24);
    float red[3] = {1, 0, 0};
    source->fill(red);
    frame->setPicture(source.get());
    source.reset();  // the frame's copy outlives it
    ASSERT_NE(frame->getPicture(), nullptr);
    EXPECT_EQ(frame->getPicture()->getWidth(), 12);
    EXPECT_EQ(frame->getPicture()->getHeight(), 9);
    // Its own picture again, then none: a blank one of the client size.
    frame->setPicture(frame->getPicture());
    EXPECT_EQ(frame->getPicture()->getWidth(), 12);
    frame->setPicture(nullptr);
    EXPECT_EQ(frame->getPicture()->getWidth(), 40);
    // An empty picture and a frame without area are shown as nothing, not refused.
    auto empty = std::make_unique<vqPicture>(0, 0, 24);
    frame->setPicture(empty.get());
    EXPECT_TRUE(frame->getPicture()->isEmpty());
    pixel(0, 0);
    make({10, 10, 10, 10});
    EXPECT_TRUE(frame->getPicture()->isEmpty());
    pixel(0, 0);
}

TEST_F(PictureFrameTest, ClicksSelectAndTellTheParent) {
    make();
    struct Step {
        const char* what;
        std::vector<MouseAction> actions;
        std::vector<std::string> heard;
        bool selected;
    } steps[] = {
        {"press and move: nothing yet", {MouseAction::LeftDown, MouseAction::Move}, {}, false},
        {"the release", {MouseAction::LeftUp}, {"bool true"}, true},
        {"a second click", {MouseAction::LeftClick}, {"bool true"}, true},
        // The first click, then the double click (itself and a click), then its release.
        {"a double click",
         {MouseAction::LeftDoubleClick},
         {"bool true", "double click", "bool true", "bool true"},
         true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        for (MouseAction a : s.actions)
            mouse(a);
        EXPECT_EQ(notified(), s.heard);
        EXPECT_EQ(frame->isSelected(), s.selected);
    }
    // Only the owner deselects.
    frame->setSelected(false, false);
    EXPECT_FALSE(frame->isSelected());
    EXPECT_TRUE(notified().empty());
    frame->setSelected(true, true);
    EXPECT_TRUE(frame->isSelected());
    EXPECT_EQ(notified(), (std::vector<std::string>{"bool true"}));
    frame->setSelected(false, true);
    EXPECT_EQ(notified(), (std::vector<std::string>{"bool false"}));
    frame->select();
    EXPECT_EQ(notified(), (std::vector<std::string>{"bool true"}));
}

TEST_F(PictureFrameTest, AnUnselectableFrameIgnoresClicksAndSetSelected) {
    make();
    frame->setSelectable(false);
    mouse(MouseAction::LeftClick);
    frame->setSelected(true, true);
    frame->select();
    EXPECT_FALSE(frame->isSelected());
    EXPECT_TRUE(notified().empty());
}

TEST_F(PictureFrameTest, AnOwnerMayDropTheFrameOnHearingTheClick) {
    make();
    parent->changeHook = [this](vqControl&, const vqControlChange& change) {
        if (change.id == kFrameId && change.holds<bool>()) frame.reset();
    };
    mouse(MouseAction::LeftClick);
    EXPECT_EQ(frame, nullptr);
    EXPECT_EQ(notified(), (std::vector<std::string>{"bool true"}));
}

TEST_F(PictureFrameTest, TheBorderIsThickerAndRedWhenSelected) {
    make({10, 10, 50, 40});
    auto source = std::make_unique<vqPicture>(40, 30, 24);
    float white[3] = {1, 1, 1};
    source->fill(white);
    frame->setPicture(source.get());
    const platform::Rgb black{0, 0, 0}, white8{255, 255, 255}, red{211, 27, 24};
    struct Case {
        bool selected;
        platform::Rgb edge, second, third, inside;
    } cases[] = {
        {false, black, white8, white8, white8},
        {true, red, red, red, white8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        frame->setSelected(c.selected, false);
        EXPECT_EQ(frame->borderWidth(), c.selected ? 3 : 1);
        EXPECT_EQ(pixel(0, 15), c.edge);
        EXPECT_EQ(pixel(39, 29), c.edge);
        EXPECT_EQ(pixel(1, 15), c.second);
        EXPECT_EQ(pixel(2, 15), c.third);
        EXPECT_EQ(pixel(3, 15), c.inside);
        EXPECT_EQ(pixel(20, 15), white8);
    }
}

}  // namespace
}  // namespace tktest
