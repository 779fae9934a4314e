// The Object Drawing panel's UI-state block: written and read back to the same text and fields,
// its written order and forms, the lines the preferences file leaves out, and damaged or unknown
// lines.

#include "app/panels/orvik_object_editor_panel_ui_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/views/tool_modes.h"
#include "core/command_io.h"
#include "core/scene_x.h"
#include "core/services.h"
#include "document/scene_manager.h"
#include "tests/support/keyword_blocks.h"

namespace object_editor_ui_state_test {

using EditorState = OrvikObjectEditorPanelUIState;

void expectSameEditorFields(const EditorState& a, const EditorState& b) {
    EXPECT_EQ(a.mode, b.mode);
    EXPECT_EQ(a.tool, b.tool);
    EXPECT_EQ(a.subTool, b.subTool);
    EXPECT_EQ(a.lastSubTools, b.lastSubTools);
    EXPECT_EQ(a.viewQuality, b.viewQuality);
    EXPECT_EQ(a.backgroundColor, b.backgroundColor);
    EXPECT_EQ(a.backgroundImage, b.backgroundImage);
    EXPECT_EQ(a.backgroundOpacity, b.backgroundOpacity);
    EXPECT_EQ(a.backgroundImageOn, b.backgroundImageOn);
    EXPECT_EQ(a.backgroundImageLocked, b.backgroundImageLocked);
    EXPECT_TRUE(a.backgroundImageTransform == b.backgroundImageTransform);
    EXPECT_EQ(a.colorScheme, b.colorScheme);
    EXPECT_EQ(a.selectedOpacity, b.selectedOpacity);
    EXPECT_EQ(a.unselectedOpacity, b.unselectedOpacity);
    EXPECT_EQ(a.insetLeft, b.insetLeft);
    EXPECT_EQ(a.insetRight, b.insetRight);
    EXPECT_EQ(a.insetTop, b.insetTop);
    EXPECT_EQ(a.insetBottom, b.insetBottom);
}

struct EditorStateCase {
    const char* name;
    int mode, tool, subTool;
    std::vector<int> lastSubTools;
    int scheme;
    double insetLeft, insetRight, insetTop, insetBottom;
    const char* image;
    Vector3 translate, rotate, scale;
};

const EditorStateCase kEditorStates[] = {
    {"the defaults", 0, 4, 4, {}, EditorState::kSchemeLight, 0.65, 1.0, 0.65, 1.0, "",
     {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {"the Arrow on points, medium paths", toolids::kObjectMode, toolids::kArrow,
     toolids::kPointSelect, {toolids::kPointSelect}, EditorState::kSchemeDefault, 0.5, 1.0, 0.5,
     1.0, "/pictures/face.png", {10, -4, 0}, {0, 0, 30}, {2, 2, 1}},
    {"the Pen with three remembered sub-tools, dark paths", toolids::kObjectMode, toolids::kPen,
     toolids::kPenAuto, {toolids::kCurveSelect, toolids::kPenConvert, toolids::kObjectSelect},
     EditorState::kSchemeDark, 0.0, 0.25, 0.1, 0.9, "a picture with blanks.jpg", {0.5, 0.25, 0},
     {0, 0, -90}, {0.125, 3, 1}},
    {"the Zoom in Camera mode, an inset beyond the canvas", toolids::kCameraMode, toolids::kZoom,
     toolids::kObjectSelect, {0, toolids::kSplitSub}, EditorState::kSchemeLight, -0.5, 1.5, 2.0,
     -1.0, "", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
};

TEST(OrvikObjectEditorPanelUIState, EveryStateReadsBackAsWritten) {
    for (const EditorStateCase& c : kEditorStates) {
        SCOPED_TRACE(c.name);
        EditorState written;
        written.mode = c.mode;
        written.tool = c.tool;
        written.subTool = c.subTool;
        written.lastSubTools = c.lastSubTools;
        written.colorScheme = c.scheme;
        written.insetLeft = c.insetLeft;
        written.insetRight = c.insetRight;
        written.insetTop = c.insetTop;
        written.insetBottom = c.insetBottom;
        written.backgroundImage = c.image;
        written.backgroundImageTransform.setTranslate(c.translate);
        written.backgroundImageTransform.setRotate(c.rotate);
        written.backgroundImageTransform.setScale(c.scale);
        written.viewQuality = 0;
        written.backgroundColor = {0.1f, 0.2f, 0.3f, 0.4f};
        written.backgroundOpacity = 0.6;
        written.backgroundImageLocked = true;
        written.selectedOpacity = 0.3;
        written.unselectedOpacity = 0.05;
        const std::string text = blockText(written);
        EditorState read;
        EXPECT_EQ(readBlockLines(blockLines(text), read), 0) << text;
        expectSameEditorFields(read, written);
        EXPECT_EQ(blockText(read), text);
    }
}

TEST(OrvikObjectEditorPanelUIState, TheBlockIsWrittenInItsOrderAndForms) {
    EditorState state;
    state.mode = toolids::kObjectMode;
    state.tool = toolids::kPen;
    state.subTool = toolids::kPenSub;
    state.lastSubTools = {toolids::kPointSelect, -1};
    state.colorScheme = EditorState::kSchemeDefault;
    const std::string text = blockText(state);
    EXPECT_EQ(text.rfind("begin OrvikObjectEditorPanelUIState\n", 0), 0u) << text;
    EXPECT_NE(text.find("end OrvikObjectEditorPanelUIState"), std::string::npos);
    const char* order[] = {"Mode \"Object\"\n",
                           "Tool \"Pen\"\n",
                           "SubTool \"PenSub\"\n",
                           "LastSubTool 0 \"PointSelect\"\n",
                           // An id without a keyword is written as an empty word.
                           "LastSubTool 1 \"\"\n",
                           "ViewQuality 2\n",
                           "BackgroundColor 0.9 0.9 0.9 1\n",
                           "BackgroundOpacity 1\n",
                           "BackgroundImage \"\"\n",
                           "BackgroundImageOn 1\n",
                           "BackgroundImageLocked 0\n",
                           "BackgroundImageTransform\n",
                           "\t0 0 0\n",
                           "\t1 1 1\n",
                           // Value 1 is written by its keyword, not by the menu's "Medium".
                           "ColorScheme Default\n",
                           "ColorSchemeSelectedOpacity 0.75\n",
                           "ColorSchemeUnselectedOpacity 0.25\n",
                           "InsetViewLeft 0.65\n",
                           "InsetViewRight 1\n",
                           "InsetViewTop 0.65\n",
                           "InsetViewBottom 1\n"};
    size_t at = 0;
    for (const char* line : order) {
        const size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << text;
        at = found + 1;
    }
    EXPECT_EQ(text.find("Thumbnail"), std::string::npos);
}

TEST(OrvikObjectEditorPanelUIState, UnknownNamesAndDamagedLinesKeepWhatWasThere) {
    struct LineCase {
        const char* name;
        const char* lines;
        int failures;
        int scheme, tool;
        std::vector<int> lastSubTools;
    };
    const LineCase cases[] = {
        // Scheme names are exact: another spelling leaves the scheme as it was.
        {"a scheme named in lower case", "ColorScheme Dark\nColorScheme light\n", 0,
         EditorState::kSchemeDark, 4, {}},
        {"a scheme of no name", "ColorScheme Medium\n", 0, EditorState::kSchemeLight, 4, {}},
        // A tool keyword that names no tool reads as Tumble.
        {"a tool of no name", "Tool \"Pen\"\nTool \"Quill\"\n", 0, EditorState::kSchemeLight, 4,
         {}},
        // Skipped entries are 0; lines in any order fill their own index.
        {"a skipped index", "LastSubTool 2 \"PenAdd\"\nLastSubTool 0 \"CurveSelect\"\n", 0,
         EditorState::kSchemeLight, 4, {toolids::kCurveSelect, 0, toolids::kPenAdd}},
        // An index no shelf has is refused rather than grown to.
        {"negative and huge indexes",
         "LastSubTool 1 \"PenAdd\"\nLastSubTool -1 \"PenSub\"\nLastSubTool 2000000000 \"PenSub\"\n",
         2, EditorState::kSchemeLight, 4, {0, toolids::kPenAdd}},
        {"numbers that are no numbers",
         "InsetViewLeft wide\nBackgroundImageTransform 1 2 3 4 5 6 x 8 9 10 11 12\n", 2,
         EditorState::kSchemeLight, 4, {}},
        // A keyword of no record is passed over quietly; the lines after it are still read.
        {"an unknown keyword", "ViewSplit 3\nColorScheme Dark\n", 0, EditorState::kSchemeDark, 4,
         {}},
        // An end line naming another class does not end the block.
        {"another class's end", "end Orvik3DPanelUIState\nColorScheme Dark\n", 1,
         EditorState::kSchemeDark, 4, {}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        EditorState read;
        EXPECT_EQ(
            readBlockLines(std::string(c.lines) + "end OrvikObjectEditorPanelUIState\n", read),
            c.failures);
        EXPECT_EQ(read.colorScheme, c.scheme);
        EXPECT_EQ(read.tool, c.tool);
        EXPECT_EQ(read.lastSubTools, c.lastSubTools);
        EditorState defaults;
        EXPECT_EQ(read.insetLeft, defaults.insetLeft);
        EXPECT_TRUE(read.backgroundImageTransform == defaults.backgroundImageTransform);
    }
}

// The scene manager whose document scene the writer asks about.
class EditorStateSceneManager : public SceneManagerServices {
  public:
    explicit EditorStateSceneManager(OrvikSceneManager& manager) : manager_(manager) {}
    OrvikSceneManager* sceneManager() override { return &manager_; }

  private:
    OrvikSceneManager& manager_;
};

TEST(OrvikObjectEditorPanelUIState, ThePreferencesFileGetsNoBackgroundPictureLines) {
    OrvikSceneManager manager;
    manager.setDocument(std::make_unique<SceneX>("Untitled"), nullptr);
    EditorStateSceneManager services(manager);
    ScopedService<SceneManagerServices> installed(services);
    EditorState state;
    state.backgroundImage = "/pictures/sky.png";
    state.backgroundImageOn = false;
    state.backgroundImageLocked = true;
    state.backgroundImageTransform.setTranslate({5, 6, 0});
    state.thumbnail = std::make_unique<vqPicture>(2, 2, 24);
    state.colorScheme = EditorState::kSchemeDark;
    EXPECT_NE(blockText(state).find("ThumbnailSize 2 2"), std::string::npos);
    manager.getDocumentScene()->setWritingPrefs(true);
    const std::string prefs = blockText(state);
    manager.getDocumentScene()->setWritingPrefs(false);
    for (const char* left : {"BackgroundImage", "Thumbnail", "BackgroundImageOn",
                             "BackgroundImageLocked", "BackgroundImageTransform"})
        EXPECT_EQ(prefs.find(left), std::string::npos) << left << " in\n" << prefs;
    EXPECT_NE(prefs.find("ColorScheme Dark\n"), std::string::npos) << prefs;
    // Read back, the picture's fields keep their defaults.
    EditorState read;
    EXPECT_EQ(readBlockLines(blockLines(prefs), read), 0);
    EditorState defaults;
    EXPECT_EQ(read.backgroundImage, defaults.backgroundImage);
    EXPECT_EQ(read.backgroundImageOn, defaults.backgroundImageOn);
    EXPECT_EQ(read.backgroundImageLocked, defaults.backgroundImageLocked);
    EXPECT_TRUE(read.backgroundImageTransform == defaults.backgroundImageTransform);
    EXPECT_EQ(read.thumbnail, nullptr);
    EXPECT_EQ(read.colorScheme, EditorState::kSchemeDark);
}

}  // namespace object_editor_ui_state_test
