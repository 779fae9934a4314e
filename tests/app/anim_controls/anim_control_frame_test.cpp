// The Animation Controls panel's frame and layout on the headless window layer: where each
// control set puts the groups and the controls at the panel's designed size, the sliders'
// ranges, knee scales and clamps, the menus' items, the tab orders, the radio pair of control-set
// boxes, and sizes far outside the design (nothing narrower than the strips, nothing broken).

#include "app/anim_controls/anim_control_frame.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/anim_controls/orvik_anim_control_panel.h"
#include "app/anim_controls/orvik_anim_controls.h"
#include "app/ui_strings.h"
#include "document/scene_manager.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/controls/vq_button.h"
#include "toolkit/controls/vq_caption.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_direction_knob.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_fill.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/controls/vq_slider.h"

namespace anim_control_frame_test {

namespace T = platform::test;

constexpr int kDesignWidth = 975, kDesignHeight = 411;
constexpr int kEasyHeight = 65, kAdvancedHeight = 235;

class AnimControlFrameTest : public tktest::ControlHostTest {
  protected:
    void SetUp() override {
        ControlHostTest::SetUp();
        startUIStrings();
        scenes = std::make_unique<OrvikSceneManager>();
        panel = std::make_unique<OrvikAnimControlPanel>(vqRect(0, 0, kDesignWidth, kDesignHeight),
                                                        parent, *scenes, nullptr);
        panel->show();
        T::pumpUntilIdle();
    }
    void TearDown() override {
        panel.reset();
        scenes.reset();
        stopUIStrings();
        ControlHostTest::TearDown();
    }

    // The set chosen in the scene manager and shown, the panel at a size and laid out.
    void showSet(bool advanced, int width = kDesignWidth, int height = kDesignHeight) {
        scenes->setAdvancedAnimControls(advanced);
        panel->refreshContents(0);
        panel->setRect(vqRect(0, 0, width, height));
        panel->layOutSegmentPanes();
        T::pumpUntilIdle();
    }
    static vqRect rectOf(const vqWindow* window) {
        vqRect r;
        window->getRect(r);
        return r;
    }
    const AnimControlFrame& frame() { return panel->frame(); }
    void clickBox(vqCheckbox* box) {
        T::mouse(box->getNativeHandle(), T::MouseAction::LeftClick, {5, 8});
        T::pumpUntilIdle();
    }

    std::unique_ptr<OrvikSceneManager> scenes;
    std::unique_ptr<OrvikAnimControlPanel> panel;
};

std::string text(const vqRect& r) {
    return "(" + std::to_string(r.left()) + ", " + std::to_string(r.top()) + ")-(" +
           std::to_string(r.right()) + ", " + std::to_string(r.bottom()) + ")";
}

// Each group in its parent, and a sample of every group's controls, at the places the panel is
// designed with; the groups on the panel take its width and the set's height.
TEST_F(AnimControlFrameTest, EachControlSetPlacesEveryGroupAndControl) {
    using F = AnimControlFrame;
    struct Place {
        const char* name;
        std::function<vqWindow*(const F&)> window;
        std::function<vqWindow*(const F&)> parent;  // null: the panel
        int id;                                     // 0: none checked
        int left, top, right, bottom;               // bottom -1: the set's height below top 16
    };
    const Place places[] = {
        {"Easy", [](const F& f) { return f.easyBox; }, nullptr, 1, 15, 1, 65, 17},
        {"Advanced", [](const F& f) { return f.advancedBox; }, nullptr, 2, 83, 1, 158, 17},
        // The groups on the panel.
        {"advanced pane", [](const F& f) { return f.advancedPane; }, nullptr, 0, 0, 16, 975, -1},
        {"convert strip", [](const F& f) { return f.convertStrip; }, nullptr, 0, 0, 16, 975, -1},
        {"Easy object pose", [](const F& f) { return f.easyObjectPoseStrip; }, nullptr, 0, 0, 16,
         975, -1},
        {"Easy camera pose", [](const F& f) { return f.easyCameraPoseStrip; }, nullptr, 0, 0, 16,
         975, -1},
        {"Easy warp pose", [](const F& f) { return f.easyWarpPoseStrip; }, nullptr, 0, 0, 16, 975,
         -1},
        {"Easy transition", [](const F& f) { return f.easyTransitionStrip; }, nullptr, 0, 0, 16,
         975, -1},
        // The pages keep their places inside the Advanced pane, the tabs inside their pages.
        {"convert page", [](const F& f) { return f.convertPage; },
         [](const F& f) { return f.advancedPane; }, 0, 110, 0, 945, 240},
        {"object pose page", [](const F& f) { return f.objectPosePage; },
         [](const F& f) { return f.advancedPane; }, 0, 110, 0, 945, 251},
        {"pose motion tab", [](const F& f) { return f.poseMotionActionTab; },
         [](const F& f) { return f.objectPosePage; }, 0, 604, 31, 833, 223},
        {"pose visibility tab", [](const F& f) { return f.poseVisibilityActionTab; },
         [](const F& f) { return f.objectPosePage; }, 0, 604, 31, 833, 223},
        {"pose fragmentation tab", [](const F& f) { return f.poseFragmentationActionTab; },
         [](const F& f) { return f.objectPosePage; }, 0, 604, 31, 833, 223},
        {"camera pose page", [](const F& f) { return f.cameraPosePage; },
         [](const F& f) { return f.advancedPane; }, 0, 110, 0, 945, 240},
        {"warp pose page", [](const F& f) { return f.warpPosePage; },
         [](const F& f) { return f.advancedPane; }, 0, 110, 0, 945, 240},
        {"object transition page", [](const F& f) { return f.objectTransitionPage; },
         [](const F& f) { return f.advancedPane; }, 0, 110, 0, 945, 240},
        {"path motion tab", [](const F& f) { return f.pathMotionActionTab; },
         [](const F& f) { return f.objectTransitionPage; }, 0, 604, 31, 833, 223},
        {"path visibility tab", [](const F& f) { return f.pathVisibilityActionTab; },
         [](const F& f) { return f.objectTransitionPage; }, 0, 604, 31, 833, 223},
        {"camera transition page", [](const F& f) { return f.cameraTransitionPage; },
         [](const F& f) { return f.advancedPane; }, 0, 110, 0, 945, 240},
        // The Advanced pane's fixed column.
        {"segment caption", [](const F& f) { return f.segmentCaption; },
         [](const F& f) { return f.advancedPane; }, 0, 8, 6, 93, 51},
        {"Start", [](const F& f) { return f.startField; },
         [](const F& f) { return f.advancedPane; }, 10069, 11, 77, 88, 94},
        {"End", [](const F& f) { return f.endField; }, [](const F& f) { return f.advancedPane; },
         10071, 11, 116, 88, 133},
        {"second bar", [](const F& f) { return f.columnBars[1]; },
         [](const F& f) { return f.advancedPane; }, 0, 104, 5, 106, 226},
        {"pose parenting", [](const F& f) { return f.poseParentMenu; },
         [](const F& f) { return f.advancedPane; }, 10074, 5, 140, 95, 157},
        {"Remove Tweaks", [](const F& f) { return f.removeTweaksButton; },
         [](const F& f) { return f.advancedPane; }, 10073, 5, 160, 95, 177},
        {"Reset All", [](const F& f) { return f.resetAllButton; },
         [](const F& f) { return f.advancedPane; }, 10078, 5, 198, 95, 215},
        {"transition parenting", [](const F& f) { return f.transitionParentMenu; },
         [](const F& f) { return f.advancedPane; }, 10075, 6, 156, 94, 173},
        {"Reset Transition", [](const F& f) { return f.resetTransitionButton; },
         [](const F& f) { return f.advancedPane; }, 10077, 6, 176, 94, 193},
        // Convert strip and page.
        {"strip Convert Track", [](const F& f) { return f.stripConvertButton; },
         [](const F& f) { return f.convertStrip; }, 10072, 35, 20, 119, 37},
        {"strip convert text", [](const F& f) { return f.stripConvertCaption; },
         [](const F& f) { return f.convertStrip; }, 0, 170, 5, 752, 45},
        {"page Convert Track", [](const F& f) { return f.pageConvertButton; },
         [](const F& f) { return f.convertPage; }, 10072, 20, 47, 104, 64},
        // Easy object pose strip.
        {"Easy Reset Pose", [](const F& f) { return f.easyResetPoseButton; },
         [](const F& f) { return f.easyObjectPoseStrip; }, 10076, 35, 20, 119, 37},
        {"Bunch/Spread", [](const F& f) { return f.easyBunchSpread; },
         [](const F& f) { return f.easyObjectPoseStrip; }, 10195, 158, 20, 301, 48},
        {"Shuffle", [](const F& f) { return f.easyShuffleMenu; },
         [](const F& f) { return f.easyObjectPoseStrip; }, 10197, 486, 20, 614, 37},
        {"local rotation", [](const F& f) { return f.easyLocalRotation; },
         [](const F& f) { return f.easyObjectPoseStrip; }, 10277, 652, 2, 739, 117},
        {"Move", [](const F& f) { return f.easyMove; },
         [](const F& f) { return f.easyObjectPoseStrip; }, 10268, 758, 20, 899, 48},
        {"left arrow", [](const F& f) { return f.easyMoveArrows[1]; },
         [](const F& f) { return f.easyObjectPoseStrip; }, 10271, 902, 19, 916, 33},
        {"forwards arrow", [](const F& f) { return f.easyMoveArrows[4]; },
         [](const F& f) { return f.easyObjectPoseStrip; }, 10274, 916, 19, 930, 33},
        {"last etch", [](const F& f) { return f.easyObjectPoseBars[9]; },
         [](const F& f) { return f.easyObjectPoseStrip; }, 0, 749, 2, 750, 48},
        // Easy camera and warp pose strips.
        {"camera hint", [](const F& f) { return f.easyCameraHint; },
         [](const F& f) { return f.easyCameraPoseStrip; }, 0, 150, 15, 732, 41},
        {"warp type", [](const F& f) { return f.easyWarpTypeMenu; },
         [](const F& f) { return f.easyWarpPoseStrip; }, 10343, 164, 20, 292, 37},
        {"Limit Smoothing", [](const F& f) { return f.easyLimitSmoothing; },
         [](const F& f) { return f.easyWarpPoseStrip; }, 10347, 788, 20, 916, 48},
        // Easy transition strip: Arch and Start Smoothing share their place.
        {"Easy Reset Transition", [](const F& f) { return f.easyResetTransitionButton; },
         [](const F& f) { return f.easyTransitionStrip; }, 10077, 33, 20, 121, 37},
        {"Cascade Order", [](const F& f) { return f.easyCascadeOrderMenu; },
         [](const F& f) { return f.easyTransitionStrip; }, 10110, 486, 20, 614, 37},
        {"Arch", [](const F& f) { return f.easyArch; },
         [](const F& f) { return f.easyTransitionStrip; }, 10132, 650, 20, 789, 48},
        {"Arch Direction", [](const F& f) { return f.easyArchDirection; },
         [](const F& f) { return f.easyTransitionStrip; }, 10135, 810, 10, 938, 50},
        {"Start Smoothing", [](const F& f) { return f.easyStartSmoothing; },
         [](const F& f) { return f.easyTransitionStrip; }, 10126, 650, 20, 789, 48},
        {"End Smoothing", [](const F& f) { return f.easyEndSmoothing; },
         [](const F& f) { return f.easyTransitionStrip; }, 10129, 805, 20, 944, 48},
    };
    for (bool advanced : {false, true}) {
        SCOPED_TRACE(advanced ? "Advanced" : "Easy");
        showSet(advanced);
        const int setHeight = advanced ? kAdvancedHeight : kEasyHeight;
        EXPECT_EQ(panel->getSegmentPaneHeight(), setHeight);
        EXPECT_EQ(panel->getContentWidth(), 950);
        EXPECT_EQ(panel->getContentHeight(), setHeight + 16);
        for (const Place& p : places) {
            SCOPED_TRACE(p.name);
            vqWindow* window = p.window(frame());
            ASSERT_NE(window, nullptr);
            const vqWindow* expectedParent = p.parent ? p.parent(frame()) : panel.get();
            EXPECT_EQ(window->getParent(), expectedParent);
            if (p.id) {
                EXPECT_EQ(window->getId(), p.id);
            }
            const int bottom = p.bottom < 0 ? 16 + setHeight : p.bottom;
            EXPECT_EQ(text(rectOf(window)), text(vqRect(p.left, p.top, p.right, bottom)));
        }
    }
}

// The sliders of the Easy strips: range, value, decimals, handles, field, knee scale and the
// clamps of the typed values.
TEST_F(AnimControlFrameTest, SlidersHaveTheirRangesKneesAndClamps) {
    struct SliderCase {
        int id;
        const char* label;
        double minimum, maximum, value;
        int decimals;
        bool withField;
        double knee;  // 0: linear
        bool doubleSlider;
        double second;
        bool mayCross;
    };
    const SliderCase cases[] = {
        {10195, "Bunch/Spread", -200, 300, 0, 0, false, 0, false, 0, false},
        {10260, "Randomize", 0, 300, 0, 0, false, 50, false, 0, false},
        {10268, "Move", 0, 2000, 0, 0, true, 0, false, 0, false},
        {10345, "Warp Amount", -100, 100, 25, 0, false, 0, false, 0, false},
        {10346, "Warp Limits", 0, 2000, 600, 0, false, 0, false, 0, false},
        {10347, "Limit Smoothing", -100, 100, 0, 0, false, 0, false, 0, false},
        {10149, "Ease", 0, 100, 0, 0, false, 0, true, 100, false},
        {10144, "Cascade", 0, 100, 100, 1, false, 20, false, 0, false},
        {10132, "Arch", 0, 100, 0, 0, false, 0, false, 0, true},
        {10126, "Start Smoothing", 0, 100, 100, 0, false, 0, false, 0, true},
        {10129, "End Smoothing", 0, 100, 100, 0, false, 0, false, 0, true},
    };
    for (const SliderCase& c : cases) {
        SCOPED_TRACE(c.label);
        auto* slider = panel->findControlAs<OrvikSliderControl>(c.id);
        ASSERT_NE(slider, nullptr);
        EXPECT_STREQ(slider->getName(), c.label);
        EXPECT_EQ(slider->getLabelStyle(), 1);
        EXPECT_EQ(slider->getMinimum(), c.minimum);
        EXPECT_EQ(slider->getMaximum(), c.maximum);
        EXPECT_EQ(slider->getValue(), c.value);
        EXPECT_EQ(slider->getDecimals(), c.decimals);
        EXPECT_EQ(slider->getFirstField() != nullptr, c.withField);
        EXPECT_EQ(slider->isKneeScale(), c.knee != 0);
        if (c.knee != 0) {
            EXPECT_EQ(slider->getKneeValue(), c.knee);
        }
        EXPECT_EQ(slider->isDoubleSlider(), c.doubleSlider);
        if (c.doubleSlider) {
            EXPECT_EQ(slider->getSecondValue(), c.second);
        }
        EXPECT_EQ(slider->getHandlesMayCross(), c.mayCross);
    }
    // Move's field takes no amount below nothing but any amount above the track's end.
    vqEditField* moveField = frame().easyMove->getFirstField();
    ASSERT_NE(moveField, nullptr);
    EXPECT_EQ(moveField->getMinimum(), 0);
    EXPECT_GT(moveField->getMaximum(), 1e8);
}

// The menus' items in order (separators as the menu keeps them) and their titles.
TEST_F(AnimControlFrameTest, MenusHoldTheirItemsInOrder) {
    struct MenuCase {
        int id;
        const char* title;  // empty: none
        std::vector<std::pair<std::string, int>> items;
    };
    const std::pair<std::string, int> separator{kMenuSeparatorText, kMenuSeparatorValue};
    const MenuCase cases[] = {
        {10197,
         "Shuffle",
         {{"None", 10198},
          {"Mix 2", 10199},
          {"Mix 3", 10200},
          {"Mix 4", 10201},
          {"Mix 5", 10202},
          {"Mix It Up", 10203}}},
        {10344, "", {{"X Axis", 1}, {"Y Axis", 2}, {"Z Axis", 3}}},
        {10110,
         "Cascade Order",
         {{"Birth Order", 10111},
          {"Reverse Birth", 10112},
          {"Random", 10113},
          separator,
          {"Selection Order", 10114},
          {"Reverse Selection", 10115},
          separator,
          {"Top to Bottom", 10116},
          {"Bottom to Top", 10117},
          {"Left to Right", 10118},
          {"Right to Left", 10119},
          {"Front to Back", 10120},
          {"Back to Front", 10121},
          {"Inside Out", 10122},
          {"Outside In", 10123}}},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.id);
        auto* menu = panel->findControlAs<OrvikMenuControl>(c.id);
        ASSERT_NE(menu, nullptr);
        EXPECT_STREQ(menu->getTitle(), c.title);
        std::vector<std::pair<std::string, int>> items;
        for (int i = 0; i < menu->itemCount(); ++i) {
            char itemText[256] = {};
            menu->getItemText(i, itemText);
            items.emplace_back(itemText, menu->valueAt(i));
        }
        EXPECT_EQ(items, c.items);
    }
    // The warp types: sixteen, from "None" (1) to "Wave Radial" (13), in menu order not value
    // order; and the parenting menus start empty.
    const vqMenu* warps = frame().easyWarpTypeMenu;
    ASSERT_EQ(warps->itemCount(), 16);
    EXPECT_EQ(warps->valueAt(0), 1);
    EXPECT_EQ(warps->valueAt(1), 17);
    EXPECT_EQ(warps->valueAt(15), 13);
    EXPECT_EQ(frame().poseParentMenu->itemCount(), 0);
    EXPECT_EQ(frame().transitionParentMenu->itemCount(), 0);
}

// Tab in Start goes to End; in the warp strip it steps through its three sliders.
TEST_F(AnimControlFrameTest, GroupsKeepTheirTabOrders) {
    const AnimControlFrame& f = frame();
    const std::vector<const vqWindow*> advancedOrder = {f.startField, f.endField};
    const std::vector<const vqWindow*> warpOrder = {f.easyWarpAmount, f.easyWarpLimits,
                                                    f.easyLimitSmoothing};
    auto order = [](const OrvikAnimPane* group) {
        std::vector<const vqWindow*> listed;
        for (int i = 0; i < group->controlCount(); ++i)
            listed.push_back(group->controlAt(i));
        return listed;
    };
    EXPECT_EQ(order(f.advancedPane), advancedOrder);
    EXPECT_EQ(order(f.easyWarpPoseStrip), warpOrder);
    EXPECT_EQ(order(f.easyObjectPoseStrip).size(), 0u);
    // The fields show the span they start with until a segment is shown.
    EXPECT_EQ(f.startField->getInt(), 0);
    EXPECT_EQ(f.endField->getInt(), 50);
}

// The Move slider's five arrows are type 5 picture buttons with an off and an on picture each;
// forwards and backwards starts on.
TEST_F(AnimControlFrameTest, MoveArrowsShowTheirPictures) {
    for (int i = 0; i < 5; ++i) {
        const vqPictureButton* arrow = frame().easyMoveArrows[i];
        SCOPED_TRACE(arrow->getId());
        EXPECT_EQ(arrow->getButtonType(), 5);
        EXPECT_NE(arrow->getNormalPicture(), nullptr);
        EXPECT_NE(arrow->getOnPicture(), nullptr);
        EXPECT_NE(arrow->getNormalPicture(), arrow->getOnPicture());
        EXPECT_EQ(arrow->isOn(), arrow->getId() == 10274);
    }
}

// The pair of boxes acts as radio buttons: a click on the checked one leaves it checked, a click
// on the other moves the check and the scene manager's flag.
TEST_F(AnimControlFrameTest, ControlSetBoxesActAsRadioButtons) {
    const AnimControlFrame& f = frame();
    ASSERT_TRUE(f.easyBox->isChecked());
    ASSERT_FALSE(f.advancedBox->isChecked());
    clickBox(f.easyBox);
    EXPECT_TRUE(f.easyBox->isChecked());
    EXPECT_FALSE(scenes->getAdvancedAnimControls());
    clickBox(f.advancedBox);
    EXPECT_TRUE(f.advancedBox->isChecked());
    EXPECT_FALSE(f.easyBox->isChecked());
    EXPECT_TRUE(scenes->getAdvancedAnimControls());
    // The switch lays the panes out again at the set's height.
    EXPECT_EQ(rectOf(f.advancedPane).height(), kAdvancedHeight);
    EXPECT_EQ(panel->getContentHeight(), kAdvancedHeight + 16);
    clickBox(f.advancedBox);
    EXPECT_TRUE(f.advancedBox->isChecked());
    EXPECT_TRUE(scenes->getAdvancedAnimControls());
    clickBox(f.easyBox);
    EXPECT_TRUE(f.easyBox->isChecked());
    EXPECT_FALSE(f.advancedBox->isChecked());
    EXPECT_FALSE(scenes->getAdvancedAnimControls());
    EXPECT_EQ(rectOf(f.easyObjectPoseStrip).height(), kEasyHeight);
    EXPECT_EQ(panel->getContentHeight(), kEasyHeight + 16);
}

// Sizes far from the design: the groups on the panel never get narrower than the strips are
// laid out for, nor another height than the set's, and the content size stays the design's.
TEST_F(AnimControlFrameTest, ExtremeSizesKeepTheStripsWhole) {
    struct Size {
        int width, height;
    };
    for (bool advanced : {false, true}) {
        showSet(advanced);
        // Each resize alone lays the panel out again.
        for (const Size size : {Size{0, 0}, Size{1, 1}, Size{949, 30}, Size{20000, 20000}}) {
            SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height) +
                         (advanced ? " Advanced" : " Easy"));
            panel->setRect(vqRect(0, 0, size.width, size.height));
            T::pumpUntilIdle();
            const int setHeight = advanced ? kAdvancedHeight : kEasyHeight;
            for (const OrvikAnimPane* group : frame().panelGroups()) {
                const vqRect r = rectOf(group);
                EXPECT_EQ(r.width(), std::max(size.width, 950));
                EXPECT_EQ(r.top(), 16);
                EXPECT_EQ(r.height(), setHeight);
            }
            EXPECT_EQ(panel->getContentWidth(), 950);
            EXPECT_EQ(panel->getContentHeight(), setHeight + 16);
        }
    }
}

}  // namespace anim_control_frame_test
