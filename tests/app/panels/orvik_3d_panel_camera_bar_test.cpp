// The camera menu bars of the 3D Preview's views on the headless window layer: one over the top of
// each shown view in every layout, and their menus' choices run through the program's commands on
// the view's camera: the camera switch (the fixed cameras hide the lens and view menus), the lens
// presets and the titles the lens menu shows, the standard and saved views, and the values no
// item stands for.

#include <cmath>
#include <string>
#include <vector>

#include "app/views/scene_view_top_menu.h"
#include "app/views/split_layout.h"
#include "managers/orvik_camera_manager.h"
#include "managers/orvik_camera_view.h"
#include "tests/app/panels/orvik_3d_panel_fixture.h"

namespace orvik_3d_panel_test {
namespace {

using Bar = OrvikSceneViewTopMenu;

class Orvik3DPanelCameraBarTest : public Orvik3DPanelTest {
  protected:
    void SetUp() override {
        Orvik3DPanelTest::SetUp();
        if (IsSkipped()) return;
        panel->setManagers(&cameras, nullptr);
    }
    OrvikSceneView& view(int index) { return *panel->getView(index); }
    Bar& bar(int index) { return *panel->getViewHolder()->menuBar(index); }
    Camera& cameraOf(int index) { return *view(index).getCamera(); }
    std::vector<std::string> viewMenuTexts(int index) {
        std::vector<std::string> texts;
        vqMenu& menu = bar(index).viewMenu();
        for (int i = 0; i < menu.itemCount(); ++i) {
            AString text;
            menu.getItemTextString(i, text);
            texts.emplace_back(text.c_str());
        }
        return texts;
    }

    OrvikCameraManager cameras;
};

TEST_F(Orvik3DPanelCameraBarTest, EveryShownViewHasItsBarAlongTheTopOfItsCell) {
    for (int layout :
         {splitlayout::kSingle, splitlayout::kStacked, splitlayout::kSideBySide, splitlayout::kFour}) {
        SCOPED_TRACE(layout);
        chooseLayout(layout);
        const int shown = splitlayout::panesNeeded(layout);
        for (int i = 0; i < Orvik3DPanel::kViewCount; ++i) {
            SCOPED_TRACE(i);
            ASSERT_NE(panel->getViewHolder()->menuBar(i), nullptr);
            EXPECT_EQ(bar(i).isHidden(), i >= shown);
            if (i >= shown) continue;
            // The bar covers the view's top strip inside its border: the view keeps its whole
            // cell.
            const vqRect cell = rectOf(&view(i)), strip = rectOf(&bar(i));
            const int border = OrvikMultiSceneView::kPaneBorder;
            EXPECT_EQ(strip.left(), cell.left() + border);
            EXPECT_EQ(strip.right(), cell.right() - border);
            EXPECT_EQ(strip.top(), cell.top() + border);
            EXPECT_EQ(strip.height(), Bar::kHeight);
            EXPECT_EQ(bar(i).getCameraName(), view(i).getCameraName());
        }
    }
}

TEST_F(Orvik3DPanelCameraBarTest, TheCameraMenuSwitchesTheViewAndFixedCamerasHaveNoLensOrView) {
    struct Step {
        int value;
        const char* camera;
        bool lensAndView;
    };
    const Step steps[] = {{8, "|CamTop", false},
                          {2, "|CamAlt1", true},
                          {5, "|CamBack", false},
                          {1, "dflt_cam", true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.camera);
        ASSERT_TRUE(bar(0).choose(Bar::kCameraMenuId, step.value));
        EXPECT_STREQ(view(0).getCameraName().c_str(), step.camera);
        EXPECT_EQ(bar(0).getCameraName(), view(0).getCameraName());
        EXPECT_EQ(bar(0).cameraMenu().getSelectedValue(), step.value);
        EXPECT_EQ(bar(0).lensMenu().isHidden(), !step.lensAndView);
        EXPECT_EQ(bar(0).viewMenu().isHidden(), !step.lensAndView);
    }
    // A sub-menu's entry and the values of no item leave the view as it was.
    EXPECT_FALSE(bar(0).choose(Bar::kCameraMenuId, kMenuSubmenuValue));
    EXPECT_FALSE(bar(0).choose(Bar::kCameraMenuId, 10));
    EXPECT_FALSE(bar(0).choose(4, 1));
    EXPECT_STREQ(view(0).getCameraName().c_str(), "dflt_cam");
}

TEST_F(Orvik3DPanelCameraBarTest, ALensChoicePutsTheCameraOnItAndTitlesTheMenu) {
    ASSERT_TRUE(bar(0).choose(Bar::kCameraMenuId, 1));
    struct Choice {
        int value;
        const char* lensType;
        const char* title;
    };
    const Choice choices[] = {{Bar::kFirstLensValue + 3, "3", "Normal"},
                              {Bar::kFirstLensValue, "0", "Orthographic"},
                              {Bar::kFirstLensValue + 6, "6", "Wildlife"}};
    int undos = 0, redos = 0;
    for (const Choice& choice : choices) {
        SCOPED_TRACE(choice.title);
        getSceneUndoCounts(scene(), undos, redos);
        ASSERT_TRUE(bar(0).choose(Bar::kLensMenuId, choice.value));
        EXPECT_STREQ(cameraOf(0).getLensType(), choice.lensType);
        EXPECT_STREQ(bar(0).lensMenu().getTitle(), choice.title);
        // Each choice is one undo step of the camera.
        int undosAfter = 0;
        getSceneUndoCounts(scene(), undosAfter, redos);
        EXPECT_EQ(undosAfter, undos + 1);
    }
    applyUndoSnapshot(scene());
    EXPECT_STREQ(cameraOf(0).getLensType(), "0");
    // A camera shown on a preset names the preset's lens; a typed lens shows its focal length
    // and keeps the item chosen before.
    cameraOf(0).setLensType("3");
    bar(0).selectCamera(1);
    EXPECT_STREQ(bar(0).lensMenu().getTitle(), "Normal Lens");
    cameraOf(0).setLensType("#135");
    bar(0).selectCamera(1);
    EXPECT_STREQ(bar(0).lensMenu().getTitle(), "135 mm");
    EXPECT_EQ(bar(0).lensMenu().getSelectedValue(), Bar::kFirstLensValue + 3);
    EXPECT_FALSE(bar(0).choose(Bar::kLensMenuId, -1));
}

TEST_F(Orvik3DPanelCameraBarTest, TheViewMenuPlacesTheCameraAtStandardAndSavedViews) {
    ASSERT_TRUE(bar(0).choose(Bar::kCameraMenuId, 2));
    Camera& camera = cameraOf(0);
    // "Top": the camera looks straight down at the scene.
    ASSERT_TRUE(bar(0).choose(Bar::kViewMenuId, 10520));
    const Vector3& eye = camera.getEye();
    const Vector3& target = camera.getTarget();
    const Vector3 from{eye[0] - target[0], eye[1] - target[1], eye[2] - target[2]};
    const double length = std::sqrt(from[0] * from[0] + from[1] * from[1] + from[2] * from[2]);
    ASSERT_GT(length, 0.0);
    EXPECT_NEAR(from[1] / length, 1.0, 1e-9);
    // A saved view is listed under the standard views and brings the camera back to it.
    const Vector3 topEye = camera.getEye();
    cameras.addView("Above", &camera);
    ASSERT_TRUE(bar(0).choose(Bar::kViewMenuId, 10512));
    ASSERT_NE(camera.getEye()[2], topEye[2]);
    bar(0).setCameraName(view(0).getCameraName().c_str());
    const std::vector<std::string> texts = viewMenuTexts(0);
    ASSERT_GE(texts.size(), 13u);
    EXPECT_EQ(texts[9], "Bottom");
    EXPECT_EQ(texts[11], "Above");
    EXPECT_EQ(bar(0).viewMenu().valueAt(11), OrvikCameraManager::kMenuSavedViewBase + 1);
    EXPECT_EQ(texts.back(), "No Background Image");
    ASSERT_TRUE(bar(0).choose(Bar::kViewMenuId, OrvikCameraManager::kMenuSavedViewBase + 1));
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(camera.getEye()[i], topEye[i], 1e-9) << i;
    // A saved view that is gone, and negative values, do nothing.
    EXPECT_FALSE(bar(0).choose(Bar::kViewMenuId, OrvikCameraManager::kMenuSavedViewBase + 2));
    EXPECT_FALSE(bar(0).choose(Bar::kViewMenuId, -5));
}

TEST_F(Orvik3DPanelCameraBarTest, EveryItemOfTheBarsMenusRunsACommandOfTheProgram) {
    const Bar& shown = bar(0);
    for (const vqMenu* menu : {&shown.cameraMenu(), &shown.lensMenu(), &shown.viewMenu()}) {
        for (int i = 0; i < menu->itemCount(); ++i) {
            const int value = menu->valueAt(i);
            if (value == kMenuSeparatorValue) continue;
            SCOPED_TRACE(value);
            const char* command = Bar::commandForChoice(menu->getId(), value);
            ASSERT_NE(command, nullptr);
            EXPECT_NE(viewCommands->commands.find(command), nullptr) << command;
        }
    }
}

}  // namespace
}  // namespace orvik_3d_panel_test
