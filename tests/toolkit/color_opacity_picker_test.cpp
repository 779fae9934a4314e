// The colour and opacity picker: its layout, the value as the owner sets and reads it, the
// fields and captions in both modes, the mouse (notifications, drag targets and the value a drag
// gives), the parts' commands (typed values, step arrows, Tab, the dropper) and the cached
// pictures.

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/backend_headless.h"
#include "platform/ui/key.h"
#include "platform/ui/window_geometry.h"
#include "toolkit/controls/vq_caption.h"
#include "toolkit/controls/vq_color_control.h"
#include "toolkit/controls/vq_color_opacity_picker.h"
#include "toolkit/controls/vq_dropper.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_fill.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit_fixture.h"

namespace {

namespace test = platform::test;
using test::MouseAction;

constexpr int kPickerId = 51;

class ColorOpacityPickerTest : public tktest::ControlHostTest {
  protected:
    void SetUp() override {
        ControlHostTest::SetUp();
        picker = std::make_unique<vqColorOpacityPicker>(vqRect(5, 5, 285, 163), parent, kPickerId);
        test::pumpUntilIdle();
        take();
    }
    void TearDown() override {
        test::whenIdle(nullptr);
        picker.reset();
        freePictureCache();
        ControlHostTest::TearDown();
    }
    std::string fieldText(int i) {
        char text[64];
        picker->getField(i)->getText(text);
        return text;
    }
    std::vector<std::string> fieldTexts() {
        return {fieldText(0), fieldText(1), fieldText(2), fieldText(3)};
    }
    std::string captionText(int i) { return picker->getCaption(i)->getName(); }
    platform::Win* win() { return picker->getNativeHandle(); }
    std::vector<std::string> heard() { return tktest::changesHeard(log, "parent", kPickerId); }
    // The text the parent's log shows for the picker's colour as it is now.
    std::string colourText() { return changetext::valueText(vqChangeValue{picker->getColor()}); }
    static double quantized(double fraction) { return std::trunc(fraction * 65535) / 65535; }
    // The inverse value after it went through a 16-bit value channel.
    static double quantizedInverse(double inverse) {
        return 1.0 - std::trunc((1.0 - inverse) * 65535) / 65535;
    }

    std::unique_ptr<vqColorOpacityPicker> picker;
};

TEST_F(ColorOpacityPickerTest, LaysOutItsAreasAndPartsFromItsSize) {
    // 280 × 158: the layout height is 135.
    EXPECT_EQ(picker->getHueRect(), vqRect(8, 8, 272, 27));
    EXPECT_EQ(picker->getFieldRect(), vqRect(8, 33, 213, 127));
    EXPECT_EQ(picker->getOpacityRect(), vqRect(219, 33, 272, 127));
    EXPECT_EQ(picker->getOpacityHitRect(), vqRect(219, 25, 280, 135));
    struct Part {
        vqWindow* window;
        vqRect rect;
    };
    // x0 = 110, Y = 127.
    const Part parts[] = {
        {picker->getHiddenSwatch(), vqRect(-100, -100, -74, -80)},
        {picker->getDropper(), vqRect(8, 131, 28, 151)},
        {picker->getCaption(0), vqRect(36, 135, 46, 150)},
        {picker->getField(0), vqRect(46, 133, 78, 150)},
        {picker->getArrow(0), vqRect(78, 133, 92, 142)},
        {picker->getArrow(1), vqRect(78, 141, 92, 150)},
        {picker->getCaption(1), vqRect(96, 135, 106, 150)},
        {picker->getField(1), vqRect(106, 133, 138, 150)},
        {picker->getArrow(2), vqRect(138, 133, 152, 142)},
        {picker->getCaption(2), vqRect(156, 135, 166, 150)},
        {picker->getField(2), vqRect(166, 133, 198, 150)},
        {picker->getArrow(5), vqRect(198, 141, 212, 150)},
        {picker->getCaption(3), vqRect(218, 135, 227, 150)},
        {picker->getField(3), vqRect(228, 133, 260, 150)},
        {picker->getArrow(6), vqRect(260, 133, 274, 142)},
        {picker->getArrow(7), vqRect(260, 141, 274, 150)},
    };
    for (const Part& p : parts) {
        vqRect r;
        p.window->getRect(r);
        EXPECT_EQ(r, p.rect) << p.window->getName() << " " << r.left() << "," << r.top();
    }
    EXPECT_EQ(picker->getHiddenSwatch()->getColor()->getRed(), 65535);
    EXPECT_EQ(picker->getDropper()->getTarget(), picker->getHiddenSwatch());
    const int fieldIds[] = {2, 5, 8, 11};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(picker->getField(i)->getWindowId(), fieldIds[i]);
        EXPECT_TRUE(picker->getField(i)->isDigitsOnly());
        EXPECT_EQ(picker->getField(i)->getMaximum(), 255);
    }
    const int arrowIds[] = {3, 4, 6, 7, 9, 10, 12, 13};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(picker->getArrow(i)->getId(), arrowIds[i]);
    // Nothing is active at first: the fields are empty.
    EXPECT_FALSE(picker->isColorActive());
    EXPECT_FALSE(picker->isOpacityActive());
    EXPECT_EQ(fieldTexts(), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_EQ(captionText(0) + captionText(1) + captionText(2) + captionText(3), "RGBA");
    EXPECT_EQ(picker->getOpacity(), 1.0);
}

TEST_F(ColorOpacityPickerTest, SetOpacityShowsTheGivenValueAndKeepsAClampedOne) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double p;
        const char* shown;
        double opacity;
    };
    // A NaN is no opacity at all: the picker shows and keeps full opacity.
    const Case cases[] = {
        {0.5, "127", 0.5},   {1.0, "255", 1.0}, {1.5, "382", 1.0},
        {-0.25, "-63", 0.0}, {nan, "255", 1.0}, {1e300, "2147483647", 1.0},
    };
    for (const Case& c : cases) {
        picker->setColor(vqColor(100, 200, 300, vqColor::kRGB), true, true);
        picker->setOpacity(c.p);
        EXPECT_EQ(fieldTexts(), (std::vector<std::string>{"", "", "", c.shown})) << c.p;
        EXPECT_DOUBLE_EQ(picker->getOpacity(), c.opacity) << c.p;
        EXPECT_TRUE(picker->isOpacityActive());
        EXPECT_FALSE(picker->isColorActive());
        EXPECT_TRUE(picker->getDropper()->isDisabled());
    }
}

TEST_F(ColorOpacityPickerTest, TheColourFieldsFollowTheMode) {
    // RGB (255, 128, 0) × 257: hue 1/12 of the circle, full saturation and value.
    const vqColor orange(65535, 32896, 0, vqColor::kRGB);
    picker->setOpacity(0.5);
    picker->setColor(orange, true, true);
    EXPECT_EQ(fieldTexts(), (std::vector<std::string>{"255", "128", "0", ""}));
    EXPECT_DOUBLE_EQ(picker->getHueFraction(), orange.getHue() / 65535.0);
    EXPECT_DOUBLE_EQ(picker->getSaturationFraction(), 1.0);
    EXPECT_DOUBLE_EQ(picker->getInverseValueFraction(), 0.0);
    EXPECT_FALSE(picker->getDropper()->isDisabled());

    picker->setMode(1);
    EXPECT_EQ(captionText(0) + captionText(1) + captionText(2), "HSV");
    const vqColor now = picker->getColor();
    EXPECT_EQ(now.getColorSpace(), vqColor::kHSV);
    EXPECT_EQ(fieldTexts(),
              (std::vector<std::string>{std::to_string(now.getHue() / 257), "255", "255", ""}));
    picker->setMode(7);  // labels and fields stay
    EXPECT_EQ(captionText(0) + captionText(1) + captionText(2), "HSV");
    picker->setColor(vqColor(0, 0, 0, vqColor::kRGB), true, true);
    EXPECT_EQ(fieldText(1), "255");

    // Only the hue, or only saturation and value, are taken when asked.
    picker->setMode(0);
    picker->setColor(orange, true, true);
    picker->setColor(vqColor(0, 65535, 32768, vqColor::kHSV), false, true);
    EXPECT_DOUBLE_EQ(picker->getHueFraction(), orange.getHue() / 65535.0);
    EXPECT_DOUBLE_EQ(picker->getInverseValueFraction(), 1.0 - 32768 / 65535.0);
    // An inactive opacity part leaves its field empty when the mode changes.
    picker->setOpacity(0.2);
    picker->setMode(1);
    EXPECT_EQ(fieldTexts(), (std::vector<std::string>{"", "", "", "51"}));
}

TEST_F(ColorOpacityPickerTest, ADragOfAnAreaBeginsAtThePressAndEndsAtTheRelease) {
    picker->setColor(vqColor(65535, 0, 0, vqColor::kRGB), true, true);
    take();
    // Below the field, beside the dropper: no area, no drag.
    test::mouse(win(), MouseAction::LeftDown, {40, 155});
    test::pumpUntilIdle();
    EXPECT_EQ(picker->getDragTarget(), vqColorOpacityPicker::kDragNone);
    test::mouse(win(), MouseAction::Move, {41, 155});
    test::mouse(win(), MouseAction::LeftUp, {41, 155});
    test::pumpUntilIdle();
    EXPECT_TRUE(heard().empty());
    // On the hue bar: the colour as it stood, each held move's colour, and the last one.
    const std::string before = colourText();
    take();
    test::advance(1000);
    test::mouse(win(), MouseAction::LeftDown, {20, 15});
    test::pumpUntilIdle();
    test::mouse(win(), MouseAction::Move, {60, 15});
    test::pumpUntilIdle();
    test::mouse(win(), MouseAction::Move, {90, 16});
    test::mouse(win(), MouseAction::LeftUp, {90, 16});
    test::pumpUntilIdle();
    const std::string after = colourText();
    std::vector<std::string> h = heard();
    ASSERT_EQ(h.size(), 5u);  // the press, its own step, two moves, the release
    EXPECT_EQ(h.front(), "begins " + before);
    for (size_t i = 1; i + 1 < h.size(); ++i)
        EXPECT_EQ(h[i].rfind("continues colour ", 0), 0u) << h[i];
    EXPECT_EQ(h.back(), "ends " + after);
    // A move with the button up tells nothing.
    take();
    test::mouse(win(), MouseAction::Move, {60, 60});
    test::pumpUntilIdle();
    EXPECT_TRUE(heard().empty());
}

TEST_F(ColorOpacityPickerTest, DragsSetTheValueAsTheirAreaMapsThePointer) {
    struct Case {
        const char* what;
        bool opacity;  // the opacity part is the active one
        platform::Point press, release;
        int target;
        double hue, saturation, inverseValue, transparency;  // -1: unchanged (0)
    };
    // The hue bar spans 264 pixels from x 8, the field 205 × 94 from (8, 33), the opacity bar
    // 94 pixels from y 33.
    const Case cases[] = {
        {"hue", false, {8, 15}, {140, 15}, 1, quantized(132 / 263.0), 0, 0, 0},
        {"hue, past the end", false, {100, 2}, {400, 15}, 1, 1.0, 0, 0, 0},
        {"field",
         false,
         {8, 33},
         {110, 80},
         2,
         0,
         quantized(102 / 204.0),
         quantizedInverse(47 / 93.0),
         0},
        {"field, above and left of it", false, {20, 40}, {-30, -50}, 2, 0, 0, 0, 0},
        {"opacity", true, {240, 33}, {240, 80}, 3, 0, 0, 0, 47 / 93.0},
        {"opacity hit area above the bar", true, {275, 26}, {275, 200}, 3, 0, 0, 0, 1.0},
        {"hue bar with only opacity active", true, {100, 15}, {160, 15}, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        picker->initialize();
        picker->setActiveParts(!c.opacity, c.opacity);
        take();
        test::advance(1000);
        test::mouse(win(), MouseAction::LeftDown, c.press);
        test::pumpUntilIdle();
        EXPECT_EQ(picker->getDragTarget(), c.target) << c.what;
        test::mouse(win(), MouseAction::Move, c.release);
        test::mouse(win(), MouseAction::LeftUp, c.release);
        test::pumpUntilIdle();
        EXPECT_EQ(picker->getDragTarget(), 0) << c.what;
        EXPECT_DOUBLE_EQ(picker->getHueFraction(), c.hue) << c.what;
        EXPECT_DOUBLE_EQ(picker->getSaturationFraction(), c.saturation) << c.what;
        EXPECT_DOUBLE_EQ(picker->getInverseValueFraction(), c.inverseValue) << c.what;
        EXPECT_DOUBLE_EQ(picker->getTransparency(), c.transparency) << c.what;
        // A drag of an area begins and ends with its value: the colour, or the opacity.
        std::vector<std::string> h = heard();
        if (c.target == 0) {
            EXPECT_TRUE(h.empty()) << c.what;
            continue;
        }
        ASSERT_GE(h.size(), 2u) << c.what;
        const std::string kind = c.opacity ? "double " : "colour ";
        EXPECT_EQ(h.front().rfind("begins " + kind, 0), 0u) << c.what << ": " << h.front();
        EXPECT_EQ(h.back().rfind("ends " + kind, 0), 0u) << c.what << ": " << h.back();
        if (c.opacity) {
            EXPECT_EQ(h.back(), "ends double " + changetext::number(picker->getOpacity()));
        }
    }
}

TEST_F(ColorOpacityPickerTest, TheFieldCursorShowsOverTheFieldOfAnActiveColourPart) {
    auto* headless = dynamic_cast<platform::HeadlessBackend*>(platform::backend());
    ASSERT_NE(headless, nullptr);
    const platform::Cursor ring = platform::Cursor::fromResource(218);
    const platform::Cursor arrow = platform::Cursor::of(platform::StdCursor::Arrow);
    picker->setOpacity(0.5);
    test::mouse(win(), MouseAction::Move, {100, 80});
    test::pumpUntilIdle();
    EXPECT_EQ(headless->cursor(), arrow);
    picker->setColor(vqColor(0, 0, 0, vqColor::kRGB), true, true);
    test::mouse(win(), MouseAction::Move, {101, 80});
    test::pumpUntilIdle();
    EXPECT_EQ(headless->cursor(), ring);
    test::mouse(win(), MouseAction::Move, {101, 15});
    test::pumpUntilIdle();
    EXPECT_EQ(headless->cursor(), arrow);
    // A drag of the field keeps the ring wherever the pointer goes; the release ends it.
    test::mouse(win(), MouseAction::LeftDown, {100, 80});
    test::mouse(win(), MouseAction::Move, {100, 15});
    test::pumpUntilIdle();
    EXPECT_EQ(headless->cursor(), ring);
    test::mouse(win(), MouseAction::LeftUp, {100, 15});
    test::pumpUntilIdle();
    EXPECT_EQ(headless->cursor(), arrow);
}

TEST_F(ColorOpacityPickerTest, StepArrowsLeaveTheStepForTheParent) {
    struct Case {
        int mode;
        int arrow;
        uint32_t mods;
        int component;
        double step;
    };
    const Case cases[] = {
        {0, 0, 0, 1, 1.0},
        {0, 1, 0, 1, -1.0},
        {0, 2, platform::Mod::Shift, 2, 10.0},
        {0, 5, platform::Mod::Shift, 3, -10.0},
        {1, 0, 0, 4, 1.0},
        {1, 3, 0, 5, -1.0},
        {1, 4, 0, 6, 1.0},
        {1, 6, 0, 7, 1.0},
        {0, 7, platform::Mod::Shift, 7, -10.0},
    };
    for (const Case& c : cases) {
        picker->setMode(c.mode);
        picker->setColor(vqColor(1000, 2000, 3000, vqColor::kRGB), true, true);
        take();
        test::advance(1000);
        test::mouse(picker->getArrow(c.arrow)->getNativeHandle(), MouseAction::LeftClick, {5, 4},
                    c.mods);
        test::pumpUntilIdle();
        const std::string step =
            "step " + std::to_string(c.component) + " by " + changetext::number(c.step);
        EXPECT_EQ(heard(), std::vector<std::string>{step}) << c.mode << "/" << c.arrow;
    }
}

TEST_F(ColorOpacityPickerTest, TypedValuesAreReadAndTabWalksTheColourFields) {
    picker->setColor(vqColor(0, 0, 0, vqColor::kRGB), true, true);
    take();
    // A committed field: the fields read (300 counts as 255), the colour told once.
    picker->getField(0)->setText("300");
    picker->getField(2)->setText("128");
    picker->getField(0)->commit();
    test::pumpUntilIdle();
    EXPECT_EQ(heard(), (std::vector<std::string>{colourText()}));
    EXPECT_EQ(fieldTexts(), (std::vector<std::string>{"255", "0", "128", ""}));
    const vqColor c = picker->getColor();
    EXPECT_EQ(c.getRed() / 257, 255);
    EXPECT_EQ(c.getBlue() / 257, 128);
    // The opacity field tells the opacity.
    picker->setOpacity(0.5);
    take();
    picker->getField(3)->setText("51");
    picker->getField(3)->commit();
    test::pumpUntilIdle();
    EXPECT_EQ(heard(), (std::vector<std::string>{"double 0.2"}));
    picker->setColor(vqColor(0, 0, 0, vqColor::kRGB), true, true);

    // In HSV mode the fields are hue, saturation and value.
    picker->setMode(1);
    picker->getField(0)->setText("0");
    picker->getField(1)->setText("0");
    picker->getField(2)->setText("51");
    picker->getField(2)->commit();
    EXPECT_DOUBLE_EQ(picker->getInverseValueFraction(), 1.0 - 51 * 257 / 65535.0);
    EXPECT_DOUBLE_EQ(picker->getSaturationFraction(), 0.0);

    struct Case {
        int from;
        uint32_t mods;
        int to;
    };
    for (const Case& t : {Case{0, 0, 1}, Case{2, 0, 0}, Case{0, platform::Mod::Shift, 2},
                          Case{1, platform::Mod::Shift, 0}}) {
        picker->getField(t.from)->setFocus(0);
        test::pumpUntilIdle();
        test::key(platform::Key::Tab, t.mods);
        test::pumpUntilIdle();
        EXPECT_TRUE(picker->getField(t.to)->hasFocus()) << t.from << " " << t.mods;
    }
    // The opacity field keeps the focus.
    picker->setOpacity(0.5);
    picker->getField(3)->setFocus(0);
    test::pumpUntilIdle();
    test::key(platform::Key::Tab);
    test::pumpUntilIdle();
    EXPECT_TRUE(picker->getField(3)->hasFocus());
    EXPECT_EQ(fieldText(3), "127");
}

TEST_F(ColorOpacityPickerTest, TheDroppersColourBecomesThePickersColour) {
    vqFill green(vqRect(10, 170, 60, 190), parent, {.color = vqColor(0, 0xC000, 0, vqColor::kRGB)});
    picker->setColor(vqColor(0, 0, 0, vqColor::kRGB), true, true);
    test::pumpUntilIdle();
    parent->redrawMarked(true);
    test::pumpUntilIdle();
    take();
    const platform::Point onGreen = platform::mapPoint(green.getNativeHandle(), nullptr, {9, 9});
    std::vector<std::function<void()>> steps = {
        [&] { test::mouseAt(onGreen, MouseAction::LeftDown); },
        [&] { test::mouseAt(onGreen, MouseAction::LeftUp); },
    };
    size_t next = 0;
    test::whenIdle([&] {
        if (next >= steps.size()) return false;
        steps[next++]();
        return true;
    });
    test::mouse(picker->getDropper()->getNativeHandle(), MouseAction::LeftClick, {10, 10});
    test::pumpUntilIdle();
    EXPECT_EQ(next, steps.size());
    const vqColor c = picker->getColor();
    EXPECT_EQ(c.getRed() / 256, 0);
    EXPECT_EQ(c.getGreen() / 256, 0xC0);
    EXPECT_EQ(fieldTexts(), (std::vector<std::string>{"0", "191", "0", ""}));
    // The pick's colour reaches the parent once, as the picker's colour.
    EXPECT_EQ(heard(), (std::vector<std::string>{colourText()}));
}

TEST_F(ColorOpacityPickerTest, CachedPicturesFollowTheValueAndThePartsLook) {
    auto rgbAt = [](vqPicture& p, int x, int y) { return p.pixel(x, y); };
    picker->setColor(vqColor(0, 0, 65535, vqColor::kHSV), true, true);
    EXPECT_EQ(picker->getHuePicture(), nullptr);
    parent->redrawMarked(true);
    test::pumpUntilIdle();
    ASSERT_NE(picker->getHuePicture(), nullptr);
    ASSERT_NE(picker->getSaturationValuePicture(), nullptr);
    ASSERT_NE(picker->getOpacityPicture(), nullptr);
    EXPECT_EQ(picker->getHuePicture()->getWidth(), 264);
    EXPECT_EQ(picker->getSaturationValuePicture()->getHeight(), 94);

    // Active colour part, hue 0: red at both ends of the hue bar; the field white at the top
    // left, red at the top right, black at the bottom.
    std::unique_ptr<vqPicture> hue(picker->buildHueImage(264, 19));
    EXPECT_EQ(rgbAt(*hue, 0, 0), 0xFF0000);
    EXPECT_EQ(rgbAt(*hue, 263, 18), 0xFF0000);
    std::unique_ptr<vqPicture> field(picker->buildSaturationValueImage(205, 94));
    EXPECT_EQ(rgbAt(*field, 0, 0), 0xFFFFFF);
    EXPECT_EQ(rgbAt(*field, 204, 0), 0xFF0000);
    EXPECT_EQ(rgbAt(*field, 100, 93), 0x000000);
    // Opacity inactive: pale greys from 255 down to 191.
    std::unique_ptr<vqPicture> opacity(picker->buildOpacityImage(53, 94));
    EXPECT_EQ(rgbAt(*opacity, 0, 0), 0xFFFFFF);
    EXPECT_EQ(rgbAt(*opacity, 10, 93), 0xBFBFBF);

    // Opacity active: white at the top, the checkerboard at the bottom; the colour part pale.
    picker->setOpacity(0.5);
    EXPECT_EQ(picker->getSaturationValuePicture(), nullptr);
    hue.reset(picker->buildHueImage(264, 19));
    EXPECT_EQ(rgbAt(*hue, 0, 0), 0xFFBFBF);  // saturation 16383
    field.reset(picker->buildSaturationValueImage(205, 94));
    EXPECT_EQ(rgbAt(*field, 0, 93), 0xBFBFBF);
    opacity.reset(picker->buildOpacityImage(53, 94));
    EXPECT_EQ(rgbAt(*opacity, 0, 0), 0xFFFFFF);
    EXPECT_EQ(rgbAt(*opacity, 0, 93), 0x202020);  // square 0 + 23, odd: grey 32
    EXPECT_EQ(rgbAt(*opacity, 4, 93), 0x404040);  // square 1 + 23, even: grey 64
}

TEST_F(ColorOpacityPickerTest, APickerTooSmallForItsAreasStillDrawsAndTakesPresses) {
    // Areas of one pixel, none, or upside down: nothing to divide by, no pictures to fill.
    for (const vqRect& r : {vqRect(0, 0, 17, 30), vqRect(0, 0, 1, 1), vqRect(0, 0, 0, 0)}) {
        vqColorOpacityPicker tiny(r, parent, 71);
        tiny.setColor(vqColor(1, 2, 3, vqColor::kRGB), true, true);
        parent->redrawMarked(true);
        test::pumpUntilIdle();
        test::mouse(tiny.getNativeHandle(), MouseAction::LeftDown, {0, 0});
        test::mouse(tiny.getNativeHandle(), MouseAction::Move, {3, 3});
        test::mouse(tiny.getNativeHandle(), MouseAction::LeftUp, {3, 3});
        test::pumpUntilIdle();
        EXPECT_GE(tiny.getHueFraction(), 0.0);
        EXPECT_LE(tiny.getHueFraction(), 1.0);
        EXPECT_GE(tiny.getInverseValueFraction(), 0.0);
        EXPECT_LE(tiny.getInverseValueFraction(), 1.0);
        test::advance(1000);
    }
}

}  // namespace
