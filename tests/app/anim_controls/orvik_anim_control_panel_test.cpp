// The Animation Controls panel on the headless window layer over a real scene manager: every
// application control, pressed inside one of the panel's groups, reaches the panel's routing
// with its id and its value; each id range goes to its handler, unknown ids to the parent
// unless negative; the refresh and the control set boxes follow the scene manager's flag; the
// command log keeps the latest commands.

#include "app/anim_controls/orvik_anim_control_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/anim_controls/orvik_anim_controls.h"
#include "app/anim_controls/orvik_direction_control.h"
#include "document/scene_manager.h"
#include "platform/ui/test_input.h"
#include "platform/ui/test_menu.h"
#include "platform/ui/window_focus.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/window/vq_event.h"

namespace orvik_anim_control_panel_test {

namespace test = platform::test;
using platform::test::MouseAction;
using Panel = OrvikAnimControlPanel;
using Handler = AnimCommandHandler;

// The handlers that are other parts' work answer here by recording that they were reached.
class HandlerProbePanel : public OrvikAnimControlPanel {
  public:
    using OrvikAnimControlPanel::OrvikAnimControlPanel;
    bool onPoseCommand(const vqControlChange& c, bool) override {
        return reached(Handler::pose, c);
    }
    bool onTransitionCommand(const vqControlChange& c, bool) override {
        return reached(Handler::transition, c);
    }
    bool onEasyControlCommand(const vqControlChange& c) override {
        return reached(Handler::easyControl, c);
    }
    bool onCameraTransitionCommand(const vqControlChange& c, bool) override {
        return reached(Handler::cameraTransition, c);
    }
    int refreshFromSelection(int frame) override {
        refreshedWith.push_back(frame);
        return 0;
    }
    std::vector<AnimRoutedCommand> handled;
    std::vector<int> refreshedWith;

  private:
    bool reached(Handler handler, const vqControlChange& c) {
        handled.push_back({c.id, commandValueOf(c).value_or(-1), opensEdit(c), handler});
        return false;
    }
};

class OrvikAnimControlPanelTest : public tktest::ControlHostTest {
  protected:
    void SetUp() override {
        ControlHostTest::SetUp();
        scenes = std::make_unique<OrvikSceneManager>();
        panel = std::make_unique<HandlerProbePanel>(
            vqRect(0, 0, Panel::kContentWidth, Panel::kContentHeight), parent, *scenes, nullptr);
        panel->show();
        platform::setActive(parent->getNativeHandle());
        test::pumpUntilIdle();
        take();
    }
    void TearDown() override {
        panel.reset();
        scenes.reset();
        ControlHostTest::TearDown();
    }
    // The commands the panel routed from the id, oldest first.
    std::vector<AnimRoutedCommand> routedFrom(int id) const {
        std::vector<AnimRoutedCommand> out;
        const AnimCommandLog& log = panel->commandLog();
        for (std::size_t back = log.size(); back-- > 0;)
            if (log.recent(back)->id == id) out.push_back(*log.recent(back));
        return out;
    }
    // The commands the parent window heard, as "id,value".
    std::vector<std::string> parentCommands() {
        std::vector<std::string> out;
        const std::string prefix = "parent:onCommand(";
        for (const std::string& line : take())
            if (line.rfind(prefix, 0) == 0) {
                const std::string args = line.substr(prefix.size());
                out.push_back(args.substr(0, args.find(",t")));
            }
        return out;
    }
    // The probe controls below stand where the frame's groups are: those are hidden, so that
    // the mouse reaches the probes.
    void hideFrameGroups() {
        for (OrvikAnimPane* group : panel->frame().panelGroups())
            if (group) group->hide();
        test::pumpUntilIdle();
    }
    void mouse(vqWindow* control, MouseAction action, vqPoint p) {
        test::mouse(control->getNativeHandle(), action, {p.x, p.y});
        test::pumpUntilIdle();
    }

    std::unique_ptr<OrvikSceneManager> scenes;
    std::unique_ptr<HandlerProbePanel> panel;
};

// Each control of the family, made by the panel inside a group and worked with the mouse as a
// user would, reaches the panel's routing under its own id: a drag's press or a toggle opens the
// edit (its handler records the undo step there), the later steps of a drag do not, and the last
// change carries the value the control holds (a menu: the chosen item's value, which opens no
// edit of its own); the value of a check box, a pair or a triple is read by the handler from the
// control, the log carries 0.
TEST_F(OrvikAnimControlPanelTest, EveryControlReachesThePanelWithItsIdAndValue) {
    hideFrameGroups();
    OrvikAnimPane* group =
        panel->createControl<OrvikAnimPane>(vqRect(10, 10, 260, 180), panel.get());
    group->show();
    struct Case {
        const char* what;
        int id;
        Handler handler;
        std::function<vqControl*(int id)> make;
        // The presses, moves and release, in the control's client coordinates.
        std::vector<std::pair<MouseAction, vqPoint>> gestures;
        bool announced;
        // The value the last command should carry, read from the control afterwards.
        std::function<int(vqControl&)> lastValue;
    };
    const auto press = [](vqPoint from, vqPoint to) {
        return std::vector<std::pair<MouseAction, vqPoint>>{
            {MouseAction::LeftDown, from}, {MouseAction::Move, to}, {MouseAction::LeftUp, to}};
    };
    const Case cases[] = {
        {"slider", 10190, Handler::pose,
         [&](int id) {
             return panel->createControl<OrvikSliderControl>(
                 vqRect(0, 0, 200, 40), group, id,
                 vqSliderOptions{.label = "Spread", .maximum = 100, .value = 10});
         },
         press({30, 25}, {120, 25}), true,
         [](vqControl& c) { return int(std::lround(static_cast<vqSlider&>(c).getValue())); }},
        {"check box",
         10314,
         Handler::pose,
         [&](int id) {
             return panel->createControl<OrvikCheckboxControl>(vqRect(0, 0, 120, 20), group, id,
                                                               vqCheckboxOptions{.label = "On"});
         },
         {{MouseAction::LeftClick, {5, 10}}},
         true,
         [](vqControl&) { return 0; }},
        {"direction knob", 10110, Handler::easyControl,
         [&](int id) {
             return panel->createControl<OrvikDirectionKnobControl>(
                 vqRect(0, 0, 100, 100), group, id, vqDirectionKnobOptions{.label = "Dir"});
         },
         press({50, 20}, {90, 50}), true,
         [](vqControl& c) {
             return int(std::lround(static_cast<vqDirectionKnob&>(c).getValue1()));
         }},
        {"rotation", 10261, Handler::pose,
         [&](int id) {
             return panel->createControl<OrvikRotationControl>(
                 vqRect(0, 0, 150, 170), group, id,
                 vqRotationOptions{.label = "Turn", .angles = {10, 20, 30}, .labelWidth = 50});
         },
         press({81, 51}, {101, 61}), true, [](vqControl&) { return 0; }},
        {"scale", 10262, Handler::pose,
         [&](int id) {
             return panel->createControl<OrvikScaleControl>(
                 vqRect(0, 0, 100, 80), group, id,
                 vqScaleOptions{.label = "Size", .scale = {100, 80, 60}, .withFields = true});
         },
         press({20, 50}, {50, 20}), true, [](vqControl&) { return 0; }},
        {"direction ball", 10269, Handler::pose,
         [&](int id) {
             return panel->createControl<OrvikDirectionControl>(vqRect(0, 0, 45, 45), group, id,
                                                                vqDirectionOptions{.sphere = true});
         },
         press({22, 22}, {32, 12}), true, [](vqControl&) { return 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vqControl* control = c.make(c.id);
        test::pumpUntilIdle();
        test::advance(1000);
        for (const auto& [action, point] : c.gestures)
            mouse(control, action, point);
        const std::vector<AnimRoutedCommand> routed = routedFrom(c.id);
        ASSERT_GE(routed.size(), 1u);
        EXPECT_EQ(routed.front().opensEdit, c.announced);
        for (std::size_t i = 1; i < routed.size(); ++i)
            EXPECT_FALSE(routed[i].opensEdit) << "one edit per gesture, step " << i;
        EXPECT_EQ(routed.back().value, c.lastValue(*control));
        for (const AnimRoutedCommand& command : routed)
            EXPECT_EQ(command.handler, c.handler);
        // Each reached its handler too, in the same order.
        std::vector<AnimRoutedCommand> handled;
        for (const AnimRoutedCommand& h : panel->handled)
            if (h.id == c.id) handled.push_back(h);
        EXPECT_EQ(handled, routed);
        // Out of the way of the next control, which takes the same place.
        control->hide();
    }
}

// A menu's choice reaches the panel once, with the chosen item's value and no announcement.
TEST_F(OrvikAnimControlPanelTest, AMenuChoiceIsOneCommandOfTheChosenValue) {
    hideFrameGroups();
    OrvikAnimPane* group =
        panel->createControl<OrvikAnimPane>(vqRect(10, 30, 200, 80), panel.get());  // below the boxes
    group->show();
    // (a pose command id that none of the panel's own controls carries)
    auto* menu = panel->createControl<OrvikMenuControl>(vqRect(0, 0, 120, 18), group, 10092);
    menu->addItem("Bob", 10282);
    menu->addItem("Spin", 10283);
    test::pumpUntilIdle();
    test::respondToPopup([](const test::PopupRequest&) { return 10283; });
    mouse(menu, MouseAction::LeftClick, {5, 5});
    const std::vector<AnimRoutedCommand> routed = routedFrom(10092);
    ASSERT_EQ(routed.size(), 1u);
    EXPECT_EQ(routed[0], (AnimRoutedCommand{10092, 10283, false, Handler::pose}));
    EXPECT_EQ(menu->getSelectedValue(), 10283);
}

// The ids of each handler, at both ends of each range and one inside; an id of no range goes to
// the parent with its value, once. Only the handler of the id runs, once.
TEST_F(OrvikAnimControlPanelTest, EachIdRangeGoesToItsHandler) {
    struct Case {
        int id;
        Handler handler;
    } cases[] = {
        {10073, Handler::pose},
        {10074, Handler::pose},
        {10204, Handler::pose},
        {10236, Handler::pose},
        {10238, Handler::pose},
        {10241, Handler::pose},
        {10269, Handler::pose},
        {10309, Handler::pose},
        {10320, Handler::pose},
        {10348, Handler::pose},
        {10366, Handler::pose},
        {10075, Handler::transition},
        {10107, Handler::transition},
        {10109, Handler::transition},
        {10136, Handler::transition},
        {10143, Handler::transition},
        {10165, Handler::transition},
        {10171, Handler::transition},
        {10333, Handler::transition},
        {10110, Handler::easyControl},
        {10270, Handler::easyControl},
        {10274, Handler::easyControl},
        {10343, Handler::easyControl},
        {10347, Handler::easyControl},
        {10127, Handler::cameraTransition},
        {10130, Handler::cameraTransition},
        {10150, Handler::cameraTransition},
        {10152, Handler::cameraTransition},
        // Between and beyond the ranges.
        {10072, Handler::parent},
        {10091, Handler::parent},
        {10153, Handler::parent},
        {10367, Handler::parent},
        {0, Handler::parent},
        {3, Handler::parent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Panel::handlerFor(c.id), c.handler);
        panel->handled.clear();
        take();
        panel->sendCommand(c.id, 5);
        EXPECT_EQ(panel->commandLog().recent(), (AnimRoutedCommand{c.id, 5, false, c.handler}));
        if (c.handler == Handler::parent) {
            EXPECT_TRUE(panel->handled.empty());
            EXPECT_EQ(parentCommands(), std::vector<std::string>{std::to_string(c.id) + ",5"});
            // A control's change that opens an edit reaches the parent once, as its value.
            panel->takeChange({.value = 7.0, .id = c.id}, false);
            EXPECT_EQ(panel->commandLog().recent(), (AnimRoutedCommand{c.id, 7, true, c.handler}));
            EXPECT_EQ(parentCommands(), std::vector<std::string>{std::to_string(c.id) + ",7"});
        } else {
            EXPECT_EQ(panel->handled,
                      (std::vector<AnimRoutedCommand>{{c.id, 5, false, c.handler}}));
            EXPECT_TRUE(parentCommands().empty());
        }
    }
}

// The control set follows the scene manager's flag: the refresh sets both boxes from it
// whatever they showed, then asks for the page of the selection; a click on a box sets the flag
// and the boxes act as radio buttons.
TEST_F(OrvikAnimControlPanelTest, TheControlSetBoxesFollowTheSceneManagersFlag) {
    vqCheckbox* easy = panel->findControlAs<vqCheckbox>(Panel::kEasyBoxId);
    vqCheckbox* advanced = panel->findControlAs<vqCheckbox>(Panel::kAdvancedBoxId);
    ASSERT_NE(easy, nullptr);
    ASSERT_NE(advanced, nullptr);
    test::pumpUntilIdle();
    for (bool flag : {true, false, true}) {
        SCOPED_TRACE(flag);
        // The boxes showing the opposite, or both on.
        flag ? easy->check() : easy->uncheck();
        flag ? advanced->uncheck() : advanced->check();
        scenes->setAdvancedAnimControls(flag);
        panel->refreshedWith.clear();
        panel->refreshPanel();
        EXPECT_EQ(advanced->isChecked(), flag);
        EXPECT_EQ(easy->isChecked(), !flag);
        EXPECT_EQ(panel->refreshedWith, std::vector<int>{-1});
    }

    struct Click {
        vqCheckbox* box;
        bool advancedAfter;
    } clicks[] = {{easy, false}, {easy, false}, {advanced, true}, {advanced, true}, {easy, false}};
    for (const Click& click : clicks) {
        test::advance(1000);
        mouse(click.box, MouseAction::LeftClick, {5, 8});
        EXPECT_EQ(scenes->getAdvancedAnimControls(), click.advancedAfter);
        EXPECT_EQ(advanced->isChecked(), click.advancedAfter);
        EXPECT_EQ(easy->isChecked(), !click.advancedAfter);
    }
}

// A new document leaves the panel as it is; a resize answers false; the panel names its class.
TEST_F(OrvikAnimControlPanelTest, PanelOperations) {
    char name[260] = {};
    panel->getTypeName(name);
    EXPECT_STREQ(name, "OrvikAnimControlPanel");
    EXPECT_STREQ(panel->getTitle(), Panel::kTitle);
    EXPECT_STREQ(panel->getDescription(), Panel::kDescription);
    vqEvent resize;
    resize.type = kEventResize;
    EXPECT_FALSE(panel->onResize(resize));
    // Windows are found by their command id, and only those the panel made.
    // (ids that none of the panel's own controls carry)
    auto* slider =
        panel->createControl<OrvikSliderControl>(vqRect(0, 0, 100, 30), panel.get(), 31190);
    EXPECT_EQ(panel->findControl(31190), slider);
    EXPECT_EQ(panel->findControlAs<vqSlider>(31190), slider);
    EXPECT_EQ(panel->findControlAs<vqCheckbox>(31190), nullptr);
    EXPECT_EQ(panel->findControl(31191), nullptr);
}

// The log keeps the newest kCapacity commands, newest first, and counts every one.
TEST(AnimCommandLog, KeepsTheNewestCommands) {
    AnimCommandLog log;
    EXPECT_FALSE(log.recent().has_value());
    const int total = int(AnimCommandLog::kCapacity) + 6;
    for (int i = 0; i < total; ++i)
        log.record({i, -i, false, Handler::pose});
    EXPECT_EQ(log.size(), AnimCommandLog::kCapacity);
    EXPECT_EQ(log.totalRecorded(), uint64_t(total));
    EXPECT_EQ(log.recent(0)->id, total - 1);
    EXPECT_EQ(log.recent(AnimCommandLog::kCapacity - 1)->id, 6);
    EXPECT_FALSE(log.recent(AnimCommandLog::kCapacity).has_value());
    log.clear();
    EXPECT_EQ(log.size(), 0u);
}

}  // namespace orvik_anim_control_panel_test
