// The scene-settings block: what it writes in each mode reads back into the same bytes, and each
// line that limits, refuses or ignores its value does so.

#include "document/scene_settings_block.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "animation/anim_globals.h"
#include "core/command_io.h"
#include "core/global_mem_block.h"
#include "core/mem_cmd_io.h"
#include "core/scene_x.h"
#include "core/undo_history.h"
#include "tests/support/user_messages_recorder.h"
#include "document/scene_manager.h"
#include "objects/base/object.h"
#include "render/scene_ray_query.h"
#include "render/scene_renderer.h"
#include "tests/document/document_test_classes.h"
#include "text/orvik_text_manager.h"

namespace {

using MessageLog = UserMessagesRecorder;

// The application side: a text manager, messages kept. (The preferences are each manager's.)
class FakeServices : public SceneManagerServices {
  public:
    OrvikTextManager* textManager() override { return &text; }

    OrvikTextManager text;
    MessageLog log;
    std::vector<std::string>& messages = log.messages;
};

// The program-wide values the block sets, back at their defaults (before and after each test, so
// nothing leaks between tests or hides a value the reader failed to set).
void resetProgramWide() {
    setMaxRayDepth(2);
    setDefaultHardShadingAngle(40.0);
}

class SceneSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        registerDocumentTestClasses();  // documents hold their animation globals
        resetProgramWide();
    }
    void TearDown() override { resetProgramWide(); }
};

std::string writeSettings(OrvikSceneManager& manager) {
    GlobalMemBlock block;
    MemCmdIO io(nullptr);
    io.setOutputBlock(&block);
    EXPECT_EQ(manager.writeCommands(io), 0);
    return std::string(static_cast<const char*>(block.data()), size_t(io.outputEnd()));
}

// Runs the text through the manager's keyword table: the first failure's code (0 when none) and
// the stream's first message.
struct ReadResult {
    int result = 0;
    std::string firstError;
};
ReadResult readSettings(OrvikSceneManager& manager, const std::string& text) {
    MemCmdIO io(&manager);
    io.setInputBytes(text.data(), int64_t(text.size()));
    ReadResult read;
    read.result = runCommands(io, 0, [&](const char* message) {
        if (read.firstError.empty()) read.firstError = message;
    });
    return read;
}

// A manager whose every kind of setting is away from its default.
void changeEverything(OrvikSceneManager& manager, FakeServices& services) {
    manager.viewerMode = OrvikSceneManager::kViewerModeLight;
    manager.viewerTool = 11;
    manager.objectAxisMode = true;
    manager.multiThreadedRendering = false;
    manager.advancedAnimationWindow = true;
    manager.outerWindowX = -40;
    manager.outerWindowY = 12;
    manager.outerWindowWidth = 1200;
    manager.outerWindowHeight = 900;
    manager.innerWindowMaximized = true;
    manager.fragDialogX = 33;
    manager.fragDialogY = -7;
    manager.textDialogLastFontUsed = "Serif \"Bold\"";
    manager.textVariableBatchNumber = 3;
    manager.textVariableFile.setPath("/data/vars.txt", false);
    manager.textVariableBatches = {{"a", "b c"}, {"", "x"}};
    OrvikSceneRenderer& renderer = manager.getRenderer();
    ViewRenderParams& p = renderer.params;
    p.displayMode = 1;
    p.frameWidth = p.outputWidth = 720.5;
    p.frameHeight = p.outputHeight = 486;
    renderer.resolutionPreset = 2;
    p.renderMethod = 3;
    p.renderWhat = 2;
    p.fieldMode = 5;
    renderer.setPixelAspectPreset(3);
    renderer.renderDPI = 300.25;
    renderer.setAntiAliasPreset(11);
    p.alphaCheckers = p.titleSafe = p.twelveFieldGrid = 1;
    p.flattenOnBackground = 1;
    p.castShadows = 0;
    p.transparentShadows = p.rayTraceShadows = 1;
    p.shadowRays = 64;
    p.ambientOcclusion = 3;
    p.ambientRays = 32;
    p.ambientDistance = 0.1;
    p.ambientDarkness = 1.0 / 3.0;
    p.displayPathType = 5;
    p.backgroundColor = ColorF{0.1f, 0.2f, 0.3f, 1.0f};
    p.useBackgroundImage = 1;
    p.backgroundOpacity = 0.7;
    if (auto* globals = dynamic_cast<AnimGlobals*>(manager.getDocumentScene()->getAnimGlobals())) {
        globals->setMotionBlurPasses(4);
        globals->setMotionBlurShutter(90.5);
    }
    Preferences& prefs = manager.preferences();
    prefs.maxBounces = 5;
    prefs.maxShadowBounces = 3;
    prefs.defaultGroup = 2;
    prefs.shadowQuality = 2048;
    prefs.duplicationOffset = {1.5, -2.25, 1e-7};
    prefs.groundPlane = false;
    prefs.groundPlaneLevel = -30;
    prefs.shaderTextureWidth = 128;
    prefs.shaderTextureHeight = 64;
    prefs.numberUndos = 12;
    prefs.advancedGLLighting = true;
    prefs.showTexturesSetup = true;
    prefs.saveMode = true;
    prefs.hardShadingAngle = 33.3;
    prefs.realtimeSliders = false;
    prefs.alertUsersOfOffscreenWindows = false;
    prefs.doIAlertAboutTweaks = false;
    prefs.showToolTips = false;
    prefs.showNativeFonts = false;
    prefs.saveRenderLogs = true;
    prefs.recentProjects = {"/home/a/one.vqa", "/home/a/two words.vqa"};
    manager.switches.reflectivityBlendMode = 5;
    manager.switches.timelineSync = false;
    manager.switches.gradientEditorPos = 2;
    p.glShading.GLSLShadowOffset = 2.5f;
    p.glShading.DraftGLShaders = false;
    p.glShading.FinalGLShaderShadows = false;
    services.text.setTextDialogPos(20, 30);
    services.text.setTextDialogSize(640, 480);
}

// Writes a changed manager in the mode, reads the text into a fresh manager and fresh program-wide
// values, and writes that: the texts must be the same bytes.
void expectRoundTrip(bool prefsMode) {
    std::string first;
    {
        FakeServices services;
        ScopedService<SceneManagerServices> scoped(services);
        OrvikSceneManager manager;
        manager.setDocument(std::make_unique<SceneX>(), nullptr);
        changeEverything(manager, services);
        manager.getDocumentScene()->setWritingPrefs(prefsMode);
        first = writeSettings(manager);
    }
    resetProgramWide();
    FakeServices services;
    ScopedService<SceneManagerServices> scoped(services);
    OrvikSceneManager manager;
    const ReadResult read = readSettings(manager, first);
    ASSERT_EQ(read.result, 0) << read.firstError;
    EXPECT_EQ(read.firstError, "");
    ASSERT_NE(manager.getDocumentScene(), nullptr);
    manager.getDocumentScene()->setWritingPrefs(prefsMode);
    EXPECT_EQ(writeSettings(manager), first);
}

TEST_F(SceneSettingsTest, ProjectModeReadsBackIntoIdenticalBytes) {
    expectRoundTrip(false);
}

TEST_F(SceneSettingsTest, PreferencesModeReadsBackIntoIdenticalBytes) {
    expectRoundTrip(true);
}

// Which lines each mode writes.
TEST_F(SceneSettingsTest, EachModeWritesItsOwnLines) {
    FakeServices services;
    ScopedService<SceneManagerServices> scoped(services);
    OrvikSceneManager manager;
    manager.setDocument(std::make_unique<SceneX>(), nullptr);
    manager.preferences().recentProjects = {"/p.vqa"};
    manager.textVariableBatches = {{"a"}};
    const std::string project = writeSettings(manager);
    manager.getDocumentScene()->setWritingPrefs(true);
    const std::string prefs = writeSettings(manager);

    struct Case {
        const char* line;  // the start of a line
        bool inProject;
        bool inPrefs;
    };
    const Case cases[] = {
        {"Version \"Dravolenter (Win 32-Bit) v6.1.0\"", true, false},
        {"ViewerMode \"CAMERA\"", true, true},
        {"NumShadowRays \"36\"", true, false},
        {"ReflectivityBlendingStyle Normal", false, false},
        {"MotionBlurPasses", true, false},
        {"MaxBounces 2", true, false},
        {"UseBackgroundMedia 0", true, true},
        {"CompBackgroundMedia 0", false, true},
        {"BackgroundMediaOpacity", true, false},
        {"ShaderTextureWidth 256", false, true},
        {"ShowToolTips 1", false, true},
        {"TimelineSync 1", false, true},
        {"MultiThreadedRendering 1", true, false},
        {"TextVariableFileBatch \"a\"", true, false},
        {"RecentProject \"/p.vqa\"", false, true},
        {"HardShadingAngle \"40\"", true, true},
        {"FragDialogPos 0 0", true, true},
        {"OuterWindowPos", false, false},  // no size stored
        {"InnerWindowState", false, false},
        {"begin SceneX", true, true},
        {"begin AnimGlobals", false, true},  // unchanged globals stay out of a project
        {"begin CameraX", false, false},  // the empty document has no camera
    };
    // A line of the text, at any indentation.
    auto hasLine = [](const std::string& text, const char* line) {
        for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) {
            if (at == 0 || text[at - 1] == '\n' || text[at - 1] == ' ') return true;
        }
        return false;
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hasLine(project, c.line), c.inProject) << c.line << "\n" << project;
        EXPECT_EQ(hasLine(prefs, c.line), c.inPrefs) << c.line << "\n" << prefs;
    }
    // The preferences file carries only the animation globals of the scene.
    EXPECT_NE(prefs.find("begin SceneX\n begin AnimGlobals"), std::string::npos) << prefs;
    // The default blend mode is Add.
    EXPECT_NE(project.find("\nReflectivityBlendingStyle Add\n"), std::string::npos);
}

// Each line that changes, refuses or ignores what it reads. The setup runs first; a failing line
// gives -1 and the stream's message about the command.
struct LineCase {
    const char* name;
    const char* text;
    int result;  // 0, or -1 for a line that fails (at the end of the input the read just ends)
    std::function<void(OrvikSceneManager&)> setup;
    std::function<bool(OrvikSceneManager&, FakeServices&)> check;
};

TEST_F(SceneSettingsTest, LinesClampRefuseOrIgnoreTheirValues) {
    auto params = [](OrvikSceneManager& m) -> ViewRenderParams& { return m.getRenderer().params; };
    const LineCase cases[] = {
        {"RenderMethod 0 becomes 1", "RenderMethod 0\n", 0,
         [&](OrvikSceneManager& m) { params(m).renderMethod = 3; },
         [&](OrvikSceneManager& m, FakeServices&) { return params(m).renderMethod == 1; }},
        {"RenderMethod -2 becomes 1", "RenderMethod -2\n", 0,
         [&](OrvikSceneManager& m) { params(m).renderMethod = 2; },
         [&](OrvikSceneManager& m, FakeServices&) { return params(m).renderMethod == 1; }},
        {"RenderFields 0 becomes 4", "RenderFields 0\n", 0,
         [&](OrvikSceneManager& m) { params(m).fieldMode = 5; },
         [&](OrvikSceneManager& m, FakeServices&) { return params(m).fieldMode == 4; }},
        {"RenderWhat below 1 becomes 1", "RenderWhat -7\n", 0,
         [&](OrvikSceneManager& m) { params(m).renderWhat = 3; },
         [&](OrvikSceneManager& m, FakeServices&) { return params(m).renderWhat == 1; }},
        {"PixelAspect 0 selects preset 1", "PixelAspect 0\n", 0,
         [](OrvikSceneManager& m) { m.getRenderer().setPixelAspectPreset(4); },
         [&](OrvikSceneManager& m, FakeServices&) { return params(m).pixelAspect == 1.0; }},
        {"PixelAspect 9 leaves the aspect", "PixelAspect 9\n", 0,
         [](OrvikSceneManager& m) { m.getRenderer().setPixelAspectPreset(3); },
         [](OrvikSceneManager& m, FakeServices&) { return m.getRenderer().getPixelAspectPreset() == 3; }},
        {"OuterWindowPos keeps a coordinate at -20000", "OuterWindowPos -20000 30\n", 0,
         [](OrvikSceneManager& m) { m.outerWindowX = 77; },
         [](OrvikSceneManager& m, FakeServices&) {
             return m.outerWindowX == 77 && m.outerWindowY == 30 && m.restoreOuterWindow;
         }},
        {"OuterWindowSize truncates", "OuterWindowSize 800.9 600.2\n", 0, nullptr,
         [](OrvikSceneManager& m, FakeServices&) {
             return m.outerWindowWidth == 800 && m.outerWindowHeight == 600;
         }},
        {"OuterWindowPos beyond an integer keeps both", "OuterWindowPos 1e30 5\n", 0,
         [](OrvikSceneManager& m) { m.outerWindowX = 1; m.outerWindowY = 2; },
         [](OrvikSceneManager& m, FakeServices&) {
             return m.outerWindowX == 1 && m.outerWindowY == 2 && !m.restoreOuterWindow;
         }},
        {"FragDialogPos beyond an integer keeps both", "FragDialogPos nan 1e300\n", 0,
         [](OrvikSceneManager& m) { m.setFragDialogPos(4, 5); },
         [](OrvikSceneManager& m, FakeServices&) { return m.fragDialogX == 4 && m.fragDialogY == 5; }},
        {"TextDialogPos goes to the text manager", "TextDialogPos 12.7 -3\n", 0, nullptr,
         [](OrvikSceneManager&, FakeServices& s) {
             int x = 0, y = 0;
             s.text.getTextDialogPos(x, y);
             return x == 12 && y == -3;
         }},
        {"InnerWindowState takes any word", "InnerWindowState NORMAL\n", 0, nullptr,
         [](OrvikSceneManager& m, FakeServices&) { return m.innerWindowMaximized; }},
        {"ReflectivityBlendingStyle by name", "ReflectivityBlendingStyle SoftLight\n", 0, nullptr,
         [](OrvikSceneManager& m, FakeServices&) { return m.switches.reflectivityBlendMode == 5; }},
        {"ReflectivityBlendingStyle unknown is Normal", "ReflectivityBlendingStyle Dodge\n", 0,
         nullptr,
         [](OrvikSceneManager& m, FakeServices&) { return m.switches.reflectivityBlendMode == 1; }},
        {"CompBackgroundMedia 0 leaves the image shown",
         "UseBackgroundMedia 1\nCompBackgroundMedia 0\n", 0, nullptr,
         [&](OrvikSceneManager& m, FakeServices&) { return params(m).useBackgroundImage == 1; }},
        {"CompBackgroundMedia 1 shows the image", "UseBackgroundMedia 0\nCompBackgroundMedia 1\n",
         0, nullptr,
         [&](OrvikSceneManager& m, FakeServices&) { return params(m).useBackgroundImage == 1; }},
        {"HighQualityGLTextures 0 still turns them on", "HighQualityGLTextures 0\n", 0,
         [&](OrvikSceneManager& m) { params(m).highQualityGLTextures = 0; },
         [&](OrvikSceneManager& m, FakeServices&) {
             return params(m).highQualityGLTextures == 1 && m.preferences().highQualityGLTextures;
         }},
        {"TextVariableFile empties the batches",
         "TextVariableFileBatch \"a\tb\"\nTextVariableFile \"C:\\vars\\list.txt\"\n"
         "TextVariableFileBatch \"c\"\n",
         0, nullptr,
         [](OrvikSceneManager& m, FakeServices&) {
             return m.getTextVariableBatchCount() == 1 && m.textVariableBatches[0][0] == "c" &&
                    m.textVariableFile == "C:/vars/list.txt";
         }},
        {"TextVariableFile keeps a long path whole",
         "TextVariableFile \"/vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv/wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww/xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx/list.txt\"\n", 0, nullptr,
         [](OrvikSceneManager& m, FakeServices&) {
             return m.textVariableFile.length() == 312 &&
                    m.textVariableFile == "/vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv/wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww/xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx/list.txt";
         }},
        {"TextVariableFileBatch splits at tabs", "TextVariableFileBatch \"a\t\tb\"\n", 0, nullptr,
         [](OrvikSceneManager& m, FakeServices&) {
             const auto& batch = m.textVariableBatches.at(0);
             return batch.size() == 3 && batch[0] == "a" && batch[1] == "" && batch[2] == "b";
         }},
        {"RecentProject converts and stops at ten",
         "RecentProject \"C:\\p\\0.vqa\"\nRecentProject 1\nRecentProject 2\nRecentProject 3\n"
         "RecentProject 4\nRecentProject 5\nRecentProject 6\nRecentProject 7\nRecentProject 8\n"
         "RecentProject 9\nRecentProject 10\n",
         0, nullptr,
         [](OrvikSceneManager& m, FakeServices&) {
             return m.preferences().recentProjects.size() == 10 && m.preferences().recentProjects[0] == "C:/p/0.vqa" &&
                    m.preferences().recentProjects[9] == "9";
         }},
        {"NumberUndos sets the preference and the history, within its limit",
         "NumberUndos 2000000000\n", 0,
         [](OrvikSceneManager& m) { m.setDocument(std::make_unique<SceneX>(), nullptr); },
         [](OrvikSceneManager& m, FakeServices&) {
             return m.preferences().numberUndos == 2000000000 &&
                    m.getDocumentScene()->getUndoHistory()->getDepth() == kMaxUndoLevels;
         }},
        {"MotionBlurShutter goes to the renderer as a fraction", "MotionBlurShutter 90\n", 0,
         nullptr, [&](OrvikSceneManager& m, FakeServices&) { return params(m).motionBlurShutter == 0.25; }},
        {"GroundPlane sets flag and level", "GroundPlane 0 -12\n", 0, nullptr,
         [&](OrvikSceneManager& m, FakeServices&) {
             return !m.preferences().groundPlane && m.preferences().groundPlaneLevel == -12 &&
                    params(m).showGroundGrid == 0 && params(m).groundGridHeight == -12.0;
         }},
        {"ShadowQuality sets preference and renderer", "ShadowQuality \"256\"\n", 0, nullptr,
         [&](OrvikSceneManager& m, FakeServices&) {
             return m.preferences().shadowQuality == 256 && params(m).shadowMapSize == 256;
         }},
        {"A value that is no number leaves the setting", "NumShadowRays many\nRenderDPI x\n", 0,
         nullptr, [&](OrvikSceneManager& m, FakeServices&) {
             return params(m).shadowRays == 36 && m.getRenderer().renderDPI == 72.0;
         }},
        {"A number too large for its field is refused", "NumShadowRays 99999999999\n", 0, nullptr,
         [&](OrvikSceneManager& m, FakeServices&) { return params(m).shadowRays == 36; }},
        {"Ignored lines read their values", "ShowPaths 3\nBlurRadius 2.5\nOptionsWindowPos 1 2\nViewerTool PICK\n",
         0, nullptr, [](OrvikSceneManager& m, FakeServices&) { return m.viewerTool == 12; }},
        {"DoIMentionWebUpdates is read and ignored", "DoIMentionWebUpdates 0\n", 0, nullptr,
         [](OrvikSceneManager& m, FakeServices&) { return m.preferences().doIMentionWebUpdates; }},
        {"MultiThreadedRendering read later sets it", "MultiThreadedRendering 0\n", 0, nullptr,
         [](OrvikSceneManager& m, FakeServices&) { return !m.multiThreadedRendering; }},
        {"ViewerMode outside the list fails", "ViewerMode SIDEWAYS\n", -1, nullptr,
         [](OrvikSceneManager& m, FakeServices&) { return m.viewerMode == 0; }},
        {"ViewerTool outside the list fails", "ViewerTool tumble\n", -1, nullptr,
         [](OrvikSceneManager& m, FakeServices&) { return m.viewerTool == 4; }},
        {"RecentProject without its value fails", "RecentProject", -1, nullptr,
         [](OrvikSceneManager& m, FakeServices&) { return m.preferences().recentProjects.empty(); }},
        {"LastVersionCheck with two values fails", "LastVersionCheck 1 2", -1, nullptr, nullptr},
        {"end of another class fails", "end SceneX\n", -1, nullptr, nullptr},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        resetProgramWide();
        FakeServices services;
        ScopedService<SceneManagerServices> scoped(services);
        OrvikSceneManager manager;
        if (c.setup) c.setup(manager);
        const ReadResult read = readSettings(manager, c.text);
        if (c.result == 0) {
            EXPECT_EQ(read.result, 0) << read.firstError;
            EXPECT_EQ(read.firstError.find("Error processing"), std::string::npos) << read.firstError;
        } else {
            EXPECT_NE(read.firstError.find("Error processing scene command <<"), std::string::npos)
                << read.firstError;
        }
        if (c.check) {
            EXPECT_TRUE(c.check(manager, services));
        }
    }
}

TEST_F(SceneSettingsTest, ProgramWideSwitchesTakeEffectWhileReading) {
    FakeServices services;
    ScopedService<SceneManagerServices> scoped(services);
    OrvikSceneManager manager;
    readSettings(manager,
                 "MaxBounces 7\nSaveMode 1\nHardShadingAngle \"12.5\"\nDraftGLShaders off\n"
                 "GLSLShadowOffset 3.5\nRenderShadows 0\nShowToolTips 0\nTimelineSync 0\n"
                 "ShaderTextureWidth 512\nMaxShadowBounces 4\n");
    EXPECT_EQ(getMaxRayDepth(), 7);
    EXPECT_TRUE(manager.preferences().saveMode);
    EXPECT_EQ(getDefaultHardShadingAngle(), 12.5);
    EXPECT_FALSE(manager.getRenderer().params.glShading.DraftGLShaders);
    EXPECT_EQ(manager.getRenderer().params.glShading.GLSLShadowOffset, 3.5f);
    EXPECT_EQ(manager.getRenderer().params.castShadows, 0);
    EXPECT_FALSE(manager.preferences().showToolTips);
    EXPECT_FALSE(manager.switches.timelineSync);
    EXPECT_EQ(manager.preferences().shaderTextureWidth, 512);
    EXPECT_EQ(manager.preferences().maxShadowBounces, 4);
}

// The switches are the manager's: a second manager reads its own file and keeps its own values.
TEST_F(SceneSettingsTest, EachManagerKeepsItsOwnSwitches) {
    FakeServices services;
    ScopedService<SceneManagerServices> scoped(services);
    OrvikSceneManager first;
    OrvikSceneManager second;
    readSettings(first, "ReflectivityBlendingStyle SoftLight\nTimelineSync 0\nGradientEditorPos 3\n");
    EXPECT_EQ(first.switches.reflectivityBlendMode, 5);
    EXPECT_FALSE(first.switches.timelineSync);
    EXPECT_EQ(first.switches.gradientEditorPos, 3);
    EXPECT_EQ(second.switches, ProgramSwitches{});
    for (OrvikSceneManager* manager : {&first, &second})
        manager->setDocument(std::make_unique<SceneX>(), nullptr);
    EXPECT_NE(writeSettings(first).find("ReflectivityBlendingStyle SoftLight\n"), std::string::npos);
    EXPECT_NE(writeSettings(second).find("ReflectivityBlendingStyle Add\n"), std::string::npos);
}

TEST_F(SceneSettingsTest, VersionLinesRecordTheWriterAndWarnOfNewerFiles) {
    struct Case {
        const char* banner;
        bool readingPrefs;
        int major;
        bool olderFile;
        bool legacy;
        const char* message;  // the start of the message shown, or null for none
    };
    const Case cases[] = {
        {"Dravolenter (Win 32-Bit) v6.1.0", false, 6, false, false, nullptr},
        {"Dravolenter (Win 32-Bit) v5.0.2", false, 5, true, false, nullptr},
        {"Dravolenter (Win 32-Bit) v7.0.0", false, 7, false, false, "\rFile version error."},
        {"Dravolenter (Win 32-Bit) v7.0.0", true, 7, false, false, "\rPrefs file version error."},
        {"Other (Mac 64-Bit) v9.0.0", false, 9, false, false, nullptr},
        {"Orvikalunde Win 2.5", false, 0, true, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.banner);
        FakeServices services;
        ScopedService<SceneManagerServices> scoped(services);
        OrvikSceneManager manager;
        manager.readingPrefs = c.readingPrefs;
        readSettings(manager, std::string("Version \"") + c.banner + "\"\n");
        EXPECT_EQ(manager.version.major, c.major);
        EXPECT_EQ(manager.olderFile, c.olderFile);
        EXPECT_EQ(manager.legacyBanner, c.legacy);
        EXPECT_EQ(manager.legacyBannerText == c.banner, c.legacy);
        if (c.message) {
            ASSERT_EQ(services.messages.size(), 1u);
            EXPECT_EQ(services.messages[0].rfind(c.message, 0), 0u) << services.messages[0];
        } else {
            EXPECT_TRUE(services.messages.empty());
        }
    }
}

TEST_F(SceneSettingsTest, ParsedBannerGivesEveryPartOfTheRecord) {
    VersionRecord record;
    EXPECT_FALSE(parseVersionBanner(makeVersionBanner().c_str(), record));
    EXPECT_STREQ(record.productName.c_str(), "Dravolenter");
    EXPECT_STREQ(record.platformWord.c_str(), "Win");
    EXPECT_STREQ(record.bitnessWord.c_str(), "32-Bit");
    EXPECT_EQ(record.minor, 1);
    EXPECT_EQ(record.revision, 0);
    // Damaged banners give what they hold and never read outside the text.
    for (const char* banner : {"", "(", ")", ") v", "x (a) v1", "()()", "Orvikalunde"}) {
        VersionRecord damaged;
        parseVersionBanner(banner, damaged);
        EXPECT_EQ(damaged.major, banner == std::string("x (a) v1") ? 1 : 0) << banner;
    }
}

}  // namespace
