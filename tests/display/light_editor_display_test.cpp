// The Light Editor in the program on the X display, driven with xdotool over the title project:
// the panel opened from the Panel menu; Light 1's colour picked with the dropper from the
// workspace window's blue title bar, its intensity typed, and the light turned by a drag across
// the lighting viewer; the saved project holds exactly those values (the drag turned the light by
// the drag's share of 360 degrees). Then a second intensity and a second drag, each taken back
// by one Ctrl+Z: the light is as the first save left it. What the program holds is read from the
// project it saves.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/display/title_view_fixture.h"

namespace {

// "Light Editor" is the Panel menu's thirteenth item.
constexpr int kLightEditorPanelItem = 13;
// The panel's client in the frame window, as the workspace places it (the lower right frame).
constexpr int kLightPanelLeft = 680, kLightPanelTop = 492;
// Its controls, at their places in the panel: the dropper, the intensity slider's field and the
// lighting viewer (118 x 120).
constexpr int kLightDropperX = kLightPanelLeft + 102, kLightDropperY = kLightPanelTop + 67;
constexpr int kIntensityFieldX = kLightPanelLeft + 148, kIntensityFieldY = kLightPanelTop + 98;
constexpr int kViewerLeft = kLightPanelLeft + 29, kViewerTop = kLightPanelTop + 137;
constexpr int kViewerWidth = 118, kViewerHeight = 120;
// Open panel ground below the viewer, where a click only takes the focus from the field.
constexpr int kPanelGroundX = kLightPanelLeft + 100, kPanelGroundY = kLightPanelTop + 300;
// A point of the workspace window's title bar right of its title: plain blue.
constexpr int kTitleBarX = 250, kTitleBarY = 63;
// A drag across this many of the viewer's pixels turns the light 360 x 39 / 117 = 120 degrees.
constexpr int kDragPixels = 39;
constexpr double kDragDegrees = 120.0;
// Light 1 of the title project as it is stored.
constexpr double kStoredTurnX = -38.1, kStoredTurnY = -42.2;

// The settings of a light as the saved project holds them.
struct SavedLight {
    std::array<double, 4> color{};
    double intensity = -1;
    std::array<double, 3> rotate{};
};

// The named light's block of the project text; none when the project holds no such light.
std::optional<SavedLight> savedLight(const std::string& project, const std::string& name) {
    const size_t at = project.find("name \"" + name + "\"");
    if (at == std::string::npos) return std::nullopt;
    const size_t end = project.find("end LightX", at);
    std::istringstream block(project.substr(at, end - at));
    SavedLight light;
    for (std::string line; std::getline(block, line);) {
        std::istringstream words(line);
        std::string keyword;
        words >> keyword;
        if (keyword == "color") {
            for (double& channel : light.color) words >> channel;
        } else if (keyword == "intensity") {
            words >> light.intensity;
        } else if (keyword == "rotate") {
            for (double& angle : light.rotate) words >> angle;
        }
    }
    return light;
}

class LightEditorDisplayTest : public titleview::TitleViewDisplayTest {
  protected:
    void SetUp() override {
        TitleViewDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        project = folders.path("Title.vqa");
    }
    refpictures::Picture viewer() {
        return screen.grab(frame, kViewerLeft, kViewerTop, kViewerWidth, kViewerHeight);
    }
    // Waits until the viewer shows something else than `before`.
    bool viewerChangesFrom(const refpictures::Picture& before) {
        return programtest::programWaitFor(
            [&] { return titleview::differingPixels(viewer(), before) > 20; }, 10000);
    }
    std::string save() {
        return programtest::removedThenWritten(project,
                                               [&] { return gestures().keys({"ctrl+s"}); });
    }
    // A number typed into the intensity field in place of its text, then the focus given back
    // to the panel, until the viewer shows the new intensity.
    void typeIntensity(const char* value) {
        const refpictures::Picture before = viewer();
        ASSERT_TRUE(clickAt(kIntensityFieldX, kIntensityFieldY));
        ASSERT_TRUE(displaytest::xdo({"sleep", "0.3", "key", "End", "BackSpace", "BackSpace",
                                      "BackSpace", "BackSpace", "type", value}));
        ASSERT_TRUE(displaytest::xdo({"key", "Return"}));
        ASSERT_TRUE(displaytest::xdo({"sleep", "0.7"}) && clickAt(kPanelGroundX, kPanelGroundY));
        ASSERT_TRUE(viewerChangesFrom(before)) << "the intensity " << value << " was not taken";
    }
    // A drag across the viewer, level, until the viewer shows the turned light.
    void dragAcrossViewer() {
        const refpictures::Picture before = viewer();
        const std::string w = std::to_string(frame);
        const int y = kViewerTop + kViewerHeight / 2, from = kViewerLeft + 40;
        ASSERT_TRUE(displaytest::xdo({"mousemove", "--window", w, std::to_string(from),
                                      std::to_string(y), "mousedown", "1"}));
        for (int x : {from + 13, from + 26, from + kDragPixels})
            ASSERT_TRUE(displaytest::xdo({"sleep", "0.1", "mousemove", "--window", w,
                                          std::to_string(x), std::to_string(y)}));
        ASSERT_TRUE(displaytest::xdo({"sleep", "0.1", "mouseup", "1"}));
        ASSERT_TRUE(viewerChangesFrom(before)) << "the drag turned nothing";
    }
    // The dropper's pick of the title bar's colour, until the viewer shows it.
    void pickTitleBarColour() {
        const refpictures::Picture before = viewer();
        ASSERT_TRUE(clickAt(kLightDropperX, kLightDropperY));
        const std::string w = std::to_string(frame);
        ASSERT_TRUE(displaytest::xdo({"sleep", "0.5", "mousemove", "--window", w,
                                      std::to_string(kTitleBarX), std::to_string(kTitleBarY),
                                      "mousedown", "1", "sleep", "0.3", "mouseup", "1"}));
        ASSERT_TRUE(viewerChangesFrom(before)) << "the dropper's colour was not taken";
    }

    std::string project;
};

TEST_F(LightEditorDisplayTest, ColourIntensityAndADragEditTheLightAndEachUndoesInOneStep) {
    choosePanelItem(kLightEditorPanelItem);
    ASSERT_TRUE(programtest::programWaitFor([&] { return hasDrawn(viewer()); }, 20000))
        << "the lighting viewer did not draw";
    pickTitleBarColour();
    // The bar as the dropper saw it (read after the pick: before it, a menu closing or the
    // window's activation may still be changing it).
    const refpictures::Picture bar = screen.grab(frame, kTitleBarX, kTitleBarY, 1, 1);
    ASSERT_EQ(bar.rgba.size(), 4u);
    typeIntensity("40");
    dragAcrossViewer();
    std::string text = save();
    ASSERT_FALSE(text.empty()) << "the project was not saved";
    std::optional<SavedLight> light = savedLight(text, "Light 1");
    ASSERT_TRUE(light.has_value());
    // The dropper stores each 8-bit channel v as v x 256 of 65535.
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(light->color[c], bar.rgba[c] * 256 / 65535.0, 1e-5) << "channel " << c;
    EXPECT_DOUBLE_EQ(light->color[3], 1.0);
    EXPECT_NEAR(light->intensity, 0.4, 1e-9);
    EXPECT_NEAR(light->rotate[0], kStoredTurnX, 1e-6);
    EXPECT_NEAR(light->rotate[1], kStoredTurnY + kDragDegrees, 1e-6);
    EXPECT_NEAR(light->rotate[2], 0.0, 1e-9);
    const SavedLight first = *light;

    // A second intensity and a second drag, each one undo step: two Ctrl+Z give the light back
    // as it was saved. (A save empties the history: both are undone before the next save.)
    typeIntensity("70");
    dragAcrossViewer();
    const refpictures::Picture turnedTwice = viewer();
    ASSERT_TRUE(gestures().keys({"ctrl+z"}));
    ASSERT_TRUE(viewerChangesFrom(turnedTwice)) << "Ctrl+Z did not take the drag back";
    ASSERT_TRUE(gestures().keys({"ctrl+z"}));
    text = save();
    light = savedLight(text, "Light 1");
    ASSERT_TRUE(light.has_value());
    EXPECT_NEAR(light->intensity, first.intensity, 1e-9);
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(light->rotate[axis], first.rotate[axis], 1e-6) << "axis " << axis;
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(light->color[c], first.color[c], 1e-7);
}

}  // namespace
