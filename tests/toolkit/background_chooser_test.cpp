// The background chooser: its parts and their places, the owner's getters and setters, what the
// parent hears from each part, and the forced lock.

#include "toolkit/controls/vq_background_chooser.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/beep.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_color_control.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/controls/vq_picture_chooser.h"
#include "toolkit/controls/vq_picture_slider.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit_fixture.h"

namespace tktest {
namespace {

namespace test = platform::test;
using test::MouseAction;
using BC = vqBackgroundChooser;

constexpr int kChooserId = 9;

class BackgroundChooserTest : public ControlHostTest {
  protected:
    void TearDown() override {
        chooser.reset();
        ControlHostTest::TearDown();
    }
    vqBackgroundChooser* make(bool withLock) {
        chooser.reset();
        chooser = std::make_unique<vqBackgroundChooser>(vqRect(10, 10, 92, 37), parent, kChooserId,
                                                        vqBackgroundChooserOptions{withLock});
        test::pumpUntilIdle();
        take();
        return chooser.get();
    }
    std::vector<std::string> notified() { return changesHeard(take(), "parent", kChooserId); }
    void click(vqWindow* part, platform::Point at, uint32_t mods = 0) {
        test::advance(1000);  // never a double click
        test::mouse(part->getNativeHandle(), MouseAction::LeftClick, at, mods);
        test::pumpUntilIdle();
    }

    std::unique_ptr<vqBackgroundChooser> chooser;
};

TEST_F(BackgroundChooserTest, PartsStandAtTheirPlacesWithTheirStartingValues) {
    make(true);
    EXPECT_TRUE(chooser->getOption());
    ASSERT_NE(chooser->getSwatch(), nullptr);
    EXPECT_EQ(placeInParent(chooser->getSwatch()), vqRect(0, 5, 30, 27));
    EXPECT_EQ(placeInParent(chooser->getSlider()), vqRect(30, 0, 70, 27));
    EXPECT_EQ(placeInParent(chooser->getCheckbox()), vqRect(70, 15, 82, 27));
    EXPECT_EQ(placeInParent(chooser->getLockButton()), vqRect(70, 0, 81, 15));
    EXPECT_EQ(chooser->getLockButton()->getButtonType(), 5);
    float rgba[4];
    chooser->getColor(rgba);
    EXPECT_EQ((std::vector<float>(rgba, rgba + 4)), (std::vector<float>{1, 1, 1, 1}));
    EXPECT_TRUE(chooser->isImageOn());
    EXPECT_FALSE(chooser->isLockOn());
    EXPECT_EQ(chooser->getImageFile(), nullptr);
    EXPECT_EQ(chooser->getImage(), nullptr);  // the well's stock picture is not an image
    EXPECT_EQ(chooser->getSlider()->getMinimum(), 0);
    EXPECT_EQ(chooser->getSlider()->getMaximum(), 100);
    // initialize forgets the parts without deleting them: the test keeps them to delete.
    std::unique_ptr<vqWindow> parts[] = {std::unique_ptr<vqWindow>(chooser->getSwatch()),
                                         std::unique_ptr<vqWindow>(chooser->getSlider()),
                                         std::unique_ptr<vqWindow>(chooser->getCheckbox()),
                                         std::unique_ptr<vqWindow>(chooser->getLockButton())};
    chooser->initialize();
    EXPECT_FALSE(chooser->getOption());
    EXPECT_EQ(chooser->getSwatch(), nullptr);
    // Without parts every getter has its answer and every setter does nothing.
    chooser->getColor(rgba);
    EXPECT_EQ((std::vector<float>(rgba, rgba + 4)), (std::vector<float>{0, 0, 0, 1}));
    EXPECT_EQ(chooser->getOpacity(), 1.0);
    chooser->setColor(1, 1, 1, 1);
    chooser->setOpacity(0.5);
    chooser->setImageFile("/nowhere.png", nullptr);
    chooser->setLock(true);
    EXPECT_FALSE(chooser->isImageOn());
    EXPECT_FALSE(chooser->isLockOn());
}

TEST_F(BackgroundChooserTest, ColourAndOpacityAsTheOwnerSetsThem) {
    make(false);
    struct Case {
        const char* what;
        float in[3];
        uint16_t channels[3];
    } cases[] = {
        {"truncated channels", {1, 0.5f, 0}, {65535, 32767, 0}},
        {"out of range is clamped", {2, -1, 0.25f}, {65535, 0, 16383}},
        {"not a number is 0", {NAN, 1, NAN}, {0, 65535, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        chooser->setColor(c.in[0], c.in[1], c.in[2], 0.3f);
        const vqColor* swatch = chooser->getSwatch()->getColor();
        EXPECT_EQ(swatch->getRed(), c.channels[0]);
        EXPECT_EQ(swatch->getGreen(), c.channels[1]);
        EXPECT_EQ(swatch->getBlue(), c.channels[2]);
    }
    struct Opacity {
        double set;
        double expected;
    } opacities[] = {{0.25, 0.25}, {1.5, 1.0}, {-0.5, 0.0}, {NAN, 0.0}, {0.75, 0.75}};
    for (const Opacity& o : opacities) {
        chooser->setOpacity(o.set);
        EXPECT_DOUBLE_EQ(chooser->getOpacity(), o.expected) << o.set;
    }
    float rgba[4];
    chooser->setOpacity(0.25);
    chooser->getColor(rgba);
    EXPECT_FLOAT_EQ(rgba[3], 0.25f);
    EXPECT_TRUE(notified().empty());  // the owner's setters tell nobody
}

TEST_F(BackgroundChooserTest, ImageFileAndPictureGoToTheWell) {
    make(false);
    auto picture = std::make_unique<vqPicture>(30, 22, 24);
    chooser->setImageFile("/images/sky.png", picture.get());
    ASSERT_NE(chooser->getImageFile(), nullptr);
    EXPECT_STREQ(chooser->getImageFile()->c_str(), "/images/sky.png");
    ASSERT_NE(chooser->getImage(), nullptr);
    EXPECT_EQ(chooser->getImage()->getWidth(), 30);
    chooser->setImageFile(nullptr, nullptr);
    EXPECT_EQ(chooser->getImageFile(), nullptr);
    EXPECT_EQ(chooser->getImage(), nullptr);
    // Shift+click on the well clears the image; the parent hears of it as the image part.
    chooser->setImageFile("/images/sky.png", picture.get());
    take();
    click(chooser->getSlider()->getChooser(), {10, 12}, platform::Mod::Shift);
    EXPECT_EQ(chooser->getImage(), nullptr);
    EXPECT_EQ(notified(), (std::vector<std::string>{"part 2: text \"\""}));
}

TEST_F(BackgroundChooserTest, EachPartReachesTheParentOnceAsItsOwnValue) {
    make(true);
    // The checkbox: whether the image shows.
    click(chooser->getCheckbox(), {6, 6});
    EXPECT_FALSE(chooser->isImageOn());
    EXPECT_EQ(notified(), (std::vector<std::string>{"part 4: bool false"}));
    // The lock toggles on each click.
    click(chooser->getLockButton(), {5, 7});
    EXPECT_TRUE(chooser->isLockOn());
    click(chooser->getLockButton(), {5, 7});
    EXPECT_FALSE(chooser->isLockOn());
    EXPECT_EQ(notified(), (std::vector<std::string>{"part 3: bool true", "part 3: bool false"}));
    // A drag of the slider's thumb sets the opacity; the parent hears it as the image part.
    vqPictureSlider* slider = chooser->getSlider();
    test::mouse(slider->getNativeHandle(), MouseAction::LeftDown, {slider->positionFromValue(), 2});
    test::mouse(slider->getNativeHandle(), MouseAction::Move, {slider->getTrackLeft(), 2});
    test::mouse(slider->getNativeHandle(), MouseAction::LeftUp, {slider->getTrackLeft(), 2});
    test::pumpUntilIdle();
    EXPECT_DOUBLE_EQ(chooser->getOpacity(), 0.0);
    std::vector<std::string> heard = notified();
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(heard.front(), "begins part 2: double 100");
    EXPECT_EQ(heard.back(), "ends part 2: double 0");
    // A confirmed colour, once.
    test::respond(test::answerColor({255, 0, 0}));
    click(chooser->getSwatch(), {10, 10});
    EXPECT_EQ(notified(), (std::vector<std::string>{"part 1: colour 65280 0 0"}));
    float rgba[4];
    chooser->getColor(rgba);
    EXPECT_FLOAT_EQ(rgba[0], 65280.0f / 65535.0f);
    EXPECT_EQ(rgba[1], 0);
}

TEST_F(BackgroundChooserTest, AForcedLockStaysOnAndItsClicksOnlyBeep) {
    make(true);
    chooser->setLockForced(true);
    EXPECT_TRUE(chooser->isLockOn());
    EXPECT_TRUE(chooser->getSlider()->getChooser()->getOption());
    chooser->setLock(false);
    EXPECT_TRUE(chooser->isLockOn());
    const int beeps = platform::beepCount();
    click(chooser->getLockButton(), {5, 7});
    EXPECT_EQ(platform::beepCount(), beeps + 1);
    EXPECT_TRUE(chooser->isLockOn());
    EXPECT_TRUE(notified().empty());
    // The other parts still work.
    click(chooser->getCheckbox(), {6, 6});
    EXPECT_EQ(notified(), (std::vector<std::string>{"part 4: bool false"}));
    // Released, the lock obeys again.
    chooser->setLockForced(false);
    chooser->setLock(false);
    EXPECT_FALSE(chooser->isLockOn());
}

TEST_F(BackgroundChooserTest, WithoutALockThereIsNothingToLock) {
    make(false);
    EXPECT_EQ(chooser->getLockButton(), nullptr);
    chooser->setLock(true);
    chooser->setLockForced(true);
    EXPECT_FALSE(chooser->isLockOn());
    EXPECT_TRUE(notified().empty());
}

TEST_F(BackgroundChooserTest, ToolTipsOfTheParts) {
    make(true);
    chooser->setToolTip("Background", false);
    EXPECT_STREQ(chooser->getToolTip(), "Background");
    EXPECT_STREQ(chooser->getSwatch()->getToolTip(), "Click to set Background Color");
    // A tip shows its help text below it; the toolkit keeps the texts' line breaks as "\n".
    auto has = [](const char* text, const char* part) {
        return text && std::string(text).find(part) != std::string::npos;
    };
    EXPECT_TRUE(has(chooser->getSlider()->getToolTip(),
                    "Sets the Background Image\nand the Image Opacity"));
    EXPECT_TRUE(has(chooser->getSlider()->getHelpText(),
                    "Drag the slider to set the\nImage Opacity.\n\nOnly one image can be\nloaded "
                    "at a time.\n\nShift+Click to clear the\nbackground image."));
    EXPECT_TRUE(has(chooser->getLockButton()->getToolTip(), "Lock Background Editing"));
    EXPECT_TRUE(has(chooser->getLockButton()->getHelpText(),
                    "Lock the Background so\nyou don't accidentally move\nit when tracing over "
                    "the top."));
    EXPECT_STREQ(chooser->getCheckbox()->getToolTip(), "Turn the Background Image On or Off");
}

}  // namespace
}  // namespace tktest
