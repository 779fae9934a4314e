// The pose pages of the Animation Controls panel, built by the real panel on the headless window
// layer: each group holds its controls in creation order at their places, the menus offer their
// items with the model's values, the sliders and boxes start with their settings, the groups'
// Tab orders, the controls made hidden or disabled, the texts, and the one click behaviour the
// construction decides (boxes that stay checked).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "animation/anim_path_action.h"
#include "animation/anim_pose_settings.h"
#include "app/anim_controls/anim_pose_menu_values.h"
#include "app/anim_controls/anim_pose_page_texts.h"
#include "app/anim_controls/anim_pose_pages.h"
#include "app/anim_controls/orvik_anim_control_panel.h"
#include "app/anim_controls/orvik_anim_controls.h"
#include "app/anim_controls/orvik_direction_control.h"
#include "app/ui_strings.h"
#include "document/scene_manager.h"
#include "objects/warps/warp_instance.h"
#include "platform/ui/test_input.h"
#include "platform/ui/window.h"
#include "tests/app/anim_controls/anim_page_test_support.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/controls/vq_button.h"
#include "toolkit/controls/vq_cap_ed.h"
#include "toolkit/controls/vq_caption.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/controls/vq_scroll_button.h"
#include "toolkit/controls/vq_slider.h"

namespace anim_pose_pages_test {

namespace test = platform::test;

// The groups a page is built into.
enum class Group { page, motion, visibility, fragmentation, warp, camera };

const char* groupName(Group g) {
    switch (g) {
        case Group::page:
            return "object pose page";
        case Group::motion:
            return "motion tab";
        case Group::visibility:
            return "visibility tab";
        case Group::fragmentation:
            return "fragmentation tab";
        case Group::warp:
            return "warp pose page";
        case Group::camera:
            return "camera pose page";
    }
    return "";
}

class AnimPosePagesTest : public anim_page_test::AnimPageTest {
  protected:
    vqTabbedWindow* groupOf(Group g) {
        ObjectPosePage& pose = panel->objectPose();
        switch (g) {
            case Group::page:
                return pose.group;
            case Group::motion:
                return pose.motionTab.group;
            case Group::visibility:
                return pose.visibilityTab.group;
            case Group::fragmentation:
                return pose.fragmentationTab.group;
            case Group::warp:
                return panel->warpPose().group;
            case Group::camera:
                return panel->cameraPose().group;
        }
        return nullptr;
    }
};

using namespace anim_page_test;

// ---------------------------------------------------------------- places and creation order

struct GroupOrderCase {
    Group group;
    // The group's first and last windows, and windows between them in their order (not every
    // one: the first, the last and those whose place or order is easy to get wrong).
    std::vector<PlacedWindow> sampled;
};

// The sampled windows follow one another in the group's child list, the first of them is its
// first child and the last its last.
TEST_F(AnimPosePagesTest, EachGroupHoldsItsWindowsInCreationOrderAtTheirPlaces) {
    const std::vector<GroupOrderCase> cases = {
        {Group::page,
         {{10330, {397, 9, 544, 26}},  // the pose presets menu comes first
          {-1, {3, 5, 585, 31}},       // the heading
          {10190, {17, 40, 124, 57}},
          {10191, {6, 74, 131, 102}},
          {10194, {98, 104, 123, 118}},
          {10256, {6, 136, 131, 164}},
          {10196, {15, 199, 120, 216}},
          {10204, {148, 51, 268, 68}},
          {10210, {226, 71, 251, 99}},
          {10236, {146, 101, 270, 129}},
          {10237, {146, 144, 270, 172}},
          {10239, {151, 139, 265, 156}},  // the bend menu and Face Up come before 10238
          {10240, {151, 80, 265, 97}},
          {10241, {198, 174, 218, 191}},
          {-1, {151, 206, 265, 220}},  // "Cylinder Center"
          {10238, {146, 189, 270, 217}},
          {10262, {289, 41, 375, 118}},  // global scale before local
          {10261, {289, 130, 375, 207}},
          {10263, {439, 38, 479, 55}},
          {-1, {415, 54, 423, 66}},     // the "X" caption over its field
          {10264, {394, 67, 438, 84}},  // the field, then its arrows with the same id
          {10264, {438, 67, 452, 84}},
          {10266, {564, 67, 578, 84}},
          {10267, {391, 55, 532, 83}},
          {10269, {533, 39, 578, 84}},
          {10276, {490, 103, 584, 218}},
          {10331, {704, 9, 829, 26}},
          {-1, {604, 5, 833, 31}},
          {0, {4, 35, 132, 63}},  // the fills close the page
          {0, {288, 124, 375, 125}},
          {0, {596, 5, 598, 226}}}},
        {Group::motion,
         {{10278, {0, 0, 24, 24}},
          {10280, {48, 0, 72, 24}},
          {10281, {55, 35, 193, 52}},
          {10295, {45, 64, 199, 92}},
          {10296, {56, 107, 190, 147}},
          {10297, {45, 164, 199, 192}},
          {10298, {45, 136, 199, 164}},  // Y before X
          {10299, {45, 108, 199, 136}},
          {10300, {45, 164, 199, 192}},
          {0, {55, 102, 191, 152}}}},
        {Group::visibility,
         {{10301, {0, 0, 24, 24}}, {10304, {55, 35, 193, 52}}, {10309, {45, 64, 199, 92}}}},
        {Group::fragmentation,
         {{10310, {0, 0, 24, 24}},
          {10313, {55, 35, 193, 52}},
          {10314, {35, 54, 55, 74}},
          {10315, {55, 57, 193, 74}},
          {-1, {38, 90, 113, 106}},  // "Increase Slices", 75 wide left of its field
          {10316, {113, 88, 147, 105}},
          {-1, {38, 111, 113, 128}},  // "Center Offset"
          {10317, {46, 128, 76, 145}},
          {10319, {166, 128, 196, 145}},
          {10320, {149, 159, 194, 176}},
          {0, {32, 80, 216, 154}}}},
        {Group::warp,
         {{-1, {3, 5, 484, 31}},
          {10348, {10, 46, 136, 63}},
          {10351, {10, 184, 136, 201}},
          {10352, {150, 54, 278, 82}},
          {-1, {297, 38, 477, 50}},
          {10355, {295, 68, 339, 85}},  // the centre offset fields, 62 apart
          {10357, {419, 68, 463, 85}},
          {10359, {319, 167, 447, 195}},
          {-1, {503, 5, 658, 31}},
          {10362, {522, 120, 650, 137}},
          {10364, {512, 178, 640, 206}},
          {-1, {677, 5, 833, 31}},
          {10366, {686, 80, 814, 108}},
          {0, {4, 35, 142, 74}},
          {0, {669, 5, 671, 226}}}},
        {Group::camera,
         {{-1, {3, 5, 585, 31}},
          {-1, {3, 45, 585, 71}},
          {-1, {604, 5, 833, 31}},
          {0, {591, 5, 593, 226}},
          {0, {596, 5, 598, 226}}}},
    };
    for (const GroupOrderCase& c : cases) {
        SCOPED_TRACE(groupName(c.group));
        vqTabbedWindow* group = groupOf(c.group);
        ASSERT_NE(group, nullptr);
        ASSERT_GT(group->childCount(), 0);
        std::vector<const vqWindow*> children;
        for (int i = 0; i < group->childCount(); ++i) {
            // The composite number fields' own windows have no place: their parts are placed.
            const vqWindow* child = group->childAt(i);
            if (!dynamic_cast<const vqCapEd*>(child) && !dynamic_cast<const OrvikAnimPane*>(child))
                children.push_back(child);
        }
        auto matches = [](const vqWindow* w, const PlacedWindow& p) {
            return commandIdOf(w) == p.id &&
                   rectOf(w) == vqRect(p.rect.left, p.rect.top, p.rect.right, p.rect.bottom);
        };
        EXPECT_TRUE(matches(children.front(), c.sampled.front()))
            << "first: " << children.front()->getId() << " "
            << describeRect(rectOf(children.front()));
        EXPECT_TRUE(matches(children.back(), c.sampled.back()))
            << "last: " << children.back()->getId() << " " << describeRect(rectOf(children.back()));
        size_t next = 0;
        for (const PlacedWindow& p : c.sampled) {
            while (next < children.size() && !matches(children[next], p))
                ++next;
            ASSERT_LT(next, children.size())
                << "not found in order: " << p.id << " "
                << describeRect(vqRect(p.rect.left, p.rect.top, p.rect.right, p.rect.bottom));
            ++next;
        }
    }
}

// ---------------------------------------------------------------- menus

struct MenuCase {
    int id;
    int entries;  // items, sub-menus and separators
    int firstValue;
    const char* firstText;
    int lastValue;
    const char* lastText;
    std::optional<std::string> title;
};

TEST_F(AnimPosePagesTest, EachMenuOffersItsItemsWithTheModelsValues) {
    using L = PoseLayoutSettings;
    using A = PathActionSettings;
    const std::vector<MenuCase> cases = {
        {10196, 6, anim_pose_menu::kShuffleNone, "None", anim_pose_menu::kShuffleMixItUp,
         "Mix It Up", "Shuffle"},
        {10204, 15, L::kDistributeNone, "None", L::kSpreadOnWall, "Spread On Wall", "Distribute"},
        {10239, 2, L::kYAxis, "Horizontal Bend", L::kXAxis, "Vertical Bend", std::nullopt},
        {10240, 12, L::kSideTop, "Top", L::kSideRightConstrained, "Right Constrained", "Face Up"},
        {10281, 13, A::kPoseNone, "Hold Still", A::kPoseFreeWanderTumble2, "Free Arches", "Action"},
        {10304, 4, anim_pose_menu::kVisibilityVisible, "Visible",
         anim_pose_menu::kVisibilityFadeOff, "Fade Off", std::nullopt},
        {10320, 6, 1, "1", 6, "6", std::nullopt},
        {10348, 16, kWarpNone, "None", kWarpRadialWave, "Wave Radial", std::nullopt},
        {10349, 3, kWarpAxisX, "X Axis", kWarpAxisZ, "Z Axis", std::nullopt},
        {10350, 2, kWarpLocal, "Warp Locally", kWarpGlobal, "Warp Globally", std::nullopt},
        {10351, 4, kWarpGeo, "Warp Geometry", kWarpPosRotScale, "Warp Pos+Rot+Scale", std::nullopt},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.id);
        vqMenu* menu = control<vqMenu>(c.id);
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->itemCount(), c.entries);
        char text[256];
        menu->getItemText(0, text);
        EXPECT_EQ(menu->valueAt(0), c.firstValue);
        EXPECT_STREQ(text, c.firstText);
        menu->getItemText(c.entries - 1, text);
        EXPECT_EQ(menu->valueAt(c.entries - 1), c.lastValue);
        EXPECT_STREQ(text, c.lastText);
        EXPECT_EQ(std::string(menu->getTitle()), c.title.value_or(""));
    }
}

// The ring and filled shapes are offered once each, at the value the axis boxes add 1 to 3 to;
// three separators group the shapes.
TEST_F(AnimPosePagesTest, DistributeOffersEachRingAndFilledShapeOnceBelowItsAxisCodes) {
    vqMenu* menu = control<vqMenu>(10204);
    ASSERT_NE(menu, nullptr);
    const std::vector<int> expected = {10205,
                                       10206,
                                       10207,
                                       10235,
                                       kMenuSeparatorValue,
                                       10211,
                                       10215,
                                       10219,
                                       10223,
                                       kMenuSeparatorValue,
                                       10234,
                                       kMenuSeparatorValue,
                                       10230,
                                       10231,
                                       10232};
    std::vector<int> values;
    for (int i = 0; i < menu->itemCount(); ++i)
        values.push_back(menu->valueAt(i));
    EXPECT_EQ(values, expected);
    EXPECT_EQ(anim_pose_menu::kDistributeCircleRing + 1, PoseLayoutSettings::kCircleX);
    EXPECT_EQ(anim_pose_menu::kDistributeSquareFilled + 3, PoseLayoutSettings::kFilledSquareZ);
}

TEST_F(AnimPosePagesTest, WarpTypeMenuHasNoItemOfValue15AndListsKindsAlphabetically) {
    vqMenu* menu = control<vqMenu>(10348);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->findIndexOfValue(kWarpSpherify800x600), -1);
    char previous[256] = "";
    for (int i = 1; i < menu->itemCount(); ++i) {  // after "None"
        char text[256];
        menu->getItemText(i, text);
        EXPECT_LT(std::strcmp(previous, text), 0) << text;
        std::strcpy(previous, text);
    }
}

// The three preset menus are built alike: "Save Preset...", two sub-menus, a separator, and no
// mark on the current sub-menu.
TEST_F(AnimPosePagesTest, PresetMenusHoldSaveRenameDeleteAndASeparator) {
    struct PresetCase {
        int id;
        const char* title;
    };
    for (const PresetCase& c :
         {PresetCase{10330, "Pose Presets"}, PresetCase{10331, "Pose Action Presets"},
          PresetCase{10313, "Fragmentation Presets"}}) {
        SCOPED_TRACE(c.id);
        vqMenu* menu = control<vqMenu>(c.id);
        ASSERT_NE(menu, nullptr);
        EXPECT_STREQ(menu->getTitle(), c.title);
        EXPECT_FALSE(menu->getMarkCurrentSubmenu());
        ASSERT_EQ(menu->itemCount(), 4);
        char text[256];
        menu->getItemText(0, text);
        EXPECT_STREQ(text, "Save Preset...");
        EXPECT_EQ(menu->valueAt(0), anim_pose_menu::kSavePresetItem);
        EXPECT_EQ(menu->submenuAt(0), nullptr);
        for (int i : {1, 2}) {
            ASSERT_NE(menu->submenuAt(i), nullptr);
            EXPECT_TRUE(menu->submenuAt(i)->isSubmenu());
            EXPECT_EQ(menu->submenuAt(i)->itemCount(), 0);
        }
        menu->getItemText(1, text);
        EXPECT_STREQ(text, "Rename Preset...");
        menu->getItemText(2, text);
        EXPECT_STREQ(text, "Delete Preset");
        EXPECT_EQ(menu->valueAt(3), kMenuSeparatorValue);
    }
}

TEST_F(AnimPosePagesTest, VisibilityMenuStartsOnVisible) {
    vqMenu* menu = control<vqMenu>(10304);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getSelectedValue(), anim_pose_menu::kVisibilityVisible);
}

// ---------------------------------------------------------------- sliders

struct SliderCase {
    int id;
    const char* label;
    double minimum, maximum, value;
    std::optional<double> second;  // a double slider's second value
    int decimals;
    bool mayCross, spanGrip;
    std::optional<double> knee;  // the knee value, when a knee scale
    bool fields;
    // Values set out of range and brought back by the hard limits: what stays.
    double belowMinimumStays, aboveMaximumStays;
};

TEST_F(AnimPosePagesTest, EachSliderStartsWithItsRangeValuesAndLimits) {
    const std::vector<SliderCase> cases = {
        // No clamp at either end: what is typed beyond the range stays.
        {10191, "Bunch/Spread", -200, 300, 0, {}, 0, false, false, {}, true, -1e6, 1e6},
        // The minimum alone is clamped.
        {10256, "Randomize", 0, 300, 0, {}, 0, false, false, 50, true, 0, 1e6},
        // A knee at the slider's default point.
        {10236, "", 100, 1000, 100, {}, 0, false, false, 0, true, 100, 1e6},
        {10238, "", 1, 10, 1, {}, 0, false, true, {}, true, 1, 10},
        {10267, "", 0, 2000, 0, {}, 0, false, false, {}, true, 0, 1e6},
        // The motion tab's timing has a span grip and both handles at 100; the fade's has none.
        {10295, "Timing", 0, 100, 100, 100, 0, false, true, {}, true, 0, 100},
        {10309, "Timing", 0, 100, 0, 100, 0, false, false, {}, true, 0, 100},
        {10297, "", 0, 100, 0, {}, 0, true, false, {}, true, 0, 100},
        {10299, "Offset X", -500, 500, 0, {}, 0, true, false, {}, true, -500, 500},
        {10352, "Warp Amount", -100, 100, 25, {}, 1, false, false, {}, true, -100, 100},
        {10353, "Warp Limits", 0, 2000, 600, {}, 0, false, false, {}, true, 0, 2000},
        {10358, "Warp Direction", -360, 360, 0, {}, 1, false, false, {}, true, -360, 360},
        {10363, "Num Waves", 0, 10, 5, {}, 0, false, false, {}, true, 0, 10},
        {10364, "Fade Waves", 0, 10, 3, {}, 0, false, false, {}, true, 0, 10},
        {10365, "Clip Width", 1, 2000, 800, {}, 1, false, false, {}, true, 1, 2000},
        {10366, "Clip Height", 1, 2000, 600, {}, 0, false, false, {}, true, 1, 2000},
    };
    for (const SliderCase& c : cases) {
        SCOPED_TRACE(c.id);
        auto* s = control<OrvikSliderControl>(c.id);
        ASSERT_NE(s, nullptr);
        EXPECT_STREQ(s->getName(), c.label);
        EXPECT_EQ(s->getMinimum(), c.minimum);
        EXPECT_EQ(s->getMaximum(), c.maximum);
        EXPECT_EQ(s->getValue(), c.value);
        EXPECT_EQ(s->isDoubleSlider(), c.second.has_value());
        if (c.second) {
            EXPECT_EQ(s->getSecondValue(), *c.second);
        }
        EXPECT_EQ(s->getDecimals(), c.decimals);
        EXPECT_EQ(s->getHandlesMayCross(), c.mayCross);
        EXPECT_EQ(s->getShowSpanGrip(), c.spanGrip);
        EXPECT_EQ(s->isKneeScale(), c.knee.has_value());
        if (c.knee && *c.knee > 0) {
            EXPECT_EQ(s->getKneeValue(), *c.knee);
        }
        EXPECT_EQ(s->getLabelStyle(), 1);
        EXPECT_EQ(s->getFirstField() != nullptr, c.fields);

        const double value = s->getValue();
        s->setValueRaw(-1e6);
        s->clampToHardLimits();
        EXPECT_EQ(s->getValue(), c.belowMinimumStays);
        s->setValueRaw(1e6);
        s->clampToHardLimits();
        EXPECT_EQ(s->getValue(), c.aboveMaximumStays);
        s->setValueRaw(value);
    }
}

// ---------------------------------------------------------------- boxes, dials, fields

struct BoxCase {
    int id;
    const char* label;
    bool boxOnLeft;
    bool staysChecked;
    bool checked;
};

TEST_F(AnimPosePagesTest, EachBoxStartsWithItsLabelSideAndState) {
    const std::vector<BoxCase> cases = {
        {10190, "Start At Center", false, false, false},
        {10192, "X", true, false, false},
        {10259, "Z", true, false, false},
        {10208, "X", false, true, false},
        {10210, "Z", false, true, false},
        {10241, "", false, false, true},
        {10263, "XYZ", true, false, false},
        {10300, "Use Common Center", false, false, false},
        {10314, "", true, false, false},
        {10362, "Use Ripple Controls", true, false, false},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.id);
        auto* box = control<vqCheckbox>(c.id);
        ASSERT_NE(box, nullptr);
        EXPECT_STREQ(box->getLabel(), c.label);
        EXPECT_EQ(box->isRadioStyle(), c.staysChecked);
        EXPECT_EQ(box->isChecked(), c.checked);
        EXPECT_EQ(box->boxRect().left() == 0, c.boxOnLeft);
    }
    // The fragmentation box is the toolkit's own: it takes no part in the timeline's drag.
    EXPECT_EQ(panel->findControlAs<OrvikCheckboxControl>(10314), nullptr);
}

// A click checks an unchecked box; a second click unchecks an axis box of "Bunch/Spread" but
// leaves the distribution's axis box checked.
TEST_F(AnimPosePagesTest, DistributionAxisBoxesStayCheckedWhenClickedAgain) {
    panel->frame().objectPosePage->show();
    auto click = [&](vqCheckbox* box) {
        test::advance(1000);  // no double click with the last press
        const vqRect r = box->boxRect();
        const vqPoint at(r.left() + 3, r.top() + 3);
        test::mouse(box->getNativeHandle(), test::MouseAction::LeftClick, {at.x, at.y});
        test::pumpUntilIdle();
    };
    struct ClickCase {
        int id;
        bool checkedAfterSecondClick;
    };
    for (const ClickCase& c : {ClickCase{10192, false}, ClickCase{10257, false},
                               ClickCase{10208, true}, ClickCase{10209, true}}) {
        SCOPED_TRACE(c.id);
        auto* box = control<vqCheckbox>(c.id);
        ASSERT_NE(box, nullptr);
        box->uncheck();
        click(box);
        EXPECT_TRUE(box->isChecked());
        click(box);
        EXPECT_EQ(box->isChecked(), c.checkedAfterSecondClick);
    }
}

TEST_F(AnimPosePagesTest, DialsPadsAndTheDirectionBallStartAtTheirValues) {
    ObjectPosePage& pose = panel->objectPose();
    for (OrvikScaleControl* pad : {pose.globalScale, pose.localScale}) {
        ASSERT_NE(pad, nullptr);
        EXPECT_EQ(pad->getX(), 100);
        EXPECT_EQ(pad->getY(), 100);
        EXPECT_EQ(pad->getZ(), 100);
    }
    for (OrvikRotationControl* dial : {pose.commonRotation, pose.localRotation}) {
        ASSERT_NE(dial, nullptr);
        EXPECT_EQ(dial->getLabelWidth(), 45);
        EXPECT_EQ(dial->getX(), 0);
    }
    EXPECT_STREQ(pose.commonRotation->getName(), "Rotate\rAround\rCommon\rCenter");
    ASSERT_NE(pose.direction, nullptr);
    EXPECT_TRUE(pose.direction->isSphereMode());
    ASSERT_NE(pose.motionTab.rotation, nullptr);
    EXPECT_EQ(pose.motionTab.rotation->getValue1(), 0);
    EXPECT_EQ(pose.motionTab.rotation->getValue2(), 360);
}

// Each step arrow steps the number field made just before it and carries its id.
TEST_F(AnimPosePagesTest, MoveFieldsArrowsAndCentreOffsetsAreWiredToTheirFields) {
    ObjectPosePage& pose = panel->objectPose();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(pose.moveArrows[size_t(i)], nullptr);
        EXPECT_EQ(pose.moveArrows[size_t(i)]->getBuddy(), pose.moveFields[size_t(i)]);
        EXPECT_EQ(pose.moveArrows[size_t(i)]->getId(), 10264 + i);
        EXPECT_EQ(pose.moveFields[size_t(i)]->getWindowId(), 10264 + i);
    }
    struct CapEdCase {
        vqCapEd* capEd;
        const char* caption;
        bool above;
        int captionWidth, fieldWidth;
    };
    WarpPosePage& warp = panel->warpPose();
    PoseFragmentationActionTab& frag = pose.fragmentationTab;
    for (const CapEdCase& c : {CapEdCase{frag.increaseSlices, "Increase Slices", false, 75, 34},
                               CapEdCase{frag.centerOffset[1], "Y", false, 8, 30},
                               CapEdCase{warp.centerOffset[2], "Z", true, 58, 44}}) {
        ASSERT_NE(c.capEd, nullptr);
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(c.capEd->isCaptionAbove(), c.above);
        EXPECT_EQ(c.capEd->getCaptionWidth(), c.captionWidth);
        EXPECT_EQ(c.capEd->getFieldWidth(), c.fieldWidth);
        EXPECT_EQ(c.capEd->getValue(), 0);
    }
}

// ---------------------------------------------------------------- shown, hidden, disabled

TEST_F(AnimPosePagesTest, ControlsShownLaterStartHiddenOrDisabled) {
    ObjectPosePage& pose = panel->objectPose();
    struct StateCase {
        const char* what;
        vqWindow* window;
        bool hidden;
        bool disabled;
    };
    auto disabledOf = [](vqWindow* w) {
        auto* c = dynamic_cast<vqControl*>(w);
        return c && c->isDisabled();
    };
    const std::vector<StateCase> cases = {
        {"first distribution slider", pose.distributeSliders[0], false, true},
        {"third distribution slider", pose.distributeSliders[2], false, true},
        {"bend menu", pose.bendDirection, true, false},
        {"Face Up", pose.faceUp, true, false},
        {"slide box", pose.slide, true, false},
        {"Rotate Around", pose.rotateAroundCaption, true, false},
        {"move field Z", pose.moveFields[2], true, false},
        {"move arrows X", pose.moveArrows[0], true, false},
        {"move caption Y", pose.moveCaptions[1], true, false},
        {"move slider", pose.move, false, false},
        {"rotation knob", pose.motionTab.rotation, false, true},
        {"rate slider", pose.motionTab.rate, false, true},
        {"Offset X", pose.motionTab.offsetX, true, false},
        {"Use Common Center", pose.motionTab.useCommonCenter, true, false},
        {"motion tab", pose.motionTab.group, false, false},
        {"visibility tab", pose.visibilityTab.group, true, false},
        {"fragmentation tab", pose.fragmentationTab.group, true, false},
        {"Num Waves", panel->warpPose().numWaves, false, false},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.window, nullptr);
        EXPECT_EQ(ownHidden(c.window), c.hidden);
        EXPECT_EQ(disabledOf(c.window), c.disabled);
    }
    // Each tab's own button is on in its row.
    EXPECT_TRUE(pose.motionTab.tabButtons.motion->isOn());
    EXPECT_FALSE(pose.motionTab.tabButtons.visibility->isOn());
    EXPECT_TRUE(pose.visibilityTab.tabButtons.visibility->isOn());
    EXPECT_FALSE(pose.visibilityTab.tabButtons.fragmentation->isOn());
    EXPECT_TRUE(pose.fragmentationTab.tabButtons.fragmentation->isOn());
    EXPECT_FALSE(pose.fragmentationTab.tabButtons.motion->isOn());
}

// ---------------------------------------------------------------- Tab order

TEST_F(AnimPosePagesTest, EachGroupsTabOrderIsItsListOfIds) {
    struct TabCase {
        Group group;
        std::vector<int> ids;
    };
    const std::vector<TabCase> cases = {
        {Group::page,
         {10191, 10256, 10236, 10237, 10238, 10262, 10261, 10264, 10265, 10266, 10267, 10275, 10276,
          10295, 10296, 10299, 10298, 10297, 10309}},
        {Group::fragmentation, {10316, 10317, 10318, 10319}},
        {Group::warp,
         {10352, 10353, 10354, 10355, 10356, 10357, 10358, 10359, 10360, 10361, 10363, 10364, 10365,
          10366}},
    };
    for (const TabCase& c : cases) {
        SCOPED_TRACE(groupName(c.group));
        vqTabbedWindow* group = groupOf(c.group);
        std::vector<int> ids;
        for (int i = 0; i < group->controlCount(); ++i)
            ids.push_back(commandIdOf(group->controlAt(i)));
        EXPECT_EQ(ids, c.ids);
    }
    // The page lists the number field of 10264, not its arrows; the fragmentation tab the fields
    // of the centre offset.
    EXPECT_EQ(groupOf(Group::page)->controlAt(7), panel->objectPose().moveFields[0]);
    EXPECT_EQ(groupOf(Group::fragmentation)->controlAt(1),
              panel->objectPose().fragmentationTab.centerOffset[0]->getEditField());
}

// ---------------------------------------------------------------- texts

TEST_F(AnimPosePagesTest, TipsAndHelpTextsGoToTheirControls) {
    using namespace anim_pose_texts;
    struct TextCase {
        const char* what;
        vqWindow* window;
        const char* help;
    };
    ObjectPosePage& pose = panel->objectPose();
    WarpPosePage& warp = panel->warpPose();
    const std::vector<TextCase> cases = {
        {"heading", pose.positioningCaption, kPositioningHelp},
        {"Bunch/Spread", pose.bunchSpread, kBunchSpreadHelp},
        {"global scale", pose.globalScale, kScaleHelp},
        {"local scale", pose.localScale, kScaleHelp},
        {"Increase Slices field", pose.fragmentationTab.increaseSlices->getEditField(),
         kIncreaseSlicesHelp},
        {"Increase Slices caption", pose.fragmentationTab.increaseSlices->getCaption(),
         kIncreaseSlicesHelp},
        {"inner dock", pose.fragmentationTab.innerDock, kInnerDockHelp},
        {"warp centre Y arrows", warp.centerOffset[1]->getSpinButton(), kWarpCenterHelp},
        {"Clip Height", warp.clipHeight, kClipHelp},
        {"XYZ box: a tip only", pose.moveByNumbers, ""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.window, nullptr);
        EXPECT_EQ(std::string(c.window->getHelpText()), keptText(c.help));
    }
}

// Labels come from the string table by index when the program has one, else the literal.
TEST_F(AnimPosePagesTest, PageTextsResolveFromTheStringTableThenTheLiteral) {
    EXPECT_STREQ(AnimPageText("Bunch/Spread", 350).resolve(), "Bunch/Spread");
    startUIStrings();
    const char* fromTable = GetUIString(350);
    ASSERT_NE(fromTable, nullptr);
    EXPECT_EQ(AnimPageText("literal", 350).resolve(), fromTable);
    EXPECT_STREQ(AnimPageText("no such record", 99999).resolve(), "no such record");
    EXPECT_STREQ(AnimPageText("no index").resolve(), "no index");
    stopUIStrings();
}

}  // namespace anim_pose_pages_test
