// The transition pages of the Animation Controls panel, built by the real panel on the headless
// window layer: each group holds its controls in creation order at their places, the menus offer
// their items with the model's values, the sliders and boxes start with their settings, what
// starts hidden or disabled, the groups' Tab orders and the texts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "animation/anim_path.h"
#include "animation/anim_path_action.h"
#include "animation/anim_sequence_params.h"
#include "animation/anim_vis.h"
#include "app/anim_controls/anim_pose_menu_values.h"
#include "app/anim_controls/anim_transition_page_texts.h"
#include "app/anim_controls/anim_transition_pages.h"
#include "app/anim_controls/orvik_anim_control_panel.h"
#include "app/anim_controls/orvik_anim_controls.h"
#include "app/ui_strings.h"
#include "document/scene_manager.h"
#include "platform/ui/paint.h"
#include "platform/ui/test_input.h"
#include "platform/ui/window.h"
#include "tests/app/anim_controls/anim_page_test_support.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/controls/vq_caption.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/controls/vq_slider.h"

namespace anim_transition_pages_test {

namespace test = platform::test;

// The groups the two pages are built into.
enum class TransitionGroup { page, motion, visibility, camera };

const char* transitionGroupName(TransitionGroup g) {
    switch (g) {
        case TransitionGroup::page:
            return "object transition page";
        case TransitionGroup::motion:
            return "path motion tab";
        case TransitionGroup::visibility:
            return "path visibility tab";
        case TransitionGroup::camera:
            return "camera transition page";
    }
    return "";
}

class AnimTransitionPagesTest : public anim_page_test::AnimPageTest {
  protected:
    vqTabbedWindow* groupOf(TransitionGroup g) {
        ObjectTransitionPage& page = panel->objectTransition();
        switch (g) {
            case TransitionGroup::page:
                return page.group;
            case TransitionGroup::motion:
                return page.motionTab.group;
            case TransitionGroup::visibility:
                return page.visibilityTab.group;
            case TransitionGroup::camera:
                return panel->cameraTransition().group;
        }
        return nullptr;
    }
};

using namespace anim_page_test;

// ---------------------------------------------------------------- places and creation order

struct TransitionOrderCase {
    TransitionGroup group;
    // The group's first and last windows and, between them in their order, those whose place
    // or order is easy to get wrong.
    std::vector<PlacedWindow> sampled;
};

TEST_F(AnimTransitionPagesTest, EachGroupHoldsItsWindowsInCreationOrderAtTheirPlaces) {
    const std::vector<TransitionOrderCase> cases = {
        {TransitionGroup::page,
         {{10332, {129, 9, 259, 26}},  // the transition presets menu comes first
          {-1, {3, 5, 272, 31}},       // "Timing"
          {10107, {4, 43, 131, 60}},
          {10109, {4, 65, 134, 82}},
          {10141, {-6, 87, 135, 115}},  // the left column reaches past the group's edge
          {10142, {-3, 120, 11, 134}},
          {10143, {11, 120, 135, 148}},
          {10151, {-6, 186, 135, 214}},
          {10145, {132, 106, 273, 134}},  // the right column after the whole left one
          {10147, {132, 186, 273, 214}},
          {10124, {450, 10, 560, 27}},  // the box over the heading is made before it
          {-1, {286, 5, 585, 31}},
          {10125, {287, 114, 430, 142}},  // smoothing and its arch twin share a place
          {10128, {443, 114, 586, 142}},
          {10131, {288, 49, 427, 77}},
          {10133, {287, 114, 430, 142}},
          {10138, {287, 178, 430, 206}},
          {10134, {450, 43, 578, 83}},
          {10140, {443, 114, 586, 142}},
          {10139, {443, 178, 586, 206}},
          {10333, {706, 9, 829, 26}},
          {-1, {604, 5, 833, 31}},
          {0, {278, 5, 280, 226}},  // the fills close the page
          {0, {287, 41, 429, 110}},
          {0, {443, 41, 585, 110}},
          {0, {591, 5, 593, 226}},
          {0, {596, 5, 598, 226}}}},
        {TransitionGroup::motion,
         {{10153, {0, 0, 24, 24}},
          {10154, {24, 0, 48, 24}},
          {10155, {60, 10, 198, 27}},
          {10171, {92, 35, 156, 52}},
          {10165, {50, 64, 204, 92}},
          {10166, {61, 104, 195, 144}},
          {10167, {50, 154, 204, 182}},
          {10168, {50, 126, 204, 154}},  // Y before X
          {10169, {50, 98, 204, 126}},
          {10170, {50, 154, 204, 182}},
          {0, {60, 99, 196, 149}}}},
        {TransitionGroup::visibility,
         {{10182, {0, 0, 24, 24}},
          {10183, {24, 0, 48, 24}},
          {10184, {60, 35, 198, 52}},
          {10189, {50, 64, 204, 92}}}},
        {TransitionGroup::camera,
         {{-1, {3, 5, 272, 31}},
          {10150, {4, 41, 134, 69}},
          {10152, {139, 41, 269, 69}},
          {-1, {286, 5, 585, 31}},
          {10127, {287, 41, 430, 69}},
          {10130, {443, 41, 586, 69}},
          {-1, {604, 5, 833, 31}},
          {0, {278, 5, 280, 226}},
          {0, {591, 5, 593, 226}},
          {0, {596, 5, 598, 226}}}},
    };
    for (const TransitionOrderCase& c : cases) {
        SCOPED_TRACE(transitionGroupName(c.group));
        vqTabbedWindow* group = groupOf(c.group);
        ASSERT_NE(group, nullptr);
        std::vector<const vqWindow*> children;
        for (int i = 0; i < group->childCount(); ++i) {
            // The action tabs are the frame's groups, made before the page's controls.
            const vqWindow* child = group->childAt(i);
            if (!dynamic_cast<const OrvikAnimPane*>(child)) children.push_back(child);
        }
        ASSERT_FALSE(children.empty());
        auto matches = [](const vqWindow* w, const PlacedWindow& p) {
            return commandIdOf(w) == p.id &&
                   rectOf(w) ==
                       vqRect(p.rect.left, p.rect.top, p.rect.right, p.rect.bottom);
        };
        EXPECT_TRUE(matches(children.front(), c.sampled.front()))
            << "first: " << commandIdOf(children.front()) << " "
            << describeRect(rectOf(children.front()));
        EXPECT_TRUE(matches(children.back(), c.sampled.back()))
            << "last: " << commandIdOf(children.back()) << " "
            << describeRect(rectOf(children.back()));
        size_t next = 0;
        for (const PlacedWindow& p : c.sampled) {
            while (next < children.size() && !matches(children[next], p))
                ++next;
            ASSERT_LT(next, children.size())
                << "not found in order: " << p.id << " "
                << describeRect(
                       vqRect(p.rect.left, p.rect.top, p.rect.right, p.rect.bottom));
            ++next;
        }
    }
}

// ---------------------------------------------------------------- menus

struct TransitionMenuCase {
    int id;
    std::vector<int> values;  // every item's value, separators as kMenuSeparatorValue
    const char* firstText;
    const char* lastText;
    const char* title;
};

// The values are written out as numbers: they are the codes the model stores and files keep.
TEST_F(AnimTransitionPagesTest, EachMenuOffersItsItemsWithTheModelsCodes) {
    constexpr int sep = kMenuSeparatorValue;
    const std::vector<TransitionMenuCase> cases = {
        {10109,
         {10111, 10112, 10113, sep, 10114, 10115, sep, 10116, 10117, 10118, 10119, 10120, 10121,
          10122, 10123},
         "Birth Order",
         "Outside In",
         "Cascade Order"},
        {10321, {1, 2, 3, 4, 5, 6}, "Same For All", "Random Spread", "Arch Styles"},
        {10322, {1, 2, 3, 4, 5, 6}, "Same For All", "Random Spread", "Direction Styles"},
        {10155,
         {10156, 10157, 10158, 10159, 10160, 10161, 10162, 10163, 10164, 10178, 10179, 10180},
         "None",
         "Free Offset w/ Tumble",
         "Action"},
        {10171, {10172, 10173, 10174, 10175, 10176, 10177}, "Front", "Right", "Face"},
        {10184, {10185, 10186, 10187, 10188}, "Visible", "Fade Off", ""},
    };
    for (const TransitionMenuCase& c : cases) {
        SCOPED_TRACE(c.id);
        vqMenu* menu = control<vqMenu>(c.id);
        ASSERT_NE(menu, nullptr);
        std::vector<int> values;
        for (int i = 0; i < menu->itemCount(); ++i)
            values.push_back(menu->valueAt(i));
        EXPECT_EQ(values, c.values);
        char text[256];
        menu->getItemText(0, text);
        EXPECT_STREQ(text, c.firstText);
        menu->getItemText(menu->itemCount() - 1, text);
        EXPECT_STREQ(text, c.lastText);
        EXPECT_STREQ(menu->getTitle(), c.title);
    }
    // The codes are the model's own: what a menu reports is stored as it is.
    EXPECT_EQ(control<vqMenu>(10109)->valueAt(0), SequenceSettings::kBirth);
    EXPECT_EQ(control<vqMenu>(10321)->valueAt(5), PathShapeSettings::kRandom);
    EXPECT_EQ(control<vqMenu>(10155)->valueAt(11), PathActionSettings::kPathFreeWanderTumble);
    EXPECT_EQ(control<vqMenu>(10171)->valueAt(0), PathActionSettings::kFaceFront);
    EXPECT_EQ(anim_transition_menu::kPathFadeOff - anim_transition_menu::kPathVisible,
              int(AnimVis::kFadeOff));
    // The visibility menu starts on "Visible".
    EXPECT_EQ(control<vqMenu>(10184)->getSelectedValue(), anim_transition_menu::kPathVisible);
}

// Both preset menus are built like the pose pages': "Save Preset...", two sub-menus for the
// names, a separator, and no mark on the current sub-menu.
TEST_F(AnimTransitionPagesTest, PresetMenusHoldSaveRenameDeleteAndASeparator) {
    struct PresetCase {
        int id;
        const char* title;
        const char* help;
    };
    using namespace anim_transition_texts;
    for (const PresetCase& c : {PresetCase{10332, "Transition Presets", kTransitionPresetsHelp},
                                PresetCase{10333, "Path Action Presets", kPathActionPresetsHelp}}) {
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
        for (int i : {1, 2}) {
            ASSERT_NE(menu->submenuAt(i), nullptr);
            EXPECT_TRUE(menu->submenuAt(i)->isSubmenu());
            EXPECT_EQ(menu->submenuAt(i)->itemCount(), 0);
        }
        EXPECT_EQ(menu->valueAt(3), kMenuSeparatorValue);
        EXPECT_EQ(std::string(menu->getHelpText()), keptText(c.help));
    }
}

// ---------------------------------------------------------------- sliders

struct TransitionSliderCase {
    int id;
    const char* label;
    double minimum, maximum, value;
    double second;  // a double slider's second value; -1: a single slider
    int decimals;
    bool mayCross, spanGrip;
    double knee;  // the knee value; 0: no knee
};

TEST_F(AnimTransitionPagesTest, EachSliderStartsWithItsRangeValuesAndLimits) {
    const std::vector<TransitionSliderCase> cases = {
        {10108, "Blending Range", 0, 50, 0, -1, 0, false, false, 0},
        {10141, "Cascade", 0, 100, 100, -1, 1, false, false, 20},
        {10143, "Frag Cascade", 0, 100, 100, -1, 1, false, false, 20},
        {10148, "Ease", 0, 100, 0, 100, 0, false, false, 0},
        {10151, "Ease Amount", -100, 100, 0, -1, 0, false, false, 0},
        {10146, "End Gaps", 0, 100, 0, -1, 0, false, false, 0},
        {10147, "Clump Size", 0, 25, 0, -1, 0, false, false, 0},
        {10125, "Start Smoothing", 0, 100, 100, -1, 0, false, false, 0},
        {10131, "Arch", 0, 100, 0, -1, 0, true, true, 0},
        {10133, "Arch Center", -100, 100, 0, -1, 0, false, false, 0},
        {10136, "Overshoot Start", 0, 360, 0, -1, 0, false, false, 0},
        {10139, "Flatten End", 0, 200, 0, -1, 0, false, false, 0},
        {10140, "Twist", 0, 360, 0, -1, 0, false, false, 0},
        // The motion tab's timing has a span grip; the visibility tab's has none.
        {10165, "Timing", 0, 100, 0, 100, 0, false, true, 0},
        {10189, "Timing", 0, 100, 0, 100, 0, false, false, 0},
        {10167, "", 0, 100, 0, -1, 0, true, false, 0},
        {10169, "Offset X", -500, 500, 0, -1, 0, true, false, 0},
        {10150, "Ease", 0, 100, 0, 100, 0, false, false, 0},
        {10152, "Ease Amount", -100, 100, 0, -1, 0, false, false, 0},
        {10130, "End Smoothing", 0, 100, 100, -1, 0, false, false, 0},
    };
    for (const TransitionSliderCase& c : cases) {
        SCOPED_TRACE(c.id);
        auto* s = control<OrvikSliderControl>(c.id);
        ASSERT_NE(s, nullptr);
        EXPECT_STREQ(s->getName(), c.label);
        EXPECT_EQ(s->getMinimum(), c.minimum);
        EXPECT_EQ(s->getMaximum(), c.maximum);
        EXPECT_EQ(s->getValue(), c.value);
        EXPECT_EQ(s->isDoubleSlider(), c.second >= 0);
        if (c.second >= 0) {
            EXPECT_EQ(s->getSecondValue(), c.second);
        }
        EXPECT_EQ(s->getDecimals(), c.decimals);
        EXPECT_EQ(s->getHandlesMayCross(), c.mayCross);
        EXPECT_EQ(s->getShowSpanGrip(), c.spanGrip);
        EXPECT_EQ(s->isKneeScale(), c.knee > 0);
        if (c.knee > 0) {
            EXPECT_EQ(s->getKneeValue(), c.knee);
        }
        EXPECT_NE(s->getFirstField(), nullptr);

        // Values typed beyond the range come back to its ends.
        const double value = s->getValue();
        s->setValueRaw(-1e6);
        s->clampToHardLimits();
        EXPECT_EQ(s->getValue(), c.minimum);
        s->setValueRaw(1e6);
        s->clampToHardLimits();
        EXPECT_EQ(s->getValue(), c.maximum);
        s->setValueRaw(value);
    }
}

// ---------------------------------------------------------------- boxes and the knobs

TEST_F(AnimTransitionPagesTest, EachBoxStartsWithItsLabelSideAndState) {
    struct BoxCase {
        int id;
        const char* label;
        bool boxOnLeft;
        bool checked;
    };
    for (const BoxCase& c :
         {BoxCase{10107, "Minimize Rotations", false, true}, BoxCase{10142, "", false, true},
          BoxCase{10124, "Keyframe-Based", true, false},
          BoxCase{10170, "Use Common Center", false, false}}) {
        SCOPED_TRACE(c.id);
        auto* box = control<OrvikCheckboxControl>(c.id);
        ASSERT_NE(box, nullptr);
        EXPECT_STREQ(box->getLabel(), c.label);
        EXPECT_EQ(box->isChecked(), c.checked);
        EXPECT_EQ(box->boxRect().left() == 0, c.boxOnLeft);
    }
    ObjectTransitionPage& page = panel->objectTransition();
    for (OrvikDirectionKnobControl* knob : {page.archDirection, page.motionTab.rotation}) {
        ASSERT_NE(knob, nullptr);
        EXPECT_EQ(knob->getValue1(), 0);
        EXPECT_EQ(knob->getValue2(), 360);
    }
}

// "Keyframe-Based" sits on the "Paths" heading and is filled with the heading's colour, so that
// the heading reads as one bar.
TEST_F(AnimTransitionPagesTest, KeyframeBasedBoxIsFilledWithTheHeadingsColour) {
    panel->frame().objectTransitionPage->show();
    test::pumpUntilIdle();
    vqCheckbox* box = panel->objectTransition().keyframeBased;
    ASSERT_NE(box, nullptr);
    // The box's right end, past its label.
    const vqRect r = rectOf(box);
    const auto pixel = platform::windowPixel(box->getNativeHandle(), {r.width() - 2, 1});
    ASSERT_TRUE(pixel.has_value());
    EXPECT_EQ(int(pixel->r), 159);
    EXPECT_EQ(int(pixel->g), 169);
    EXPECT_EQ(int(pixel->b), 194);
}

// ---------------------------------------------------------------- shown, hidden, disabled

TEST_F(AnimTransitionPagesTest, ControlsTheActionDecidesStartHiddenOrDisabled) {
    PathMotionActionTab& motion = panel->objectTransition().motionTab;
    PathVisibilityActionTab& visibility = panel->objectTransition().visibilityTab;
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
        {"action", motion.action, false, false},
        {"Face", motion.face, false, true},
        {"Timing", motion.timing, false, false},
        {"Rotation", motion.rotation, false, true},
        {"lean", motion.lean, false, true},
        {"Offset Y", motion.offsetY, true, false},
        {"Offset X", motion.offsetX, true, false},
        {"Use Common Center", motion.useCommonCenter, true, false},
        {"motion tab", motion.group, false, false},
        {"visibility tab", visibility.group, true, false},
        {"visibility menu", visibility.visibility, false, false},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.window, nullptr);
        EXPECT_EQ(ownHidden(c.window), c.hidden);
        EXPECT_EQ(disabledOf(c.window), c.disabled);
    }
    // Each tab's own button is on in its row.
    EXPECT_TRUE(motion.tabButtons.motion->isOn());
    EXPECT_FALSE(motion.tabButtons.visibility->isOn());
    EXPECT_FALSE(visibility.tabButtons.motion->isOn());
    EXPECT_TRUE(visibility.tabButtons.visibility->isOn());
}

// ---------------------------------------------------------------- Tab order

TEST_F(AnimTransitionPagesTest, EachPagesTabOrderIsItsListOfIds) {
    struct TabCase {
        TransitionGroup group;
        std::vector<int> ids;
    };
    const std::vector<TabCase> cases = {
        {TransitionGroup::page,
         {10108, 10141, 10143, 10148, 10151, 10145, 10146, 10147, 10125, 10128, 10131, 10133,
          10136, 10138, 10134, 10140, 10137, 10139, 10165, 10166, 10169, 10168, 10167, 10189}},
        {TransitionGroup::camera, {10150, 10152, 10127, 10130}},
    };
    for (const TabCase& c : cases) {
        SCOPED_TRACE(transitionGroupName(c.group));
        vqTabbedWindow* group = groupOf(c.group);
        ASSERT_NE(group, nullptr);
        std::vector<int> ids;
        for (int i = 0; i < group->controlCount(); ++i)
            ids.push_back(commandIdOf(group->controlAt(i)));
        EXPECT_EQ(ids, c.ids);
    }
}

// ---------------------------------------------------------------- texts

TEST_F(AnimTransitionPagesTest, TipsAndHelpTextsGoToTheirControls) {
    using namespace anim_transition_texts;
    struct TextCase {
        const char* what;
        vqWindow* window;
        const char* tip;
        const char* help;
    };
    ObjectTransitionPage& page = panel->objectTransition();
    CameraTransitionPage& camera = panel->cameraTransition();
    const std::vector<TextCase> cases = {
        {"Timing heading", page.timingCaption, kTimingHeadingTip, ""},
        {"Cascade", page.cascade, kCascadeTip, kCascadeHelp},
        {"Frag Cascade box", page.fragCascadeOn, kFragCascadeBoxTip, kFragCascadeBoxHelp},
        {"Start Gaps", page.startGaps, kGapsTip, kStartGapsHelp},
        {"End Gaps", page.endGaps, kGapsTip, kEndGapsHelp},
        {"Start Smoothing", page.startSmoothing, kStartSmoothingTip, kPathSmoothingHelp},
        {"Arch: a tip only", page.arch, kArchTip, ""},
        {"Path Actions heading", page.actionsCaption, kPathActionsHeadingTip,
         kPathActionsHeadingHelp},
        {"visibility tab's motion button", page.visibilityTab.tabButtons.motion,
         kPathMotionTabButtonTip, ""},
        {"Use Common Center", page.motionTab.useCommonCenter, kPathCommonCenterTip,
         kPathCommonCenterHelp},
        {"camera Ease", camera.ease, kEaseTip, kCameraEaseHelp},
        {"camera End Smoothing", camera.endSmoothing, kEndSmoothingTip, kPathSmoothingHelp},
        {"camera heading", camera.pathCaption, kCameraPathHeadingTip, ""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.window, nullptr);
        EXPECT_EQ(std::string(c.window->getHelpText()), keptText(c.help));
        // The tip shown starts with the control's own tip (the help text follows it).
        EXPECT_EQ(std::string(c.window->getToolTip()).rfind(keptText(c.tip), 0), 0u)
            << c.window->getToolTip();
    }
}

// Labels, titles and items are read from the string table by index when the program has one: a
// panel made with the table shows, window for window, the texts of one made without it.
TEST_F(AnimTransitionPagesTest, TheStringTablesTextsAreThePagesOwn) {
    startUIStrings();
    ASSERT_NE(GetUIString(457), nullptr);
    OrvikAnimControlPanel fromTable(
        vqRect(0, 0, OrvikAnimControlPanel::kContentWidth, OrvikAnimControlPanel::kContentHeight),
        panel->getParent(), scenes, nullptr);
    auto groupsOf = [](OrvikAnimControlPanel& p) {
        ObjectTransitionPage& page = p.objectTransition();
        return std::vector<vqWindow*>{page.group, page.motionTab.group, page.visibilityTab.group,
                                      p.cameraTransition().group};
    };
    const std::vector<vqWindow*> literal = groupsOf(*panel), table = groupsOf(fromTable);
    int menusCompared = 0;
    for (size_t g = 0; g < literal.size(); ++g) {
        ASSERT_EQ(literal[g]->childCount(), table[g]->childCount());
        for (int i = 0; i < literal[g]->childCount(); ++i) {
            vqWindow* a = literal[g]->childAt(i);
            vqWindow* b = table[g]->childAt(i);
            SCOPED_TRACE(commandIdOf(a));
            EXPECT_STREQ(b->getName(), a->getName());
            if (auto* box = dynamic_cast<vqCheckbox*>(a)) {
                EXPECT_STREQ(dynamic_cast<vqCheckbox*>(b)->getLabel(), box->getLabel());
            }
            auto* menuA = dynamic_cast<vqMenu*>(a);
            if (!menuA) continue;
            auto* menuB = dynamic_cast<vqMenu*>(b);
            ASSERT_NE(menuB, nullptr);
            EXPECT_STREQ(menuB->getTitle(), menuA->getTitle());
            ASSERT_EQ(menuB->itemCount(), menuA->itemCount());
            for (int k = 0; k < menuA->itemCount(); ++k) {
                char textA[256], textB[256];
                menuA->getItemText(k, textA);
                menuB->getItemText(k, textB);
                EXPECT_STREQ(textB, textA) << "item " << k;
            }
            ++menusCompared;
        }
    }
    EXPECT_EQ(menusCompared, 8);  // the two preset menus and the six of the pages
    stopUIStrings();
}

}  // namespace anim_transition_pages_test
