// The Material Editor in the program on the X display, driven with xdotool as a user drives it:
// the editor starts the project on a new material; the colour row's dropper samples a colour off
// the screen, the Highlight Brightness and the Transparency sliders are dragged, and the saved
// project holds them in that material; two more edits (the Base Color box, the slider again) are
// taken back by two Ctrl+Z, which the saved project shows; the swatch is renamed in the name
// field. The panel's colour row shows the sampled colour. What the program holds is read from the
// project it saves.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/display/material_editor_program.h"
#include "tests/display/program_gestures.h"
#include "tests/support/reference_pictures.h"

namespace {

// The editor in the frame window: the default layout shows it at the front of the lower right
// frame. Points of it, in the frame window's coordinates.
using materialeditorprogram::kEditorLeft;
using materialeditorprogram::kEditorTop;
constexpr int kNameFieldX = kEditorLeft + 60, kNameFieldY = kEditorTop + 14;
// The colour row (the first, at 105 in the panel): its dropper, its Base Color box and its
// channel thumbnail, each in the row's contents one pixel in.
constexpr int kColorRowTop = kEditorTop + 105 + 1, kRowLeft = kEditorLeft + 10 + 1;
constexpr int kDropperX = kRowLeft + 274 + 10, kDropperY = kColorRowTop + 12 + 10;
constexpr int kBaseColorBoxX = kRowLeft + 168 + 6, kBaseColorBoxY = kColorRowTop + 13 + 8;
constexpr int kColorThumbnailX = kRowLeft + 15 + 18, kColorThumbnailY = kColorRowTop + 5 + 16;
// The specular row below it (closed rows are 2 apart): the Highlight Brightness slider's track
// runs from about its label's width to 10 short of its right edge, its handles below it.
constexpr int kSpecularRowTop = kEditorTop + 105 + 45 + 2 + 1;
constexpr int kBrightnessLeft = kRowLeft + 144, kBrightnessWidth = 158;
constexpr int kBrightnessY = kSpecularRowTop + 28 + 20;
// The transparency row below the bump row: its Transparency slider's track, as the brightness's.
constexpr int kTransparencyRowTop = kSpecularRowTop + 56 + 2 + 45 + 2;
constexpr int kTransparencyY = kTransparencyRowTop + 3 + 20;
// A point of the frame window's own title bar: the colour the dropper samples.
constexpr int kSampleX = 300, kSampleY = 63;
// The dropper keeps 8-bit channels as v x 256 of 65535.
constexpr double kSampledTolerance = 2.0 / 255.0;

// The keyword block of the named material in a saved project; "" when it has none.
std::string materialBlock(const std::string& project, const std::string& name) {
    const size_t at = project.find(" name \"" + name + "\"\n");
    if (at == std::string::npos) return "";
    const size_t end = project.find("end MaterialX", at);
    return project.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// The numbers after the keyword inside the channel's block ("color" of the first
// "MaterialChannelColor", say).
std::vector<double> channelValues(const std::string& material, const std::string& channel,
                                  const std::string& keyword) {
    const size_t begin = material.find("begin " + channel + " 0");
    if (begin == std::string::npos) return {};
    const size_t line = material.find(" " + keyword + " ", begin);
    const size_t end = material.find("end " + channel, begin);
    if (line == std::string::npos || line > end) return {};
    std::istringstream in(material.substr(line + keyword.size() + 2,
                                          material.find('\n', line) - line - keyword.size() - 2));
    std::vector<double> values;
    for (double v; in >> v;)
        values.push_back(v);
    return values;
}

// The name of the editor's new material in a saved project ("New Material." and its number).
std::string newMaterialName(const std::string& project) {
    const size_t at = project.find(" name \"New Material.");
    if (at == std::string::npos) return "";
    const size_t first = at + 7;
    return project.substr(first, project.find('"', first) - first);
}

class MaterialEditorProgramTest : public materialeditorprogram::MaterialEditorProgram {
  protected:
    void SetUp() override {
        startOn("Material.vqa");
        if (IsSkipped() || HasFatalFailure()) return;
        // The editor has started the project on its new material once a save holds it, and has
        // drawn its rows once its colour row's thumbnail shows that material's grey.
        ASSERT_TRUE(programtest::programWaitFor(
            [&] {
                opened = saved();
                return !newMaterialName(opened).empty();
            },
            40000))
            << "the project holds no material of the editor";
        ASSERT_TRUE(programtest::programWaitFor(
            [&] { return isGrey(pixel(kColorThumbnailX, kColorThumbnailY)); }, 20000))
            << "the Material Editor did not show its new material";
    }

    // A press on a slider's track (the brightness's by default) at the fraction of its length, a
    // little drag, the release.
    bool dragBrightnessTo(double fraction, int trackY = kBrightnessY) {
        const int x = kBrightnessLeft + int(fraction * kBrightnessWidth);
        const std::string w = std::to_string(frame), y = std::to_string(trackY);
        return displaytest::xdo({"mousemove",
                                 "--window",
                                 w,
                                 std::to_string(x - 6),
                                 y,
                                 "mousedown",
                                 "1",
                                 "mousemove",
                                 "--window",
                                 w,
                                 std::to_string(x - 3),
                                 y,
                                 "mousemove",
                                 "--window",
                                 w,
                                 std::to_string(x),
                                 y,
                                 "mouseup",
                                 "1",
                                 "mousemove",
                                 "1270",
                                 "1010"});
    }

    // The project as first saved, with the editor's new material.
    std::string opened;
};

TEST_F(MaterialEditorProgramTest, TheEditorsEditsReachTheMaterialAndUndoTakesThemBack) {
    std::string text = opened;
    const std::string material = newMaterialName(text);
    std::vector<double> color =
        channelValues(materialBlock(text, material), "MaterialChannelColor", "color");
    ASSERT_EQ(color.size(), 4u);
    EXPECT_NEAR(color[0], 0.8, 1e-6) << "a new material starts as the default one";

    // The dropper samples the title bar's colour, which the colour row then shows.
    const Rgb sample = pixel(kSampleX, kSampleY);
    ASSERT_GT(sample.b, sample.r + 40) << "the sampled point is no longer the blue title bar";
    ASSERT_TRUE(user->clickAt(kDropperX, kDropperY));
    ASSERT_TRUE(
        displaytest::xdo({"sleep", "0.5", "mousemove", "--window", std::to_string(frame),
                          std::to_string(kSampleX), std::to_string(kSampleY), "mousedown", "1",
                          "sleep", "0.3", "mouseup", "1", "mousemove", "1270", "1010"}));
    EXPECT_TRUE(programtest::programWaitFor(
        [&] { return near(pixel(kColorThumbnailX, kColorThumbnailY), sample); }, 10000))
        << "the colour row does not show the sampled colour";
    ASSERT_TRUE(dragBrightnessTo(0.75));

    text = saved();
    std::string block = materialBlock(text, material);
    color = channelValues(block, "MaterialChannelColor", "color");
    ASSERT_EQ(color.size(), 4u);
    EXPECT_NEAR(color[0], sample.r / 255.0, kSampledTolerance);
    EXPECT_NEAR(color[1], sample.g / 255.0, kSampledTolerance);
    EXPECT_NEAR(color[2], sample.b / 255.0, kSampledTolerance);
    const std::vector<double> brightness =
        channelValues(block, "MaterialChannelSpecular", "brightness");
    ASSERT_EQ(brightness.size(), 1u);
    EXPECT_GT(brightness[0], 0.5) << "the slider's drag did not reach the material";

    // The transparency row's slider dragged to about half.
    ASSERT_TRUE(dragBrightnessTo(0.5, kTransparencyY));
    text = saved();
    block = materialBlock(text, material);
    const std::vector<double> transparency =
        channelValues(block, "MaterialChannelTransparency", "amount");
    ASSERT_EQ(transparency.size(), 1u);
    EXPECT_GT(transparency[0], 0.2) << "the transparency's drag did not reach the material";
    EXPECT_LT(transparency[0], 0.8);

    // Two edits more, taken back by two undos.
    ASSERT_TRUE(user->clickAt(kBaseColorBoxX, kBaseColorBoxY));
    ASSERT_TRUE(dragBrightnessTo(0.2));
    ASSERT_TRUE(displaytest::xdo({"sleep", "0.3"}));
    ASSERT_TRUE(user->keys({"ctrl+z"}));
    ASSERT_TRUE(user->keys({"ctrl+z"}));
    text = saved();
    block = materialBlock(text, material);
    EXPECT_EQ(channelValues(block, "MaterialChannelColor", "useBaseColor"), std::vector<double>{1});
    EXPECT_EQ(channelValues(block, "MaterialChannelSpecular", "brightness"), brightness);

    // The swatch renamed: its material takes the name.
    ASSERT_TRUE(user->clickAt(kNameFieldX, kNameFieldY));
    std::vector<std::string> keys{"End"};
    for (int i = 0; i < 24; ++i)
        keys.emplace_back("BackSpace");
    ASSERT_TRUE(user->keys(keys));
    ASSERT_TRUE(displaytest::xdo({"type", "--delay", "60", "Sunset Blue"}));
    ASSERT_TRUE(user->keys({"Return"}));
    text = saved();
    EXPECT_FALSE(materialBlock(text, "Sunset Blue").empty()) << "the material was not renamed";
    EXPECT_TRUE(materialBlock(text, material).empty());
}

}  // namespace
