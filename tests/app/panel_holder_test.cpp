// The panel holder and the panel base: construction and the panel's own state, which bars a
// layout needs and where it puts them and the panel, hidden layouts, scrolling by the bars'
// scroll steps, by a press on a bar and by the wheel, the bar parked again when the panel fits,
// relayout on a change of content size, ownership, and what the holder paints.

#include "app/panels/vq_panel.h"

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/panels/vq_panel_child.h"
#include "app/panels/vq_panel_layout.h"
#include "platform/ui/paint.h"
#include "tests/app/recording_panel.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/controls/vq_scroll_bar.h"

namespace {

namespace test = platform::test;
using panelstest::RecordingPanel;

constexpr int kObjectControlsId = 4;
const vqRect kNoBar(-1, -1, -1, -1);
const vqRect kParked(-500, -500, -484, -484);

vqRect holderRectOf(const vqWindow* w) {
    vqRect r;
    w->getRect(r);
    return r;
}

class PanelHolderTest : public tktest::ToolkitTest {
  protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        host = top("host", {50, 50, 750, 650});
        host->logMoves = false;
        host->logOther = false;
        test::pumpUntilIdle();
    }
    void TearDown() override {
        holder.reset();
        ToolkitTest::TearDown();
    }

    // A holder at r around a panel of the content size, laid out shown or hidden.
    RecordingPanel* hold(int contentWidth, int contentHeight, vqRect r = vqRect(0, 0, 400, 400),
                         bool shown = true, bool horizontal = true, bool vertical = true) {
        holder.reset();
        holder = std::make_unique<vqPanel>(r, host, "Object Controls", kObjectControlsId);
        auto* panel = new RecordingPanel(host, "Object Controls", contentWidth, contentHeight);
        holder->setScrollbarsEnabled(horizontal, vertical);
        holder->setContent(panel);
        if (shown) holder->show();
        holder->layout(r, shown);
        test::pumpUntilIdle();
        return panel;
    }
    RecordingPanel* panel() { return static_cast<RecordingPanel*>(holder->getContent()); }
    int hValue() { return holder->getHorizontalBar()->getValue(); }
    // A scroll step told by the holder's bar of the id, as the bar tells it.
    void scroll(int barId, vqScrollAction action, int position = 0) {
        vqScrollbar* bar = barId == vqPanel::kHorizontalBarId ? holder->getHorizontalBar()
                                                              : holder->getVerticalBar();
        ASSERT_NE(bar, nullptr);
        holder->onControlChange(*bar,
                                {vqScrollStep{action, position}, vqChangePhase::single, barId});
    }
    int vValue() { return holder->getVerticalBar()->getValue(); }

    tktest::RecWindow* host = nullptr;
    std::unique_ptr<vqPanel> holder;
};

TEST_F(PanelHolderTest, AHolderStartsHiddenWithItsIdAndTheWidthOfItsTabLabel) {
    holder = std::make_unique<vqPanel>(vqRect(0, 0, 300, 200), host, "Object Controls",
                                       kObjectControlsId);
    EXPECT_TRUE(holder->isCreated());
    EXPECT_TRUE(holder->isHidden());
    EXPECT_EQ(holder->getParent(), host);
    EXPECT_EQ(holder->getPanelId(), kObjectControlsId);
    EXPECT_TRUE(holder->isAvailable());
    EXPECT_TRUE(holder->isHorizontalEnabled());
    EXPECT_TRUE(holder->isVerticalEnabled());
    EXPECT_EQ(holder->getContent(), nullptr);
    EXPECT_EQ(holder->getHorizontalBar(), nullptr);
    EXPECT_EQ(holder->getVerticalBar(), nullptr);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(holder->getFrameFraction()[i], 0.0);
    holder->setFrameFraction(0.25, 0, 1, 0.5);
    EXPECT_EQ(holder->getFrameFraction()[0], 0.25);
    EXPECT_EQ(holder->getFrameFraction()[3], 0.5);

    // The label width is the name's, so a longer name is wider and no name is nothing.
    const int width = holder->getTabLabelWidth();
    EXPECT_GT(width, 0);
    EXPECT_EQ(width, host->measureTextWidth("Object Controls", true));
    vqPanel longer(vqRect(0, 0, 10, 10), host, "Object Controls and More", 5);
    EXPECT_GT(longer.getTabLabelWidth(), width);
    vqPanel frameHolder(vqRect(0, 0, 10, 10), host, "", vqPanel::kFrameHolderPanelId);
    EXPECT_EQ(frameHolder.getTabLabelWidth(), 0);
    EXPECT_EQ(frameHolder.getPanelId(), -1000);
}

TEST_F(PanelHolderTest, APanelKeepsItsFlagTitleDescriptionAndContentSize) {
    RecordingPanel panel(host, "Lighting", 320, 0);
    EXPECT_FALSE(panel.isHidden());
    EXPECT_TRUE(panel.getPanelFlag());
    panel.setPanelFlag(false);
    EXPECT_FALSE(panel.getPanelFlag());
    EXPECT_STREQ(panel.getTitle(), "");
    EXPECT_STREQ(panel.getDescription(), "");
    panel.setTitle("Lighting");
    panel.setDescription("Lights of the scene");
    EXPECT_STREQ(panel.getTitle(), "Lighting");
    EXPECT_STREQ(panel.getDescription(), "Lights of the scene");
    panel.setTitle(nullptr);
    panel.setDescription(nullptr);
    EXPECT_STREQ(panel.getTitle(), "");
    EXPECT_STREQ(panel.getDescription(), "");
    EXPECT_EQ(panel.getContentWidth(), 320);
    EXPECT_EQ(panel.getContentHeight(), 0);
    // Not hosted: asking for a relayout only stores the size.
    panel.setContentHeight(900, true);
    EXPECT_EQ(panel.getContentHeight(), 900);
    EXPECT_EQ(panel.resizes, 0);
    // The UI-state operations of a panel without state take anything, a null record too.
    panel.syncUIState(nullptr);
    panel.saveUIState(nullptr);
    panel.restoreUIState(nullptr);
}

// Each layout: the space, the content, the enables, and the bars and panel place it must give.
struct HolderLayoutCase {
    const char* name;
    vqRect area;
    int contentWidth, contentHeight;
    bool horizontal, vertical;
    vqRect horizontalBar;  // kNoBar: none made
    int horizontalSteps;
    vqRect verticalBar;
    int verticalSteps;
    vqRect content;
};

TEST_F(PanelHolderTest, ALayoutMakesTheBarsTheContentNeedsAndPlacesThePanel) {
    const HolderLayoutCase cases[] = {
        // Wider than the space: a bar along the bottom; the height then still fits in 385.
        {"wide", {0, 0, 400, 400}, 500, 300, true, true, {0, 385, 400, 400}, 5, kNoBar, 0,
         {0, 0, 400, 385}},
        // Taller than the space: the vertical bar's 15 pixels then make the width overflow.
        {"both", {0, 0, 400, 390}, 395, 395, true, true, {0, 375, 385, 390}, 1,
         {385, 0, 400, 375}, 1, {0, 0, 385, 375}},
        {"tall", {0, 0, 400, 400}, 300, 500, true, true, kNoBar, 0, {385, 0, 400, 400}, 5,
         {0, 0, 385, 400}},
        // A content width of 0 never scrolls sideways, however narrow the space.
        {"no width", {0, 0, 40, 400}, 0, 300, true, true, kNoBar, 0, kNoBar, 0, {0, 0, 40, 400}},
        {"exact fit", {0, 0, 400, 400}, 400, 400, true, true, kNoBar, 0, kNoBar, 0,
         {0, 0, 400, 400}},
        // Sideways scrolling switched off: only the vertical bar, however wide the content.
        {"vertical only", {0, 0, 400, 400}, 900, 900, false, true, kNoBar, 0, {385, 0, 400, 400},
         25, {0, 0, 385, 400}},
        {"none enabled", {0, 0, 400, 400}, 900, 900, false, false, kNoBar, 0, kNoBar, 0,
         {0, 0, 400, 400}},
        // The holder placed away from its parent's origin: the bars are in its own space.
        {"placed", {30, 20, 230, 120}, 250, 0, true, true, {0, 85, 200, 100}, 3, kNoBar, 0,
         {0, 0, 200, 85}},
    };
    for (const HolderLayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPanel* p = hold(c.contentWidth, c.contentHeight, c.area, true, c.horizontal,
                                 c.vertical);
        EXPECT_EQ(holderRectOf(holder.get()), c.area);
        EXPECT_EQ(holderRectOf(p), c.content);
        EXPECT_EQ(p->getParent(), holder.get());
        EXPECT_GE(p->resizes, 1);
        struct {
            vqScrollbar* bar;
            vqRect rect;
            int steps, id;
            bool vertical;
        } bars[] = {{holder->getHorizontalBar(), c.horizontalBar, c.horizontalSteps, 1010, false},
                    {holder->getVerticalBar(), c.verticalBar, c.verticalSteps, 1011, true}};
        for (const auto& b : bars) {
            if (b.rect == kNoBar) {
                EXPECT_EQ(b.bar, nullptr);
                continue;
            }
            ASSERT_NE(b.bar, nullptr);
            EXPECT_EQ(holderRectOf(b.bar), b.rect);
            EXPECT_EQ(b.bar->getId(), b.id);
            EXPECT_EQ(b.bar->isVertical(), b.vertical);
            EXPECT_EQ(b.bar->getMinimum(), 0);
            EXPECT_EQ(b.bar->getMaximum(), b.steps);
            EXPECT_EQ(b.bar->getValue(), 0);
            EXPECT_EQ(b.bar->getPageSize(), 100);
            EXPECT_FALSE(b.bar->isHidden());
            EXPECT_EQ(b.bar->getParent(), holder.get());
        }
    }
}

TEST_F(PanelHolderTest, StepsCountAPartialStepAsAWholeOneAndNeverGoBelowZero) {
    EXPECT_EQ(vqPanelScrollSteps(500, 400), 5);
    EXPECT_EQ(vqPanelScrollSteps(401, 400), 1);
    EXPECT_EQ(vqPanelScrollSteps(420, 400), 1);
    EXPECT_EQ(vqPanelScrollSteps(421, 400), 2);
    EXPECT_EQ(vqPanelScrollSteps(100, 400), 0);
    EXPECT_EQ(vqPanelScrollSteps(-50, 400), 0);
    // Extreme sizes do not wrap.
    EXPECT_EQ(vqPanelScrollSteps(std::numeric_limits<int>::max(), -1000000),
              int((int64_t(std::numeric_limits<int>::max()) + 1000000 + 19) / 20));
    const vqPanelScrollLayout huge = vqComputePanelScrollLayout(
        100, 100, std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), true, true);
    EXPECT_TRUE(huge.horizontal && huge.vertical);
    EXPECT_GT(huge.horizontalSteps, 100000000);
    const vqRect far = vqPanelContentRect(100, 100, true, true, huge.horizontalSteps,
                                          huge.verticalSteps);
    EXPECT_LT(far.left(), -2000000000);
    EXPECT_EQ(far.right(), 85);
}

TEST_F(PanelHolderTest, ASpaceTooSmallForTheBarsStillLaysOutAndPaints) {
    // A frame squeezed to nothing or to less than a bar's thickness: both bars are needed but
    // have no room; nothing may break, and room again brings the panel back.
    for (const vqRect& r : {vqRect(0, 0, 0, 0), vqRect(0, 0, 10, 8), vqRect(40, 40, 30, 20)}) {
        RecordingPanel* p = hold(100, 100, r);
        EXPECT_NE(holder->getHorizontalBar(), nullptr);
        EXPECT_NE(holder->getVerticalBar(), nullptr);
        holder->onMouseWheel(0.0f, 3.0f);
        scroll(1010, vqScrollAction::pageForward);
        holder->invalidateNative();
        test::pumpUntilIdle();
        host->redrawMarked(true);
        test::pumpUntilIdle();
        holder->layout(vqRect(0, 0, 200, 200), true);
        EXPECT_EQ(holderRectOf(p), vqRect(0, 0, 200, 200));
        EXPECT_TRUE(holder->getVerticalBar()->isHidden());
    }
}

TEST_F(PanelHolderTest, AHiddenLayoutPlacesTheHolderButMakesNoBarsAndLeavesThePanel) {
    RecordingPanel* p = hold(500, 900, vqRect(10, 10, 410, 410), false);
    EXPECT_EQ(holderRectOf(holder.get()), vqRect(10, 10, 410, 410));
    EXPECT_EQ(holder->getHorizontalBar(), nullptr);
    EXPECT_EQ(holder->getVerticalBar(), nullptr);
    EXPECT_EQ(holderRectOf(p), vqRect(0, 0, 50, 50));
    EXPECT_EQ(p->resizes, 0);

    // Shown, the relayout makes both bars and fits the panel into the rest.
    holder->show();
    holder->relayout();
    ASSERT_NE(holder->getHorizontalBar(), nullptr);
    ASSERT_NE(holder->getVerticalBar(), nullptr);
    EXPECT_EQ(holderRectOf(p), vqRect(0, 0, 385, 385));
    EXPECT_TRUE(p->needsRedraw());

    // Without a panel a layout only places the holder.
    vqPanel empty(vqRect(0, 0, 10, 10), host, "Empty", 9);
    empty.show();
    empty.layout(vqRect(5, 5, 105, 55), true);
    EXPECT_EQ(holderRectOf(&empty), vqRect(5, 5, 105, 55));
    EXPECT_EQ(empty.getHorizontalBar(), nullptr);
    empty.relayout();
    EXPECT_EQ(empty.getVerticalBar(), nullptr);
}

// A scroll step from one of the holder's bars and where it leaves the bars' values.
struct HolderScrollCase {
    const char* name;
    int id;  // 0: a change of another control
    vqScrollAction action;
    int value;
    int horizontal, vertical;  // the values after it, from 2 and 3
};

TEST_F(PanelHolderTest, TheBarsScrollStepsScrollThePanelInSteps) {
    // 1000 x 1000 in 400 x 400: both bars, each 385 long, 31 steps.
    using A = vqScrollAction;
    const HolderScrollCase cases[] = {
        {"line down", 1011, A::lineForward, 0, 2, 4},
        {"line up", 1011, A::lineBack, 0, 2, 2},
        {"line right", 1010, A::lineForward, 0, 3, 3},
        {"page down", 1011, A::pageForward, 0, 2, 31},
        {"page left", 1010, A::pageBack, 0, 0, 3},
        {"thumb", 1011, A::position, 7, 2, 7},
        {"thumb past the end", 1010, A::position, 99, 31, 3},
        {"thumb before the start", 1010, A::position, -4, 0, 3},
        {"alt press on the thumb", 1011, A::jump, 20, 2, 3},
        {"another control", 0, A::lineForward, 0, 2, 3},
    };
    for (const HolderScrollCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPanel* p = hold(1000, 1000);
        ASSERT_EQ(holder->getVerticalBar()->getMaximum(), 31);
        holder->getHorizontalBar()->setValue(2);
        holder->getVerticalBar()->setValue(3);
        holder->relayout();
        if (c.id != 0) {
            scroll(c.id, c.action, c.value);
        } else {
            vqScrollbar stranger(vqRect(0, 0, 15, 100), host, 77);
            holder->onControlChange(stranger,
                                    {vqScrollStep{c.action, 0}, vqChangePhase::single, 77});
        }
        EXPECT_EQ(hValue(), c.horizontal);
        EXPECT_EQ(vValue(), c.vertical);
        // The panel from the scrolled origin to the visible area's edges.
        EXPECT_EQ(holderRectOf(p), vqRect(-20 * c.horizontal, -20 * c.vertical, 385, 385));
    }
    // Scrolled to the end, the last step may show up to 19 pixels below the content.
    RecordingPanel* p = hold(300, 1000);
    scroll(1011, vqScrollAction::position, 99);
    EXPECT_EQ(vValue(), 30);
    EXPECT_EQ(holderRectOf(p), vqRect(0, -600, 385, 400));
    EXPECT_FALSE(holder->isHidden());
}

TEST_F(PanelHolderTest, APressOnABarArrowScrollsThePanelOneStep) {
    RecordingPanel* p = hold(300, 1000);
    vqScrollbar* bar = holder->getVerticalBar();
    ASSERT_NE(bar, nullptr);
    test::advance(1000);
    platform::Win* w = bar->getNativeHandle();
    test::mouse(w, test::MouseAction::LeftDown, {7, 395});
    test::mouse(w, test::MouseAction::LeftUp, {7, 395});
    test::pumpUntilIdle();
    EXPECT_EQ(vValue(), 1);
    EXPECT_EQ(holderRectOf(p), vqRect(0, -20, 385, 400));
    test::advance(1000);
    test::mouse(w, test::MouseAction::LeftDown, {7, 5});
    test::mouse(w, test::MouseAction::LeftUp, {7, 5});
    test::pumpUntilIdle();
    EXPECT_EQ(vValue(), 0);
    EXPECT_EQ(holderRectOf(p), vqRect(0, 0, 385, 400));
}

TEST_F(PanelHolderTest, TheWheelScrollsByWholeNotchesAndOnlyWithABar) {
    // No bar: the wheel is not taken and nothing moves.
    RecordingPanel* p = hold(300, 300);
    EXPECT_FALSE(holder->onMouseWheel(0.0f, 3.0f));
    EXPECT_EQ(holderRectOf(p), vqRect(0, 0, 400, 400));

    p = hold(300, 1000);
    EXPECT_TRUE(holder->onMouseWheel(0.0f, 0.9f));  // below a notch: nothing scrolls
    EXPECT_EQ(vValue(), 0);
    EXPECT_TRUE(holder->onMouseWheel(0.0f, 2.0f));
    EXPECT_EQ(vValue(), 2);
    EXPECT_TRUE(holder->onMouseWheel(5.0f, -1.5f));  // no horizontal bar: only one step up
    EXPECT_EQ(vValue(), 1);
    EXPECT_EQ(holder->getHorizontalBar(), nullptr);
    EXPECT_EQ(holderRectOf(p), vqRect(0, -20, 385, 400));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(holder->onMouseWheel(nan, inf));
    EXPECT_EQ(vValue(), 1);

    // Turned over the panel: two notches toward the user scroll two steps down, one away from
    // the user a step back up.
    test::wheel(holder->getNativeHandle(), {50, 50}, -2);
    test::pumpUntilIdle();
    EXPECT_EQ(vValue(), 3);
    test::wheel(holder->getNativeHandle(), {50, 50}, 1);
    test::pumpUntilIdle();
    EXPECT_EQ(vValue(), 2);
    EXPECT_EQ(holderRectOf(p), vqRect(0, -40, 385, 400));
    // Over the bar itself, too, a notch is one step.
    test::wheel(holder->getNativeHandle(), {392, 100}, -1);
    test::pumpUntilIdle();
    EXPECT_EQ(vValue(), 3);
}

TEST_F(PanelHolderTest, GrowingUntilThePanelFitsParksTheBarAndReturnsThePanelToItsOrigin) {
    RecordingPanel* p = hold(500, 300);
    vqScrollbar* bar = holder->getHorizontalBar();
    ASSERT_NE(bar, nullptr);
    scroll(1010, vqScrollAction::position, 4);
    EXPECT_EQ(holderRectOf(p), vqRect(-80, 0, 400, 385));

    holder->layout(vqRect(0, 0, 600, 400), true);
    EXPECT_EQ(holder->getHorizontalBar(), bar);
    EXPECT_EQ(holderRectOf(bar), kParked);
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(bar->getValue(), 0);
    EXPECT_EQ(holderRectOf(p), vqRect(0, 0, 600, 400));

    // Narrower again: the same bar comes back at the origin, with the range of the new space.
    holder->layout(vqRect(0, 0, 450, 400), true);
    EXPECT_EQ(holder->getHorizontalBar(), bar);
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(holderRectOf(bar), vqRect(0, 385, 450, 400));
    EXPECT_EQ(bar->getMaximum(), 3);
    EXPECT_EQ(bar->getValue(), 0);

    // A hidden layout that no longer needs the bar parks it but keeps it shown and scrolled.
    scroll(1010, vqScrollAction::position, 2);
    holder->layout(vqRect(0, 0, 600, 400), false);
    EXPECT_EQ(holderRectOf(bar), kParked);
    EXPECT_EQ(bar->getValue(), 2);

    // Shrinking the space keeps the value within the new range.
    holder->layout(vqRect(0, 0, 460, 400), true);
    EXPECT_EQ(bar->getMaximum(), 2);
    EXPECT_EQ(bar->getValue(), 2);
    holder->layout(vqRect(0, 0, 480, 400), true);
    EXPECT_EQ(bar->getMaximum(), 1);
    EXPECT_EQ(bar->getValue(), 1);
    EXPECT_EQ(holderRectOf(p), vqRect(-20, 0, 480, 385));
}

TEST_F(PanelHolderTest, AHostedPanelsNewContentSizeLaysItOutAgainWhenAsked) {
    RecordingPanel* p = hold(300, 300);
    EXPECT_EQ(holder->getVerticalBar(), nullptr);
    // Without relayout only the size changes.
    p->setContentHeight(1000, false);
    EXPECT_EQ(holder->getVerticalBar(), nullptr);
    p->setContentHeight(1000, true);
    ASSERT_NE(holder->getVerticalBar(), nullptr);
    EXPECT_EQ(holderRectOf(p), vqRect(0, 0, 385, 400));
    p->setContentWidth(800, true);
    ASSERT_NE(holder->getHorizontalBar(), nullptr);
    EXPECT_EQ(holderRectOf(p), vqRect(0, 0, 385, 385));
    p->setContentWidth(0, true);
    p->setContentHeight(0, true);
    EXPECT_TRUE(holder->getHorizontalBar()->isHidden());
    EXPECT_TRUE(holder->getVerticalBar()->isHidden());
    EXPECT_EQ(holderRectOf(p), vqRect(0, 0, 400, 400));
}

TEST_F(PanelHolderTest, TheHolderOwnsItsPanelButNotOneItReplaced) {
    RecordingPanel* first = hold(1000, 1000);
    std::shared_ptr<bool> firstDeleted = first->deleted;
    auto* second = new RecordingPanel(host, "Second", 10, 10);
    std::shared_ptr<bool> secondDeleted = second->deleted;
    std::shared_ptr<const bool> barAlive = holder->getVerticalBar()->lifeToken();

    holder->setContent(second);
    EXPECT_EQ(holder->getContent(), second);
    EXPECT_EQ(second->getParent(), holder.get());
    EXPECT_EQ(first->getParent(), holder.get());  // left where it was
    holder->setContent(nullptr);
    EXPECT_EQ(holder->getContent(), nullptr);
    holder->setContent(second);

    holder.reset();
    EXPECT_TRUE(*secondDeleted);
    EXPECT_FALSE(*barAlive);
    EXPECT_FALSE(*firstDeleted);
    EXPECT_EQ(first->getParent(), nullptr);
    delete first;
    EXPECT_TRUE(*firstDeleted);
}

TEST_F(PanelHolderTest, TheHolderPaintsItsWholeAreaWithoutAPanelAndElseOnlyTheCorner) {
    auto pixel = [&](vqWindow* w, int x, int y) {
        std::optional<platform::Rgb> c = platform::windowPixel(w->getNativeHandle(), {x, y});
        return c ? std::vector<int>{c->r, c->g, c->b} : std::vector<int>{};
    };
    const std::vector<int> grey{197, 197, 197};
    auto paint = [&] {
        test::pumpUntilIdle();
        host->redrawMarked(true);
        test::pumpUntilIdle();
    };

    vqPanel empty(vqRect(420, 0, 520, 80), host, "Empty", 9);
    empty.show();
    empty.relayout();
    empty.invalidateNative();
    paint();
    EXPECT_EQ(pixel(&empty, 0, 0), grey);
    EXPECT_EQ(pixel(&empty, 99, 79), grey);
    EXPECT_EQ(pixel(&empty, 50, 40), grey);

    // Both bars: the square between them; the panel paints the rest with its own drawing.
    RecordingPanel* p = hold(1000, 1000);
    p->setBackgroundColor(vqColor(65535, 0, 0, vqColor::kRGB), false);
    holder->invalidateNative();
    p->invalidateNative();
    paint();
    EXPECT_EQ(pixel(holder.get(), 392, 392), grey);
    EXPECT_EQ(pixel(holder.get(), 385, 385), grey);
    EXPECT_EQ(pixel(holder.get(), 399, 399), grey);
    EXPECT_EQ(pixel(holder.get(), 100, 100), (std::vector<int>{255, 0, 0}));
}

}  // namespace
