// The 3D Preview panel on the headless window layer with the program's OpenGL windows, over a
// real scene manager: its parts as built, the cameras each layout keeps, its UI state captured
// and applied, damaged records and sizes, a new document, and a shelf tool driving a view.

#include "tests/app/panels/orvik_3d_panel_fixture.h"

namespace orvik_3d_panel_test {

TEST_F(Orvik3DPanelTest, ABuiltPanelShowsFourViewsThroughTheTopMainFrontAndRightCameras) {
    EXPECT_STREQ(panel->getTitle(), Orvik3DPanel::kTitle);
    EXPECT_NE(std::string(panel->getDescription()).find("split this window into 2 or 4"),
              std::string::npos);
    EXPECT_EQ(viewCameras(),
              (std::vector<std::string>{"|CamTop", "dflt_cam", "|CamFront", "|CamRight"}));
    for (int i = 0; i < Orvik3DPanel::kViewCount; ++i) {
        EXPECT_FALSE(panel->getView(i)->isHidden()) << "view " << i + 1;
        ASSERT_NE(panel->getView(i)->getCamera(), nullptr) << "view " << i + 1;
    }
    EXPECT_EQ(panel->getViewLayout(), State::kFourViews);
    EXPECT_EQ(panel->getViewHolder()->getLayoutMode(), State::kFourViews);
    EXPECT_EQ(panel->getToolShelf()->state().getMode(), toolids::kCameraMode);
    EXPECT_EQ(panel->getToolShelf()->state().getTool(), toolids::kTumble);
    EXPECT_EQ(renderTestItems(), (std::vector<std::string>{"Top Camera", "Main Camera",
                                                           "Front Camera", "Right Camera"}));
    EXPECT_EQ(panel->findMainCameraView(), panel->getView(1));
    // The shelf shades and has the background chooser without its lock.
    EXPECT_TRUE(panel->isDraftShading());
    ASSERT_NE(panel->getToolShelf()->backgroundChooser(), nullptr);
    EXPECT_EQ(panel->getToolShelf()->backgroundChooser()->getLockButton(), nullptr);
    // The floor shows, the guides do not.
    EXPECT_TRUE(panel->getGuidesMenu()->isItemChecked(Orvik3DPanel::kFloorItem));
    EXPECT_FALSE(panel->getGuidesMenu()->isItemChecked(Orvik3DPanel::kTitleSafeItem));
}

// Each layout shows the cameras of its own slots, and leaving a layout keeps what its views
// showed for the next time it is chosen.
TEST_F(Orvik3DPanelTest, EachLayoutKeepsItsOwnCameras) {
    struct Step {
        int layout;
        std::vector<std::string> shown;  // views 1 and on that the layout shows
        std::vector<std::string> renderTest;
    };
    panel->setViewCamera(1, "|CamBack", false);
    const Step steps[] = {
        {State::kOneView, {"dflt_cam"}, {"Main Camera"}},
        {State::kTwoVertical, {"dflt_cam", "|CamTop"}, {"Main Camera", "Top Camera"}},
        {State::kTwoHorizontal, {"|CamTop", "dflt_cam"}, {"Top Camera", "Main Camera"}},
        {State::kFourViews, {"|CamBack", "dflt_cam", "|CamFront", "|CamRight"},
         {"Back Camera", "Main Camera", "Front Camera", "Right Camera"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE("layout " + std::to_string(step.layout));
        chooseLayout(step.layout);
        EXPECT_EQ(panel->getViewHolder()->getLayoutMode(), step.layout);
        for (size_t i = 0; i < step.shown.size(); ++i)
            EXPECT_EQ(viewCameras()[i], step.shown[i]) << "view " << i + 1;
        EXPECT_EQ(renderTestItems(), step.renderTest);
        // One view has the Render Test button, the others its menu.
        EXPECT_EQ(panel->getRenderTestButton()->isHidden(), step.layout != State::kOneView);
        EXPECT_EQ(panel->getRenderTestMenu()->isHidden(), step.layout == State::kOneView);
    }
    // A camera looked through in one view comes back with that layout.
    panel->setViewCamera(1, "|CamLeft", false);
    chooseLayout(State::kOneView);
    EXPECT_EQ(viewCameras()[0], "dflt_cam");
    chooseLayout(State::kFourViews);
    EXPECT_EQ(viewCameras()[0], "|CamLeft");
    EXPECT_EQ(std::string(panel->cameraSlots()[State::kFourCamera1].c_str()), "|CamLeft");
    // A hidden view is pointed elsewhere only when forced.
    chooseLayout(State::kTwoVertical);
    panel->setViewCamera(3, "|CamBottom", false);
    EXPECT_EQ(viewCameras()[2], "|CamFront");
    panel->setViewCamera(3, "|CamBottom", true);
    EXPECT_EQ(viewCameras()[2], "|CamBottom");
}

using CameraChanges = std::vector<std::pair<int, const char*>>;

void setLayout(State& record, int layout, const CameraChanges& cameras) {
    record.viewsActive = layout;
    for (const auto& [slot, name] : cameras) record.cameras[size_t(slot)] = name;
}

// What the panel captures after a record was applied is that record, for every layout.
TEST_F(Orvik3DPanelTest, ACapturedStateIsTheStateApplied) {
    struct Case {
        const char* name;
        int layout;
        CameraChanges cameras;
    };
    const Case cases[] = {
        {"one view", State::kOneView, {{State::kOneCamera, "|CamAlt1"}}},
        {"two vertical",
         State::kTwoVertical,
         {{State::kTwoVertCamera1, "|CamBack"}, {State::kTwoVertCamera2, "|CamLeft"}}},
        {"two horizontal", State::kTwoHorizontal, {{State::kTwoHorizCamera2, "|CamAlt2"}}},
        {"four views",
         State::kFourViews,
         {{State::kFourCamera1, "|CamBottom"}, {State::kFourCamera4, "dflt_cam"}}},
    };
    double fraction = 0.2;
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        State record;
        setLayout(record, one.layout, one.cameras);
        record.viewsHorizPercent = fraction;
        record.viewsVertPercent = 1 - fraction;
        fraction += 0.15;
        record.showFloor = false;
        record.gridLowerThird = true;
        record.alphaCheckers = record.viewsActive % 2 == 0;
        record.mode = toolids::kObjectMode;
        record.tool = toolids::kTrack;
        panel->restoreUIState(&record);
        State captured;
        panel->saveUIState(&captured);
        EXPECT_EQ(captured.viewsActive, record.viewsActive);
        EXPECT_EQ(captured.viewsHorizPercent, record.viewsHorizPercent);
        EXPECT_EQ(captured.viewsVertPercent, record.viewsVertPercent);
        EXPECT_EQ(captured.cameras, record.cameras);
        EXPECT_EQ(captured.showFloor, false);
        EXPECT_EQ(captured.gridLowerThird, true);
        EXPECT_EQ(captured.alphaCheckers, record.alphaCheckers);
        EXPECT_EQ(captured.mode, toolids::kObjectMode);
        EXPECT_EQ(captured.tool, toolids::kTrack);
        EXPECT_EQ(panel->getViewHolder()->getLayoutMode(), record.viewsActive);
        // The views show the floor and guides the record asks for.
        EXPECT_EQ(panel->getView(0)->getRenderParams().showGroundGrid, 0);
        EXPECT_EQ(panel->getView(0)->getRenderParams().lowerThird, 1);
    }
    // In one view showing a user camera, the main camera is still found in a hidden view.
    State oneView;
    setLayout(oneView, State::kOneView, cases[0].cameras);
    panel->restoreUIState(&oneView);
    EXPECT_EQ(viewCameras()[0], "|CamAlt1");
    EXPECT_EQ(panel->findMainCameraView(), panel->getView(1));
}

TEST_F(Orvik3DPanelTest, TheRecordsDisplaySettingsReachTheRenderSettings) {
    State record;
    record.backgroundColor = {0.2f, 0.3f, 0.4f, 0.5f};
    record.viewQuality = 1;
    panel->restoreUIState(&record);
    const ViewRenderParams& settings = scenes->getRenderer().params;
    EXPECT_EQ(settings.backgroundColor, (ColorF{0.2f, 0.3f, 0.4f, 1.0f}));
    EXPECT_FLOAT_EQ(float(settings.backgroundOpacity), 0.5f);
    EXPECT_EQ(settings.displayMode, 1);
    EXPECT_EQ(panel->getView(2)->getRenderParams().displayMode, 1);
    // Shaded at all is shaded when captured again.
    State captured;
    panel->saveUIState(&captured);
    EXPECT_EQ(captured.viewQuality, 2);
    // A reset after a load empties the image and the selection, nothing else.
    captured.backgroundImage = "/pictures/sky.png";
    captured.selectionNames = {AString("Cube")};
    panel->syncUIState(&captured);
    EXPECT_TRUE(captured.backgroundImage.isEmpty());
    EXPECT_TRUE(captured.selectionNames.empty());
    EXPECT_EQ(captured.viewQuality, 2);
}

TEST_F(Orvik3DPanelTest, TheSelectedObjectsComeBackWithTheState) {
    ObjectP* cube = addCube("Cube");
    addCube("Other");
    scene().clearSelection(false);
    scene().addToSelection(cube);
    scene().addToSelection(scene().findMemberByName("dflt_cam"));
    State record;
    panel->saveUIState(&record);
    ASSERT_EQ(record.selectionNames.size(), 2u);
    scene().clearSelection(false);
    scene().addToSelection(scene().findMemberByName("Other"));
    panel->restoreUIState(&record);
    ASSERT_EQ(scene().getSelectionCount(), 1);
    EXPECT_EQ(scene().getSelected(0), cube);
}

// Damaged records and sizes: no crash, no view lost, the main camera where a name is unknown.
TEST_F(Orvik3DPanelTest, BadRecordsAndSizesLoseNoView) {
    State unknown;
    setLayout(unknown, State::kFourViews,
              {{State::kFourCamera1, "No Such Camera"}, {State::kFourCamera3, ""}});
    unknown.viewsHorizPercent = 1.75;
    unknown.viewsVertPercent = -0.5;
    panel->restoreUIState(&unknown);
    EXPECT_EQ(viewCameras()[0], "dflt_cam");
    EXPECT_EQ(viewCameras()[2], "dflt_cam");
    EXPECT_EQ(renderTestItems()[0], "Main Camera");
    EXPECT_EQ(panel->getViewsHorizPercent(), 1.0);
    EXPECT_EQ(panel->getViewsVertPercent(), 0.0);
    // A layout the panel does not have changes neither the layout nor the cameras.
    const std::vector<std::string> before = viewCameras();
    State seven;
    seven.viewsActive = 7;
    seven.cameras[State::kFourCamera2] = "|CamBottom";
    panel->restoreUIState(&seven);
    EXPECT_EQ(panel->getViewHolder()->getLayoutMode(), State::kFourViews);
    EXPECT_EQ(viewCameras(), before);

    struct Size {
        int width, height;
        int rowTop, renderTestLeft;
    };
    for (const Size& size : {Size{200, 400, 379, 215}, Size{400, 50, 45, 295}, Size{0, 0, 45, 215}}) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        panel->setRect(vqRect(0, 0, size.width, size.height));
        EXPECT_EQ(rectOf(panel->getSplitMenu()).top(), size.rowTop);
        EXPECT_EQ(rectOf(panel->getRenderTestButton()).left(), size.renderTestLeft);
        const vqRect views = rectOf(panel->getViewHolder());
        EXPECT_GE(views.height(), 0);
        EXPECT_EQ(panel->getViewHolder()->paneCount(), Orvik3DPanel::kViewCount);
    }
}

TEST_F(Orvik3DPanelTest, ANewDocumentKeepsTheLayoutAndBindsItsCameras) {
    chooseLayout(State::kTwoHorizontal);
    Camera* oldTop = panel->getView(0)->getCamera();
    ASSERT_NE(oldTop, nullptr);
    newDocument();
    panel->updatePanel();
    EXPECT_EQ(panel->getViewLayout(), State::kTwoHorizontal);
    EXPECT_EQ(viewCameras()[0], "|CamTop");
    EXPECT_EQ(viewCameras()[1], "dflt_cam");
    Camera* newTop = panel->getView(0)->getCamera();
    ASSERT_NE(newTop, nullptr);
    EXPECT_EQ(newTop, scene().findMemberByName("|CamTop"));
    // A refresh picks up a replaced camera again and lays the views out.
    panel->refreshPanel();
    EXPECT_EQ(panel->getView(1)->getCamera(), scene().findMemberByName("dflt_cam"));
}

// The shelf's Move tool in Object mode drags the selected object in the main camera's view, and
// one undo puts it back.
TEST_F(Orvik3DPanelTest, AMoveDragWithTheShelfsToolIsOneUndoStep) {
    ObjectP* cube = addCube("Cube");
    scene().clearSelection(false);
    scene().addToSelection(cube);
    chooseLayout(State::kOneView);
    OrvikSceneView& view = *panel->getView(0);
    ASSERT_EQ(panel->findMainCameraView(), &view);
    panel->getToolShelf()->selectMode(toolids::kObjectMode);
    panel->getToolShelf()->selectTool(toolids::kTrack);
    const Vector3 before = cube->getTransform().getTranslate();
    int undos = 0, redos = 0;
    getSceneUndoCounts(scene(), undos, redos);
    vqRect client;
    view.getClientRect(client);
    const int x = client.width() / 2, y = client.height() / 2;
    for (auto [px, py] : {std::pair{x, y}, std::pair{x + 20, y}, std::pair{x + 40, y - 10}}) {
        vqEvent event;
        event.point.set(px, py);
        if (px == x) view.onMouseDown(event);
        else view.onMouseMove(event);
    }
    vqEvent release;
    release.point.set(x + 40, y - 10);
    view.onMouseUp(release);
    const Vector3 moved = cube->getTransform().getTranslate();
    EXPECT_GT(moved[0], before[0]);
    int undosAfter = 0;
    getSceneUndoCounts(scene(), undosAfter, redos);
    EXPECT_EQ(undosAfter, undos + 1);
    ASSERT_TRUE(applyUndoSnapshot(scene()));
    const Vector3 back = cube->getTransform().getTranslate();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], before[i], 1e-9) << "axis " << i;
}

// The viewer's mode and tool at a save are what the project keeps, however they were chosen: the
// keys of a view, the shelf's buttons, or a panel state applied.
TEST_F(Orvik3DPanelTest, ASavedProjectKeepsTheModeAndToolChosenLast) {
    TestFolders folders;
    const std::string path = folders.root() + "/Viewer.vqa";
    auto savedViewer = [&] {
        EXPECT_EQ(scenes->saveProjectToPath(path.c_str(), false), 0);
        std::ifstream in(path);
        std::string line, mode, tool;
        while (std::getline(in, line)) {
            if (line.find("ViewerMode ") != std::string::npos) mode = line;
            if (line.find("ViewerTool ") != std::string::npos) tool = line;
        }
        return mode + " | " + tool;
    };
    EXPECT_EQ(savedViewer(), "ViewerMode \"CAMERA\" | ViewerTool \"TUMBLE\"");

    OrvikSceneView& view = *panel->getView(1);
    view.setKeyboardFocus(&view);
    platform::test::key('O');
    platform::test::key('M');
    platform::test::pumpUntilIdle();
    EXPECT_EQ(savedViewer(), "ViewerMode \"OBJECT\" | ViewerTool \"TRACK\"");

    panel->getToolShelf()->selectMode(toolids::kLightMode);
    panel->getToolShelf()->selectTool(toolids::kTumble);
    EXPECT_EQ(savedViewer(), "ViewerMode \"LIGHT\" | ViewerTool \"TUMBLE\"");
    panel->getToolShelf()->selectMode(toolids::kCameraMode);
    panel->getToolShelf()->selectTool(toolids::kDolly);
    EXPECT_EQ(savedViewer(), "ViewerMode \"CAMERA\" | ViewerTool \"DOLLY\"");

    State state;
    panel->saveUIState(&state);
    state.mode = toolids::kObjectMode;
    state.tool = toolids::kScale;
    panel->restoreUIState(&state);
    EXPECT_EQ(savedViewer(), "ViewerMode \"OBJECT\" | ViewerTool \"SCALE\"");

    // Read back, the lines give the scene manager the same viewer.
    OrvikSceneManager reader;
    ASSERT_EQ(reader.openProject(path.c_str(), ProjectOpenOptions{.refreshViews = false}), 0);
    EXPECT_EQ(reader.viewerMode, OrvikSceneManager::kViewerModeObject);
    EXPECT_EQ(reader.viewerTool, toolids::kScale);
}

}  // namespace orvik_3d_panel_test
