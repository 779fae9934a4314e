// The divider: its second tone, which tone each row or column of it shows, and that it takes no
// part in the mouse.

#include "toolkit/controls/vq_divider.h"

#include <memory>

#include "platform/ui/paint.h"
#include "toolkit_fixture.h"

namespace tktest {
namespace {

using platform::test::MouseAction;
namespace test = platform::test;

class DividerTest : public ControlHostTest {
  protected:
    vqDivider* divider(const vqRect& r, const vqColor& color, bool darker = false) {
        made = std::make_unique<vqDivider>(r, parent,
                                           vqDividerOptions{.color = color, .darker = darker});
        test::pumpUntilIdle();
        parent->redrawMarked(true);
        test::pumpUntilIdle();
        take();
        return made.get();
    }
    int64_t pixelAt(int x, int y) {
        std::optional<platform::Rgb> p = platform::windowPixel(made->getNativeHandle(), {x, y});
        return p ? int64_t(p->r << 16 | p->g << 8 | p->b) : -1;
    }
    void TearDown() override {
        made.reset();
        ControlHostTest::TearDown();
    }

    std::unique_ptr<vqDivider> made;
};

vqColor rgb16(uint16_t r, uint16_t g, uint16_t b) {
    return vqColor(r, g, b, vqColor::kRGB);
}

TEST_F(DividerTest, TheSecondToneScalesEachChannelAndKeepsItsLow16Bits) {
    struct Case {
        vqColor color;
        bool darker;
        vqColor second;
    };
    const Case cases[] = {
        {rgb16(0xC000, 0x8000, 0x4000), false, rgb16(0x2000, 0xC000, 0x6000)},  // 0x12000
        {rgb16(0xC000, 0x8000, 0x4000), true, rgb16(0x8000, 0x5555, 0x2AAA)},
        {rgb16(0xFFFF, 0xAAAA, 0), false, rgb16(0x7FFE, 0xFFFF, 0)},
        {rgb16(0xFFFF, 1, 3), true, rgb16(0xAAAA, 0, 2)},
        {vqColor(), false, rgb16(0, 0, 0)},  // a colour without channels counts as black
    };
    for (const Case& c : cases) {
        vqDivider* d = divider({10, 10, 110, 12}, c.color, c.darker);
        SCOPED_TRACE(std::to_string(c.color.getRed()) + (c.darker ? " darker" : " lighter"));
        ASSERT_NE(d->getSecondColor(), nullptr);
        EXPECT_EQ(d->getSecondColor()->getRed(), c.second.getRed());
        EXPECT_EQ(d->getSecondColor()->getGreen(), c.second.getGreen());
        EXPECT_EQ(d->getSecondColor()->getBlue(), c.second.getBlue());
        // The first tone is a copy of the colour.
        EXPECT_EQ(d->getColor()->getRed(), c.color.getRed());
        EXPECT_EQ(d->getColor()->getBlue(), c.color.getBlue());
    }
}

TEST_F(DividerTest, TheFirstHalfOfTheThicknessShowsTheColourTheRestTheSecondTone) {
    const int64_t first = 0xC08040, second = 0x20C060;
    struct Case {
        vqRect rect;
        std::vector<int64_t> across;  // the pixels from the top (left, when vertical) edge
    };
    const Case cases[] = {
        {{10, 10, 110, 12}, {first, second}},
        {{10, 10, 14, 40}, {first, first, second, second}},
        {{10, 10, 110, 15}, {first, first, second, second, second}},
        {{10, 10, 110, 11}, {second}},
        {{10, 10, 30, 30}, std::vector<int64_t>(10, first)},  // square: horizontal
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rect.width()) + " x " + std::to_string(c.rect.height()));
        vqDivider* d = divider(c.rect, rgb16(0xC000, 0x8000, 0x4000));
        const bool vertical = c.rect.width() < c.rect.height();
        EXPECT_EQ(d->isVertical(), vertical);
        const int along = (vertical ? c.rect.height() : c.rect.width()) - 1;
        for (size_t i = 0; i < c.across.size(); ++i) {
            for (int a : {0, along / 2, along}) {
                const int x = vertical ? int(i) : a;
                const int y = vertical ? a : int(i);
                EXPECT_EQ(pixelAt(x, y), c.across[i]) << x << "," << y;
            }
        }
    }
}

TEST_F(DividerTest, ANewColourRedrawsBothTonesAndAClickIsIgnored) {
    vqDivider* d = divider({10, 10, 110, 12}, rgb16(0xC000, 0x8000, 0x4000), true);
    d->setColor(rgb16(0x2000, 0x2000, 0x2000));
    EXPECT_TRUE(d->needsRedraw());
    parent->redrawMarked(true);
    test::pumpUntilIdle();
    EXPECT_EQ(pixelAt(5, 0), 0x202020);
    EXPECT_EQ(pixelAt(5, 1), 0x151515);  // 0x1555: darker keeps its effect
    char type[260];
    d->getTypeName(type);
    EXPECT_STREQ(type, "vqDivider");
    EXPECT_EQ(d->getId(), 0);
    EXPECT_STREQ(d->getName(), "");
    test::mouse(d->getNativeHandle(), MouseAction::LeftClick, {5, 1});
    test::pumpUntilIdle();
    EXPECT_TRUE(changesHeard(take(), "parent", 0).empty());
    EXPECT_FALSE(d->isMouseDown());
}

}  // namespace
}  // namespace tktest
