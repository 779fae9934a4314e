// The 3D Preview's commands through the registry, as its controls and the keys run them: the
// layouts, draft shading, the background picture with files that cannot be read, and the Render
// Test of a view.

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/command_lists/command_lists.h"
#include "app/panels/preview_3d_command_ids.h"
#include "app/panels/test_render.h"
#include "io/image_files.h"
#include "materials/image_map.h"
#include "materials/raster_image.h"
#include "tests/app/panels/orvik_3d_panel_fixture.h"
#include "tests/test_folders.h"
#include "toolkit/controls/vq_background_chooser.h"
#include "toolkit/controls/vq_picture_button.h"

namespace orvik_3d_panel_test {
namespace {

using namespace preview3dcommands;

class Orvik3DPanelCommandsTest : public Orvik3DPanelTest {
  protected:
    void SetUp() override {
        Orvik3DPanelTest::SetUp();
        if (IsSkipped()) return;
        context().focus = panel.get();
    }
    UiContext& context() { return viewCommands->context; }
    bool run(const char* id) { return viewCommands->commands.run(id, context()); }
    bool canRun(const char* id) { return viewCommands->commands.canRun(id, context()); }
    std::vector<bool> shownViews() {
        std::vector<bool> shown;
        for (int i = 0; i < Orvik3DPanel::kViewCount; ++i)
            shown.push_back(!panel->getView(i)->isHidden());
        return shown;
    }
    std::vector<int> viewDrawingModes() {
        std::vector<int> modes;
        for (int i = 0; i < Orvik3DPanel::kViewCount; ++i)
            modes.push_back(panel->getView(i)->getRenderParams().displayMode);
        return modes;
    }
    ViewRenderParams& settings() { return scenes->getRenderer().params; }
    vqBackgroundChooser& chooser() { return *panel->getToolShelf()->backgroundChooser(); }
    std::string choosersFile() {
        const APath* file = chooser().getImageFile();
        return file ? file->c_str() : "";
    }
    std::string documentsBackground() {
        const char* path = scenes->getDefaultBackgroundImagePath();
        return path ? path : "";
    }
    // The shelf telling the panel that its chooser's picture changed.
    void choosersPictureChanged() {
        vqControlChange change;
        change.value = int(vqBackgroundChooser::kImagePart);
        change.part = shelfcontrols::kBackground;
        panel->onControlChange(*panel->getToolShelf(), change);
    }
};

TEST_F(Orvik3DPanelCommandsTest, EachLayoutCommandShowsItsViewsAndTheirRenderTestItems) {
    struct Case {
        int layout;
        std::vector<bool> shown;
        std::vector<std::string> renderTestItems;
        bool menuShown;
    };
    const Case cases[] = {
        {State::kOneView, {true, false, false, false}, {"Main Camera"}, false},
        {State::kTwoVertical, {true, true, false, false}, {"Main Camera", "Top Camera"}, true},
        {State::kTwoHorizontal, {true, true, false, false}, {"Top Camera", "Main Camera"}, true},
        {State::kFourViews,
         {true, true, true, true},
         {"Top Camera", "Main Camera", "Front Camera", "Right Camera"},
         true},
    };
    // From four views to each layout and back, so that every layout is entered from another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        ASSERT_TRUE(run(layoutCommand(c.layout == State::kFourViews ? State::kOneView
                                                                     : State::kFourViews)));
        ASSERT_TRUE(run(layoutCommand(c.layout)));
        EXPECT_EQ(panel->getViewLayout(), c.layout);
        EXPECT_EQ(panel->getViewHolder()->getLayoutMode(), c.layout);
        EXPECT_EQ(shownViews(), c.shown);
        EXPECT_EQ(renderTestItems(), c.renderTestItems);
        EXPECT_EQ(!panel->getRenderTestMenu()->isHidden(), c.menuShown);
        EXPECT_EQ(panel->getRenderTestButton()->isHidden(), c.menuShown);
        for (int n = 1; n <= Orvik3DPanel::kViewCount; ++n)
            EXPECT_EQ(canRun(renderTestCommand(n)), c.shown[size_t(n - 1)]) << "view " << n;
    }

    // The split menu runs the same command.
    chooseLayout(State::kTwoHorizontal);
    EXPECT_EQ(panel->getViewHolder()->getLayoutMode(), State::kTwoHorizontal);

    // Without a 3D Preview in the context, none of them can run.
    context().focus = nullptr;
    for (const char* id : {kLayoutIds[0], kRenderTestIds[0], kRenderTestMainCamera, kDraftShading,
                           kLoadBackground, kClearBackground})
        EXPECT_FALSE(canRun(id)) << id;
}

TEST_F(Orvik3DPanelCommandsTest, DraftShadingTurnsOverTheViewsAndTheRenderSettings) {
    ASSERT_TRUE(panel->isDraftShading());
    ASSERT_TRUE(run(kDraftShading));
    EXPECT_FALSE(panel->isDraftShading());
    EXPECT_EQ(settings().displayMode, 0);
    EXPECT_EQ(viewDrawingModes(), (std::vector<int>{0, 0, 0, 0}));

    // A click on the shelf's button turns it back, as the command does.
    auto* button = dynamic_cast<vqPictureButton*>(
        panel->getToolShelf()->findViewControl(shelfcontrols::kDraftShading));
    ASSERT_NE(button, nullptr);
    vqControlChange click;
    click.value = vqClick{1};
    click.id = shelfcontrols::kDraftShading;
    panel->getToolShelf()->onControlChange(*button, click);
    EXPECT_TRUE(button->isOn());
    EXPECT_EQ(settings().displayMode, 2);
    EXPECT_EQ(viewDrawingModes(), (std::vector<int>{2, 2, 2, 2}));

    // A record applied shows its quality on the button.
    State outline;
    panel->saveUIState(&outline);
    outline.viewQuality = 0;
    panel->restoreUIState(&outline);
    EXPECT_FALSE(button->isOn());
    EXPECT_EQ(viewDrawingModes(), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(Orvik3DPanelCommandsTest, ABackgroundPictureThatCannotBeReadLeavesTheBackgroundAsItWas) {
    startImageFiles();
    const std::string picture = testDataFolder() + "/images/pattern.png";
    TestFolders folders;
    const std::string broken = folders.path("broken.png");
    TestFolders::writeFile(broken, "not a picture at all");
    const std::vector<std::string> refused{Orvik3DPanel::kUnreadableBackground};

    EXPECT_FALSE(canRun(kClearBackground));
    ASSERT_TRUE(panel->loadBackgroundImage(picture.c_str()));
    EXPECT_EQ(choosersFile(), picture);
    EXPECT_TRUE(chooser().isImageOn());
    EXPECT_EQ(documentsBackground(), picture);
    EXPECT_EQ(settings().useBackgroundImage, 1);
    EXPECT_FALSE(settings().backgroundImageMap.isEmpty());
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_TRUE(canRun(kClearBackground));

    // Each way a file reaches the panel: loaded, or in the chooser's well by a good name, or
    // forgotten by the well that refused it. Each time the document keeps its picture.
    struct Case {
        const char* name;
        std::function<void()> offer;
        size_t messagesTold;
    };
    const Case cases[] = {
        {"loaded", [&] { EXPECT_FALSE(panel->loadBackgroundImage(broken.c_str())); }, 1},
        {"a missing file", [&] { EXPECT_FALSE(panel->loadBackgroundImage("/no/such.png")); }, 1},
        {"in the well",
         [&] {
             chooser().setImageFile(broken.c_str(), nullptr);
             choosersPictureChanged();
         },
         1},
        // The well has told the user itself.
        {"refused by the well",
         [&] {
             chooser().setImageFile(nullptr, nullptr);
             choosersPictureChanged();
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.messages.clear();
        c.offer();
        EXPECT_EQ(messages.messages.size(), c.messagesTold);
        if (c.messagesTold) {
            EXPECT_EQ(messages.messages, refused);
        }
        EXPECT_EQ(choosersFile(), picture);
        EXPECT_EQ(documentsBackground(), picture);
        EXPECT_EQ(settings().useBackgroundImage, 1);
    }

    // Clear Background: nothing behind the views, and nothing left to clear.
    ASSERT_TRUE(run(kClearBackground));
    EXPECT_EQ(choosersFile(), "");
    EXPECT_TRUE(settings().backgroundImageMap.isEmpty());
    ASSERT_NE(scenes->getDefaultBackgroundImageMap(), nullptr);
    EXPECT_FALSE(scenes->getDefaultBackgroundImageMap()->isPermanent());
    EXPECT_FALSE(panel->hasBackgroundImage());
    EXPECT_FALSE(canRun(kClearBackground));
    // The map let go keeps its path; the same picture loaded again is the background again.
    ASSERT_TRUE(panel->loadBackgroundImage(picture.c_str()));
    EXPECT_TRUE(panel->hasBackgroundImage());
    EXPECT_TRUE(scenes->getDefaultBackgroundImageMap()->isPermanent());
}

TEST_F(Orvik3DPanelCommandsTest, TheRenderTestShowsTheFrameInTheViewItRendered) {
    addCube("Cube");
    ASSERT_TRUE(run(layoutCommand(State::kOneView)));
    OrvikSceneView& view = *panel->getView(0);
    ASSERT_STREQ(view.getCameraName().c_str(), "dflt_cam");
    // The software renderer at the view's size is slow under the sanitizers; the OpenGL one
    // renders the same frame.
    settings().renderMethod = 2;

    // The picture: the view's size, the frame in the output's proportions between two bands of
    // the view's background.
    std::unique_ptr<RasterImage> picture = renderTestPicture(*scenes, view);
    ASSERT_NE(picture, nullptr);
    vqRect client;
    view.getClientRect(client);
    const double outputAspect =
        settings().outputWidth * settings().pixelAspect / settings().outputHeight;
    const TestRenderFit fit = fitTestRender(client.width(), client.height(), outputAspect);
    EXPECT_EQ(picture->getWidth(), fit.width + 2 * fit.padX);
    EXPECT_EQ(picture->getHeight(), fit.height + 2 * fit.padY);
    ASSERT_GT(fit.padX + fit.padY, 0) << "the view has the output's proportions";
    float band[4], middle[4];
    picture->getPixel(0, 0, band);
    picture->getPixel(picture->getWidth() / 2, picture->getHeight() / 2, middle);
    const ColorF& viewBackground = view.getRenderParams().backgroundColor;
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(band[c], viewBackground[size_t(c)], 0.01f);
    // The cube stands in the middle of the frame, in front of the background.
    const ColorF& frameBackground = settings().backgroundColor;
    float difference = 0;
    for (int c = 0; c < 3; ++c) difference += std::abs(middle[c] - frameBackground[size_t(c)]);
    EXPECT_GT(difference, 0.05f) << "the frame shows no cube";

    // The button runs view 1's Render Test; the still stays until the view looks elsewhere.
    EXPECT_FALSE(view.showsRenderedPicture());
    vqControlChange click;
    click.value = vqClick{1};
    panel->onControlChange(*panel->getRenderTestButton(), click);
    EXPECT_TRUE(view.showsRenderedPicture());
    EXPECT_FALSE(panel->renderTest(3)) << "a view the layout does not show";
    view.selectCameraView(4);
    EXPECT_FALSE(view.showsRenderedPicture());

    // With four views, the menu's item renders its view and the menu's title comes back.
    ASSERT_TRUE(run(layoutCommand(State::kFourViews)));
    vqMenu& menu = *panel->getRenderTestMenu();
    menu.selectItemById(3);
    vqControlChange choice;
    choice.value = vqMenuChoice{2, 3};
    panel->onControlChange(menu, choice);
    EXPECT_TRUE(panel->getView(2)->showsRenderedPicture());
    EXPECT_FALSE(panel->getView(1)->showsRenderedPicture());
    EXPECT_STREQ(menu.getTitle(), "Render Test");

    // The test render key's command renders the main camera's view, view 2 here.
    ASSERT_TRUE(run(kRenderTestMainCamera));
    EXPECT_TRUE(panel->getView(1)->showsRenderedPicture());
}

}  // namespace
}  // namespace orvik_3d_panel_test
