// The picture slider: the value-to-pixel mapping along its top edge, dragging the thumb with
// and without real-time notification, the range operations, its chooser's commands and its
// thumb's look.

#include "toolkit/controls/vq_picture_slider.h"

#include <memory>

#include "platform/ui/paint.h"
#include "platform/ui/window_geometry.h"
#include "toolkit/controls/vq_picture_chooser.h"
#include "toolkit/controls/vq_slider.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit_fixture.h"

namespace tktest {
namespace {

using platform::test::MouseAction;
namespace test = platform::test;

constexpr int kPictureSliderId = 30;

class PictureSliderTest : public ControlHostTest {
  protected:
    void TearDown() override {
        owned.clear();
        freePictureCache();
        ControlHostTest::TearDown();
    }
    // 111 pixels wide: a track of 100 pixels from x = 5, one pixel per unit of 0..100.
    vqPictureSlider* slider(double value = 50, bool chooser = false, int width = 111) {
        owned.push_back(std::make_unique<vqPictureSlider>(
            vqRect(20, 20, 20 + width, 60), parent, kPictureSliderId,
            vqPictureSliderOptions{
                .minimum = 0.0, .maximum = 100.0, .value = value, .withChooser = chooser}));
        test::pumpUntilIdle();
        take();
        return owned.back().get();
    }
    std::vector<std::string> notified() { return changesHeard(take(), "parent", kPictureSliderId); }
    // Press at x, moves through the xs, release at the last one; every event with mods.
    void drag(vqPictureSlider* s, int x, std::vector<int> xs, uint32_t mods = 0) {
        platform::Win* w = s->getNativeHandle();
        test::mouse(w, MouseAction::LeftDown, {x, 2}, mods);
        for (int to : xs) {
            test::mouse(w, MouseAction::Move, {to, 2}, mods);
            test::pumpUntilIdle();  // each move on its own, not merged with the next
        }
        test::mouse(w, MouseAction::LeftUp, {xs.empty() ? x : xs.back(), 2}, mods);
        test::pumpUntilIdle();
    }

    std::vector<std::unique_ptr<vqPictureSlider>> owned;
};

TEST_F(PictureSliderTest, ValuesAndPixels) {
    vqPictureSlider* s = slider();
    EXPECT_EQ(s->getTrackLength(), 100);
    EXPECT_EQ(s->getTrackLeft(), 5);
    EXPECT_EQ(s->getTrackRight(), 106);
    EXPECT_EQ(s->getTrackY(), 5);
    struct Case {
        double value;
        int x;
    };
    // Values outside the range stay as set and are drawn at the nearer end.
    for (Case c : {Case{0, 5}, Case{50, 55}, Case{100, 105}, Case{33.9, 38}, Case{-20, 5},
                   Case{150, 106}}) {
        s->setValue(c.value);
        EXPECT_EQ(s->getValue(), c.value);
        EXPECT_EQ(s->positionFromValue(), c.x) << c.value;
        EXPECT_EQ(s->getThumbLeft(), c.x - 6);
        EXPECT_EQ(s->getThumbRight(), c.x + 6);
    }
    // The range's ends bring the value inside; the value itself is never clamped.
    s->setValue(80);
    s->setMaximum(60);
    EXPECT_EQ(s->getValue(), 60);
    s->setMinimum(70);
    EXPECT_EQ(s->getValue(), 70);
    EXPECT_EQ(s->getRange(), -10);
}

TEST_F(PictureSliderTest, EmptyRangesAndTracksStayOnTheTrack) {
    struct Case {
        int width;
        double minimum, maximum, value;
        int x;
    };
    for (Case c : {Case{111, 40, 40, 40, 5}, Case{111, 40, 40, 90, 5}, Case{11, 0, 100, 50, 5},
                   Case{8, 0, 100, 50, 5}}) {
        vqPictureSlider* s = slider(c.value, false, c.width);
        s->setMinimum(c.minimum);
        s->setMaximum(c.maximum);
        s->setValue(c.value);
        EXPECT_EQ(s->positionFromValue(), c.x) << c.width << " " << c.minimum << ".." << c.maximum;
        // Dragging gives a number, never NaN or infinity.
        drag(s, 3, {6, 9});
        EXPECT_EQ(s->getValue(), s->getValue());
        EXPECT_GE(s->getValue(), std::min(c.minimum, c.maximum));
        EXPECT_LE(s->getValue(), std::max(c.minimum, c.maximum));
        owned.clear();
    }
}

TEST_F(PictureSliderTest, DraggingTheThumbTellsTheChanges) {
    struct Case {
        const char* name;
        bool realtime;
        uint32_t mods;
        int press;
        std::vector<int> moves;
        double value;
        std::vector<double> heardOnTheWay;  // the changes told while dragging
    };
    const uint32_t shift = platform::Mod::Shift;
    const Case cases[] = {
        {"on the thumb, no movement", true, 0, 55, {}, 50, {}},
        {"on the thumb, not moved", false, 0, 52, {52}, 50, {}},
        {"beside the thumb: jumps there", true, 0, 80, {}, 75, {75}},
        {"beside the thumb, released later", false, 0, 80, {}, 75, {}},
        {"caught off centre, dragged", true, 0, 53, {63, 73}, 70, {60, 70}},
        {"real time off", false, 0, 55, {65, 75, 85}, 80, {}},
        {"Shift held reverses real time", true, shift, 55, {65, 75}, 70, {}},
        {"Shift held without real time", false, shift, 55, {65, 75}, 70, {60, 70}},
        {"past the right end", true, 0, 55, {400}, 100, {100}},
        {"past the left end", true, 0, 55, {-400}, 0, {0}},
        {"to the end and back", true, 0, 55, {400, 500, 55}, 50, {100, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell.realtime = c.realtime;
        vqPictureSlider* s = slider();
        drag(s, c.press, c.moves, c.mods);
        EXPECT_EQ(s->getValue(), c.value);
        // The drag begins with the value at the press and ends with the last one.
        std::vector<std::string> heard = {"begins double 50"};
        for (double v : c.heardOnTheWay)
            heard.push_back("continues double " + changetext::number(v));
        heard.push_back("ends double " + changetext::number(c.value));
        EXPECT_EQ(notified(), heard);
        EXPECT_FALSE(s->isDragging());
        owned.clear();
        test::advance(1000);
    }
}

TEST_F(PictureSliderTest, ADisabledSliderIgnoresTheMouseAndHasNoThumb) {
    vqPictureSlider* s = slider();
    s->disable();
    drag(s, 80, {90});
    EXPECT_EQ(s->getValue(), 50);
    EXPECT_TRUE(notified().empty());
    parent->redrawMarked(false);
    test::pumpUntilIdle();
    std::optional<platform::Rgb> atThumb = platform::windowPixel(s->getNativeHandle(), {55, 2});
    std::optional<platform::Rgb> beside = platform::windowPixel(s->getNativeHandle(), {80, 2});
    EXPECT_EQ(atThumb, beside);
}

TEST_F(PictureSliderTest, TheThumbIsLighterAtRestThanWhileDragged) {
    vqPictureSlider* s = slider();
    auto grey = [&](int x, int y) {
        parent->redrawMarked(false);
        std::optional<platform::Rgb> p = platform::windowPixel(s->getNativeHandle(), {x, y});
        return p ? int(p->r << 16 | p->g << 8 | p->b) : -1;
    };
    EXPECT_EQ(grey(55, 2), 0xE4E4E4);
    EXPECT_EQ(grey(55, 7), grey(80, 7));  // below the tip: no thumb
    test::mouse(s->getNativeHandle(), MouseAction::LeftDown, {55, 2});
    test::pumpUntilIdle();
    EXPECT_EQ(grey(55, 2), 0xC4C4C4);
    test::mouse(s->getNativeHandle(), MouseAction::LeftUp, {55, 2});
    test::pumpUntilIdle();
    EXPECT_EQ(grey(55, 2), 0xE4E4E4);
}

TEST_F(PictureSliderTest, TheChoosersChangesArePassedOn) {
    vqPictureSlider* s = slider(100, true);
    // A Shift+click on the well forgets its file; the chooser's change reaches the parent as
    // the slider's, naming the chooser as the part.
    vqPictureChooser* well = s->getChooser();
    ASSERT_NE(well, nullptr);
    well->setImage("|Wood", nullptr);
    test::mouse(well->getNativeHandle(), MouseAction::LeftClick, {20, 20}, platform::Mod::Shift);
    test::pumpUntilIdle();
    EXPECT_EQ(well->getPath(), nullptr);
    EXPECT_EQ(notified(), std::vector<std::string>{"part 1: text \"\""});
    // A disabled slider passes nothing on.
    s->disable();
    test::advance(1000);
    test::mouse(well->getNativeHandle(), MouseAction::LeftClick, {20, 20}, platform::Mod::Shift);
    test::pumpUntilIdle();
    EXPECT_TRUE(notified().empty());
}

TEST_F(PictureSliderTest, TheWellFillsTheControlBelowTheThumbs) {
    // Placed low in its parent, the well still ends at the slider's own bottom edge.
    owned.push_back(std::make_unique<vqPictureSlider>(
        vqRect(20, 100, 131, 160), parent, kPictureSliderId,
        vqPictureSliderOptions{
            .minimum = 0.0, .maximum = 100.0, .value = 100.0, .withChooser = true}));
    vqPictureSlider* s = owned.back().get();
    vqPictureChooser* well = s->getChooser();
    ASSERT_NE(well, nullptr);
    platform::Rect mine = platform::windowRect(s->getNativeHandle());
    platform::Rect its = platform::windowRect(well->getNativeHandle());
    EXPECT_EQ(its.left - mine.left, 5);
    EXPECT_EQ(its.top - mine.top, 5);
    EXPECT_EQ(mine.right - its.right, 5);
    EXPECT_EQ(its.bottom, mine.bottom);
    EXPECT_STREQ(well->getPrompt(), "Image or Movie Selected: ");
    EXPECT_TRUE(well->getImagesFlag());
    EXPECT_EQ(well->getId(), kPictureSliderId);
    s->setToolTip("Opacity", true);
    EXPECT_STREQ(well->getToolTip(), s->getToolTip());
}

}  // namespace
}  // namespace tktest
