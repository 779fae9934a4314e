// The colour swatch: its colour as given and as chosen, what the chooser is asked and answers,
// what the parent hears of a click, the shared custom colours and the drawing.

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/color_chooser.h"
#include "platform/ui/paint.h"
#include "toolkit/controls/vq_color_control.h"
#include "toolkit_fixture.h"

namespace {

namespace test = platform::test;
using test::MouseAction;

constexpr int kSwatchId = 31;

class ColorControlTest : public tktest::ControlHostTest {
  protected:
    void SetUp() override {
        ControlHostTest::SetUp();
        vqSwatchCustomColors().fill(platform::Rgb{0, 0, 0});
        swatch = makeSwatch(vqRect(20, 20, 46, 40), vqColor(0x1234, 0x8000, 0xFFFF, vqColor::kRGB));
        test::pumpUntilIdle();
        take();
    }
    void TearDown() override {
        extra.reset();
        swatch.reset();
        vqSwatchCustomColors().fill(platform::Rgb{0, 0, 0});
        ControlHostTest::TearDown();
    }
    std::unique_ptr<vqColorControl> makeSwatch(const vqRect& r, vqColor c) {
        return std::make_unique<vqColorControl>(r, parent, "", kSwatchId, c);
    }
    // Queues a responder that keeps the chooser's request and gives `answer` (none: cancel).
    void answerWith(std::optional<platform::Rgb> answer) {
        test::respond([this, answer](const test::ModalRequest& r) {
            ASSERT_EQ(r.kind, test::ModalKind::ColorChooser);
            asked.push_back(*r.color);
            if (answer) {
                r.answer->how = test::ChooserAnswer::How::Color;
                r.answer->color = *answer;
            } else {
                r.answer->how = test::ChooserAnswer::How::Cancel;
            }
        });
    }
    void clickSwatch(platform::Point down, platform::Point up) {
        platform::Win* w = swatch->getNativeHandle();
        test::mouse(w, MouseAction::LeftDown, down);
        test::mouse(w, MouseAction::Move, up);
        test::mouse(w, MouseAction::LeftUp, up);
        test::pumpUntilIdle();
    }
    std::vector<std::string> heard() { return tktest::changesHeard(take(), "parent", kSwatchId); }
    int64_t swatchPixel(int x, int y) {
        test::pumpUntilIdle();
        parent->redrawMarked(false);
        test::pumpUntilIdle();
        std::optional<platform::Rgb> p = platform::windowPixel(swatch->getNativeHandle(), {x, y});
        return p ? int64_t(p->r << 16 | p->g << 8 | p->b) : -1;
    }

    std::unique_ptr<vqColorControl> swatch;
    std::unique_ptr<vqColorControl> extra;
    std::vector<platform::ColorRequest> asked;
};

TEST_F(ColorControlTest, TakesTheRGBOfTheColourItIsGiven) {
    EXPECT_EQ(swatch->getColor()->getColorSpace(), vqColor::kRGB);
    EXPECT_EQ(swatch->getColor()->getStoredGreen(), 0x8000);
    // A colour given in HSV only is held as its RGB equivalent: pure red here.
    extra = makeSwatch(vqRect(60, 20, 86, 40), vqColor(0, 65535, 65535, vqColor::kHSV));
    const vqColor* c = extra->getColor();
    EXPECT_EQ(c->getColorSpace(), vqColor::kRGB);
    EXPECT_TRUE(c->isRGBValid());
    EXPECT_EQ(c->getStoredRed(), 65535);
    EXPECT_EQ(c->getStoredGreen(), 0);
    EXPECT_EQ(extra->chooserStartColor(), (platform::Rgb{255, 0, 0}));
    // A colour without valid channels gives black.
    extra = makeSwatch(vqRect(60, 20, 86, 40), vqColor());
    EXPECT_TRUE(extra->getColor()->isRGBValid());
    EXPECT_EQ(extra->chooserStartColor(), (platform::Rgb{0, 0, 0}));
}

TEST_F(ColorControlTest, AClickRunsTheChooserAndStoresItsAnswerAsHighBytes) {
    struct Case {
        const char* what;
        std::optional<platform::Rgb> answer;
        platform::Point release;
        uint16_t red, green, blue;  // the colour afterwards
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"white inside",
         platform::Rgb{255, 255, 255},
         {5, 5},
         65280,
         65280,
         65280,
         {"colour 65280 65280 65280"}},
        {"a colour, released outside",
         platform::Rgb{1, 128, 0},
         {60, 5},
         256,
         32768,
         0,
         {"colour 256 32768 0"}},
        {"cancelled inside: nothing", std::nullopt, {5, 5}, 0x1234, 0x8000, 0xFFFF, {}},
        {"cancelled outside: nothing", std::nullopt, {60, 5}, 0x1234, 0x8000, 0xFFFF, {}},
    };
    for (const Case& c : cases) {
        swatch->setColor(vqColor(0x1234, 0x8000, 0xFFFF, vqColor::kRGB));
        asked.clear();
        answerWith(c.answer);
        clickSwatch({5, 5}, c.release);
        ASSERT_EQ(asked.size(), 1u) << c.what;
        // The chooser starts at the high bytes, over the swatch's top-level window, with the shared
        // custom colours and the editor open.
        EXPECT_EQ(asked[0].initial, (platform::Rgb{0x12, 0x80, 0xFF})) << c.what;
        EXPECT_EQ(asked[0].owner, parent->getNativeHandle()) << c.what;
        EXPECT_EQ(asked[0].custom, vqSwatchCustomColors().data()) << c.what;
        EXPECT_TRUE(asked[0].fullOpen) << c.what;
        const vqColor* now = swatch->getColor();
        EXPECT_EQ(now->getRed(), c.red) << c.what;
        EXPECT_EQ(now->getGreen(), c.green) << c.what;
        EXPECT_EQ(now->getBlue(), c.blue) << c.what;
        EXPECT_EQ(heard(), c.heard) << c.what;
        EXPECT_FALSE(swatch->isMouseCaptured()) << c.what;
        test::advance(1000);  // the next press is no double click
    }
    // White chosen before: the chooser opens at white again.
    swatch->setColor(vqColor(65280, 65280, 65280, vqColor::kRGB));
    asked.clear();
    answerWith(std::nullopt);
    clickSwatch({5, 5}, {5, 5});
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].initial, (platform::Rgb{255, 255, 255}));
}

TEST_F(ColorControlTest, DoubleClicksAndDisabledSwatchesOpenNoChooser) {
    // No responder is queued: a chooser that opened would fail the test as unanswered.
    swatch->disable();
    clickSwatch({5, 5}, {5, 5});
    EXPECT_TRUE(heard().empty());
    EXPECT_FALSE(swatch->isMouseDown()) << "the press ended with its release";
    EXPECT_FALSE(swatch->isMouseCaptured());
    swatch->enable();
    test::advance(1000);
    answerWith(std::nullopt);
    test::mouse(swatch->getNativeHandle(), MouseAction::LeftDoubleClick, {5, 5});
    test::pumpUntilIdle();
    EXPECT_EQ(asked.size(), 1u) << "the first click's release opens one chooser, the second none";
}

TEST_F(ColorControlTest, EverySwatchOffersTheSameCustomColours) {
    extra = makeSwatch(vqRect(60, 20, 86, 40), vqColor());
    test::pumpUntilIdle();
    vqSwatchCustomColors()[3] = platform::Rgb{10, 20, 30};
    std::vector<platform::Rgb> seen;
    for (vqColorControl* s : {swatch.get(), extra.get()}) {
        test::respond([&seen](const test::ModalRequest& r) {
            seen.push_back(r.color->custom[3]);
            r.answer->how = test::ChooserAnswer::How::Cancel;
        });
        test::mouse(s->getNativeHandle(), MouseAction::LeftClick, {5, 5});
        test::pumpUntilIdle();
        test::advance(1000);  // no double click across the two swatches
    }
    EXPECT_EQ(seen, (std::vector<platform::Rgb>{{10, 20, 30}, {10, 20, 30}}));
}

TEST_F(ColorControlTest, SetRGBWaitsForTheNextRedrawAndSetColorRedraws) {
    swatch->setColor(vqColor(65535, 0, 0, vqColor::kRGB));
    EXPECT_EQ(swatchPixel(10, 10), 0xFF0000);
    swatch->setNeedsRedraw(false);
    swatch->setRGB(vqColor(0, 0, 0, vqColor::kHSV));  // HSV black
    EXPECT_FALSE(swatch->needsRedraw());
    EXPECT_EQ(swatch->getColor()->getStoredRed(), 0);
    swatch->setRGB(vqColor(0, 65535, 0, vqColor::kRGB));
    EXPECT_EQ(swatchPixel(10, 10), 0xFF0000) << "still the old colour on screen";
    swatch->setColor(vqColor(0, 0, 65535, vqColor::kRGB));
    EXPECT_TRUE(swatch->needsRedraw());
    EXPECT_EQ(swatchPixel(10, 10), 0x0000FF);
}

TEST_F(ColorControlTest, DrawsTheColourInsideAOnePixelOutline) {
    // 26 × 20: the outline runs along the first and last column and row.
    struct Case {
        bool disabled;
        int64_t inside, outline;
    };
    for (const Case& c : {Case{false, 0x128000 | 0xFF, 0x000000}, Case{true, 0x8C8C8C, 0x808080}}) {
        swatch->setColor(vqColor(0x1234, 0x8000, 0xFFFF, vqColor::kRGB));
        if (c.disabled) swatch->disable();
        for (platform::Point p : {platform::Point{1, 1}, {13, 10}, {24, 18}})
            EXPECT_EQ(swatchPixel(p.x, p.y), c.inside) << c.disabled << " at " << p.x << "," << p.y;
        for (platform::Point p : {platform::Point{0, 0}, {0, 19}, {25, 19}, {25, 0}, {12, 0}})
            EXPECT_EQ(swatchPixel(p.x, p.y), c.outline)
                << c.disabled << " at " << p.x << "," << p.y;
        swatch->enable();
    }
}

}  // namespace
