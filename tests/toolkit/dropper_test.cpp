// The eyedropper: a click starts the pick, the held button writes the screen colour under the
// pointer into the target swatch, the release ends it; the pick's pointer input reaches no
// window, and the parent hears the click and the end of the pick.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/backend_headless.h"
#include "platform/ui/window_geometry.h"
#include "toolkit/controls/vq_color_control.h"
#include "toolkit/controls/vq_dropper.h"
#include "toolkit/controls/vq_fill.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit_fixture.h"

namespace {

namespace test = platform::test;
using test::MouseAction;

constexpr int kDropperId = 41;

// A swatch that remembers every colour it was given and the pointer shape at that moment.
class RecordingSwatch : public vqColorControl {
  public:
    RecordingSwatch(vqWindow* parent, std::function<platform::Cursor()> cursor)
        : vqColorControl(vqRect(150, 20, 176, 40), parent, "", 42, vqColor()),
          cursor_(std::move(cursor)) {}
    void setColor(const vqColor& color) override {
        given.push_back(color);
        cursors.push_back(cursor_());
        vqColorControl::setColor(color);
    }
    std::vector<vqColor> given;
    std::vector<platform::Cursor> cursors;

  private:
    std::function<platform::Cursor()> cursor_;
};

class DropperTest : public tktest::ControlHostTest {
  protected:
    void SetUp() override {
        ControlHostTest::SetUp();
        headless = dynamic_cast<platform::HeadlessBackend*>(platform::backend());
        ASSERT_NE(headless, nullptr);
        swatch = std::make_unique<RecordingSwatch>(parent, [this] { return headless->cursor(); });
        dropper =
            std::make_unique<vqDropper>(vqRect(10, 10, 30, 30), parent, kDropperId, swatch.get());
        red =
            std::make_unique<vqFill>(vqRect(40, 100, 80, 140), parent,
                                     vqFillOptions{.color = vqColor(0xFFFF, 0, 0, vqColor::kRGB)});
        white = std::make_unique<vqFill>(
            vqRect(100, 100, 140, 140), parent,
            vqFillOptions{.color = vqColor(0xFFFF, 0xFFFF, 0xFFFF, vqColor::kRGB)});
        test::pumpUntilIdle();
        parent->redrawMarked(true);
        test::pumpUntilIdle();
        take();
    }
    void TearDown() override {
        test::whenIdle(nullptr);
        white.reset();
        red.reset();
        dropper.reset();
        swatch.reset();
        freePictureCache();
        ControlHostTest::TearDown();
    }
    platform::Point onScreen(vqWindow* w, platform::Point client) {
        return platform::mapPoint(w->getNativeHandle(), nullptr, client);
    }
    // Each time the pick loop waits, the next step of the user's hand.
    void whileWaiting(std::vector<std::function<void()>> steps) {
        auto next = std::make_shared<size_t>(0);
        test::whenIdle([this, next, steps = std::move(steps)] {
            ++waits;
            if (*next >= steps.size()) return false;
            steps[(*next)++]();
            return true;
        });
    }
    void clickDropper() {
        test::mouse(dropper->getNativeHandle(), MouseAction::LeftClick, {10, 10});
        test::pumpUntilIdle();
    }

    platform::HeadlessBackend* headless = nullptr;
    std::unique_ptr<RecordingSwatch> swatch;
    std::unique_ptr<vqDropper> dropper;
    std::unique_ptr<vqFill> red;
    std::unique_ptr<vqFill> white;
    int waits = 0;
};

TEST_F(DropperTest, TheHeldButtonPicksTheScreenColourUnderThePointer) {
    const platform::Point onRed = onScreen(red.get(), {20, 20});
    const platform::Point onWhite = onScreen(white.get(), {20, 20});
    bool onWhilePicking = false;
    whileWaiting({
        [&] { onWhilePicking = dropper->isOn(); },  // still waiting for a press
        [&] { test::mouseAt(onRed, MouseAction::LeftDown); },
        [&] { test::mouseAt(onWhite, MouseAction::Move); },
        [&] { test::mouseAt(onWhite, MouseAction::LeftUp); },
    });
    clickDropper();
    EXPECT_TRUE(onWhilePicking);
    ASSERT_GE(swatch->given.size(), 2u);
    const vqColor& first = swatch->given.front();
    EXPECT_EQ(first.getStoredRed(), 65280);
    EXPECT_EQ(first.getStoredGreen(), 0);
    // White is picked as 16-bit channels of 65280 each, and the last colour stays.
    const vqColor* last = swatch->getColor();
    EXPECT_EQ(last->getColorSpace(), vqColor::kRGB);
    EXPECT_EQ(last->getStoredRed(), 65280);
    EXPECT_EQ(last->getStoredGreen(), 65280);
    EXPECT_EQ(last->getStoredBlue(), 65280);
    for (const platform::Cursor& c : swatch->cursors)
        EXPECT_EQ(c, platform::Cursor::fromResource(kDropperCursor));
    EXPECT_EQ(headless->cursor(), platform::Cursor::of(platform::StdCursor::Arrow));
    EXPECT_FALSE(dropper->isOn());

    // The parent hears the colour picked last, once; the fills under the pick's press and
    // release never hear of them.
    tktest::Log l = take();
    EXPECT_EQ(tktest::changesHeard(l, "parent", kDropperId),
              (std::vector<std::string>{"colour 65280 65280 65280"}));
    EXPECT_FALSE(red->isMouseDown());
    EXPECT_FALSE(white->isMouseDown());
    EXPECT_FALSE(red->isMouseCaptured());
    EXPECT_FALSE(white->isMouseCaptured());
}

TEST_F(DropperTest, WithoutATargetThePickStillRunsAndReports) {
    dropper->setTarget(nullptr);
    const platform::Point onRed = onScreen(red.get(), {5, 5});
    whileWaiting({
        [&] { test::mouseAt(onRed, MouseAction::RightDown); },  // the right button picks too
        [&] { test::mouseAt(onRed, MouseAction::RightUp); },
    });
    clickDropper();
    EXPECT_EQ(waits, 2);
    EXPECT_TRUE(swatch->given.empty());
    EXPECT_EQ(tktest::changesHeard(take(), "parent", kDropperId),
              (std::vector<std::string>{"colour 65280 0 0"}));
}

TEST_F(DropperTest, ADisabledDropperIgnoresTheClick) {
    // A pick that started would wait: the idle handler would be asked.
    whileWaiting({[&] { test::mouseAt({0, 0}, MouseAction::LeftClick); }});
    dropper->disable();
    clickDropper();
    EXPECT_EQ(waits, 0);
    EXPECT_TRUE(swatch->given.empty());
    EXPECT_TRUE(tktest::changesHeard(take(), "parent", kDropperId).empty());
    // Its picture is the disabled one.
    EXPECT_EQ(dropper->choosePicture(), getCachedPicture(kDropperDisabledPicture));
}

}  // namespace
