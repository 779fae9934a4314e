// The 3D Preview's split views on the headless window layer with the program's OpenGL windows,
// over a real scene manager: the layouts the shelf's menu chooses, the active view, a divider
// dragged and centred again, and the keys a view takes (letters, Escape, arrow steps with undo).

#include "app/views/multi_scene_view.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_services.h"
#include "app/commands/ui_notices.h"
#include "app/panels/orvik_3d_panel.h"
#include "app/views/orvik_scene_view.h"
#include "app/views/split_layout.h"
#include "app/views/tool_shelf.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "document/scene_manager.h"
#include "document/undo_snapshots.h"
#include "objects/primitives/object_p.h"
#include "objects/primitives/primitive_meshes.h"
#include "platform/gl/gl_context.h"
#include "platform/gl/gl_display.h"
#include "tests/document/document_test_classes.h"
#include "tests/app/views/view_command_context.h"
#include "tests/support/user_messages_recorder.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/graphics/vq_picture.h"

namespace multi_scene_view_test {

namespace gl = platform::gl;
using namespace toolids;
using splitlayout::kFour;
using splitlayout::kSideBySide;
using splitlayout::kSingle;
using splitlayout::kStacked;

constexpr int kLeft = 1037, kUp = 1038, kRight = 1039, kDown = 1040, kEscape = 27;

class MultiSceneViewTest : public tktest::ControlHostTest {
  protected:
    static void SetUpTestSuite() { registerDocumentTestClasses(); }
    void SetUp() override {
        ControlHostTest::SetUp();
        installed_.emplace(appShell_);
        if (!gl::openDisplay()) GTEST_SKIP() << "no OpenGL display: " << gl::lastError();
        scenes = std::make_unique<OrvikSceneManager>();
        scenes->setDocument(std::unique_ptr<SceneX>(buildDefaultScene("Untitled", nullptr)),
                            nullptr);
        setSceneUndoDepth(scene(), 10);
        // The panel lays itself out in its parent's client area: 400 wide, the views between the
        // shelf (41 pixels with its separator) and the bottom row (26) 300 high.
        panel = std::make_unique<Orvik3DPanel>(parent, "3D Preview", *scenes, nullptr);
        // The views' keys run the program's commands through its keymap.
        viewCommands.emplace(scenes.get());
        panel->setCommandContext(&viewCommands->context);
        panel->setRect(vqRect(0, 0, 400, 41 + 300 + 26));
        panel->show();
        holder = panel->getViewHolder();
    }
    void TearDown() override {
        panel.reset();
        scenes.reset();
        gl::makeCurrent(nullptr, nullptr);
        freePictureCache();
        installed_.reset();
        ControlHostTest::TearDown();
    }

    SceneX& scene() { return *scenes->getDocumentScene(); }
    std::optional<viewtest::ViewCommandContext> viewCommands;
    static vqEvent at(int x, int y) {
        vqEvent event;
        event.point.set(x, y);
        return event;
    }
    static vqEvent key(int code, bool shift = false, bool ctrl = false, bool alt = false) {
        vqEvent event;
        event.data = vqKeyData{code};
        event.shiftDown = shift;
        event.controlDown = ctrl;
        event.altDown = alt;
        return event;
    }
    vqRect rectOf(int pane) {
        vqRect rect;
        panel->getView(pane)->getRect(rect);
        return rect;
    }
    void click(int pane) {
        vqEvent press = at(20, 20);
        panel->getView(pane)->onMouseDown(press);
        panel->getView(pane)->onMouseUp(press);
    }
    ObjectP* selectedCube() {
        auto* cube = new ObjectP(&scene(), "Cube");
        cube->setPrimitiveType(kPrimitiveCube);
        cube->setPrimVal1(20);
        cube->setPrimVal2(20);
        cube->setPrimVal3(20);
        scene().clearSelection(false);
        scene().addToSelection(cube);
        return cube;
    }
    int undoCount() {
        int undo = 0, redo = 0;
        getSceneUndoCounts(scene(), undo, redo);
        return undo;
    }

    std::unique_ptr<OrvikSceneManager> scenes;
    std::unique_ptr<Orvik3DPanel> panel;
    OrvikMultiSceneView* holder = nullptr;

  private:
    AppShellServices appShell_;
    UserMessagesRecorder messages_;
    std::optional<ScopedService<vqShellServices>> installed_;
};

TEST_F(MultiSceneViewTest, TheLayoutsShowTheirPanesAndHideTheRest) {
    struct Step {
        int asked;
        int layout;
        vqRect firstPane, lastShownPane;
        int shown;
    };
    // The panel opens with four views.
    EXPECT_EQ(holder->getLayoutMode(), kFour);
    const Step steps[] = {
        {kFour, kFour, {0, 0, 197, 147}, {204, 154, 400, 300}, 4},
        {kStacked, kStacked, {0, 0, 400, 147}, {0, 154, 400, 300}, 2},
        {kFour, kFour, {0, 0, 197, 147}, {204, 154, 400, 300}, 4},
        {kSideBySide, kSideBySide, {0, 0, 197, 300}, {204, 0, 400, 300}, 2},
        {6, kSideBySide, {0, 0, 197, 300}, {204, 0, 400, 300}, 2},
        {kSingle, kSingle, {0, 0, 400, 300}, {0, 0, 400, 300}, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE("layout " + std::to_string(step.asked));
        holder->setLayoutMode(step.asked, true);
        EXPECT_EQ(holder->getLayoutMode(), step.layout);
        EXPECT_EQ(rectOf(0), step.firstPane);
        EXPECT_EQ(rectOf(step.shown - 1), step.lastShownPane);
        for (int i = 0; i < Orvik3DPanel::kViewCount; ++i)
            EXPECT_EQ(panel->getView(i)->isHidden(), i >= step.shown) << "pane " << i;
    }
    // The stacked panes are told they share the width.
    holder->setLayoutMode(kStacked, true);
    EXPECT_FALSE(panel->getView(1)->getPaneFlag());
    holder->setLayoutMode(kFour, true);
    EXPECT_TRUE(panel->getView(1)->getPaneFlag());

    // A holder of three panes refuses four.
    OrvikMultiSceneView three(vqRect(0, 0, 100, 100), parent, 7);
    for (int i = 0; i < 3; ++i) three.addView(panel->getView(i), false);
    three.setLayoutMode(kSideBySide, false);
    three.setLayoutMode(kFour, false);
    EXPECT_EQ(three.getLayoutMode(), kSideBySide);
}

// What the views tell the other panels.
struct HeardNotices : UiNoticeListener {
    void onUiNotice(const UiNotice& notice) override { kinds.push_back(notice.kind); }
    std::vector<UiNotice::Kind> kinds;
};

TEST_F(MultiSceneViewTest, AClickMakesAViewActiveAndTheDigitsGoToIt) {
    holder->setLayoutMode(kFour, true);
    EXPECT_EQ(holder->getActiveView(), panel->getView(0));
    HeardNotices heard;
    viewCommands->notices.subscribe(heard);
    click(2);
    viewCommands->notices.unsubscribe(heard);
    EXPECT_EQ(holder->getActiveView(), panel->getView(2));
    // The press tells the editors that the scene's selection is the one the user works on.
    EXPECT_EQ(heard.kinds, std::vector<UiNotice::Kind>{UiNotice::Kind::sceneViewPressed});
    vqEvent six = key('6');
    EXPECT_TRUE(panel->onKeyDown(six));
    EXPECT_STREQ(panel->getView(2)->getCameraName().c_str(), "|CamLeft");
    EXPECT_STREQ(panel->getView(0)->getCameraName().c_str(), "|CamTop");
    // A layout that hides the active view hands the keys back to the first.
    holder->setLayoutMode(kStacked, true);
    EXPECT_EQ(holder->getActiveView(), panel->getView(0));
    click(1);
    EXPECT_EQ(holder->getActiveView(), panel->getView(1));
}

TEST_F(MultiSceneViewTest, ADividerFollowsThePointerAndADoubleClickCentresIt) {
    holder->setLayoutMode(kFour, true);
    // Grabbed 2 pixels right of the vertical divider (x 200), away from the horizontal one.
    vqEvent press = at(202, 60), away = at(102, 60), nearMiddle = at(200, 60), end = at(200, 60);
    holder->onMouseDown(press);
    holder->onMouseMove(away);
    EXPECT_DOUBLE_EQ(holder->getSplitX(), 0.25);
    EXPECT_DOUBLE_EQ(holder->getSplitY(), 0.5);
    EXPECT_EQ(rectOf(0), vqRect(0, 0, 97, 147));
    EXPECT_EQ(rectOf(1), vqRect(104, 0, 400, 147));
    // 198 / 400 is within a hundredth of the middle.
    holder->onMouseMove(nearMiddle);
    EXPECT_DOUBLE_EQ(holder->getSplitX(), 0.5);
    holder->onMouseUp(end);
    // After the release the pointer moves nothing; the crossing grabs both dividers.
    holder->onMouseMove(away);
    EXPECT_DOUBLE_EQ(holder->getSplitX(), 0.5);
    vqEvent crossing = at(199, 151), corner = at(299, 226);
    holder->onMouseDown(crossing);
    holder->onMouseMove(corner);
    holder->onMouseUp(corner);
    EXPECT_DOUBLE_EQ(holder->getSplitX(), 0.75);
    EXPECT_DOUBLE_EQ(holder->getSplitY(), 0.75);
    holder->onDoubleClick(corner);
    EXPECT_DOUBLE_EQ(holder->getSplitX(), 0.5);
    EXPECT_DOUBLE_EQ(holder->getSplitY(), 0.5);
    EXPECT_EQ(rectOf(3), vqRect(204, 154, 400, 300));
    // Fractions outside the holder are held at its edges.
    holder->setSplitX(-0.5);
    holder->setSplitY(3);
    EXPECT_EQ(holder->getSplitX(), 0.0);
    EXPECT_EQ(holder->getSplitY(), 1.0);
}

TEST_F(MultiSceneViewTest, LettersChooseTheShelfsModeAndToolAndItsButtonsFollow) {
    OrvikToolShelf& shelf = *panel->getToolShelf();
    ToolShelfState& state = shelf.state();
    state.addControl(kHand);
    OrvikSceneView& view = *panel->getView(1);
    struct Row {
        int code;
        bool ctrl;
        int mode, tool;
        bool handled;
    };
    const Row rows[] = {
        {'o', false, kObjectMode, kTumble, true}, {'M', false, kObjectMode, kTrack, true},
        {'d', false, kObjectMode, kDolly, true},  {'l', false, kLightMode, kDolly, true},
        {'C', false, kCameraMode, kDolly, true},  {'v', false, kCameraMode, kArrow, true},
        {'z', false, kCameraMode, kZoom, true},
        // Scale is greyed in Camera mode: the key is taken and the tool stays.
        {'s', false, kCameraMode, kZoom, true},   {'o', false, kObjectMode, kZoom, true},
        {'s', false, kObjectMode, kScale, true},  {'t', false, kObjectMode, kTumble, true},
        {'c', false, kCameraMode, kTumble, true}, {'o', true, kCameraMode, kTumble, false},
        {'q', false, kCameraMode, kTumble, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("key ") + char(row.code) + (row.ctrl ? " with Ctrl" : ""));
        vqEvent event = key(row.code, false, row.ctrl);
        EXPECT_EQ(view.handleViewKey(event), row.handled);
        EXPECT_EQ(state.getMode(), row.mode);
        EXPECT_EQ(state.getTool(), row.tool);
        EXPECT_TRUE(shelf.findButton(row.mode)->isOn());
        EXPECT_TRUE(shelf.findButton(row.tool)->isOn());
        EXPECT_EQ(view.getCurrentTool(), row.tool);
    }
    // M falls back to the hand when Track is greyed.
    state.disableControl(kTrack);
    vqEvent m = key('m');
    EXPECT_TRUE(view.handleViewKey(m));
    EXPECT_EQ(state.getTool(), kHand);
    // A view without keys swallows them.
    view.setKeyboardEnabled(false);
    vqEvent o = key('o');
    EXPECT_TRUE(view.handleViewKey(o));
    EXPECT_EQ(state.getMode(), kCameraMode);
}

TEST_F(MultiSceneViewTest, ArrowKeysStepTheSelectionOneUndoStepEach) {
    holder->setLayoutMode(kFour, true);
    ObjectP* cube = selectedCube();
    OrvikSceneView& front = *panel->getView(2);
    ASSERT_STREQ(front.getCameraName().c_str(), "|CamFront");
    panel->getToolShelf()->selectMode(kObjectMode);
    panel->getToolShelf()->selectTool(kTrack);
    struct Step {
        int code;
        bool shift;
        Vector3 at;
    };
    // The front camera looks down -z: right is +x, up is +y; Shift steps ten units.
    const Step steps[] = {{kRight, false, {1, 0, 0}},
                          {kUp, true, {1, 10, 0}},
                          {kLeft, true, {-9, 10, 0}},
                          {kDown, false, {-9, 9, 0}}};
    int undos = undoCount();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.code);
        vqEvent event = key(step.code, step.shift);
        EXPECT_TRUE(front.handleViewKey(event));
        const Vector3 at = cube->getTransform().getTranslate();
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(at[i], step.at[i], 1e-9) << "axis " << i;
        EXPECT_EQ(undoCount(), ++undos);
        EXPECT_TRUE(scene().isInSelection(cube));
    }
    // Alt with an arrow is the timeline's; the cube stays.
    vqEvent altRight = key(kRight, false, false, true);
    EXPECT_FALSE(front.handleViewKey(altRight));
    ASSERT_TRUE(applyUndoSnapshot(scene()));
    const Vector3 back = cube->getTransform().getTranslate();
    EXPECT_NEAR(back[0], -9, 1e-9);
    EXPECT_NEAR(back[1], 10, 1e-9);
    // A view that does not edit leaves the arrows alone.
    front.setEditingEnabled(false);
    EXPECT_TRUE(front.handleViewKey(altRight = key(kRight)));
    EXPECT_NEAR(cube->getTransform().getTranslate()[0], -9, 1e-9);
    // Escape empties the selection, unless the view does not select.
    front.setSelectionEnabled(false);
    vqEvent escape = key(kEscape);
    EXPECT_TRUE(front.handleViewKey(escape));
    EXPECT_TRUE(scene().isInSelection(cube));
    front.setSelectionEnabled(true);
    EXPECT_TRUE(front.handleViewKey(escape));
    EXPECT_FALSE(scene().isInSelection(cube));
}

}  // namespace multi_scene_view_test

namespace multi_scene_view_test {

TEST_F(MultiSceneViewTest, TheShelfsViewControlsReachTheHolderAndEveryView) {
    OrvikToolShelf& shelf = *panel->getToolShelf();
    // The panel chooses its layout with its own split menu; a shelf given the multi-view menu
    // drives the same holder.
    ASSERT_TRUE(shelf.createToolModeButton(shelfcontrols::kMultiView));
    vqControl* multiView = shelf.findViewControl(shelfcontrols::kMultiView);
    ASSERT_NE(multiView, nullptr);
    struct Choice {
        int value;
        int layout;
    };
    // The menu's items by value; a value that is no layout leaves the layout.
    for (const Choice& choice : {Choice{4, kFour}, Choice{2, kStacked}, Choice{3, kSideBySide},
                                 Choice{7, kSideBySide}, Choice{1, kSingle}}) {
        SCOPED_TRACE(choice.value);
        vqControlChange change;
        change.value = vqMenuChoice{0, choice.value};
        shelf.onControlChange(*multiView, change);
        EXPECT_EQ(holder->getLayoutMode(), choice.layout);
    }
    // Dragging along the objects' own axes: every view, and the document's settings.
    ASSERT_NE(shelf.findViewControl(shelfcontrols::kObjectAxes), nullptr);
    EXPECT_FALSE(shelf.createToolModeButton(shelfcontrols::kObjectAxes));
    EXPECT_FALSE(shelf.createToolModeButton(23));
    vqControlChange checked;
    checked.value = true;
    shelf.onControlChange(*shelf.findViewControl(shelfcontrols::kObjectAxes), checked);
    for (int i = 0; i < Orvik3DPanel::kViewCount; ++i)
        EXPECT_EQ(panel->getView(i)->getToolState().getLocalAxes(), 1) << "view " << i;
    EXPECT_TRUE(scenes->objectAxisMode);
}

TEST_F(MultiSceneViewTest, ACameraViewMenuItemPosesEveryViewsCamera) {
    OrvikToolShelf& shelf = *panel->getToolShelf();
    auto eyeOf = [&](int view) { return panel->getView(view)->getCamera()->getEye(); };
    std::vector<Vector3> before;
    for (int i = 0; i < Orvik3DPanel::kViewCount; ++i) before.push_back(eyeOf(i));
    // No item chosen: no camera moves.
    shelf.handleViewMenuCommand(-12345, true);
    for (int i = 0; i < Orvik3DPanel::kViewCount; ++i) EXPECT_EQ(eyeOf(i), before[size_t(i)]);
    // "Back" turns every view's camera to the back pose, which faces the opposite way.
    shelf.handleViewMenuCommand(shelfcontrols::kFirstStandardView + 1, true);
    const Vector3 back = eyeOf(0);
    for (int i = 1; i < Orvik3DPanel::kViewCount; ++i) EXPECT_EQ(eyeOf(i), back);
    shelf.handleViewMenuCommand(shelfcontrols::kFirstStandardView, true);
    const Vector3 front = eyeOf(2);
    EXPECT_NE(front, back);
    EXPECT_NEAR(front[2], -back[2], 1e-9);
}

}  // namespace multi_scene_view_test
