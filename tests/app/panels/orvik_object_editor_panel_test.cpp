// The Object Drawing panel on the headless window layer over a real scene manager: its parts as
// built and laid out at every size, the drawing cameras it makes, the tool keys (through the
// program's keymap and commands, in a context as the frame window gives it), following the
// selection by refresh kind, and its UI state captured and applied.

#include "app/panels/orvik_object_editor_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "app/command_lists/command_lists.h"
#include "app/commands/command_registry.h"
#include "app/commands/keymap.h"
#include "app/commands/ui_context.h"
#include "app/services/app_shell_services.h"
#include "app/views/multi_scene_view.h"
#include "app/views/orvik_scene_view_profile.h"
#include "app/views/orvik_scene_view_vector.h"
#include "app/views/split_layout.h"
#include "app/views/tool_shelf.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "document/scene_manager.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "profiles/input_profile2.h"
#include "profiles/profile_i.h"
#include "tests/document/document_test_classes.h"
#include "tests/support/user_messages_recorder.h"
#include "tests/toolkit/toolkit_fixture.h"

namespace object_editor_panel_test {

using EditorState = OrvikObjectEditorPanelUIState;
using Panel = OrvikObjectEditorPanel;

vqRect windowRect(const vqWindow* window) {
    vqRect rect;
    window->getRect(rect);
    return rect;
}

class OrvikObjectEditorPanelTest : public tktest::ControlHostTest {
  protected:
    static void SetUpTestSuite() { registerDocumentTestClasses(); }
    void SetUp() override {
        ControlHostTest::SetUp();
        installed_.emplace(appShell_);
        scenes = std::make_unique<OrvikSceneManager>();
        newDocument();
        panel = std::make_unique<Panel>(parent, *scenes);
        addProgramCommands(commands_);
        keys_.add(programKeyBindings());
        context_.commands = &commands_;
        context_.keys = &keys_;
        panel->setCommandContext(&context_);
        panel->setRect(vqRect(0, 0, 400, 367));
        panel->show();
    }
    void TearDown() override {
        panel.reset();
        scenes.reset();
        installed_.reset();
        ControlHostTest::TearDown();
    }
    void newDocument() {
        scenes->setDocument(std::unique_ptr<SceneX>(buildDefaultScene("Untitled", nullptr)),
                            nullptr);
    }
    SceneX& scene() { return *scenes->getDocumentScene(); }
    SceneMember* drawingCamera(const char* name) {
        return scene().findMember(kMemberTypeCamera, name);
    }
    // An extruded object with a one-path outline, made the selection without telling anyone.
    ObjectX* selectOutlinedObject(const char* name) {
        const std::string face = std::string(name) + " Face";
        new ProfileI(&scene(), face.c_str());
        auto* object = new ObjectX(&scene(), name);
        object->setFace(face.c_str());
        CompositeCurve2 path;
        Curve2 edges(Curve2::Linear);
        for (const Vector2& p : {Vector2{0, 0}, {50, 0}, {50, 50}, {0, 0}})
            edges.addPoint(p[0], p[1]);
        path.appendCurve(edges);
        path.updateConnections();
        object->getOutlineProfile()->getOutline()->appendComposite(path);
        scene().clearSelection(false);
        scene().addToSelection(object);
        return object;
    }
    bool press(int key) {
        vqEvent event;
        event.data = vqKeyData{key};
        return panel->onKeyDown(event);
    }
    // A key typed with the drawing view holding the keyboard.
    bool pressInCanvas(int key) {
        vqEvent event;
        event.data = vqKeyData{key};
        return panel->getCanvas()->onKeyDown(event);
    }
    ToolShelfState& tools() { return panel->getToolState(); }

    std::unique_ptr<OrvikSceneManager> scenes;
    std::unique_ptr<Panel> panel;

  private:
    AppShellServices appShell_;
    UserMessagesRecorder messages_;
    std::optional<ScopedService<vqShellServices>> installed_;
    CommandRegistry commands_;
    Keymap keys_;
    UiContext context_;
};

TEST_F(OrvikObjectEditorPanelTest, ThePanelHoldsItsShelfOverTheCanvasInTheHolder) {
    EXPECT_STREQ(panel->getTitle(), Panel::kTitle);
    EXPECT_EQ(std::string(panel->getDescription()).rfind("This panel lets you draw", 0), 0u);
    EXPECT_EQ(panel->getToolShelf()->getId(), Panel::kToolShelfId);
    EXPECT_EQ(panel->getMultiView()->getId(), Panel::kMultiViewId);
    EXPECT_EQ(panel->getCanvas()->getId(), Panel::kCanvasId);
    EXPECT_EQ(windowRect(panel->getToolShelf()), vqRect(0, 0, 400, OrvikToolShelf::kHeight));
    EXPECT_EQ(windowRect(panel->getMultiView()), vqRect(0, OrvikToolShelf::kHeight, 400, 367));
    // The canvas fills the holder; with no bevel to edit the bevel editor's pane is hidden.
    OrvikMultiSceneView& holder = *panel->getMultiView();
    ASSERT_EQ(holder.paneCount(), 2);
    EXPECT_EQ(holder.paneWindow(0), panel->getCanvas());
    EXPECT_EQ(holder.pane(0), nullptr);
    EXPECT_EQ(holder.paneWindow(1), panel->getEdgeView());
    EXPECT_EQ(panel->getEdgeView()->getId(), Panel::kEdgeViewId);
    EXPECT_EQ(holder.getLayoutMode(), splitlayout::kSingle);
    EXPECT_TRUE(panel->getEdgeView()->isHidden());
    const int holderHeight = 367 - OrvikToolShelf::kHeight;
    EXPECT_EQ(windowRect(panel->getCanvas()), vqRect(0, 0, 400, holderHeight));
    // A bevelled object brings it over the canvas's lower right corner, where the record's
    // default inset puts it; an object without a bevel takes it away again.
    new ProfileI(&scene(), "Edge");
    auto* edged = new ObjectXStyle(&scene(), "edged");
    edged->setPerimProfile("Edge");
    selectOutlinedObject("Bevelled")->setStyle("edged");
    panel->refreshPanel();
    EXPECT_EQ(holder.getLayoutMode(), splitlayout::kInset);
    EXPECT_FALSE(panel->getEdgeView()->isHidden());
    EXPECT_EQ(windowRect(panel->getCanvas()), vqRect(0, 0, 400, holderHeight));
    EXPECT_EQ(windowRect(panel->getEdgeView()),
              vqRect(int(0.65 * 400), int(0.65 * holderHeight), 400, holderHeight));
    selectOutlinedObject("Plain");
    panel->refreshPanel();
    EXPECT_EQ(holder.getLayoutMode(), splitlayout::kSingle);
    EXPECT_TRUE(panel->getEdgeView()->isHidden());
    // The outline is edited in Object mode, starting with the Arrow on points.
    EXPECT_EQ(tools().getMode(), toolids::kObjectMode);
    EXPECT_EQ(tools().getTool(), toolids::kArrow);
    EXPECT_EQ(tools().getSubTool(), toolids::kPointSelect);
    EXPECT_EQ(panel->getCanvas()->getCurrentTool(), toolids::kArrow);
    EXPECT_NE(drawingCamera(Panel::kCanvasCamera), nullptr);
    EXPECT_NE(drawingCamera(Panel::kEdgeCamera), nullptr);
}

TEST_F(OrvikObjectEditorPanelTest, DrawingCamerasAreMadeWhenMissingAndKeptWhenThere) {
    SceneMember* canvasCamera = drawingCamera(Panel::kCanvasCamera);
    const int cameras = scene().getMemberCount(kMemberTypeCamera);
    panel->updatePanel();
    panel->refreshPanel();
    EXPECT_EQ(drawingCamera(Panel::kCanvasCamera), canvasCamera);
    EXPECT_EQ(scene().getMemberCount(kMemberTypeCamera), cameras);
    // A document that came without them, before and after the panel's reset for it: even the
    // lightest refresh finds the canvas's camera missing and makes both.
    for (bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "reset for the document" : "refreshed only");
        newDocument();
        EXPECT_EQ(drawingCamera(Panel::kCanvasCamera), nullptr);
        if (reset) panel->updatePanel();
        else panel->refreshLayout();
        EXPECT_NE(drawingCamera(Panel::kCanvasCamera), nullptr);
        EXPECT_NE(drawingCamera(Panel::kEdgeCamera), nullptr);
    }
}

TEST_F(OrvikObjectEditorPanelTest, TheFullRefreshShowsTheSelectedOutlineTheLightOneDoesNot) {
    ObjectX* object = selectOutlinedObject("Drawn");
    panel->refreshLayout();
    EXPECT_EQ(panel->getCanvas()->getShownObject(), nullptr);
    panel->refreshPanel();
    EXPECT_EQ(panel->getCanvas()->getShownObject(), object);
    ObjectX* other = selectOutlinedObject("Other");
    panel->onObjectSelectionChanged();
    EXPECT_EQ(panel->getCanvas()->getShownObject(), other);
}

TEST_F(OrvikObjectEditorPanelTest, KeysChooseTheDrawingToolsAndPStepsThroughThePens) {
    struct KeyCase {
        int key;
        int tool, subTool;
    };
    const KeyCase keys[] = {
        {'p', toolids::kPen, toolids::kPenSub},        {'P', toolids::kPen, toolids::kPenAuto},
        {'p', toolids::kPen, toolids::kPenAdd},        {'v', toolids::kArrow, toolids::kCurveSelect},
        {'o', toolids::kArrow, toolids::kObjectSelect}, {'A', toolids::kArrow, toolids::kPointSelect},
        // A tool chosen for the first time comes with its first sub-tool.
        {'n', toolids::kPencil, toolids::kPencilSub},  {'c', toolids::kCorner, toolids::kBevelCorner},
        {'s', toolids::kShape, -1},                    {'x', toolids::kSplit, -1},
        {'h', toolids::kTrack, -1},                    {'z', toolids::kZoom, -1},
        // Back to the Pen: the sub-tool it was left on.
        {'p', toolids::kPen, toolids::kPenAdd},
    };
    for (const KeyCase& k : keys) {
        SCOPED_TRACE(std::string(1, char(k.key)));
        EXPECT_TRUE(press(k.key));
        EXPECT_EQ(tools().getTool(), k.tool);
        EXPECT_EQ(panel->getCanvas()->getCurrentTool(), k.tool);
        if (k.subTool >= 0) {
            EXPECT_EQ(tools().getSubTool(), k.subTool);
        }
    }
    // A key of no tool goes on to the parent and leaves the tool.
    press('q');
    EXPECT_EQ(tools().getTool(), toolids::kPen);
}

TEST_F(OrvikObjectEditorPanelTest, ACapturedStateIsTheStateAppliedAndKeepsWhatHasNoControl) {
    panel->selectTool(toolids::kPen, toolids::kPenConvert);
    panel->selectTool(toolids::kArrow, toolids::kCurveSelect);
    EditorState record;
    record.colorScheme = EditorState::kSchemeDark;
    record.insetLeft = 0.4;
    record.backgroundImage = "/pictures/face.png";
    panel->saveUIState(&record);
    EXPECT_EQ(record.mode, toolids::kObjectMode);
    EXPECT_EQ(record.tool, toolids::kArrow);
    EXPECT_EQ(record.subTool, toolids::kCurveSelect);
    EXPECT_EQ(record.lastSubTools.size(), tools().getRememberedSubToolCount());
    // The colour scheme, the inset and the picture have no control yet: they stay as they were.
    EXPECT_EQ(record.colorScheme, EditorState::kSchemeDark);
    EXPECT_EQ(record.insetLeft, 0.4);
    panel->syncUIState(&record);
    EXPECT_EQ(record.backgroundImage, "");

    // Another panel takes the record: the tool and every remembered sub-tool, which the Pen
    // then comes back with.
    Panel other(parent, *scenes);
    other.restoreUIState(&record);
    EXPECT_EQ(other.getToolState().getTool(), toolids::kArrow);
    EXPECT_EQ(other.getToolState().getSubTool(), toolids::kCurveSelect);
    EXPECT_EQ(other.getCanvas()->getCurrentSubTool(), toolids::kCurveSelect);
    EditorState again;
    other.saveUIState(&again);
    EXPECT_EQ(again.lastSubTools, record.lastSubTools);
    other.selectTool(toolids::kPen, -1);
    EXPECT_EQ(other.getToolState().getSubTool(), toolids::kPenConvert);
}

TEST_F(OrvikObjectEditorPanelTest, ARecordOfToolsAndViewsThePanelLacksChangesNothing) {
    // The defaults name Camera mode and the Tumble, which this shelf has not; the record's inset
    // is for the edge view, which shows only with a bevel.
    EditorState defaults;
    defaults.insetLeft = 0.0;
    defaults.insetRight = 1.0;
    defaults.lastSubTools = {-1, 4, 9999, toolids::kPenAdd};
    panel->restoreUIState(&defaults);
    EXPECT_EQ(tools().getMode(), toolids::kObjectMode);
    EXPECT_EQ(tools().getTool(), toolids::kArrow);
    EXPECT_EQ(tools().getSubTool(), toolids::kPointSelect);
    EXPECT_EQ(panel->getMultiView()->paneCount(), 2);
    EXPECT_EQ(windowRect(panel->getCanvas()), vqRect(0, 0, 400, 367 - OrvikToolShelf::kHeight));
    // Remembered entries that name no sub-tool leave a tool on the sub-tool it has.
    for (int tool : {toolids::kArrow, toolids::kPen, toolids::kPencil}) {
        panel->selectTool(tool, -1);
        EXPECT_EQ(tools().getTool(), tool);
        EXPECT_GE(tools().getSubTool(), toolids::kFirstSubTool);
        EXPECT_LE(tools().getSubTool(), toolids::kLastSubTool);
    }
}

TEST_F(OrvikObjectEditorPanelTest, EverySizeKeepsTheCanvasWithinTheHolder) {
    struct SizeCase {
        int width, height;
    };
    for (const SizeCase& size :
         {SizeCase{0, 0}, SizeCase{1, 1}, SizeCase{60, 20}, SizeCase{20000, 15000},
          SizeCase{350, 300}}) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        panel->setRect(vqRect(0, 0, size.width, size.height));
        panel->refreshPanel();
        const vqRect holder = windowRect(panel->getMultiView());
        const vqRect canvas = windowRect(panel->getCanvas());
        EXPECT_EQ(holder.width(), size.width);
        EXPECT_GE(canvas.width(), 0);
        EXPECT_GE(canvas.height(), 0);
        EXPECT_LE(canvas.width(), std::max(holder.width(), 0));
        EXPECT_LE(canvas.height(), std::max(holder.height(), 0));
        EXPECT_EQ(panel->getCanvas()->viewWidth(), canvas.width());
    }
    EXPECT_EQ(windowRect(panel->getCanvas()), vqRect(0, 0, 350, 300 - OrvikToolShelf::kHeight));
}

// The drawing view's own tool letters, typed in order from the point Arrow: a letter of a tool
// with sub-tools chooses the tool, then steps through its sub-tools and round again.
TEST_F(OrvikObjectEditorPanelTest, TheDrawingViewsLettersChooseToolsAndStepThroughTheirSubTools) {
    using namespace toolids;
    struct KeyCase {
        int key;
        int tool, subTool;
    };
    const KeyCase keys[] = {
        {'v', kArrow, kObjectSelect},  {'v', kArrow, kCurveSelect},  {'v', kArrow, kPointSelect},
        {'v', kArrow, kObjectSelect},  {'o', kArrow, kCurveSelect},  {'O', kArrow, kCurveSelect},
        {'a', kArrow, kPointSelect},   {'p', kPen, kPenSub},         {'p', kPen, kPenAuto},
        {'p', kPen, kPenAdd},          {'p', kPen, kPenSubtract},    {'p', kPen, kPenConvert},
        {'p', kPen, kPenSub},          {'N', kPencil, kPencilSub},   {'c', kCorner, kBevelCorner},
        {'c', kCorner, kRoundCorner},  {'c', kCorner, kRoundCorner2}, {'c', kCorner, kBevelCorner},
        {'s', kShape, kSquareShape},   {'s', kShape, kRectangleShape}, {'t', kText, -1},
        {'t', kText, -1},              {'d', kDolly, -1},            {'M', kTrack, -1},
        {'r', kRoll, -1},              {'Z', kZoom, -1},
        // Back to a stepping tool: the sub-tool it was left on, then the next.
        {'c', kCorner, kBevelCorner},  {'p', kPen, kPenSub},         {'s', kShape, kRectangleShape},
    };
    for (const KeyCase& k : keys) {
        SCOPED_TRACE(std::string(1, char(k.key)) + " to " + std::to_string(k.tool) + "/" +
                     std::to_string(k.subTool));
        EXPECT_TRUE(pressInCanvas(k.key));
        EXPECT_EQ(tools().getTool(), k.tool);
        EXPECT_EQ(panel->getCanvas()->getCurrentTool(), k.tool);
        if (k.subTool >= 0) {
            EXPECT_EQ(tools().getSubTool(), k.subTool);
            EXPECT_EQ(panel->getCanvas()->getCurrentSubTool(), k.subTool);
        }
    }
    // The shapes go round: on from the rectangle to the gear, and back to the square.
    for (int shape = kRectangleShape; shape < kGearShape; ++shape) pressInCanvas('s');
    EXPECT_EQ(tools().getSubTool(), kGearShape);
    pressInCanvas('s');
    EXPECT_EQ(tools().getSubTool(), kSquareShape);
}

// A held key switches the drawing view's own tool and leaves the shelf's; a tool chosen on the
// shelf meanwhile is the one kept when the key goes up.
TEST_F(OrvikObjectEditorPanelTest, AHeldKeySwitchesTheViewsToolUntilItsRelease) {
    using namespace toolids;
    OrvikSceneViewVector& canvas = *panel->getCanvas();
    panel->selectTool(kPen, kPenAdd);
    canvas.applyHeldKeys({.space = true}, true);
    EXPECT_EQ(canvas.getCurrentTool(), kHand);
    EXPECT_EQ(tools().getTool(), kPen);
    // A drag with the Hand pans; its release keeps the Hand while Space is held.
    const vqRect before = windowRect(&canvas);
    vqEvent press;
    press.point = vqPoint(before.width() / 2, before.height() / 2);
    canvas.onMouseDown(press);
    vqEvent drag = press;
    drag.point = vqPoint(press.point.x + 40, press.point.y);
    canvas.onMouseMove(drag);
    canvas.onMouseUp(drag);
    EXPECT_EQ(canvas.getCurrentTool(), kHand);
    canvas.applyHeldKeys({}, true);
    EXPECT_EQ(canvas.getCurrentTool(), kPen);
    EXPECT_EQ(canvas.getCurrentSubTool(), kPenAdd);

    canvas.applyHeldKeys({.shift = true}, true);
    EXPECT_EQ(canvas.getCurrentSubTool(), kPenSubtract);
    EXPECT_TRUE(pressInCanvas('c'));
    EXPECT_EQ(canvas.getCurrentTool(), kCorner);
    canvas.applyHeldKeys({}, true);
    EXPECT_EQ(canvas.getCurrentTool(), kCorner);
    EXPECT_FALSE(canvas.getTemporaryTools().isActive());
}

}  // namespace object_editor_panel_test
