// The 3D Preview panel's UI-state block: written and read back field for field, read with lines
// missing, and read from damaged lines.

#include "app/panels/orvik_3d_panel_ui_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/command_io.h"
#include "core/scene_x.h"
#include "core/services.h"
#include "document/preferences.h"
#include "document/scene_manager.h"
#include "tests/support/keyword_blocks.h"

namespace {

using State = Orvik3DPanelUIState;

void expectSameFields(const State& a, const State& b) {
    EXPECT_EQ(a.mode, b.mode);
    EXPECT_EQ(a.tool, b.tool);
    EXPECT_EQ(a.subTool, b.subTool);
    EXPECT_EQ(a.viewQuality, b.viewQuality);
    EXPECT_EQ(a.backgroundColor, b.backgroundColor);
    EXPECT_EQ(a.backgroundImage, b.backgroundImage);
    EXPECT_EQ(a.backgroundOpacity, b.backgroundOpacity);
    EXPECT_EQ(a.backgroundImageOn, b.backgroundImageOn);
    EXPECT_EQ(a.backgroundImageLocked, b.backgroundImageLocked);
    EXPECT_EQ(a.objectAxisMode, b.objectAxisMode);
    EXPECT_EQ(a.simulationOn, b.simulationOn);
    EXPECT_EQ(a.viewsActive, b.viewsActive);
    EXPECT_EQ(a.viewsHorizPercent, b.viewsHorizPercent);
    EXPECT_EQ(a.viewsVertPercent, b.viewsVertPercent);
    EXPECT_EQ(a.cameras, b.cameras);
    EXPECT_EQ(a.showFloor, b.showFloor);
    EXPECT_EQ(a.alphaCheckers, b.alphaCheckers);
    EXPECT_EQ(a.gridActionSafe, b.gridActionSafe);
    EXPECT_EQ(a.gridTitleSafe, b.gridTitleSafe);
    EXPECT_EQ(a.gridLowerThird, b.gridLowerThird);
    EXPECT_EQ(a.gridUpperThird, b.gridUpperThird);
    EXPECT_EQ(a.grid12Field, b.grid12Field);
    EXPECT_EQ(a.grid4x3Inside16x9, b.grid4x3Inside16x9);
}

struct LayoutCase {
    const char* name;
    int viewsActive;
    double horiz, vert;
    State::CameraSlots cameras;
};

State::CameraSlots camerasWith(std::initializer_list<std::pair<int, const char*>> changes) {
    State::CameraSlots cameras = State::defaultCameras();
    for (const auto& [slot, name] : changes) cameras[size_t(slot)] = name;
    return cameras;
}

// Every layout, with the defaults and with camera sets of user, standard and unknown cameras.
const LayoutCase kLayouts[] = {
    {"one view, defaults", State::kOneView, 0.5, 0.5, State::defaultCameras()},
    {"one view, user camera", State::kOneView, 0.25, 0.75, camerasWith({{State::kOneCamera, "|CamAlt1"}})},
    {"two vertical", State::kTwoVertical, 0.5, 0.3,
     camerasWith({{State::kTwoVertCamera1, "|CamBack"}, {State::kTwoVertCamera2, "|CamBottom"}})},
    {"two horizontal", State::kTwoHorizontal, 0.7, 0.5,
     camerasWith({{State::kTwoHorizCamera1, "|CamLeft"}, {State::kTwoHorizCamera2, "|CamAlt2"}})},
    {"four views, defaults", State::kFourViews, 0.5, 0.5, State::defaultCameras()},
    {"four views, all changed", State::kFourViews, 0.1, 0.9,
     camerasWith({{State::kFourCamera1, "|CamBottom"}, {State::kFourCamera2, "|CamLeft"},
                  {State::kFourCamera3, "Camera with blanks"}, {State::kFourCamera4, "dflt_cam"}})},
};

TEST(Orvik3DPanelUIState, EveryLayoutAndCameraSetReadsBackAsWritten) {
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(c.name);
        State written;
        written.viewsActive = c.viewsActive;
        written.viewsHorizPercent = c.horiz;
        written.viewsVertPercent = c.vert;
        written.cameras = c.cameras;
        written.mode = 3;
        written.tool = 11;
        written.subTool = 40;
        written.viewQuality = 1;
        written.backgroundColor = {0.2f, 0.3f, 0.4f, 0.5f};
        written.backgroundImage = "/pictures/sky.png";
        written.backgroundOpacity = 0.25;
        written.backgroundImageLocked = true;
        written.objectAxisMode = true;
        written.showFloor = false;
        written.gridTitleSafe = true;
        written.grid4x3Inside16x9 = true;
        written.selectionNames = {AString("Cube")};
        const std::string text = blockText(written);
        State read;
        EXPECT_EQ(readBlockLines(blockLines(text), read), 0) << text;
        expectSameFields(read, written);
        EXPECT_EQ(blockText(read), text);
        // The selection lives in memory only.
        EXPECT_TRUE(read.selectionNames.empty());
        EXPECT_EQ(text.find("Cube"), std::string::npos);
    }
}

TEST(Orvik3DPanelUIState, TheBlockIsFramedByTheClassNameInTheWrittenOrder) {
    State defaults;
    const std::string text = blockText(defaults);
    EXPECT_EQ(text.rfind("begin Orvik3DPanelUIState\n", 0), 0u) << text;
    EXPECT_NE(text.find("end Orvik3DPanelUIState"), std::string::npos);
    const char* order[] = {"Mode \"Camera\"", "Tool \"Tumble\"", "SubTool \"Tumble\"",
                           "ViewQuality 2", "BackgroundColor", "BackgroundOpacity 1",
                           "BackgroundImage \"\"", "BackgroundImageOn 1",
                           "BackgroundImageLocked 0", "ObjectAxisMode 0", "SimulationOn 1",
                           "ViewsActive 4", "ViewsHorizPercent 0.5", "ViewsVertPercent 0.5",
                           "OneCamera \"dflt_cam\"", "TwoVertCamera2 \"|CamTop\"",
                           "FourCamera1 \"|CamTop\"", "FourCamera4 \"|CamRight\"", "ShowFloor 1",
                           "Grid4x3Inside16x9 0"};
    size_t at = 0;
    for (const char* line : order) {
        const size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " after " << at << " in\n" << text;
        at = found;
    }
    EXPECT_EQ(text.find("ThumbnailSize"), std::string::npos);
}

TEST(Orvik3DPanelUIState, MissingLinesKeepTheDefaults) {
    State read;
    read.viewsActive = 2;  // changed before: an empty block must not reset what it does not name
    State expected;
    expected.viewsActive = 2;
    EXPECT_EQ(readBlockLines("end Orvik3DPanelUIState\n", read), 0);
    expectSameFields(read, expected);

    State partial;
    EXPECT_EQ(readBlockLines("ViewsActive 1\nOneCamera \"|CamFront\"\nend Orvik3DPanelUIState\n",
                             partial),
              0);
    State defaults;
    EXPECT_EQ(partial.viewsActive, 1);
    EXPECT_EQ(std::string(partial.cameras[State::kOneCamera].c_str()), "|CamFront");
    EXPECT_EQ(partial.cameras[State::kFourCamera1], defaults.cameras[State::kFourCamera1]);
    EXPECT_EQ(partial.tool, 4);
    EXPECT_EQ(partial.backgroundColor, defaults.backgroundColor);
}

TEST(Orvik3DPanelUIState, ValuesAreReadAsTheRecordTakesThem) {
    struct Case {
        const char* line;
        std::function<bool(const State&)> holds;
    };
    const Case cases[] = {
        {"ViewsActive 0", [](const State& s) { return s.viewsActive == 1; }},
        {"ViewsActive -3", [](const State& s) { return s.viewsActive == 1; }},
        {"ViewsActive 7", [](const State& s) { return s.viewsActive == 7; }},
        {"Mode Wobble", [](const State& s) { return s.mode == 4; }},
        {"Mode Light", [](const State& s) { return s.mode == 3; }},
        {"ShowFloor off", [](const State& s) { return !s.showFloor; }},
        {"AlphaCheckers on", [](const State& s) { return s.alphaCheckers; }},
        {"Grid12Field 2", [](const State& s) { return s.grid12Field; }},
        // Split fractions outside the panel are kept as read: the multi view clamps them.
        {"ViewsHorizPercent 1.75", [](const State& s) { return s.viewsHorizPercent == 1.75; }},
        {"ViewsVertPercent -0.5", [](const State& s) { return s.viewsVertPercent == -0.5; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        State read;
        EXPECT_EQ(readBlockLines(std::string(c.line) + "\nend Orvik3DPanelUIState\n", read), 0);
        EXPECT_TRUE(c.holds(read));
    }
    // A flag is written back as a digit.
    State flags;
    readBlockLines("Grid12Field 2\nend Orvik3DPanelUIState\n", flags);
    EXPECT_NE(blockText(flags).find("Grid12Field 1\n"), std::string::npos);
}

TEST(Orvik3DPanelUIState, DamagedLinesFailAndLeaveTheField) {
    State read;
    EXPECT_EQ(readBlockLines("ViewsActive many\nViewsHorizPercent half\n"
                             "BackgroundColor 0.1 0.2\nend Orvik3DPanelUIState\n",
                             read),
              3);
    State defaults;
    EXPECT_EQ(read.viewsActive, defaults.viewsActive);
    EXPECT_EQ(read.viewsHorizPercent, defaults.viewsHorizPercent);
    // An end line naming another class does not end the block.
    State other;
    EXPECT_EQ(readBlockLines("end SomethingElse\nViewsActive 2\nend Orvik3DPanelUIState\n", other),
              1);
    EXPECT_EQ(other.viewsActive, 2);
}

TEST(Orvik3DPanelUIState, ThumbnailLinesReplaceAndDropThePicture) {
    State read;
    EXPECT_EQ(
        readBlockLines("ThumbnailSize 4 3\nThumbnailSize 8 6\nend Orvik3DPanelUIState\n", read), 0);
    ASSERT_NE(read.thumbnail, nullptr);
    EXPECT_EQ(read.thumbnail->getWidth(), 8);
    // One number only: the held picture goes and none comes; the data after it is passed over.
    EXPECT_EQ(readBlockLines("ThumbnailSize 5\nJPEGThumbnail\nend Orvik3DPanelUIState\n", read), 1);
    EXPECT_EQ(read.thumbnail, nullptr);
}

// The scene manager whose document scene the writer asks about.
class WithSceneManager : public SceneManagerServices {
  public:
    explicit WithSceneManager(OrvikSceneManager& manager) : manager_(manager) {}
    OrvikSceneManager* sceneManager() override { return &manager_; }

  private:
    OrvikSceneManager& manager_;
};

TEST(Orvik3DPanelUIState, ThePreferencesFileGetsNoBackgroundPicture) {
    OrvikSceneManager manager;
    manager.setDocument(std::make_unique<SceneX>("Untitled"), nullptr);
    WithSceneManager services(manager);
    ScopedService<SceneManagerServices> installed(services);
    State state;
    state.backgroundImage = "/pictures/sky.png";
    state.thumbnail = std::make_unique<vqPicture>(2, 2, 24);
    const std::string project = blockText(state);
    EXPECT_NE(project.find("BackgroundImage \"/pictures/sky.png\""), std::string::npos);
    EXPECT_NE(project.find("ThumbnailSize 2 2"), std::string::npos);
    manager.getDocumentScene()->setWritingPrefs(true);
    const std::string prefs = blockText(state);
    manager.getDocumentScene()->setWritingPrefs(false);
    EXPECT_EQ(prefs.find("BackgroundImage \""), std::string::npos);
    EXPECT_EQ(prefs.find("Thumbnail"), std::string::npos);
    EXPECT_NE(prefs.find("ViewsActive 4"), std::string::npos);
}

}  // namespace
