// The width marker: drags between the bounds with the owner's offset, what the parent hears at
// each step, the bound and position operations with bad values, and the marker's look.

#include "toolkit/controls/vq_width_marker.h"

#include <cmath>
#include <limits>
#include <memory>

#include "platform/ui/msg.h"
#include "platform/ui/paint.h"
#include "toolkit_fixture.h"

namespace tktest {
namespace {

using platform::test::MouseAction;
namespace test = platform::test;

constexpr int kMarkerId = 60;

class WidthMarkerTest : public ControlHostTest {
  protected:
    void TearDown() override {
        marker.reset();
        ControlHostTest::TearDown();
    }
    // A strip 200 wide and 12 high.
    vqWidthMarker* make(double lower, double upper, double position) {
        marker = std::make_unique<vqWidthMarker>(
            vqRect(20, 20, 220, 32), parent, kMarkerId,
            vqWidthMarkerOptions{.lowerBound = lower, .upperBound = upper, .position = position});
        test::pumpUntilIdle();
        take();
        return marker.get();
    }
    std::vector<std::string> notified() { return changesHeard(take(), "parent", kMarkerId); }
    void mouse(MouseAction a, int x, uint32_t mods = 0) {
        test::mouse(marker->getNativeHandle(), a, {x, 5}, mods);
        test::pumpUntilIdle();
    }
    void paint() {
        test::pumpUntilIdle();
        parent->redrawMarked(true);
        test::pumpUntilIdle();
    }
    int grey(int x, int y) {
        std::optional<platform::Rgb> p = platform::windowPixel(marker->getNativeHandle(), {x, y});
        return p && p->r == p->g && p->g == p->b ? p->r : -1;
    }

    std::unique_ptr<vqWidthMarker> marker;
};

TEST_F(WidthMarkerTest, DragsFollowThePointerPlusTheOffsetWithinTheBounds) {
    struct Case {
        const char* name;
        double lower, upper;
        int offset;
        int press;
        std::vector<int> moves;
        std::vector<double> positions;  // after the press, then after each move
        uint32_t releaseMods;
    };
    const Case cases[] = {
        {"offset 40: the marker jumps to the pointer", 50, 10000, 40, 100, {}, {140}, 0},
        {"beyond the upper bound it stays at the bound",
         50,
         200,
         40,
         100,
         {150, 170, 190},
         {140, 190, 200, 200},
         0},
        {"below the lower bound", 50, 200, 0, 30, {10, 60}, {50, 50, 60}, 0},
        {"equal bounds: every step yields the bound", 80, 80, 0, 10, {100, 150}, {80, 80, 80}, 0},
        {"crossed bounds: the upper one wins", 150, 100, 0, 120, {20}, {100, 100}, 0},
        {"a Shift-drag ends like any other", 0, 1000, 0, 50, {60}, {50, 60}, platform::Mod::Shift},
        {"Shift on a plain click", 0, 1000, 0, 50, {}, {50}, platform::Mod::Shift},
        {"a negative offset", 0, 1000, -30, 100, {120}, {70, 90}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vqWidthMarker* m = make(c.lower, c.upper, 300);
        m->setOffset(c.offset);
        mouse(MouseAction::LeftDown, c.press);
        EXPECT_TRUE(m->isDragging());
        EXPECT_EQ(m->getPosition(), c.positions[0]);
        for (size_t i = 0; i < c.moves.size(); ++i) {
            mouse(MouseAction::Move, c.moves[i]);
            EXPECT_EQ(m->getPosition(), c.positions[i + 1]) << c.moves[i];
        }
        mouse(MouseAction::LeftUp, c.moves.empty() ? c.press : c.moves.back(), c.releaseMods);
        EXPECT_FALSE(m->isDragging());
        // The position before the press, each step's (the press's own first), the last one.
        std::vector<std::string> heard = {"begins double 300"};
        for (double p : c.positions)
            heard.push_back("continues double " + changetext::number(p));
        heard.push_back("ends double " + changetext::number(c.positions.back()));
        EXPECT_EQ(notified(), heard);
        test::advance(1000);
    }
}

TEST_F(WidthMarkerTest, PixelsAndBoundsAndValuesThatAreNoNumbers) {
    vqWidthMarker* m = make(50, 10000, 140);
    m->setOffset(40);
    EXPECT_EQ(m->getPixelPosition(), 100);
    EXPECT_EQ(m->getMarkerLeft(), 94);
    EXPECT_EQ(m->getMarkerRight(), 106);
    EXPECT_EQ(m->getClientHeight(), 12);
    m->setPosition(-7.9);  // truncated toward zero, below the lower bound: kept as given
    EXPECT_EQ(m->getPosition(), -7.9);
    EXPECT_EQ(m->getPixelPosition(), -47);
    // The bounds bring the position inside; setPosition does not.
    m->setPosition(20000);
    m->setUpperBound(5000);
    EXPECT_EQ(m->getPosition(), 5000);
    m->setLowerBound(6000);
    EXPECT_EQ(m->getPosition(), 6000);
    EXPECT_EQ(m->getLowerBound(), 6000);
    EXPECT_EQ(m->getUpperBound(), 5000);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    m->setPosition(nan);
    m->setLowerBound(nan);
    m->setUpperBound(nan);
    EXPECT_EQ(m->getPosition(), 6000);
    EXPECT_EQ(m->getLowerBound(), 6000);
    EXPECT_EQ(m->getUpperBound(), 5000);
    for (double far : {inf, -inf, 1e300, -1e300}) {
        m->setPosition(far);
        EXPECT_EQ(std::abs(m->getPixelPosition()), vqWidthMarker::kPixelLimit) << far;
        paint();  // drawn off the strip
    }
    // Infinite bounds are bounds like any other.
    m->setLowerBound(-inf);
    m->setUpperBound(inf);
    mouse(MouseAction::LeftDown, 30);
    mouse(MouseAction::Move, 35);
    mouse(MouseAction::LeftUp, 35);
    EXPECT_EQ(m->getPosition(), 75);
}

TEST_F(WidthMarkerTest, ADisabledMarkerIgnoresTheMouseAndShowsNoMarker) {
    vqWidthMarker* m = make(0, 1000, 100);
    paint();
    EXPECT_EQ(grey(100, 4), 221);
    m->disable();
    paint();
    EXPECT_NE(grey(100, 4), 221);
    mouse(MouseAction::LeftDown, 30);
    mouse(MouseAction::Move, 40);
    mouse(MouseAction::LeftUp, 40);
    EXPECT_EQ(m->getPosition(), 100);
    EXPECT_FALSE(m->isDragging());
    EXPECT_TRUE(notified().empty());
    m->enable();
    paint();
    EXPECT_EQ(grey(100, 4), 221);
}

TEST_F(WidthMarkerTest, TheMarkerIsATriangleTipDownDarkerWhileHeld) {
    vqWidthMarker* m = make(0, 1000, 100);
    m->setOffset(-20);  // drawn at 120
    paint();
    const int background = grey(60, 4);
    EXPECT_EQ(grey(120, 4), 221);          // inside
    EXPECT_EQ(grey(120, 1), 100);          // the frame along the base
    EXPECT_EQ(grey(116, 2), 221);          // the base is wide
    EXPECT_EQ(grey(113, 8), background);   // the tip is narrow
    EXPECT_EQ(grey(120, 11), background);  // below the tip
    EXPECT_EQ(grey(131, 4), background);
    mouse(MouseAction::LeftDown, 150);  // position 130, drawn at 150
    paint();
    EXPECT_EQ(grey(150, 4), 187);
    EXPECT_EQ(grey(120, 4), background);
    mouse(MouseAction::LeftUp, 150);
    paint();
    EXPECT_EQ(grey(150, 4), 221);
}

}  // namespace
}  // namespace tktest
