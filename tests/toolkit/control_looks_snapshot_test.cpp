// The controls as drawn, state by state: each control is made at its natural size in a headless
// window, put into a state (normal, hover, pressed, disabled, focused — the states it draws), and
// what its window shows on the top-level surface is compared with a reference picture kept in
// tests/data/reference/controls/<control>-<state>.png.
//
// A mismatch leaves the picture and a difference picture in the test program's screenshots
// folder (build/<preset>/screenshots/toolkit/controls/) and the failure names both. Every
// picture taken is left there too, for a person to look at.
//
// Refreshing the references after an intended change of the drawing:
//     TOLBRENT_UPDATE_REFERENCES=1 build/dev/tests/tests_toolkit --gtest_filter='ControlLooks*'
// writes each picture as its reference; look at every changed PNG before committing it.
//
// Each look must differ from the normal one by more than the tolerance, so a look is pictured only
// where the control draws it: the scroll bar, the picture buttons, the picture chooser and the
// picture slider draw no focus; the scroll bar no disabled look; the chooser no pressed look, but
// the highlight of a drop target.

#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/test_snapshot.h"
#include "platform/ui/window_focus.h"
#include "tests/support/fonts_config.h"
#include "tests/support/reference_pictures.h"
#include "tests/test_folders.h"
#include "toolkit/controls/vq_background_chooser.h"
#include "toolkit/controls/vq_cap_ed.h"
#include "toolkit/controls/vq_color_control.h"
#include "toolkit/controls/vq_color_opacity_picker.h"
#include "toolkit/controls/vq_divider.h"
#include "toolkit/controls/vq_dropper.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_fill.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/controls/vq_picture_chooser.h"
#include "toolkit/controls/vq_picture_frame.h"
#include "toolkit/controls/vq_picture_slider.h"
#include "toolkit/controls/vq_rotation_editor.h"
#include "toolkit/controls/vq_scale_editor.h"
#include "toolkit/controls/vq_scroll_bar.h"
#include "toolkit/controls/vq_scroll_button.h"
#include "toolkit/controls/vq_slider.h"
#include "toolkit/controls/vq_timeline.h"
#include "toolkit/controls/vq_transform.h"
#include "toolkit/controls/vq_width_marker.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit_fixture.h"

namespace controllooks {
namespace {

namespace test = platform::test;
using test::MouseAction;

// How far a control's picture may stray from its reference. The drawing is deterministic: the
// same build on the same libraries gives the same bytes. What may differ on another machine is
// the anti-aliasing of text (the fonts are pinned by fonts.conf, but FreeType, Pango and Cairo
// versions round glyph edges a little differently), so a channel may be off by a few levels and a
// handful of edge pixels by more. It cannot be wider: the faintest looks the controls draw — a
// caret of 10 pixels, a held thumb 32 levels darker on 12 — must still fail against the normal
// picture (checkLooks asserts it).
constexpr refpictures::Tolerance kControlLookTolerance{.perChannel = 16, .maxOffPixels = 4};

enum class Look { Normal, Hover, Pressed, Disabled, Focused };

const char* lookName(Look look) {
    switch (look) {
        case Look::Normal:
            return "normal";
        case Look::Hover:
            return "hover";
        case Look::Pressed:
            return "pressed";
        case Look::Disabled:
            return "disabled";
        case Look::Focused:
            return "focused";
    }
    return "?";
}

std::string referencePath(const std::string& name) {
    std::string path = testDataFolder();
    path += "/reference/controls/";
    path += name;
    path += ".png";
    return path;
}

std::string controlsScreenshotFolder() {
    return screenshotFolder() + "/controls";
}

// A PNG of any kind Cairo reads (the references are written by test::snapshot) as RGBA bytes.
bool readAnyPng(const std::string& path, refpictures::Picture& picture) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS &&
              (cairo_image_surface_get_format(s) == CAIRO_FORMAT_RGB24 ||
               cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32);
    if (ok) {
        cairo_surface_flush(s);
        const bool opaque = cairo_image_surface_get_format(s) == CAIRO_FORMAT_RGB24;
        picture.width = cairo_image_surface_get_width(s);
        picture.height = cairo_image_surface_get_height(s);
        picture.rgba.clear();
        const unsigned char* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        for (int y = 0; y < picture.height; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
            for (int x = 0; x < picture.width; ++x) {
                const uint32_t p = row[x];
                picture.rgba.push_back(uint8_t(p >> 16));
                picture.rgba.push_back(uint8_t(p >> 8));
                picture.rgba.push_back(uint8_t(p));
                picture.rgba.push_back(opaque ? 255 : uint8_t(p >> 24));
            }
        }
    }
    cairo_surface_destroy(s);
    return ok;
}

// A control to picture: how it is made in its host, and where the pointer presses or hovers.
struct ControlSample {
    std::string name;
    std::function<std::unique_ptr<vqControl>(vqWindow* host)> make;
    platform::Point pointer;
    std::vector<Look> looks;
};

class ControlLooksTest : public tktest::ControlHostTest {
  protected:
    void SetUp() override {
        ControlHostTest::SetUp();
        REQUIRE_TEST_FONTS();
        platform::setActive(parent->getNativeHandle());
        test::pumpUntilIdle();
    }
    void TearDown() override {
        extras.clear();
        freePictureCache();
        ControlHostTest::TearDown();
    }

    // Makes the control afresh for each look, draws it in that look and compares its picture
    // with the reference. Each look must also stand apart from the normal one by more than the
    // tolerance allows, or a control that forgot a look would pass with a reference taken then.
    void checkLooks(const ControlSample& sample) {
        std::optional<refpictures::Picture> normal;
        for (Look look : sample.looks) {
            const std::string name = sample.name + "-" + lookName(look);
            std::unique_ptr<vqControl> control = sample.make(parent);
            test::pumpUntilIdle();
            platform::Win* win = control->getNativeHandle();
            switch (look) {
                case Look::Normal:
                    break;
                case Look::Hover:
                    test::mouse(win, MouseAction::Move, sample.pointer);
                    break;
                case Look::Pressed:
                    test::mouse(win, MouseAction::Move, sample.pointer);
                    test::mouse(win, MouseAction::LeftDown, sample.pointer);
                    break;
                case Look::Disabled:
                    control->disable();
                    break;
                case Look::Focused:
                    control->takeTabFocus();
                    break;
            }
            test::pumpUntilIdle();
            // Outside a message loop redraw marks wait for the idle pass: carry them out here.
            parent->redrawMarked(true);
            test::pumpUntilIdle();
            const std::string shot =
                refpictures::actualPicturePath(controlsScreenshotFolder(), name);
            refpictures::Picture actual;
            ASSERT_TRUE(test::snapshot(win, shot)) << name << ": no picture of the control";
            ASSERT_TRUE(readAnyPng(shot, actual)) << name << ": unreadable picture " << shot;
            EXPECT_TRUE(matchesReference(actual, shot, name));
            if (look == Look::Normal) {
                normal = actual;
            } else if (normal) {
                EXPECT_GT(
                    refpictures::countDifferences(actual, *normal, kControlLookTolerance.perChannel)
                        .off,
                    kControlLookTolerance.maxOffPixels)
                    << name << " cannot be told from " << sample.name << "-normal";
            }
            if (look == Look::Pressed) {
                // Released away from the control: no click, nothing left pressed.
                test::mouse(parent->getNativeHandle(), MouseAction::Move, {290, 190});
                test::mouse(parent->getNativeHandle(), MouseAction::LeftUp, {290, 190});
                test::pumpUntilIdle();
            }
            control.reset();
            extras.clear();
            test::pumpUntilIdle();
            take();
        }
    }

    // The picture against the reference of the name; with TOLBRENT_UPDATE_REFERENCES set, the
    // picture (the PNG at shot) becomes the reference.
    static ::testing::AssertionResult matchesReference(const refpictures::Picture& actual,
                                                       const std::string& shot,
                                                       const std::string& name) {
        const std::string reference = referencePath(name);
        if (const char* update = std::getenv("TOLBRENT_UPDATE_REFERENCES"); update && *update) {
            std::filesystem::create_directories(std::filesystem::path(reference).parent_path());
            std::filesystem::copy_file(shot, reference,
                                       std::filesystem::copy_options::overwrite_existing);
            return ::testing::AssertionSuccess();
        }
        refpictures::Picture expected;
        if (!readAnyPng(reference, expected))
            return ::testing::AssertionFailure()
                   << "no readable reference " << reference << " (the picture is in " << shot
                   << "; TOLBRENT_UPDATE_REFERENCES=1 makes the references)";
        return refpictures::comparePictures(actual, expected, name, kControlLookTolerance,
                                            controlsScreenshotFolder());
    }

    // Windows a control needs beside it (a spin button's field), dropped with the control.
    std::vector<std::unique_ptr<vqWindow>> extras;
};

TEST_F(ControlLooksTest, SingleSlider) {
    // Pressed on its handle, which darkens while held.
    auto make = [](vqWindow* host) {
        return std::make_unique<vqSlider>(
            vqRect(10, 10, 230, 40), host, 7,
            vqSliderOptions{
                .label = "Amount", .maximum = 100.0, .value = 30.0, .withFields = true});
    };
    std::unique_ptr<vqSlider> probe = make(parent);
    const platform::Point handle{probe->positionFromValue(), probe->getTrackY() + 3};
    probe.reset();
    checkLooks(
        {"slider", make, handle, {Look::Normal, Look::Pressed, Look::Disabled, Look::Focused}});
}

TEST_F(ControlLooksTest, DoubleSliderWithGrip) {
    // The pointer takes the grip between the handles, which draws pressed.
    auto make = [](vqWindow* host) {
        return std::make_unique<vqSlider>(vqRect(10, 10, 250, 40), host, 8,
                                          vqSliderOptions{.label = "Span",
                                                          .maximum = 100.0,
                                                          .value = 20.0,
                                                          .labelStyle = 1,
                                                          .withFields = true,
                                                          .doubleSlider = true,
                                                          .secondValue = 70,
                                                          .spanGrip = true});
    };
    std::unique_ptr<vqSlider> probe = make(parent);
    const platform::Point grip{
        (probe->positionFromValue(true) + probe->positionFromValue(false)) / 2, probe->getTrackY()};
    probe.reset();
    checkLooks({"double-slider",
                make,
                grip,
                {Look::Normal, Look::Pressed, Look::Disabled, Look::Focused}});
}

TEST_F(ControlLooksTest, ScrollBar) {
    // Pressed on its lower arrow. The bar draws no disabled look.
    checkLooks({"scroll-bar",
                [](vqWindow* host) {
                    auto bar = std::make_unique<vqScrollbar>(
                        vqRect(10, 10, 26, 130), host, 4,
                        vqScrollbarOptions{.maximum = 99, .value = 30});
                    bar->setPageSize(10);
                    return bar;
                },
                {8, 114},
                {Look::Normal, Look::Pressed}});
}

TEST_F(ControlLooksTest, ScrollButtonHalves) {
    // The stepped field stays with the test; the button shows the picture of the pressed half.
    auto spin = [this](vqWindow* host) {
        auto field = std::make_unique<vqEditField>(
            vqRect(200, 150, 260, 170), host, 40,
            vqEditFieldOptions{.digitsOnly = true, .allowEmpty = true});
        field->setText("12.5");
        auto button = std::make_unique<vqScrollButton>(vqRect(10, 10, 23, 30), host, 10040,
                                                       vqScrollButtonOptions{.buddy = field.get()});
        button->setNormalPicture(22010);
        button->setUpPicture(22011);
        button->setDownPicture(22004);
        button->setDisabledPicture(22007);
        extras.push_back(std::move(field));
        return button;
    };
    checkLooks({"scroll-button", spin, {6, 4}, {Look::Normal, Look::Pressed, Look::Disabled}});
    checkLooks({"scroll-button-lower", spin, {6, 16}, {Look::Pressed}});
}

TEST_F(ControlLooksTest, PictureSliderWithItsWell) {
    // Sized so that its well is the stock picture's 64 x 64; pressed on the thumb's tip.
    auto make = [](vqWindow* host) {
        return std::make_unique<vqPictureSlider>(
            vqRect(10, 10, 84, 79), host, 30,
            vqPictureSliderOptions{.maximum = 100.0, .value = 40.0, .withChooser = true});
    };
    std::unique_ptr<vqPictureSlider> probe = make(parent);
    const platform::Point thumb{probe->positionFromValue(), 2};
    probe.reset();
    checkLooks({"picture-slider", make, thumb, {Look::Normal, Look::Pressed, Look::Disabled}});
}

TEST_F(ControlLooksTest, RotationEditor) {
    // Pressed on the ball at the dial's centre.
    auto make = [](vqWindow* host) {
        return std::make_unique<vqRotation>(vqRect(10, 10, 160, 180), host, 21,
                                            vqRotationOptions{.label = "Turn",
                                                              .angles = {10.0, 20.0, 30.0},
                                                              .labelWidth = 50,
                                                              .withFields = true});
    };
    std::unique_ptr<vqRotation> probe = make(parent);
    const platform::Point centre{probe->getCentre().x, probe->getCentre().y};
    probe.reset();
    checkLooks({"rotation-editor",
                make,
                centre,
                {Look::Normal, Look::Pressed, Look::Disabled, Look::Focused}});
}

TEST_F(ControlLooksTest, ScaleEditor) {
    // Pressed on the box's front top edge.
    auto make = [](vqWindow* host) {
        return std::make_unique<vqScale>(
            vqRect(10, 10, 110, 90), host, 22,
            vqScaleOptions{.label = "Size", .scale = {100.0, 150.0, 50.0}, .withFields = true});
    };
    std::unique_ptr<vqScale> probe = make(parent);
    const vqPoint front = probe->getCorner(0);  // copied: the probe goes
    probe.reset();
    checkLooks({"scale-editor",
                make,
                {front.x + 8, front.y},
                {Look::Normal, Look::Pressed, Look::Disabled, Look::Focused}});
}

TEST_F(ControlLooksTest, PictureButton) {
    checkLooks({"picture-button",
                [](vqWindow* host) {
                    auto b = std::make_unique<vqPictureButton>(vqRect(10, 10, 30, 30), host, 5);
                    b->setNormalPicture(22010);
                    b->setHoverPicture(22011);
                    b->setPressedPicture(22004);
                    b->setDisabledPicture(22007);
                    return b;
                },
                {10, 10},
                {Look::Normal, Look::Hover, Look::Pressed, Look::Disabled}});
}

TEST_F(ControlLooksTest, TriStatePictureButton) {
    // Its looks are its three states and the disabled picture.
    for (int state : {0, 1, 2}) {
        checkLooks({"tri-picture-button-state" + std::to_string(state),
                    [state](vqWindow* host) {
                        auto b =
                            std::make_unique<vqTriPictureButton>(vqRect(10, 10, 30, 30), host, 6);
                        b->setPicture1(22010);
                        b->setPicture2(22007);
                        b->setPicture3(22011);
                        b->setPicture4(22004);
                        b->setState(state);
                        return b;
                    },
                    {10, 10},
                    state == 0 ? std::vector<Look>{Look::Normal, Look::Disabled}
                               : std::vector<Look>{Look::Normal}});
    }
}

TEST_F(ControlLooksTest, PictureChooser) {
    auto make = [](bool highlighted) {
        return [highlighted](vqWindow* host) {
            auto c = std::make_unique<vqPictureChooser>(
                vqRect(10, 10, 74, 74), host, 1,
                vqPictureChooserOptions{.prompt = "Image Selected: "});
            c->setHighlighted(highlighted);
            return c;
        };
    };
    checkLooks({"picture-chooser", make(false), {30, 30}, {Look::Normal, Look::Disabled}});
    // The look of a drop target while another chooser is dragged over it.
    checkLooks({"picture-chooser-drop-target", make(true), {30, 30}, {Look::Normal}});
    checkLooks({"picture-chooser-small",
                [](vqWindow* host) {
                    return std::make_unique<vqPictureChooser>(
                        vqRect(10, 10, 40, 40), host, 2,
                        vqPictureChooserOptions{.prompt = "Image Selected: "});
                },
                {15, 15},
                {Look::Normal}});
}

TEST_F(ControlLooksTest, PictureFrame) {
    // A picture of colour bands in the frame, unselected and selected (the thicker red border).
    auto make = [](bool selected) {
        return [selected](vqWindow* host) {
            auto frame = std::make_unique<vqPictureFrame>(vqRect(10, 10, 74, 58), host, 3);
            vqPicture bands(64, 48, 24);
            for (int y = 0; y < 48; ++y) {
                for (int x = 0; x < 64; ++x) {
                    float rgba[4] = {x < 32 ? 0.9f : 0.2f, y < 24 ? 0.7f : 0.3f, 0.5f, 1};
                    bands.setPixel(x, y, rgba);
                }
            }
            frame->setPicture(&bands);
            frame->setSelected(selected, false);
            return frame;
        };
    };
    checkLooks({"picture-frame", make(false), {20, 20}, {Look::Normal}});
    checkLooks({"picture-frame-selected", make(true), {20, 20}, {Look::Normal}});
}

TEST_F(ControlLooksTest, BackgroundChooser) {
    // With its lock, open and then locked, on a dark blue background colour.
    auto make = [](bool locked) {
        return [locked](vqWindow* host) {
            auto chooser = std::make_unique<vqBackgroundChooser>(
                vqRect(10, 10, 92, 37), host, 4, vqBackgroundChooserOptions{.withLock = true});
            chooser->setColor(0.1f, 0.2f, 0.6f, 1);
            chooser->setOpacity(0.5);
            chooser->setLock(locked);
            return chooser;
        };
    };
    checkLooks({"background-chooser", make(false), {20, 20}, {Look::Normal}});
    checkLooks({"background-chooser-locked", make(true), {20, 20}, {Look::Normal}});
}

TEST_F(ControlLooksTest, TransformEditor) {
    // Both forms on the pane grey, as the panes make them, showing a placed image.
    auto make = [](bool compact) {
        return [compact](vqWindow* host) {
            auto editor = std::make_unique<vqTransform>(
                vqRect(5, 5, 245,
                       5 + (compact ? vqTransform::kCompactHeight : vqTransform::kHeight)),
                host, 5, vqTransformOptions{.twoDimensional = compact});
            editor->setBackgroundColor(vqColor(32767, 32767, 32767, vqColor::kRGB), false);
            Transform placed;
            placed.setTranslate({12, -30, 4});
            placed.setRotate({0, 15, 90});
            placed.setScale({1.5, 0.75, 1});
            editor->setTransform(placed);
            return editor;
        };
    };
    vqTransform::setProportionLocked(true);
    checkLooks({"transform-editor", make(false), {20, 20}, {Look::Normal}});
    checkLooks({"transform-editor-compact", make(true), {20, 20}, {Look::Normal}});
}

TEST_F(ControlLooksTest, ColorSwatch) {
    checkLooks({"color-swatch",
                [](vqWindow* host) {
                    return std::make_unique<vqColorControl>(
                        vqRect(10, 10, 36, 30), host, "", 3,
                        vqColor(0x2000, 0x9000, 0xE000, vqColor::kRGB));
                },
                {10, 10},
                {Look::Normal, Look::Disabled}});
}

TEST_F(ControlLooksTest, ColorPatch) {
    // Filled, and only outlined over the window background.
    for (bool outline : {false, true}) {
        checkLooks({outline ? "color-patch-outline" : "color-patch",
                    [outline](vqWindow* host) {
                        return std::make_unique<vqFill>(
                            vqRect(10, 10, 50, 30), host,
                            vqFillOptions{.color = vqColor(0xE000, 0x6000, 0x1000, vqColor::kRGB),
                                          .outline = outline});
                    },
                    {10, 10},
                    {Look::Normal}});
    }
}

TEST_F(ControlLooksTest, Dropper) {
    // Its pressed picture is its normal one; the on look is the one it shows while picking.
    checkLooks({"dropper",
                [](vqWindow* host) {
                    return std::make_unique<vqDropper>(vqRect(10, 10, 30, 30), host, 1, nullptr);
                },
                {10, 10},
                {Look::Normal, Look::Disabled}});
    checkLooks({"dropper-on",
                [](vqWindow* host) {
                    auto d = std::make_unique<vqDropper>(vqRect(10, 10, 30, 30), host, 1, nullptr);
                    d->setOn();
                    return d;
                },
                {10, 10},
                {Look::Normal}});
}

TEST_F(ControlLooksTest, ColorOpacityPicker) {
    // The colour part active, pressed on the hue marker (which darkens while dragged); then the
    // opacity part active, with the colour part pale.
    checkLooks({"color-opacity-picker",
                [](vqWindow* host) {
                    auto p =
                        std::make_unique<vqColorOpacityPicker>(vqRect(5, 5, 285, 163), host, 4);
                    p->setColor(vqColor(10000, 40000, 50000, vqColor::kHSV), true, true);
                    return p;
                },
                {static_cast<int>(9 + 261 * (10000 / 65535.0)), 10},
                {Look::Normal, Look::Pressed}});
    checkLooks({"color-opacity-picker-opacity",
                [](vqWindow* host) {
                    auto p =
                        std::make_unique<vqColorOpacityPicker>(vqRect(5, 5, 285, 163), host, 4);
                    p->setMode(1);
                    p->setOpacity(0.4);
                    return p;
                },
                {250, 60},
                {Look::Normal}});
}

TEST_F(ControlLooksTest, Dividers) {
    const vqColor grey(0x3C3C, 0x3C3C, 0x3C3C, vqColor::kRGB);
    checkLooks({"divider-horizontal",
                [grey](vqWindow* host) {
                    return std::make_unique<vqDivider>(vqRect(10, 10, 110, 14), host,
                                                       vqDividerOptions{.color = grey});
                },
                {5, 1},
                {Look::Normal}});
    checkLooks({"divider-vertical-darker",
                [grey](vqWindow* host) {
                    return std::make_unique<vqDivider>(
                        vqRect(10, 10, 14, 60), host,
                        vqDividerOptions{.color = grey, .darker = true});
                },
                {1, 5},
                {Look::Normal}});
}

TEST_F(ControlLooksTest, WidthMarker) {
    // Pressed on the marker, which darkens while held.
    checkLooks({"width-marker",
                [](vqWindow* host) {
                    auto marker = std::make_unique<vqWidthMarker>(
                        vqRect(10, 10, 210, 22), host, 60,
                        vqWidthMarkerOptions{
                            .lowerBound = 50.0, .upperBound = 10000.0, .position = 120.0});
                    marker->setOffset(20);
                    return marker;
                },
                {100, 4},
                {Look::Normal, Look::Pressed, Look::Disabled}});
}

TEST_F(ControlLooksTest, TimeRuler) {
    // Part of a range in view with the frames before it tinted, the work area shaded, ticks and
    // labels, the three markers; pressed away from them the current frame jumps to the pointer.
    // No disabled look: a disabled ruler leaves the screen as it was.
    auto make = [](bool frameNumbers) {
        return [frameNumbers](vqWindow* host) {
            return std::make_unique<vqTimeline>(
                vqRect(10, 10, 290, 40), host, 10016,
                vqTimelineOptions{.label = "Time",
                                  .currentFrame = 60,
                                  .startFrame = 10,
                                  .endFrame = 200,
                                  .workStart = 40,
                                  .workEnd = 150,
                                  .visibleStart = 0,
                                  .visibleEnd = 200,
                                  .showFrameNumbers = frameNumbers});
        };
    };
    checkLooks({"time-ruler", make(true), {233, 15}, {Look::Normal, Look::Pressed}});
    checkLooks({"time-ruler-timecode", make(false), {233, 15}, {Look::Normal}});
}

// The labelled number field lays its parts out in its parent: pictured in a panel of its own
// that passes the looks on to it.
class CapEdLooksPanel : public vqControl {
  public:
    explicit CapEdLooksPanel(vqWindow* host) : vqControl(vqRect(10, 10, 150, 90), host, "", 0) {
        create();
        capEd = std::make_unique<vqCapEd>(this, 33,
                                          vqCapEdOptions{.caption = "Depth",
                                                         .x = 50,
                                                         .y = 10,
                                                         .captionWidth = 40,
                                                         .value = 12.5,
                                                         .fieldWidth = 60});
        above = std::make_unique<vqCapEd>(this, 34,
                                          vqCapEdOptions{.caption = "Bevel",
                                                         .captionAbove = true,
                                                         .x = 50,
                                                         .y = 60,
                                                         .captionWidth = 60,
                                                         .value = 3.0,
                                                         .fieldWidth = 60});
        above->moveTo(50, 60);  // placed 18 pixels under its caption
    }
    ~CapEdLooksPanel() override {
        above.reset();
        capEd.reset();
    }
    void disable() override {
        capEd->disable();
        above->disable();
    }
    bool takeTabFocus() override { return capEd->takeTabFocus(); }

    std::unique_ptr<vqCapEd> capEd;
    std::unique_ptr<vqCapEd> above;
};

TEST_F(ControlLooksTest, CaptionWithNumberField) {
    checkLooks({"cap-ed",
                [](vqWindow* host) { return std::make_unique<CapEdLooksPanel>(host); },
                {5, 5},
                {Look::Normal, Look::Disabled, Look::Focused}});
}

}  // namespace
}  // namespace controllooks

namespace controllooks {
namespace {

// The comparison every reference test goes through: where the tolerance ends, and what a failure
// leaves behind.
TEST(ReferencePictureComparisonTest, ToleranceBoundsAndFailurePictures) {
    auto picture = [](int width, int height, uint8_t grey) {
        refpictures::Picture p{width, height, {}};
        for (int i = 0; i < width * height; ++i)
            p.rgba.insert(p.rgba.end(), {grey, grey, grey, 255});
        return p;
    };
    const refpictures::Picture reference = picture(4, 1, 100);
    struct Case {
        const char* what;
        std::vector<std::pair<size_t, int>> changes;  // byte index, new value
        bool passes;
    } cases[] = {
        {"identical", {}, true},
        {"two pixels just within the channel tolerance", {{0, 110}, {6, 90}}, true},
        {"one pixel past it is allowed", {{0, 111}}, true},
        {"two pixels past it are not", {{0, 111}, {5, 89}}, false},
        {"alpha counts as a channel", {{3, 200}, {7, 200}}, false},
    };
    const std::string folder = screenshotFolder() + "/comparison";
    for (const Case& c : cases) {
        refpictures::Picture actual = reference;
        for (auto [at, value] : c.changes)
            actual.rgba[at] = uint8_t(value);
        const std::string name = std::string("comparison-") + (c.passes ? "pass" : "fail");
        std::filesystem::remove_all(folder);
        EXPECT_EQ(bool(refpictures::comparePictures(actual, reference, name, {10, 1}, folder)),
                  c.passes)
            << c.what;
        const std::string diffPath = refpictures::differencePicturePath(folder, name);
        EXPECT_EQ(std::filesystem::exists(diffPath), !c.passes) << c.what;
        if (!c.passes) {
            // The difference picture: each channel's difference times 8, opaque; the picture as
            // taken beside it.
            refpictures::Picture diff, written;
            ASSERT_TRUE(refpictures::readPng(diffPath, diff)) << c.what;
            ASSERT_TRUE(refpictures::readPng(refpictures::actualPicturePath(folder, name), written))
                << c.what;
            EXPECT_EQ(written.rgba, actual.rgba) << c.what;
            for (size_t i = 0; i < diff.rgba.size(); ++i) {
                const int expected =
                    i % 4 == 3
                        ? 255
                        : std::min(255, 8 * std::abs(int(actual.rgba[i]) - int(reference.rgba[i])));
                EXPECT_EQ(int(diff.rgba[i]), expected) << c.what << " byte " << i;
            }
        }
    }
    // Pictures of other sizes never match; the picture is left to be looked at.
    std::filesystem::remove_all(folder);
    EXPECT_FALSE(refpictures::comparePictures(picture(4, 2, 100), reference, "comparison-size",
                                              {255, 100}, folder));
    EXPECT_TRUE(std::filesystem::exists(refpictures::actualPicturePath(folder, "comparison-size")));
}

}  // namespace
}  // namespace controllooks
