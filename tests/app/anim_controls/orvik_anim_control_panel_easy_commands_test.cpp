// The Easy strips' controls on the headless window layer: each change of an Easy control leaves
// its Advanced twin showing the same value and goes on, with its phase, under the id the twin's
// handler takes (three of them under a group's other id); the move arrows act as one choice,
// set the move direction and show the forwards/backwards arrow's pictures of its direction. The
// twins' handlers are probed here: what they do with the values is their own tests' business.

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "animation/anim_pose.h"
#include "app/anim_controls/orvik_anim_control_panel.h"
#include "app/anim_controls/orvik_anim_controls.h"
#include "document/scene_manager.h"
#include "platform/ui/test_input.h"
#include "tests/animation/anim_fixture.h"
#include "tests/app/anim_controls/anim_panel_timeline_fixture.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/controls/vq_direction.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/graphics/vq_picture.h"

namespace orvik_anim_control_panel_easy_commands_test {

using Panel = OrvikAnimControlPanel;
using Handler = AnimCommandHandler;

// The twins' handlers record what reached them.
class TwinProbePanel : public OrvikAnimControlPanel {
  public:
    using OrvikAnimControlPanel::OrvikAnimControlPanel;
    bool onPoseCommand(const vqControlChange& c, bool) override {
        return reached(Handler::pose, c);
    }
    bool onTransitionCommand(const vqControlChange& c, bool) override {
        return reached(Handler::transition, c);
    }
    std::vector<AnimRoutedCommand> handled;

  private:
    bool reached(Handler handler, const vqControlChange& c) {
        handled.push_back({c.id, commandValueOf(c).value_or(-1), opensEdit(c), handler});
        return false;
    }
};

class EasyForwardingTest : public tktest::ControlHostTest {
  protected:
    void SetUp() override {
        ControlHostTest::SetUp();
        scenes = std::make_unique<OrvikSceneManager>();
        panel = std::make_unique<TwinProbePanel>(
            vqRect(0, 0, Panel::kContentWidth, Panel::kContentHeight), parent, *scenes, nullptr);
        panel->show();
        platform::test::pumpUntilIdle();
    }
    void TearDown() override {
        panel.reset();
        scenes.reset();
        ControlHostTest::TearDown();
    }

  public:
    // A control of the panel (the cases' functions reach it through the fixture).
    template <typename T>
    T& control(int id) {
        T* found = panel->findControlAs<T>(id);
        EXPECT_NE(found, nullptr) << "control " << id;
        return *found;
    }
    // The change as the Easy control reports it.
    void report(int id, vqChangeValue value, vqChangePhase phase = vqChangePhase::single) {
        vqControlChange change;
        change.id = id;
        change.value = value;
        change.phase = phase;
        panel->takeChange(change, false);
    }

  protected:
    std::unique_ptr<OrvikSceneManager> scenes;
    std::unique_ptr<TwinProbePanel> panel;
};

// A menu's value that is one of its items and not the one it shows: what the Easy menu is set to.
int anotherItemValue(vqMenu& menu) {
    const int shown = menu.getSelectedValue();
    for (int i = menu.itemCount() - 1; i >= 0; --i)
        if (menu.valueAt(i) > 0 && menu.valueAt(i) != shown && !menu.submenuAt(i))
            return menu.valueAt(i);
    return shown;
}

// Every Easy control with a twin: its value set and its change reported, the twin then shows the
// value and its handler hears the change under the re-sent id, with the phase it had (a drag's
// press opens the twin's edit as the twin's own press would).
TEST_F(EasyForwardingTest, EachEasyControlSetsItsTwinAndGoesOnUnderTheTwinsHandlerId) {
    const auto slider = [](int easy, int twin, double value, bool both) {
        return std::pair<std::function<void(EasyForwardingTest&)>,
                         std::function<void(EasyForwardingTest&)>>{
            [=](EasyForwardingTest& t) {
                t.control<vqSlider>(easy).setValueRaw(value);
                if (both) t.control<vqSlider>(easy).setSecondValue(value + 5);
            },
            [=](EasyForwardingTest& t) {
                vqSlider& from = t.control<vqSlider>(easy);
                vqSlider& to = t.control<vqSlider>(twin);
                EXPECT_DOUBLE_EQ(to.getValue(), from.getValue());
                if (both) {
                    EXPECT_DOUBLE_EQ(to.getSecondValue(), from.getSecondValue());
                }
            }};
    };
    const auto menu = [](int easy, int twin, int value) {
        return std::pair<std::function<void(EasyForwardingTest&)>,
                         std::function<void(EasyForwardingTest&)>>{
            [=](EasyForwardingTest& t) {
                vqMenu& from = t.control<vqMenu>(easy);
                from.selectItemById(value ? value : anotherItemValue(from));
            },
            [=](EasyForwardingTest& t) {
                EXPECT_EQ(t.control<vqMenu>(twin).getSelectedValue(),
                          t.control<vqMenu>(easy).getSelectedValue());
            }};
    };
    struct Row {
        const char* what;
        int easyId, resentId;
        Handler handler;
        std::pair<std::function<void(EasyForwardingTest&)>,
                  std::function<void(EasyForwardingTest&)>>
            control;
        vqChangePhase phase;
        bool menu = false;
    };
    // A menu reports its choice; a slider its value (typed when single, which opens an edit of
    // its own as a press does).
    const auto opens = [](const Row& row) {
        return !row.menu && row.phase != vqChangePhase::continues &&
               row.phase != vqChangePhase::ends;
    };
    const std::vector<Row> rows = {
        {"Cascade Order", 10110, 10109, Handler::transition, menu(10110, 10109, 0),
         vqChangePhase::single, true},
        {"Start Smoothing, press", 10126, 10125, Handler::transition,
         slider(10126, 10125, 37, false), vqChangePhase::begins},
        {"End Smoothing", 10129, 10128, Handler::transition, slider(10129, 10128, 12, false),
         vqChangePhase::continues},
        {"Arch, both handles", 10132, 10131, Handler::transition, slider(10132, 10131, 55, true),
         vqChangePhase::begins},
        {"Cascade as Frag Cascade", 10144, 10143, Handler::transition,
         slider(10144, 10141, 61, false), vqChangePhase::ends},
        {"Ease, both handles", 10149, 10148, Handler::transition, slider(10149, 10148, 20, true),
         vqChangePhase::single},
        {"Bunch/Spread as its Z box", 10195, 10194, Handler::pose, slider(10195, 10191, 140, false),
         vqChangePhase::begins},
        {"Shuffle: Mix 3", 10197, 10196, Handler::pose, menu(10197, 10196, 10200),
         vqChangePhase::single, true},
        {"Randomize as its Z box", 10260, 10259, Handler::pose, slider(10260, 10256, 44, false),
         vqChangePhase::continues},
        {"Move", 10268, 10267, Handler::pose, slider(10268, 10267, 250, false),
         vqChangePhase::single},
        {"warp type", 10343, 10348, Handler::pose, menu(10343, 10348, 0), vqChangePhase::single,
         true},
        {"warp axis", 10344, 10349, Handler::pose, menu(10344, 10349, 0), vqChangePhase::single,
         true},
        {"Warp Amount", 10345, 10352, Handler::pose, slider(10345, 10352, 30, false),
         vqChangePhase::begins},
        {"Warp Limits", 10346, 10353, Handler::pose, slider(10346, 10353, 70, false),
         vqChangePhase::single},
        {"Limit Smoothing", 10347, 10354, Handler::pose, slider(10347, 10354, 15, false),
         vqChangePhase::ends},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        panel->handled.clear();
        row.control.first(*this);
        const int chosen = row.menu ? control<vqMenu>(row.easyId).getSelectedValue() : 0;
        report(row.easyId, row.menu ? vqChangeValue{vqMenuChoice{0, chosen}} : vqChangeValue{1.0},
               row.phase);
        row.control.second(*this);
        ASSERT_EQ(panel->handled.size(), 1u);
        EXPECT_EQ(panel->handled[0].id, row.resentId);
        EXPECT_EQ(panel->handled[0].handler, row.handler);
        EXPECT_EQ(panel->handled[0].opensEdit, opens(row));
        if (row.menu) {
            EXPECT_EQ(panel->handled[0].value, chosen);
        }
    }
}

// The knob's two values and whether it shows the second, and the rotation's three angles.
TEST_F(EasyForwardingTest, TheKnobAndTheRotationHandTheirWholeValueToTheTwin) {
    auto& knob = control<vqDirectionKnob>(10135);
    knob.setTwoValues(true);
    knob.setValue1(30);
    knob.setValue2(-60);
    report(10135, vqChangeValue{1.0}, vqChangePhase::begins);
    auto& knobTwin = control<vqDirectionKnob>(10134);
    EXPECT_TRUE(knobTwin.hasTwoValues());
    EXPECT_DOUBLE_EQ(knobTwin.getValue1(), 30);
    EXPECT_DOUBLE_EQ(knobTwin.getValue2(), -60);

    control<vqRotation>(10277).setXYZ(10, -20, 45);
    report(10277, vqChangeValue{0});
    double angles[3] = {};
    control<vqRotation>(10276).getXYZ(angles);
    EXPECT_DOUBLE_EQ(angles[0], 10);
    EXPECT_DOUBLE_EQ(angles[1], -20);
    EXPECT_DOUBLE_EQ(angles[2], 45);

    ASSERT_EQ(panel->handled.size(), 2u);
    EXPECT_EQ(panel->handled[0].id, 10134);
    EXPECT_TRUE(panel->handled[0].opensEdit);
    EXPECT_EQ(panel->handled[1].id, 10276);
}

// The five arrows as one choice: the clicked one on and the others off, the move direction of
// the arrow, one command for the direction's handler per click; the forwards/backwards arrow's
// double click (after the click it begins with) turns to backwards and shows its picture.
TEST_F(EasyForwardingTest, TheArrowsAreOneChoiceOfMoveDirection) {
    struct Step {
        const char* what;
        int arrow;
        int clicks;  // 1 a click, 2 a double click (its click first)
        double horizontal, vertical;
        int onPicture;  // of the forwards/backwards arrow; 0: not looked at
    };
    const Step steps[] = {
        {"up", 10270, 1, 90, 0, 0},
        {"left after up", 10271, 1, 0, 90, 0},
        {"down", 10272, 1, -90, 0, 0},
        {"right", 10273, 1, 0, -90, 0},
        {"forwards", 10274, 1, 0, 0, 1052},
        {"backwards", 10274, 2, 0, 180, 1066},
        {"forwards again", 10274, 1, 0, 0, 1052},
    };
    auto& direction = control<vqDirection>(10269);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        panel->handled.clear();
        auto& arrow = control<vqPictureButton>(step.arrow);
        report(step.arrow, vqClick{1});
        if (step.clicks == 2)
            panel->onControlChange(arrow, [&] {
                vqControlChange doubleClick;
                doubleClick.id = step.arrow;
                doubleClick.value = vqClick{2};
                return doubleClick;
            }());
        for (int id = 10270; id <= 10274; ++id)
            EXPECT_EQ(control<vqPictureButton>(id).isOn(), id == step.arrow) << id;
        double h = 0, v = 0;
        direction.getAngles(&h, &v);
        EXPECT_DOUBLE_EQ(h, step.horizontal);
        EXPECT_DOUBLE_EQ(v, step.vertical);
        ASSERT_EQ(panel->handled.size(), size_t(step.clicks));
        for (const AnimRoutedCommand& heard : panel->handled) {
            EXPECT_EQ(heard.id, 10269);
            EXPECT_EQ(heard.handler, Handler::pose);
        }
        if (step.onPicture) {
            ASSERT_NE(arrow.getOnPicture(), nullptr);
            EXPECT_EQ(arrow.getOnPicture()->getResourceId(), step.onPicture);
            EXPECT_EQ(arrow.getNormalPicture()->getResourceId(), 1051);
        }
    }
}

using EasyEditsTest = anim_panel_timeline::AnimPanelTimelineTest;

// A drag of the Easy "Bunch/Spread" on the current pose, with the Easy set on show: every value
// reaches the pose through its twin's handler and shows in the twin, the drag is one undo step,
// and Ctrl+Z gives the pose its spread back.
TEST_F(EasyEditsTest, AnEasyDragEditsTheCurrentPoseInOneStep) {
    addRow("Obj", "0-9 10-19t 20-29");
    DAGNode* text = new TestTextBlockNull(&scene, "Text");
    text->linkParent(row(0)->getTrackNode());
    holdNodes(0, {text, placedObject("a", 1.0, text), placedObject("b", 5.0, text)});
    row(0)->updateSegments(-1);
    scenes.setAdvancedAnimControls(false);
    makePanel();
    selectBars({{0, 0}});
    panel->refreshContents(0);
    const auto pose = [&] { return dynamic_cast<AnimPose*>(row(0)->getSegment(0)); };
    ASSERT_NE(pose(), nullptr);
    const double before = pose()->getPoseSettings().spread;
    const int undos = undoCount();
    auto* easy = panel->findControlAs<vqSlider>(10195);
    auto* twin = panel->findControlAs<vqSlider>(10191);
    ASSERT_TRUE(easy && twin);
    const double values[] = {before + 10, before + 20, before + 30};
    for (size_t i = 0; i < std::size(values); ++i) {
        easy->setValueRaw(values[i]);
        const vqChangePhase phase = i == 0   ? vqChangePhase::begins
                                    : i == 2 ? vqChangePhase::ends
                                             : vqChangePhase::continues;
        panel->takeChange({.value = values[i], .phase = phase, .id = 10195}, false);
        EXPECT_EQ(pose()->getPoseSettings().spread, values[i]);
        EXPECT_EQ(twin->getValue(), values[i]);
    }
    EXPECT_EQ(undoCount(), undos + 1);
    ASSERT_TRUE(undoAndRebuildRows());
    EXPECT_EQ(pose()->getPoseSettings().spread, before);
}

}  // namespace orvik_anim_control_panel_easy_commands_test
