// The light and lighting-style managers: their library files written and read back through real
// files, clashing lights renamed without a question, lighting styles applied to the document's
// lights (and rendered, and undone), the conflict question of a lighting-style load, damaged
// library entries, and drops and double clicks among the swatch controls.
#include "managers/orvik_light_manager.h"
#include "managers/orvik_lighting_style_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/a_file.h"
#include "core/a_file_io.h"
#include "core/scene_x.h"
#include "document/member_copier.h"
#include "document/swatch_style.h"
#include "document/undo_snapshots.h"
#include "materials/material_x.h"
#include "materials/raster_image.h"
#include "objects/cameras/camera.h"
#include "objects/cameras/light.h"
#include "objects/primitives/object_p.h"
#include "render/scene_renderer.h"
#include "tests/managers/manager_fixture.h"
#include "tests/support/test_folders.h"
#include "tests/support/user_messages_recorder.h"

namespace light_managers_test {

using manager_fixture::sceneText;

// The document layer's swatch services bound to the lists; a conflict question answered "Replace
// old" unless the test says otherwise; the lists are never emptied behind the test's back.
class LightSceneServices : public manager_fixture::SwatchSceneServices {
  public:
    LightSceneServices() {
        answer = 1;
        libraries.keepLists = true;
    }
};

// A swatch control of a bin cell, a palette or the Light Editor.
class TestControl : public SwatchControlView {
  public:
    TestControl(int kind, OrvikStyle* shown, int row, int column, bool copies = false,
                bool editor = false)
        : kind_(kind), shown_(shown), row_(row), column_(column), copies_(copies),
          editor_(editor) {}
    int controlKind() const override { return kind_; }
    OrvikStyle* shownSwatch() const override { return shown_; }
    int cellRow() const override { return row_; }
    int cellColumn() const override { return column_; }
    bool copiesOnDrop() const override { return copies_; }
    bool isEditorControl() const override { return editor_; }

  private:
    int kind_;
    OrvikStyle* shown_;
    int row_, column_;
    bool copies_;
    bool editor_;
};

struct Cell {
    int row, column;
    bool operator==(const Cell&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Cell& cell) {
    return out << "(" << cell.row << ", " << cell.column << ")";
}

class LightManagersTest : public manager_fixture::ManagerTest {
  protected:
    LightManagersTest() {
        sceneManager.prepareReservedScenes();
        lightServices.manager = &sceneManager;
        lightServices.tracks = &trackManager;
        peers.lightManager = &lights;
        peers.lightingStyleManager = &styles;
        lights.connectManagers(peers);
        styles.connectManagers(peers);
        lightServices.libraries.peers = &peers;
        setSceneUndoDepth(scene(), 20);
    }
    ~LightManagersTest() override { SwatchControlView::setDraggedSwatch(nullptr); }

    SceneX& lightBin() { return *sceneManager.getLightBinScene(); }
    static Cell cellOf(const OrvikStyle* swatch) {
        return {swatch->getBinRow(), swatch->getBinColumn()};
    }
    static std::vector<std::string> names(const SwatchList& list) {
        std::vector<std::string> out;
        for (int i = 0; i < list.count(); ++i)
            out.emplace_back(list.at(i)->getName());
        return out;
    }
    static std::vector<std::string> lightNames(SceneX& scene) {
        std::vector<std::string> out;
        for (int i = 0; i < scene.getMemberCount(kMemberTypeLight); ++i)
            out.emplace_back(scene.getMember(kMemberTypeLight, i)->getName());
        return out;
    }
    static LightX* lightAt(SceneX& scene, int index) {
        return LightX::fromMember(scene.getMember(kMemberTypeLight, index));
    }

    // A light of the scratch scene with a colour and intensity of its own, put into the light
    // bin as a swatch at the first free cell.
    OrvikLightStyle* addLightSwatch(const char* name, float red, double intensity) {
        auto* light = new LightX(&originals, name);
        const float colour[4] = {red, 0.5f, 0.25f, 1.0f};
        light->setColor(colour);
        light->setIntensity(intensity);
        return lights.createSwatchForLight(*light, -2, -2);
    }
    // A lighting style of `count` lights named by the prefix, each of its own colour, listed.
    OrvikLightingStyle* addLightingStyle(const char* name, int count, float red) {
        SceneX& rig = *rigs.emplace_back(std::make_unique<SceneX>(name));
        for (int i = 0; i < count; ++i) {
            auto* light = new LightX(&rig, (std::string(name) + " lamp " + std::to_string(i)).c_str());
            const float colour[4] = {red, 0.1f * float(i), 0.2f, 1.0f};
            light->setColor(colour);
            light->setIntensity(0.5 + 0.1 * i);
        }
        auto* style = new OrvikLightingStyle(&scene(), &rig);
        char wanted[256];
        std::snprintf(wanted, sizeof wanted, "%s", name);
        style->setName(wanted, sizeof wanted);
        EXPECT_TRUE(styles.swatches().add(style, -2, -2));
        return style;
    }

    // The library written through the manager into a file of the test's folder; its bytes.
    std::string exportLights(const std::string& file) {
        AFile out(folders.path(file).c_str());
        EXPECT_EQ(out.create(), 0);
        EXPECT_EQ(lights.exportLibrary(out), 0);
        out.close();
        return TestFolders::readFile(folders.path(file));
    }
    std::string writeStyles(const std::string& file) {
        AFile out(folders.path(file).c_str());
        EXPECT_EQ(out.create(), 0);
        EXPECT_EQ(styles.writeLibraryFile(out, scene()), 0);
        out.close();
        return TestFolders::readFile(folders.path(file));
    }
    void loadLights(const std::string& file, bool replaceAll) {
        AFile in(folders.path(file).c_str());
        ASSERT_EQ(in.openRead(), 0);
        lights.loadLibrary(in, replaceAll);
    }
    void loadStyles(const std::string& file, bool replaceAll) {
        AFile in(folders.path(file).c_str());
        ASSERT_EQ(in.openRead(), 0);
        styles.loadLibrary(in, replaceAll);
    }

    TestFolders folders;
    UserMessagesRecorder messages;
    SceneX originals{"Originals"};
    std::vector<std::unique_ptr<SceneX>> rigs;
    LightSceneServices lightServices;
    ScopedService<SceneManagerServices> installedLightServices{lightServices};
    // Declared last: their swatches hold names of the scenes above and go first.
    OrvikLightManager lights;
    OrvikLightingStyleManager styles;
};

// ---------------------------------------------------------------- light libraries

TEST_F(LightManagersTest, ALightLibraryReadsBackAsItWasWritten) {
    for (int i = 0; i < 7; ++i)
        addLightSwatch(("Lamp " + std::to_string(i)).c_str(), 0.1f * float(i), 0.3 + 0.1 * i);
    // An unplaced swatch is the document's record, not the library's: it is not written.
    lights.swatches().add(lights.swatches().find("Lamp 6"), -1, -1);
    const std::vector<std::string> before = names(lights.swatches());
    const std::string written = exportLights("lights.lib");
    ASSERT_NE(written.find("begin SceneX"), std::string::npos);

    loadLights("lights.lib", true);
    EXPECT_EQ(exportLights("again.lib"), written);
    EXPECT_TRUE(lightServices.questions.empty());
    EXPECT_TRUE(messages.messages.empty()) << messages.messages.front();

    // The six placed swatches came back into the cells they had, each with its light.
    ASSERT_EQ(lights.swatches().count(), 6);
    for (int i = 0; i < 6; ++i) {
        OrvikStyle* swatch = lights.swatches().at(i);
        EXPECT_EQ(swatch->getName(), before[size_t(i)]);
        EXPECT_EQ(cellOf(swatch), (Cell{i / 5, i % 5}));
        LightX* light = static_cast<OrvikLightStyle*>(swatch)->getLight();
        ASSERT_NE(light, nullptr);
        EXPECT_EQ(light->getScene(), &lightBin());
        EXPECT_DOUBLE_EQ(light->getIntensity(), 0.3 + 0.1 * i);
        EXPECT_TRUE(light->isPermanent());
    }
}

// A light named as the program's own helpers ("__...") is the bin's like any other: the library
// holds it and gives it back, with a placed swatch (which carries its light) or without one (the
// library's scene block alone carries it). The bin's own write rule is left as it was.
TEST_F(LightManagersTest, ALightNamedAsTheProgramsOwnGoesOutWithTheLibrary) {
    addLightSwatch("Key", 0.9f, 0.8);
    addLightSwatch("__Lamp", 0.2f, 0.4);
    addLightSwatch("__Spare", 0.3f, 0.6);
    lights.swatches().add(lights.swatches().find("__Spare"), -1, -1);
    const bool wroteAll = lightBin().getWriteAllMembers();
    const std::string written = exportLights("lights.lib");
    EXPECT_EQ(lightBin().getWriteAllMembers(), wroteAll);

    loadLights("lights.lib", true);
    EXPECT_TRUE(messages.messages.empty()) << messages.messages.front();
    ASSERT_EQ(names(lights.swatches()), (std::vector<std::string>{"Key", "__Lamp"}));
    EXPECT_EQ(lightNames(lightBin()), (std::vector<std::string>{"Key", "__Lamp", "__Spare"}));
    LightX* lamp = static_cast<OrvikLightStyle*>(lights.swatches().at(1))->getLight();
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->getScene(), &lightBin());
    EXPECT_DOUBLE_EQ(lamp->getIntensity(), 0.4);
    EXPECT_EQ(exportLights("again.lib"), written);
}

TEST_F(LightManagersTest, ClashingLightsAreRenamedWithoutAQuestionAndListedBelow) {
    addLightSwatch("Key", 0.9f, 0.8);
    addLightSwatch("Fill", 0.2f, 0.4);
    exportLights("rig.lib");

    loadLights("rig.lib", false);
    loadLights("rig.lib", false);
    EXPECT_TRUE(lightServices.questions.empty());
    EXPECT_EQ(lightNames(lightBin()),
              (std::vector<std::string>{"Key", "Fill", "Key.1", "Fill.1", "Key.2", "Fill.2"}));
    ASSERT_EQ(names(lights.swatches()),
              (std::vector<std::string>{"Key", "Fill", "Key.1", "Fill.1", "Key.2", "Fill.2"}));
    // Each load shows below the rows in use before it.
    const std::vector<Cell> cells = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}};
    for (size_t i = 0; i < cells.size(); ++i) {
        auto* swatch = static_cast<OrvikLightStyle*>(lights.swatches().at(int(i)));
        EXPECT_EQ(cellOf(swatch), cells[i]) << swatch->getName();
        // The renamed lights are the incoming ones, settings and all.
        ASSERT_NE(swatch->getLight(), nullptr);
        EXPECT_DOUBLE_EQ(swatch->getLight()->getIntensity(), i % 2 ? 0.4 : 0.8);
    }
    EXPECT_EQ(OrvikLightManager::renameNewAlways(nullptr, nullptr), 20);
}

TEST_F(LightManagersTest, RemovingASwatchDeletesItsLightEvenWithoutDeletingFiles) {
    addLightSwatch("Key", 0.9f, 0.8);
    addLightSwatch("Fill", 0.2f, 0.4);
    addLightSwatch("Rim", 0.5f, 0.6);
    lights.swatches().selectSwatch(lights.swatches().find("Fill"), false);
    lights.removeSwatches(true, false);
    EXPECT_EQ(names(lights.swatches()), (std::vector<std::string>{"Key", "Rim"}));
    EXPECT_EQ(lightNames(lightBin()), (std::vector<std::string>{"Key", "Rim"}));
    // Without deleting files the bin keeps its gap; the Light Swatches panel is redrawn.
    EXPECT_EQ(cellOf(lights.swatches().find("Rim")), (Cell{0, 2}));
    EXPECT_TRUE(has(announced(), ChangeKind::swatches));

    // Discarding lets go of the swatch records only.
    lights.discardSwatches();
    EXPECT_EQ(lights.swatches().count(), 0);
    EXPECT_EQ(lightNames(lightBin()), (std::vector<std::string>{"Key", "Rim"}));
}

TEST_F(LightManagersTest, ADamagedLightEntryLeavesTheOthersLoading) {
    addLightSwatch("Key", 0.9f, 0.8);
    addLightSwatch("Fill", 0.2f, 0.4);
    addLightSwatch("Rim", 0.5f, 0.6);
    std::string text = exportLights("rig.lib");
    // The second swatch's block is cut short and followed by a block of a class the library
    // does not know.
    const size_t second = text.find("begin OrvikLightStyle", text.find("begin OrvikLightStyle") + 1);
    const size_t third = text.find("begin OrvikLightStyle", second + 1);
    ASSERT_NE(third, std::string::npos);
    text = text.substr(0, second) + "begin OrvikLightStyle\n  ThumbnailSize banana\n" +
           "begin OrvikMaterialStyle\nend OrvikMaterialStyle\n" + text.substr(third);
    TestFolders::writeFile(folders.path("damaged.lib"), text);

    lights.removeSwatches(false, false);
    loadLights("damaged.lib", false);
    EXPECT_FALSE(messages.messages.empty()) << "the damage is reported";
    EXPECT_EQ(names(lights.swatches()), (std::vector<std::string>{"Key", "Rim"}));
    for (int i = 0; i < lights.swatches().count(); ++i)
        EXPECT_NE(static_cast<OrvikLightStyle*>(lights.swatches().at(i))->getLight(), nullptr);
}

// ---------------------------------------------------------------- lighting-style libraries

TEST_F(LightManagersTest, ALightingStyleLibraryReadsBackAsItWasWritten) {
    addLightingStyle("Studio", 3, 0.9f);
    addLightingStyle("Dusk", 2, 0.3f);
    addLightingStyle("Noon", 4, 0.6f);
    const std::string written = writeStyles("styles.lib");
    EXPECT_EQ(written.find("begin SceneX\n"), written.find("begin SceneX"))
        << "scenes only inside the styles' blocks";
    // The library's block names its style first, through the style's own keyword table.
    const std::string begin = "begin OrvikLightingStyle\n";
    const size_t block = written.find(begin);
    ASSERT_NE(block, std::string::npos);
    const size_t line = written.find_first_not_of(' ', block + begin.size());
    EXPECT_EQ(written.compare(line, 14, "Name \"Studio\"\n"), 0) << written.substr(block, 80);

    loadStyles("styles.lib", true);
    EXPECT_TRUE(messages.messages.empty()) << messages.messages.front();
    EXPECT_TRUE(lightServices.questions.empty());
    ASSERT_EQ(names(styles.swatches()), (std::vector<std::string>{"Studio", "Dusk", "Noon"}));
    const int counts[] = {3, 2, 4};
    for (int i = 0; i < 3; ++i) {
        auto* style = static_cast<OrvikLightingStyle*>(styles.swatches().at(i));
        EXPECT_EQ(cellOf(style), (Cell{i, 0}));
        ASSERT_NE(style->getStyleScene(), nullptr);
        EXPECT_EQ(style->getStyleScene()->getMemberCount(kMemberTypeLight), counts[i]);
        EXPECT_EQ(style->getOwnerScene(), &scene());
    }
    EXPECT_EQ(writeStyles("again.lib"), written);
}

// Every name of the incoming library is listed already; the question is asked once per load.
TEST_F(LightManagersTest, ClashingLightingStylesFollowTheOneAnswerOfTheLoad) {
    struct Case {
        int answer;
        std::vector<std::string> names;
        std::vector<Cell> cells;
        std::vector<int> lightCounts;  // of the listed styles, in order
    };
    const Case cases[] = {
        {1, {"Studio", "Dusk"}, {{0, 0}, {1, 0}}, {1, 1}},
        {2, {"Studio", "Dusk", "Studio.1", "Dusk.1"}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}},
         {3, 2, 1, 1}},
        {3, {"Studio", "Dusk"}, {{0, 0}, {1, 0}}, {3, 2}},
        // The alert could not be shown: both kept.
        {-1, {"Studio", "Dusk", "Studio.1", "Dusk.1"}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}},
         {3, 2, 1, 1}},
    };
    // The library: two styles of one light each, under the names the bin will hold.
    addLightingStyle("Studio", 1, 0.1f);
    addLightingStyle("Dusk", 1, 0.2f);
    writeStyles("incoming.lib");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        styles.removeSwatches(false, false);
        addLightingStyle("Studio", 3, 0.9f);
        addLightingStyle("Dusk", 2, 0.3f);
        lightServices.questions.clear();
        lightServices.answer = c.answer;

        loadStyles("incoming.lib", false);
        EXPECT_EQ(lightServices.questions.size(), 1u);
        EXPECT_NE(lightServices.questions[0].find("lighting styles"), std::string::npos);
        ASSERT_EQ(names(styles.swatches()), c.names);
        for (size_t i = 0; i < c.names.size(); ++i) {
            auto* style = static_cast<OrvikLightingStyle*>(styles.swatches().at(int(i)));
            EXPECT_EQ(cellOf(style), c.cells[i]) << c.names[i];
            EXPECT_EQ(style->getStyleScene()->getMemberCount(kMemberTypeLight),
                      c.lightCounts[i])
                << c.names[i];
        }
    }
}

TEST_F(LightManagersTest, ADamagedLightingStyleLeavesTheOthersLoading) {
    addLightingStyle("Studio", 3, 0.9f);
    addLightingStyle("Dusk", 2, 0.3f);
    addLightingStyle("Noon", 4, 0.6f);
    std::string text = writeStyles("styles.lib");
    // Dusk's lights are cut out of its block: a style without lights.
    const size_t dusk = text.find("Name \"Dusk\"");
    const size_t sceneStart = text.find("begin SceneX", dusk);
    const size_t sceneEnd = text.find("end SceneX", sceneStart);
    ASSERT_NE(sceneEnd, std::string::npos);
    text = text.substr(0, sceneStart) + "begin SceneX\n begin LightX\n Intensity" +
           text.substr(sceneEnd);
    TestFolders::writeFile(folders.path("damaged.lib"), text);

    loadStyles("damaged.lib", true);
    EXPECT_EQ(names(styles.swatches()), (std::vector<std::string>{"Studio", "Noon"}));
}

// ---------------------------------------------------------------- applying lighting styles

// The document's default rig has seven lights; styles of more, as many and fewer.
TEST_F(LightManagersTest, ALightingStyleGivesTheSceneItsLightsByIndex) {
    const std::vector<std::string> sceneNames = lightNames(scene());
    const int sceneCount = int(sceneNames.size());
    ASSERT_GT(sceneCount, 1);
    for (int extra : {2, 0, -1}) {
        SCOPED_TRACE(extra);
        const std::string name = "Style" + std::to_string(extra + 1);
        OrvikLightingStyle* style = addLightingStyle(name.c_str(), sceneCount + extra, 0.8f);
        // A style light named like a scene light of another index steps aside.
        style->getStyleScene()->getMember(kMemberTypeLight, 1)->setName(sceneNames[0].c_str());
        const std::string sceneBefore = sceneText(scene());
        const std::string styleBefore = sceneText(*style->getStyleScene());

        styles.applyLightingStyle(style, &scene());
        if (extra < 0) {
            EXPECT_EQ(sceneText(scene()), sceneBefore) << "too few lights change nothing";
            EXPECT_EQ(sceneText(*style->getStyleScene()), styleBefore);
            continue;
        }
        EXPECT_EQ(lightNames(scene()), sceneNames) << "the scene's names stay";
        for (int i = 0; i < sceneCount; ++i) {
            LightX* light = lightAt(scene(), i);
            LightX* source = lightAt(*style->getStyleScene(), i);
            EXPECT_STREQ(source->getName(), light->getName());
            EXPECT_DOUBLE_EQ(light->getIntensity(), 0.5 + 0.1 * i);
            EXPECT_FLOAT_EQ(light->getColor()[1], 0.1f * float(i));
        }
        // The style's extra lights stay in the style.
        EXPECT_EQ(scene().getMemberCount(kMemberTypeLight), sceneCount);
        EXPECT_EQ(applyUndoSnapshot(scene()).firstType(), kMemberTypeLight);
        EXPECT_EQ(sceneText(scene()), sceneBefore) << "undo restores the lights";
    }
    // Nothing happens without a style or a scene.
    styles.applyLightingStyle(nullptr, &scene());
    styles.applyLightingStyle(static_cast<OrvikLightingStyle*>(styles.swatches().at(0)), nullptr);
}

TEST_F(LightManagersTest, AFrameRendersWithTheStylesLightsAndAgainAfterUndo) {
    auto* camera = dynamic_cast<CameraX*>(scene().findMember(kMemberTypeCamera, "dflt_cam"));
    ASSERT_NE(camera, nullptr);
    camera->setMode(Camera::LOOKAT);
    camera->setEye({0.0, 0.0, 400.0});
    camera->setTarget({0.0, 0.0, 0.0});
    ASSERT_NE(ObjectP::createSphereObject(&scene(), "Ball", 60.0), nullptr);
    ViewRenderParams params = sceneManager.getRenderer().params;
    params.renderMethod = 1;
    params.outputWidth = params.frameWidth = 48;
    params.outputHeight = params.frameHeight = 36;
    params.antiAliasLevel = 1;
    params.castShadows = 0;
    params.showGroundGrid = 0;
    auto render = [&] {
        std::unique_ptr<RasterImage> image = sceneManager.getRenderer().renderFrame(&scene(), params);
        EXPECT_NE(image, nullptr);
        std::vector<float> pixels;
        if (!image) return pixels;
        const float* data = static_cast<const float*>(image->getPixelData());
        pixels.assign(data, data + size_t(image->getWidth()) * size_t(image->getHeight()) * 4);
        return pixels;
    };
    // The sum of a channel over the frame.
    auto channel = [](const std::vector<float>& pixels, int c) {
        double sum = 0;
        for (size_t i = size_t(c); i < pixels.size(); i += 4)
            sum += pixels[i];
        return sum;
    };
    const std::vector<float> before = render();
    const std::string sceneBefore = sceneText(scene());

    // The document's own rig made a style, its lights turned pure red.
    auto* red = new OrvikLightingStyle(&scene(), &scene());
    ASSERT_TRUE(styles.swatches().add(red, -2, -2));
    for (int i = 0; i < red->getStyleScene()->getMemberCount(kMemberTypeLight); ++i) {
        const float colour[4] = {1, 0, 0, 1};
        lightAt(*red->getStyleScene(), i)->setColor(colour);
    }
    styles.applyLightingStyle(red, &scene());
    const std::vector<float> lit = render();
    ASSERT_EQ(lit.size(), before.size());
    EXPECT_GT(channel(lit, 0), 0.0);
    EXPECT_LT(channel(lit, 1), 0.5 * channel(before, 1)) << "green gone under red lights";
    EXPECT_NE(lit, before);

    applyUndoSnapshot(scene());
    EXPECT_EQ(sceneText(scene()), sceneBefore);
    EXPECT_EQ(render(), before);
}

// ---------------------------------------------------------------- drops and double clicks

TEST_F(LightManagersTest, TheEditedLightDroppedOntoASwatchLandsInFrontOfIt) {
    addLightSwatch("Key", 0.9f, 0.8);
    OrvikLightStyle* fill = addLightSwatch("Fill", 0.2f, 0.4);
    addLightSwatch("Rim", 0.5f, 0.6);
    // The Light Editor's holder: a document light being edited, not in the bin.
    LightX* edited = lightAt(scene(), 1);
    OrvikLightStyle holder(&scene(), *edited, kCopyShare);
    editing().setEditedLight(&holder);
    TestControl editor(SwatchControlView::kLightKind, &holder, -1, -1, false, true);
    TestControl fillCell(SwatchControlView::kLightKind, fill, 0, 1);

    SwatchControlView::setDraggedSwatch(&holder);
    EXPECT_EQ(lights.handleSwatchDrop(editor, &fillCell), 1);
    const std::string editedName = lightNames(lightBin()).back();
    EXPECT_EQ(names(lights.swatches()),
              (std::vector<std::string>{"Key", editedName, "Fill", "Rim"}));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(cellOf(lights.swatches().at(i)), (Cell{0, i}));
    EXPECT_EQ(holder.getBinRow(), OrvikStyle::kUnplaced) << "the holder stays the editor's";
    EXPECT_NE(lightBin().findMember(kMemberTypeLight, editedName.c_str()), edited);
}

TEST_F(LightManagersTest, DropsAmongLightSwatchesAndOntoTheEditor) {
    OrvikLightStyle* key = addLightSwatch("Key", 0.9f, 0.8);
    OrvikLightStyle* fill = addLightSwatch("Fill", 0.2f, 0.4);
    LightX* edited = lightAt(scene(), 1);
    edited->setVisible(false);
    OrvikLightStyle holder(&scene(), *edited, kCopyShare);
    editing().setEditedLight(&holder);
    TestControl editor(SwatchControlView::kLightKind, &holder, -1, -1, false, true);
    openAllEditingPanels();
    TestControl keyCell(SwatchControlView::kLightKind, key, 0, 0);
    TestControl emptyCell(SwatchControlView::kLightKind, nullptr, 1, 2);
    TestControl palette(SwatchControlView::kLightKind, fill, -1, -1, true);
    TestControl material(SwatchControlView::kMaterialKind, fill, 0, 1);

    // Refused: controls of another kind, and a drop onto the control showing the swatch.
    SwatchControlView::setDraggedSwatch(key);
    EXPECT_EQ(lights.handleSwatchDrop(material, &keyCell), 0);
    EXPECT_EQ(lights.handleSwatchDrop(keyCell, &material), 0);
    EXPECT_EQ(lights.handleSwatchDrop(keyCell, &keyCell), 0);

    // A double click gives the edited light the swatch's settings but not its on/off switch.
    const std::string before = sceneText(scene());
    announced();
    EXPECT_EQ(lights.handleSwatchDrop(keyCell, nullptr), 1);
    EXPECT_DOUBLE_EQ(edited->getIntensity(), 0.8);
    EXPECT_FALSE(edited->isVisibleInTree());
    // The editor and the preview learn that the edited light changed.
    EXPECT_TRUE(has(announced(), ChangeKind::appearance, edited));
    applyUndoSnapshot(scene());
    EXPECT_EQ(sceneText(scene()), before);

    // Dropped onto the editor's control: the same, and the marks are cleared.
    lights.swatches().selectSwatch(fill, false);
    SwatchControlView::setDraggedSwatch(fill);
    EXPECT_EQ(lights.handleSwatchDrop(keyCell, &editor), 1);
    EXPECT_DOUBLE_EQ(edited->getIntensity(), 0.4);
    EXPECT_EQ(lights.swatches().markedCount(), 0);

    // From a copying palette onto an empty cell: a copy with a light of its own, packed in.
    EXPECT_EQ(lights.handleSwatchDrop(palette, &emptyCell), 1);
    ASSERT_EQ(lights.swatches().count(), 3);
    OrvikStyle* copy = lights.swatches().at(2);
    EXPECT_NE(copy, fill);
    EXPECT_EQ(cellOf(copy), (Cell{0, 2}));
    EXPECT_NE(static_cast<OrvikLightStyle*>(copy)->getLight(), fill->getLight());
    EXPECT_EQ(lightBin().getMemberCount(kMemberTypeLight), 3);
    EXPECT_EQ(copy->getMark(), 1) << "the cell's new swatch alone is marked";
    EXPECT_EQ(lights.swatches().markedCount(), 1);

    // The edited light dropped onto an empty cell becomes a swatch of a copy of it.
    SwatchControlView::setDraggedSwatch(&holder);
    EXPECT_EQ(lights.handleSwatchDrop(editor, &emptyCell), 1);
    ASSERT_EQ(lights.swatches().count(), 4);
    auto* made = static_cast<OrvikLightStyle*>(lights.swatches().at(3));
    EXPECT_EQ(cellOf(made), (Cell{0, 3}));
    ASSERT_NE(made->getLight(), nullptr);
    EXPECT_EQ(made->getLight()->getScene(), &lightBin());
    EXPECT_DOUBLE_EQ(made->getLight()->getIntensity(), edited->getIntensity());
}

TEST_F(LightManagersTest, ADoubleClickedLightingStyleLightsTheDocument) {
    const int count = scene().getMemberCount(kMemberTypeLight);
    OrvikLightingStyle* studio = addLightingStyle("Studio", count, 0.7f);
    OrvikLightingStyle* dusk = addLightingStyle("Dusk", count, 0.2f);
    styles.swatches().selectSwatch(studio, false);
    TestControl studioCell(SwatchControlView::kLightingStyleKind, studio, 0, 0);
    TestControl duskCell(SwatchControlView::kLightingStyleKind, dusk, 1, 0);

    SwatchControlView::setDraggedSwatch(dusk);
    announced();
    EXPECT_EQ(styles.handleSwatchDrop(duskCell, nullptr), 1);
    EXPECT_FLOAT_EQ(lightAt(scene(), 0)->getColor()[0], 0.2f);
    EXPECT_EQ(styles.swatches().markedCount(), 0);
    const std::vector<ChangeNotice> applied = announced();
    EXPECT_TRUE(has(applied, ChangeKind::appearance)) << "the document's lights changed";
    EXPECT_TRUE(has(applied, ChangeKind::swatches));

    // Reordering: Dusk dropped onto Studio takes the first row.
    EXPECT_EQ(styles.handleSwatchDrop(duskCell, &studioCell), 1);
    EXPECT_EQ(names(styles.swatches()), (std::vector<std::string>{"Dusk", "Studio"}));
    EXPECT_EQ(cellOf(dusk), (Cell{0, 0}));
    EXPECT_EQ(cellOf(studio), (Cell{1, 0}));
    const std::vector<ChangeNotice> reordered = announced();
    EXPECT_TRUE(has(reordered, ChangeKind::swatches));
    EXPECT_FALSE(has(reordered, ChangeKind::appearance)) << "a reorder lights nothing";
}

}  // namespace light_managers_test
