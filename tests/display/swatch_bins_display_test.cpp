// The swatch bins and the Material Docks in the program as a user has them: the libraries a user
// saved are in the swatch folders when the program starts on the twenty-character title, and the
// test drives the bins with the pointer and the keys. Each bin shows its library (pictures against
// references); a material swatch dragged onto a character, or put into dock 3 and dragged on from
// there, dresses the title (the saved project says which material, the view's pixels change) and
// Ctrl+Z takes each back; a double click hands a material to the Material Editor, where a rename
// reaches its file, and changes no object; a swatch dragged from dock 3 onto the editor's swatch
// control is the one the editor shows; one taken back and saved away reaches dock 3 afterwards; an
// object style dropped on a character restyles it; a lighting style double-clicked relights the
// scene; the lighting-style bin renames, duplicates and deletes swatches in their folder; a mapping
// chosen in the Material pane below the docks reaches the selected character's part of the dock.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/display/swatch_library_files.h"
#include "tests/display/title_view_fixture.h"

namespace swatchbins {

// Places in the frame window (the 1280 x 1024 screen of the display tests) once the 3D Preview
// shows one view. The lower right frame shows the bins: its panel's client area from here.
constexpr int kBinPanelLeft = 680, kBinPanelTop = 493;
// A bin's swatches below its 25-pixel header, from the pane's corner.
constexpr int kBinPaneTop = kBinPanelTop + 25;
// The lighting-style bin: 83-pixel rows, the name field beside the swatch.
constexpr int kLightingRowHeight = 83, kLightingNameX = kBinPanelLeft + 160;
// The bins' command menu and delete button.
constexpr int kBinMenuX = kBinPanelLeft + 358, kBinMenuY = kBinPanelTop + 13;
// The picture of a bin compared with its reference.
constexpr int kBinPictureWidth = 380, kBinPictureHeight = 200;
// The Panel menu's items of the bins and the docks (1 the first).
constexpr int kObjectStylesItem = 8, kMaterialEditorItem = 9, kMaterialSwatchesItem = 12,
              kLightSwatchesItem = 14, kLightingStylesItem = 15;
// The Material Editor's name field, once the editor is at the front of the lower right frame.
constexpr int kEditorNameX = kBinPanelLeft + 60, kEditorNameY = kBinPanelTop + 13;
// The centre of the Material Editor's swatch control there, and its thumbnail's square inside
// the frame.
constexpr int kEditorSwatchX = kBinPanelLeft + 41, kEditorSwatchY = kBinPanelTop + 62;
constexpr int kEditorThumbnailSize = 44;
// The Material Docks tab of the lower frame, and where it is dropped to join the upper frame.
constexpr int kDocksTabX = 1000, kFrameTabsY = 484, kUpperTabsX = 1040, kUpperTabsY = 91;
// Dock 3's swatch once the docks show in the upper frame, and dock 1's.
constexpr int kDockThreeX = 907, kDockThreeY = 166;
constexpr int kDockOneX = 727, kDockOneY = 166;
// The Material pane's twirl below the docks there (two rows of three), its mapping menu once
// open, and the area it opens into.
constexpr int kMappingTwirlX = 689, kMappingTwirlY = 308;
constexpr int kMappingMenuX = 878, kMappingMenuY = 333;
constexpr int kMappingPaneLeft = 684, kMappingPaneTop = 303, kMappingPaneWidth = 300,
              kMappingPaneHeight = 150;
// "Spherical" as the keys reach it: past "UV (proportional)" and "UV (fit)".
constexpr int kSphericalItem = 3;
// Where the title's "V" stands, left of the fixture's R: the test looks for a point of its stroke.
constexpr int kVLeft = 115, kVTop = 335, kVWidth = 60, kVHeight = 55;
// The area of the view around the title's first letters, whose colour the materials change.
constexpr int kLettersLeft = 110, kLettersTop = 320, kLettersWidth = 160, kLettersHeight = 70;
constexpr refpictures::Tolerance kBinTolerance{24, 60};
// The deletion question's "Yes", in its window.
constexpr int kQuestionYesX = 283, kQuestionYesY = 156;

// The centre of the bin's swatch of column k in its first row (cells of the width).
inline int binCellX(int k, int cellWidth) {
    return kBinPanelLeft + k * cellWidth + cellWidth / 2;
}

// The project's extrusion style of the name: a keyword's value (its quotes taken off) in the
// first layer of its front part stack (the block "begin MaterialStack <part>"); "" when the
// project has none.
inline std::string styleLayerValue(const std::string& project, const char* style, int part,
                                   const char* keyword) {
    const size_t at = project.find(std::string("  name \"") + style + "\"");
    if (at == std::string::npos) return "";
    const size_t end = project.find(" end ObjectXStyle", at);
    const size_t stack = project.find("begin MaterialStack " + std::to_string(part) + "\n", at);
    if (stack == std::string::npos || stack > end) return "";
    const size_t line = project.find(std::string(keyword) + " ", stack);
    if (line == std::string::npos || line > end) return "";
    size_t from = line + std::strlen(keyword) + 1;
    if (project[from] == '"')
        return project.substr(from + 1, project.find('"', from + 1) - from - 1);
    return project.substr(from, project.find('\n', from) - from);
}
// Its material.
inline std::string styleMaterial(const std::string& project, const char* style, int part) {
    return styleLayerValue(project, style, part, "material");
}
// The style the project's character object wears.
inline std::string characterStyle(const std::string& project, const char* character) {
    const size_t at = project.find(std::string("  name \"") + character + "\"");
    if (at == std::string::npos) return "";
    const size_t line = project.find("  style \"", at);
    if (line == std::string::npos) return "";
    const size_t from = line + 9;
    return project.substr(from, project.find('"', from) - from);
}

// The project's light blocks, one after the other.
inline std::string lightBlocks(const std::string& project) {
    std::string out;
    for (size_t at = project.find("begin LightX"); at != std::string::npos;
         at = project.find("begin LightX", at + 1)) {
        const size_t end = project.find("end LightX", at);
        if (end == std::string::npos) break;
        out += project.substr(at, end - at);
    }
    return out;
}

// How green, red or blue the area is: the sum over its pixels of the channel less the mean of
// the other two.
inline long channelExcess(const refpictures::Picture& p, int channel) {
    long excess = 0;
    for (size_t i = 0; i + 3 < p.rgba.size(); i += 4) {
        const int c = p.rgba[i + size_t(channel)];
        const int others = (p.rgba[i] + p.rgba[i + 1] + p.rgba[i + 2] - c) / 2;
        excess += c - others;
    }
    return excess;
}

class SwatchBinsDisplayTest : public titleview::TitleViewDisplayTest {
  protected:
    void SetUp() override {
        // The libraries are the user's before the program starts.
        ASSERT_EQ(swatchfiles::writeSwatchLibraries(), 0);
        TitleViewDisplayTest::SetUp();
        // The tests leave the document edited: the program is ended without its save question.
        closesCleanly = false;
    }

    std::string project() const { return folders.path("Title.vqa"); }
    std::string folder(SwatchKind kind) const {
        return folders.path("home/Documents/Tolbrent/Dravolenter 6/Tolbrent Swatches/") +
               swatchLibraryKind(kind).subfolder;
    }
    bool hasSwatchFile(SwatchKind kind, const std::string& name) const {
        return std::filesystem::exists(folder(kind) + "/" + name +
                                       swatchLibraryKind(kind).extension);
    }
    // The project as saved now.
    std::string saved() {
        return programtest::removedThenWritten(project(),
                                               [&] { return gestures().keys({"ctrl+s"}); });
    }
    refpictures::Picture bin() {
        return screen.grab(frame, kBinPanelLeft, kBinPanelTop, kBinPictureWidth, kBinPictureHeight);
    }
    // The thumbnail inside the control's frame (the frame's red tells the mark, not the material).
    refpictures::Picture editorSwatch() {
        return screen.grab(frame, kEditorSwatchX - kEditorThumbnailSize / 2,
                           kEditorSwatchY - kEditorThumbnailSize / 2, kEditorThumbnailSize,
                           kEditorThumbnailSize);
    }
    // The editor's thumbnail leans more to the channel than to the other.
    bool editorSwatchLeans(int channel, int other) {
        return programtest::programWaitFor(
            [&] {
                const refpictures::Picture shown = editorSwatch();
                return channelExcess(shown, channel) > channelExcess(shown, other) + 20000;
            },
            20000);
    }
    refpictures::Picture letters() {
        return screen.grab(frame, kLettersLeft, kLettersTop, kLettersWidth, kLettersHeight);
    }
    // The bin, once it shows its swatches as its reference has them.
    ::testing::AssertionResult binMatches(const std::string& reference) {
        const std::string path = titleview::kSceneViewReferences + "/" + reference + ".png";
        refpictures::Picture expected, shown;
        const bool haveReference = refpictures::readPng(path, expected);
        programtest::programWaitFor(
            [&] {
                shown = bin();
                return haveReference &&
                       refpictures::countDifferences(shown, expected, kBinTolerance.perChannel)
                               .off <= kBinTolerance.maxOffPixels;
            },
            20000);
        return refpictures::matchesReferenceFile(shown, path, reference, kBinTolerance,
                                                 titleview::sceneViewScreenshots());
    }
    // A press at one place of the frame window, the pointer moved away and over, and the release
    // at another: a drag as a user makes it.
    bool drag(int fromX, int fromY, int toX, int toY) {
        const std::string w = std::to_string(frame);
        return displaytest::xdo({"mousemove",
                                 "--window",
                                 w,
                                 std::to_string(fromX),
                                 std::to_string(fromY),
                                 "mousedown",
                                 "1",
                                 "sleep",
                                 "0.3",
                                 "mousemove",
                                 "--window",
                                 w,
                                 std::to_string(fromX + 8),
                                 std::to_string(fromY + 8),
                                 "sleep",
                                 "0.3",
                                 "mousemove",
                                 "--window",
                                 w,
                                 std::to_string((fromX + toX) / 2),
                                 std::to_string((fromY + toY) / 2),
                                 "sleep",
                                 "0.3",
                                 "mousemove",
                                 "--window",
                                 w,
                                 std::to_string(toX),
                                 std::to_string(toY),
                                 "sleep",
                                 "0.5",
                                 "mouseup",
                                 "1"});
    }
    bool doubleClickAt(int x, int y) {
        return displaytest::xdo({"mousemove", "--window", std::to_string(frame), std::to_string(x),
                                 std::to_string(y), "click", "--repeat", "2", "--delay", "80",
                                 "1"});
    }
    // A point inside the V's stroke (the middle of the widest dark run of a row), in the frame
    // window; false when none shows.
    bool findV(int& x, int& y) {
        const refpictures::Picture p = screen.grab(frame, kVLeft, kVTop, kVWidth, kVHeight);
        int bestRun = 0;
        for (int row = 0; row < p.height; ++row) {
            int run = 0;
            for (int column = 0; column < p.width; ++column) {
                const uint8_t* c =
                    p.rgba.data() + (size_t(row) * size_t(p.width) + size_t(column)) * 4;
                run = c[0] + c[1] + c[2] < 3 * 150 ? run + 1 : 0;
                if (run > bestRun) {
                    bestRun = run;
                    x = kVLeft + column - run / 2;
                    y = kVTop + row;
                }
            }
        }
        return bestRun >= 3;
    }
    // Waits until the letters' colour leans more (or less) to the channel than before.
    bool lettersLean(int channel, long than, bool more) {
        return programtest::programWaitFor(
            [&] {
                const long now = channelExcess(letters(), channel);
                return more ? now > than + 20000 : now < than - 20000;
            },
            20000);
    }
};

TEST_F(SwatchBinsDisplayTest, EachBinShowsItsLibraryItsStylesApplyAndItsCommandsKeepItsFolder) {
    struct Bin {
        int panelItem;
        const char* reference;
    };
    for (const Bin& b : {Bin{kMaterialSwatchesItem, "swatch_bin_materials"},
                         Bin{kObjectStylesItem, "swatch_bin_object_styles"},
                         Bin{kLightSwatchesItem, "swatch_bin_lights"},
                         Bin{kLightingStylesItem, "swatch_bin_lighting_styles"}}) {
        SCOPED_TRACE(b.reference);
        choosePanelItem(b.panelItem);
        EXPECT_TRUE(binMatches(b.reference));
    }

    // Deep Gold dropped on the R: that character alone takes a style of its own, 60 deep.
    choosePanelItem(kObjectStylesItem);
    const refpictures::Picture before = view();
    ASSERT_TRUE(
        drag(binCellX(0, 74), kBinPaneTop + 40, titleview::kCharacterX, titleview::kCharacterY));
    EXPECT_TRUE(changesFrom(before)) << "the view did not change";
    std::string project = saved();
    const std::string restyled = characterStyle(project, "Char4");
    EXPECT_EQ(restyled.rfind("Deep Gold", 0), 0u) << restyled;
    EXPECT_EQ(characterStyle(project, "Char0"), "defaultObjXStyle");
    // Thin Slate onto it, then Ctrl+Z: Deep Gold's again.
    const refpictures::Picture deep = view();
    ASSERT_TRUE(
        drag(binCellX(1, 74), kBinPaneTop + 40, titleview::kCharacterX, titleview::kCharacterY));
    EXPECT_TRUE(changesFrom(deep)) << "the view did not change";
    ASSERT_TRUE(gestures().keys({"ctrl+z"}));
    EXPECT_TRUE(returnsTo(deep));
    EXPECT_EQ(characterStyle(saved(), "Char4"), restyled);

    // Moonlight double-clicked: the scene's lights take its settings, keeping their names.
    choosePanelItem(kLightingStylesItem);
    const std::string lightsBefore = lightBlocks(saved());
    const refpictures::Picture lit = view();
    ASSERT_TRUE(doubleClickAt(kBinPanelLeft + 60, kBinPaneTop + kLightingRowHeight + 40));
    EXPECT_TRUE(changesFrom(lit)) << "the lights did not change";
    const std::string moonlit = lightBlocks(saved());
    EXPECT_NE(moonlit, lightsBefore);
    // Sunset, then Ctrl+Z: moonlight again.
    const refpictures::Picture moon = view();
    ASSERT_TRUE(doubleClickAt(kBinPanelLeft + 60, kBinPaneTop + 40));
    EXPECT_TRUE(changesFrom(moon)) << "the lights did not change";
    ASSERT_TRUE(gestures().keys({"ctrl+z"}));
    EXPECT_TRUE(returnsTo(moon));
    EXPECT_EQ(lightBlocks(saved()), moonlit);

    // The lighting-style bin is the one shown. Sunset renamed in its name field.
    const int firstRowY = kBinPaneTop + 9;
    ASSERT_TRUE(clickAt(kLightingNameX, firstRowY));
    ASSERT_TRUE(gestures().keys({"ctrl+a"}));
    ASSERT_TRUE(displaytest::xdo({"type", "--delay", "40", "Dusk"}));
    ASSERT_TRUE(gestures().keys({"Return"}));
    EXPECT_TRUE(programtest::programWaitFor(
        [&] { return hasSwatchFile(SwatchKind::lightingStyle, "Dusk"); }, 10000));
    EXPECT_FALSE(hasSwatchFile(SwatchKind::lightingStyle, "Sunset"));

    // Moonlight selected and duplicated from the menu: a copy in its own file.
    const int moonlightY = kBinPaneTop + kLightingRowHeight + 40;
    ASSERT_TRUE(clickAt(kBinPanelLeft + 60, moonlightY));
    ASSERT_TRUE(gestures().pickMenuItem(kBinMenuX, kBinMenuY, kBinMenuX - 195, kBinMenuY + 75));
    EXPECT_TRUE(programtest::programWaitFor(
        [&] { return hasSwatchFile(SwatchKind::lightingStyle, "Moonlight.1"); }, 10000));

    // Moonlight deleted with the Delete key, after the question ("Yes").
    ASSERT_TRUE(clickAt(kBinPanelLeft + 60, moonlightY));
    ASSERT_TRUE(gestures().answerQuestion({"Delete"}, kQuestionYesX, kQuestionYesY));
    EXPECT_TRUE(programtest::programWaitFor(
        [&] { return !hasSwatchFile(SwatchKind::lightingStyle, "Moonlight"); }, 10000));
    EXPECT_TRUE(hasSwatchFile(SwatchKind::lightingStyle, "Moonlight.1"));
    EXPECT_TRUE(hasSwatchFile(SwatchKind::lightingStyle, "Dusk"));
}

// A save clears the undo history: each check of the saved project comes before a further change,
// which Ctrl+Z then takes back to the state saved.
TEST_F(SwatchBinsDisplayTest, MaterialsGoOnTheTitleFromTheBinAndFromDockThreeEachOneUndoStep) {
    constexpr int kRed = 0, kGreen = 1, kBlue = 2;
    constexpr const char* kTitleStyle = "defaultObjXStyle";
    // The docks join the upper frame, so that a swatch can be dragged from the bin into them.
    const refpictures::Picture upperBefore = screen.grab(frame, 700, 110, 300, 120);
    ASSERT_TRUE(drag(kDocksTabX, kFrameTabsY, kUpperTabsX, kUpperTabsY));
    ASSERT_TRUE(programtest::programWaitFor(
        [&] {
            return titleview::differingPixels(screen.grab(frame, 700, 110, 300, 120), upperBefore) >
                   500;
        },
        15000))
        << "the docks did not come to the upper frame";
    // A character selected: the docks show its parts.
    ASSERT_TRUE(clickAt(titleview::kCharacterX, titleview::kCharacterY));
    choosePanelItem(kMaterialSwatchesItem);
    ASSERT_TRUE(binMatches("swatch_bin_materials"));

    // A double click hands Crimson to the Material Editor, which comes forward; no object
    // changes.
    const refpictures::Picture binShown = bin();
    ASSERT_TRUE(doubleClickAt(binCellX(0, 60), kBinPaneTop + 30));
    EXPECT_TRUE(programtest::programWaitFor(
        [&] { return titleview::differingPixels(bin(), binShown) > 2000; }, 15000))
        << "the Material Editor did not come forward";
    EXPECT_EQ(styleMaterial(saved(), kTitleStyle, 0), "defaultMtl");
    // The editor holds the bin's Crimson: renamed in the editor's name field, Crimson's file in
    // the library's folder takes the name.
    ASSERT_TRUE(clickAt(kEditorNameX, kEditorNameY));
    std::vector<std::string> erase{"End"};
    for (int i = 0; i < 12; ++i)
        erase.emplace_back("BackSpace");
    ASSERT_TRUE(gestures().keys(erase));
    ASSERT_TRUE(displaytest::xdo({"type", "--delay", "40", "Scarlet"}));
    ASSERT_TRUE(gestures().keys({"Return"}));
    EXPECT_TRUE(programtest::programWaitFor(
        [&] { return hasSwatchFile(SwatchKind::material, "Scarlet"); }, 10000))
        << "the editor does not hold the bin's Crimson";
    EXPECT_FALSE(hasSwatchFile(SwatchKind::material, "Crimson"));
    // Back to the bin, where Scarlet is the one selected (framed red).
    const refpictures::Picture editorShown = bin();
    choosePanelItem(kMaterialSwatchesItem);
    ASSERT_TRUE(programtest::programWaitFor(
        [&] { return titleview::differingPixels(bin(), editorShown) > 2000; }, 15000));

    // Leaf dragged onto another character: the title's style takes a copy of it.
    int vX = 0, vY = 0;
    ASSERT_TRUE(findV(vX, vY)) << "the title's V is not in view";
    const long greenBefore = channelExcess(letters(), kGreen);
    ASSERT_TRUE(drag(binCellX(1, 60), kBinPaneTop + 30, vX, vY));
    EXPECT_TRUE(lettersLean(kGreen, greenBefore, true)) << "the letters did not turn green";
    std::string project = saved();
    EXPECT_EQ(characterStyle(project, "Char0"), kTitleStyle);
    const std::string leaf = styleMaterial(project, kTitleStyle, 0);
    EXPECT_EQ(leaf.rfind("Leaf", 0), 0u) << leaf;

    // Cobalt onto it, then Ctrl+Z: Leaf again, in the view and in the project.
    const refpictures::Picture green = letters();
    const long blueBefore = channelExcess(green, kBlue);
    ASSERT_TRUE(drag(binCellX(2, 60), kBinPaneTop + 30, vX, vY));
    EXPECT_TRUE(lettersLean(kBlue, blueBefore, true)) << "the letters did not turn blue";
    ASSERT_TRUE(gestures().keys({"ctrl+z"}));
    EXPECT_TRUE(programtest::programWaitFor(
        [&] { return titleview::differingPixels(letters(), green) <= 20; }, 20000))
        << "Ctrl+Z did not bring the green back";
    EXPECT_EQ(styleMaterial(saved(), kTitleStyle, 0), leaf);

    // Scarlet into dock 3: the selected character's part 2 takes a copy of it.
    ASSERT_TRUE(drag(binCellX(0, 60), kBinPaneTop + 30, kDockThreeX, kDockThreeY));
    EXPECT_TRUE(programtest::programWaitFor(
        [&] { return styleMaterial(saved(), kTitleStyle, 2).rfind("Scarlet", 0) == 0; }, 15000))
        << "part 2 did not take the dock's material";
    EXPECT_EQ(styleMaterial(saved(), kTitleStyle, 0), leaf) << "only the dock's part";

    // And from dock 3 onto a character: the face under the pointer takes it; Ctrl+Z takes it
    // back.
    const long redBefore = channelExcess(green, kRed);
    ASSERT_TRUE(drag(kDockThreeX, kDockThreeY, vX, vY));
    EXPECT_TRUE(lettersLean(kRed, redBefore, true)) << "the letters did not turn red";
    ASSERT_TRUE(gestures().keys({"ctrl+z"}));
    EXPECT_TRUE(programtest::programWaitFor(
        [&] { return titleview::differingPixels(letters(), green) <= 20; }, 20000))
        << "Ctrl+Z did not bring the green back";
    project = saved();
    EXPECT_EQ(styleMaterial(project, kTitleStyle, 0), leaf);
    EXPECT_EQ(styleMaterial(project, kTitleStyle, 2).rfind("Scarlet", 0), 0u);

    // Leaf double-clicked in the bin is the editor's swatch; dock 3's Scarlet dragged onto the
    // editor's swatch control takes its place there, and no object changes.
    ASSERT_TRUE(doubleClickAt(binCellX(1, 60), kBinPaneTop + 30));
    ASSERT_TRUE(editorSwatchLeans(kGreen, kRed)) << "the Material Editor does not show Leaf";
    ASSERT_TRUE(drag(kDockThreeX, kDockThreeY, kEditorSwatchX, kEditorSwatchY));
    EXPECT_TRUE(editorSwatchLeans(kRed, kGreen))
        << "the editor's swatch control does not show dock 3's Scarlet";
    project = saved();
    EXPECT_EQ(styleMaterial(project, kTitleStyle, 0), leaf);
    EXPECT_EQ(styleMaterial(project, kTitleStyle, 2).rfind("Scarlet", 0), 0u);

    // Cobalt from the bin into the filled dock 3: part 2 takes a copy of Cobalt. (The swatch the
    // docks made for the Cobalt taken back above outlived its material, which a save dropped as
    // unused, and the copy takes its freed name.)
    const refpictures::Picture editorFront = bin();
    choosePanelItem(kMaterialSwatchesItem);
    ASSERT_TRUE(programtest::programWaitFor(
        [&] { return titleview::differingPixels(bin(), editorFront) > 2000; }, 15000));
    ASSERT_TRUE(drag(binCellX(2, 60), kBinPaneTop + 30, kDockThreeX, kDockThreeY));
    EXPECT_TRUE(programtest::programWaitFor(
        [&] { return styleMaterial(saved(), kTitleStyle, 2).rfind("Cobalt", 0) == 0; }, 15000))
        << "part 2 did not take Cobalt: " << styleMaterial(saved(), kTitleStyle, 2);
    EXPECT_EQ(styleMaterial(saved(), kTitleStyle, 0), leaf) << "only the dock's part";
}

// A material put into dock 1 is the selected dock: the Material pane below the docks shows its
// mapping, and "Spherical" chosen there is the mapping of the selected character's part 0 in
// the saved project.
TEST_F(SwatchBinsDisplayTest, AMappingChosenInTheMaterialPaneReachesTheSelectedCharacter) {
    constexpr const char* kTitleStyle = "defaultObjXStyle";
    const refpictures::Picture upperBefore = screen.grab(frame, 700, 110, 300, 120);
    ASSERT_TRUE(drag(kDocksTabX, kFrameTabsY, kUpperTabsX, kUpperTabsY));
    ASSERT_TRUE(programtest::programWaitFor(
        [&] {
            return titleview::differingPixels(screen.grab(frame, 700, 110, 300, 120), upperBefore) >
                   500;
        },
        15000))
        << "the docks did not come to the upper frame";
    ASSERT_TRUE(clickAt(titleview::kCharacterX, titleview::kCharacterY));
    choosePanelItem(kMaterialSwatchesItem);
    ASSERT_TRUE(binMatches("swatch_bin_materials"));
    ASSERT_TRUE(drag(binCellX(0, 60), kBinPaneTop + 30, kDockOneX, kDockOneY));
    ASSERT_TRUE(programtest::programWaitFor(
        [&] { return styleMaterial(saved(), kTitleStyle, 0) != "defaultMtl"; }, 15000))
        << "part 0 did not take the dock's material";
    EXPECT_EQ(styleLayerValue(saved(), kTitleStyle, 0, "mappingStyle"), "UVP");

    const auto pane = [&] {
        return screen.grab(frame, kMappingPaneLeft, kMappingPaneTop, kMappingPaneWidth,
                           kMappingPaneHeight);
    };
    const refpictures::Picture paneClosed = pane();
    ASSERT_TRUE(clickAt(kMappingTwirlX, kMappingTwirlY));
    ASSERT_TRUE(programtest::programWaitFor(
        [&] { return titleview::differingPixels(pane(), paneClosed) > 500; }, 15000))
        << "the Material pane did not open";
    ASSERT_TRUE(gestures().chooseMenuItemByKeys(kMappingMenuX, kMappingMenuY, kSphericalItem));
    EXPECT_TRUE(programtest::programWaitFor(
        [&] { return styleLayerValue(saved(), kTitleStyle, 0, "mappingStyle") == "Spherical"; },
        15000))
        << "the mapping did not reach part 0: "
        << styleLayerValue(saved(), kTitleStyle, 0, "mappingStyle");
}

}  // namespace swatchbins
