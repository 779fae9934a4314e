// The application controls on the headless window layer: each passes its arguments to its
// toolkit base; a press tells the Animation Timeline panel (found through the application's
// frame manager) that a control is being dragged and the release that it ended, but a menu
// never drags; without the timeline the controls work as their bases. The direction ball's
// preview: the arrow's rotation for the angles, the ground under it at its own size only, and
// the pixels copied blue, green, red.

#include "app/anim_controls/orvik_anim_controls.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/anim_controls/orvik_direction_control.h"
#include "app/panels/orvik_anim_timeline_panel.h"
#include "app/commands/ui_context.h"
#include "app/commands/ui_notices.h"
#include "app/shell/frame_manager.h"
#include "core/matrix_ops.h"
#include "materials/raster_image.h"
#include "platform/ui/test_input.h"
#include "platform/ui/test_menu.h"
#include "platform/ui/window_focus.h"
#include "tests/app/program_with_document.h"
#include "tests/app/recording_panel.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/graphics/vq_picture.h"

namespace orvik_anim_controls_test {

namespace test = platform::test;
using platform::test::MouseAction;

// One control of the family in the test's parent window, with the point a press takes.
struct ControlCase {
    const char* what;
    std::function<std::unique_ptr<vqControl>(vqWindow* parent)> make;
    vqPoint press;
    // Whether a press tells the timeline that a control is dragged.
    bool drags;
};

std::vector<ControlCase> everyControlOfTheFamily() {
    return {
        {"slider",
         [](vqWindow* p) {
             return std::make_unique<OrvikSliderControl>(
                 vqRect(0, 0, 200, 40), p, 21,
                 vqSliderOptions{.label = "Spread", .maximum = 100, .value = 10});
         },
         {100, 25},
         true},
        {"check box",
         [](vqWindow* p) {
             return std::make_unique<OrvikCheckboxControl>(vqRect(0, 0, 100, 20), p, 22,
                                                           vqCheckboxOptions{.label = "On"});
         },
         {5, 10},
         true},
        {"menu",
         [](vqWindow* p) {
             auto menu = std::make_unique<OrvikMenuControl>(vqRect(0, 0, 100, 18), p, 23);
             menu->addItem("Bob", 40);
             return menu;
         },
         {5, 5},
         false},
        {"direction knob",
         [](vqWindow* p) {
             return std::make_unique<OrvikDirectionKnobControl>(
                 vqRect(0, 0, 100, 100), p, 24, vqDirectionKnobOptions{.label = "Dir"});
         },
         {50, 20},
         true},
        {"rotation",
         [](vqWindow* p) {
             return std::make_unique<OrvikRotationControl>(
                 vqRect(0, 0, 150, 170), p, 25,
                 vqRotationOptions{.label = "Turn", .labelWidth = 50});
         },
         {81, 51},
         true},
        {"scale",
         [](vqWindow* p) {
             return std::make_unique<OrvikScaleControl>(vqRect(0, 0, 100, 80), p, 26,
                                                        vqScaleOptions{.label = "Size"});
         },
         {20, 50},
         true},
        {"direction ball",
         [](vqWindow* p) {
             return std::make_unique<OrvikDirectionControl>(vqRect(0, 0, 45, 45), p, 27,
                                                            vqDirectionOptions{.sphere = true});
         },
         {22, 22},
         true},
    };
}

class OrvikAnimControlsTest : public tktest::ControlHostTest {
  protected:
    void SetUp() override {
        ControlHostTest::SetUp();
        platform::setActive(parent->getNativeHandle());
        test::onUnansweredPopup([](const std::string&) {});
    }
    void TearDown() override {
        test::clearPopupResponders();
        test::onUnansweredPopup(nullptr);
        ControlHostTest::TearDown();
    }
    void mouse(vqWindow* control, MouseAction action, vqPoint p) {
        test::mouse(control->getNativeHandle(), action, {p.x, p.y});
        test::pumpUntilIdle();
    }
};

// The constructors hand their arguments to the bases: the id, the values and the flags come
// back from the base's getters, but for the two the family fixes (a check box's small label
// font, a knob's first set of pictures).
TEST_F(OrvikAnimControlsTest, EachControlPassesItsArgumentsToItsBase) {
    OrvikSliderControl slider(
        vqRect(0, 0, 200, 40), parent, 10190,
        vqSliderOptions{
            .label = "Bunch/Spread", .minimum = -50, .maximum = 150, .value = 42.5, .decimals = 1});
    EXPECT_EQ(slider.getId(), 10190);
    EXPECT_EQ(slider.getValue(), 42.5);
    OrvikCheckboxControl box(
        vqRect(0, 50, 100, 70), parent, 10314,
        vqCheckboxOptions{.label = "Fragment", .radioStyle = true, .largeLabel = true});
    EXPECT_EQ(box.getId(), 10314);
    EXPECT_STREQ(box.getLabel(), "Fragment");
    EXPECT_TRUE(box.isRadioStyle());
    OrvikMenuControl menu(vqRect(0, 80, 100, 98), parent, 10281);
    EXPECT_EQ(menu.getId(), 10281);
    OrvikDirectionKnobControl knob(vqRect(0, 100, 100, 200), parent, 10110,
                                   vqDirectionKnobOptions{.label = "Dir",
                                                          .value1 = 30,
                                                          .value2 = 60,
                                                          .twoValues = true,
                                                          .alternatePictures = true});
    EXPECT_EQ(knob.getId(), 10110);
    EXPECT_EQ(knob.getValue1(), 30);
    EXPECT_EQ(knob.getValue2(), 60);
    OrvikRotationControl rotation(vqRect(200, 0, 350, 170), parent, 10261,
                                  vqRotationOptions{.label = "Turn", .angles = {10, 20, 30}});
    EXPECT_EQ(rotation.getId(), 10261);
    EXPECT_EQ((Vector3{rotation.getX(), rotation.getY(), rotation.getZ()}), (Vector3{10, 20, 30}));
    OrvikScaleControl scale(vqRect(200, 180, 300, 260), parent, 10262,
                            vqScaleOptions{.label = "Size", .scale = {100, 80, 60}});
    EXPECT_EQ(scale.getId(), 10262);
    EXPECT_EQ((Vector3{scale.getX(), scale.getY(), scale.getZ()}), (Vector3{100, 80, 60}));
    OrvikDirectionControl ball(vqRect(120, 200, 165, 245), parent, 10269,
                               vqDirectionOptions{.h = 15, .v = 25, .sphere = true});
    double h = 0, v = 0;
    ball.getAngles(&h, &v);
    EXPECT_EQ(ball.getId(), 10269);
    EXPECT_EQ(h, 15);
    EXPECT_EQ(v, 25);
    EXPECT_TRUE(ball.isSphereMode());
    EXPECT_EQ(ball.previewPicture(), nullptr) << "no preview before the first draw";
    ASSERT_NE(ball.backgroundImage(), nullptr);
    EXPECT_EQ(ball.backgroundImage()->getWidth(), OrvikDirectionControl::kSize);
}

// A group hands every change of a control inside it, and every command, to its parent; it is
// made hidden.
TEST_F(OrvikAnimControlsTest, AGroupPassesItsControlsChangesOn) {
    OrvikAnimPane outer(vqRect(0, 0, 300, 200), parent);
    OrvikAnimPane inner(vqRect(10, 10, 250, 150), &outer);
    EXPECT_TRUE(outer.isHidden());
    char name[260] = {};
    outer.getTypeName(name);
    EXPECT_STREQ(name, "OrvikAnimPane");
    outer.show();
    inner.show();
    OrvikCheckboxControl box(vqRect(0, 0, 100, 20), &inner, 10314,
                             vqCheckboxOptions{.label = "On"});
    test::pumpUntilIdle();
    take();
    mouse(&box, MouseAction::LeftClick, {5, 10});
    EXPECT_EQ(tktest::changesHeard(take(), "parent", 10314), std::vector<std::string>{"bool true"});
    inner.sendCommand(10072, 3);
    const tktest::Log log = take();
    EXPECT_NE(std::find(log.begin(), log.end(), "parent:onCommand(10072,3,t6)"), log.end());
}

// Inside a panel whose context the Animation Timeline panel listens to, a press of any control
// but the menu marks a control drag until the release; outside a panel, or in one no timeline
// listens with, the same presses work as the bases do.
TEST_F(OrvikAnimControlsTest, APressTellsTheTimelineOfAControlDrag) {
    UiNotices notices;
    UiContext context;
    context.notices = &notices;
    panelstest::RecordingPanel host(parent, "host", 400, 300);
    host.setRect(vqRect(0, 0, 400, 300));
    host.show();
    const auto pressEach = [&](vqWindow* in, const std::function<void(const ControlCase&)>& held) {
        for (const ControlCase& c : everyControlOfTheFamily()) {
            SCOPED_TRACE(c.what);
            std::unique_ptr<vqControl> control = c.make(in);
            test::pumpUntilIdle();
            test::advance(1000);
            if (!c.drags) test::respondToPopup([](const test::PopupRequest&) { return 40; });
            mouse(control.get(), MouseAction::LeftDown, c.press);
            held(c);
            mouse(control.get(), MouseAction::LeftUp, c.press);
        }
    };
    auto timeline = std::make_unique<OrvikAnimTimelinePanel>(parent, nullptr);
    timeline->setCommandContext(&context);
    pressEach(parent, [&](const ControlCase&) { EXPECT_FALSE(timeline->isControlDragging()); });
    pressEach(&host, [&](const ControlCase&) { EXPECT_FALSE(timeline->isControlDragging()); });

    host.setCommandContext(&context);
    pressEach(&host, [&](const ControlCase& c) {
        EXPECT_EQ(timeline->isControlDragging(), c.drags);
    });
    EXPECT_FALSE(timeline->isControlDragging()) << "every release ended its drag";
    timeline.reset();
    EXPECT_EQ(notices.listenerCount(), 1) << "the timeline stopped listening as it went";
    pressEach(&host, [](const ControlCase&) {});
}

// The arrow's rotation: both angles negated about x and y with two angles; a fixed -90 about x
// and the first angle about y with one, whatever the second.
TEST(OrvikDirectionPreview, TheAnglesTurnTheArrow) {
    struct Case {
        double first, second;
        bool twoAngles;
        double x, y;
    } cases[] = {
        {0, 0, true, 0, 0},    {30, 45, true, -30, -45}, {-80, 170, true, 80, -170},
        {0, 0, false, -90, 0}, {30, 45, false, -90, 30}, {30, -120, false, -90, 30},
    };
    for (const Case& c : cases) {
        const Matrix4 turned = directionPreviewRotation(c.first, c.second, c.twoAngles);
        const Matrix4 expected = makeEulerRotationMatrix(c.x, c.y, 0, "zyx");
        for (int i = 0; i < 16; ++i)
            EXPECT_DOUBLE_EQ(turned.m[i], expected.m[i])
                << c.first << "," << c.second << (c.twoAngles ? " two" : " one") << " [" << i
                << "]";
    }
}

// Channels become bytes blue, green, red, truncated and clamped; rows from the top.
TEST(OrvikDirectionPreview, ImagePixelsAreCopiedBlueGreenRed) {
    RasterImage image(2, 2, RasterImage::kFloatRGBA);
    const float pixels[4][4] = {{1.0f, 0.5f, 0.0f, 1.0f},
                                {0.2f, 0.4f, 0.6f, 1.0f},
                                {2.0f, -1.0f, 0.999f, 1.0f},
                                {0.0f, 0.0f, 1.0f, 0.0f}};
    for (int i = 0; i < 4; ++i)
        image.setPixel(i % 2, i / 2, pixels[i]);
    vqPicture picture(2, 2, 24);
    copyImageIntoPicture(image, picture);
    const std::vector<std::vector<int>> expected = {
        {0, 127, 255}, {153, 102, 51}, {254, 0, 255}, {255, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        const uint8_t* p = picture.pixelAddress(i % 2, i / 2);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ((std::vector<int>{p[0], p[1], p[2]}), expected[size_t(i)]) << "pixel " << i;
    }
}

// At the ground's size the arrow lies on the disc's grey corner and white face; at another size
// the face is the arrow alone, on black.
TEST_F(OrvikAnimControlsTest, ThePreviewLiesOnTheGroundAtItsOwnSize) {
    struct Case {
        int size;
        std::vector<int> corner;  // blue, green, red of pixel (0, 0)
        std::vector<int> face;    // of a pixel on the face, away from the arrow
    } cases[] = {{45, {127, 127, 127}, {255, 255, 255}}, {60, {0, 0, 0}, {0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // Two angles at 0: the arrow points at the viewer, a dot at the centre.
        OrvikDirectionControl ball(vqRect(0, 0, c.size, c.size), parent, 10269,
                                   vqDirectionOptions{.sphere = true});
        ball.makePreview();
        ASSERT_NE(ball.previewPicture(), nullptr);
        auto* preview = const_cast<vqPicture*>(ball.previewPicture());
        EXPECT_EQ(preview->getWidth(), c.size);
        const auto bgr = [&](int x, int y) {
            const uint8_t* p = preview->pixelAddress(x, y);
            return std::vector<int>{p[0], p[1], p[2]};
        };
        EXPECT_EQ(bgr(0, 0), c.corner);
        EXPECT_EQ(bgr(c.size / 2 - 8, c.size / 2 - 8), c.face);
        const std::vector<int> centre = bgr(c.size / 2, c.size / 2);
        EXPECT_GT(centre[2], centre[0]) << "the dot of an arrow towards the viewer is red";
        // Turned a quarter about y, the arrow lies across the ball: no dot, a line from the
        // centre along the middle row.
        ball.setAngles(0, 90);
        ball.makePreview();
        preview = const_cast<vqPicture*>(ball.previewPicture());
        EXPECT_EQ(bgr(c.size / 2, c.size / 2 - 4), c.face) << "no dot";
        int inked = 0;
        for (int y = c.size / 2 - 1; y <= c.size / 2 + 1; ++y)
            for (int x = 0; x < c.size; ++x)
                if (bgr(x, y) == std::vector<int>{51, 38, 38}) ++inked;
        EXPECT_GT(inked, c.size / 4);
    }
}

}  // namespace orvik_anim_controls_test
