// What every control tells its parent, driven as a user drives it: the type of the value it
// reports and the phases of the report (a drag begins, continues and ends; a click, a toggle, a
// choice or a typed value is one single change), with the values at the ends. A parent never
// sees a value of another type from a control than the one the control reports.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/key.h"
#include "platform/ui/test_menu.h"
#include "platform/ui/window_focus.h"
#include "toolkit/controls/vq_background_chooser.h"
#include "toolkit/controls/vq_button.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_color_control.h"
#include "toolkit/controls/vq_color_opacity_picker.h"
#include "toolkit/controls/vq_direction.h"
#include "toolkit/controls/vq_direction_knob.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_menu_slider.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/controls/vq_picture_chooser.h"
#include "toolkit/controls/vq_picture_frame.h"
#include "toolkit/controls/vq_picture_slider.h"
#include "toolkit/controls/vq_rotation_editor.h"
#include "toolkit/controls/vq_scale_editor.h"
#include "toolkit/controls/vq_scroll_bar.h"
#include "toolkit/controls/vq_slider.h"
#include "toolkit/controls/vq_timeline.h"
#include "toolkit/controls/vq_transform.h"
#include "toolkit/controls/vq_width_marker.h"
#include "toolkit_fixture.h"

namespace tktest {
namespace {

namespace test = platform::test;
using test::MouseAction;
namespace Key = platform::Key;

constexpr int kChangingControlId = 17;

// The place of a value type among the change's alternatives.
template <typename T>
size_t changeTypeIndex() {
    return vqChangeValue(std::in_place_type<T>).index();
}

// How the phases of what a control reports run: one single change, or a whole drag.
enum class ChangeRun { single, drag };

struct ChangeCase {
    const char* what;
    // Makes the control with the id kChangingControlId in the parent.
    std::function<std::unique_ptr<vqControl>(vqWindow* parent)> make;
    // The user's input.
    std::function<void(vqControl* control)> act;
    size_t valueType;
    ChangeRun run;
    // The first and the last change as the log shows them.
    std::string first, last;
    // A drag whose steps between its beginning and its end are told only while the real-time
    // sliders preference differs from the Shift state.
    bool followsRealTime = false;
};

class ControlChangeTest : public ControlHostTest {
  protected:
    void SetUp() override {
        ControlHostTest::SetUp();
        platform::setActive(parent->getNativeHandle());
        parent->changeHook = [this](vqControl&, const vqControlChange& change) {
            if (change.id == kChangingControlId) heard.push_back(change);
        };
    }
    void TearDown() override {
        parent->changeHook = nullptr;
        freePictureCache();
        ControlHostTest::TearDown();
    }

    std::vector<vqControlChange> heard;
};

void mouseOn(vqControl* c, MouseAction action, vqPoint p, uint32_t mods = 0) {
    test::mouse(c->getNativeHandle(), action, {p.x, p.y}, mods);
    test::pumpUntilIdle();
}

// Presses at the first point, moves through the others and releases at the last.
void dragOn(vqControl* c, std::vector<vqPoint> path) {
    mouseOn(c, MouseAction::LeftDown, path.front());
    for (size_t i = 1; i < path.size(); ++i)
        mouseOn(c, MouseAction::Move, path[i]);
    mouseOn(c, MouseAction::LeftUp, path.back());
}

void typeAndReturn(vqEditField* field, const char* text) {
    field->setFocus(0);
    test::pumpUntilIdle();  // the field selects its whole text
    test::text(text);
    test::key(Key::Return);
    test::pumpUntilIdle();
}

template <typename Control, typename Options>
std::function<std::unique_ptr<vqControl>(vqWindow*)> maker(vqRect r, Options options) {
    return [r, options](vqWindow* parent) {
        return std::make_unique<Control>(r, parent, kChangingControlId, options);
    };
}

std::vector<ChangeCase> changeCases() {
    return {
        {"a button's click", maker<vqButton>(vqRect(10, 10, 90, 34), vqButtonOptions{}),
         [](vqControl* c) {
             mouseOn(c, MouseAction::LeftClick, {20, 10});
         },
         changeTypeIndex<vqClick>(), ChangeRun::single, "click", "click"},
        {"a check box's toggle", maker<vqCheckbox>(vqRect(10, 10, 160, 31), vqCheckboxOptions{}),
         [](vqControl* c) {
             mouseOn(c, MouseAction::LeftClick, {5, 10});
         },
         changeTypeIndex<bool>(), ChangeRun::single, "bool true", "bool true"},
        {"a picture button's click",
         maker<vqPictureButton>(vqRect(10, 10, 30, 30), vqPictureButtonOptions{}),
         [](vqControl* c) {
             mouseOn(c, MouseAction::LeftClick, {5, 5});
         },
         changeTypeIndex<vqClick>(), ChangeRun::single, "click", "click"},
        {"a picture frame selected by a click",
         [](vqWindow* parent) {
             return std::make_unique<vqPictureFrame>(vqRect(20, 20, 84, 68), parent,
                                                     kChangingControlId);
         },
         [](vqControl* c) {
             mouseOn(c, MouseAction::LeftClick, {10, 10});
         },
         changeTypeIndex<bool>(), ChangeRun::single, "bool true", "bool true"},
        {"a field's typed and committed text",
         [](vqWindow* parent) {
             return std::make_unique<vqEditField>(vqRect(10, 10, 200, 32), parent,
                                                  kChangingControlId);
         },
         [](vqControl* c) { typeAndReturn(static_cast<vqEditField*>(c), "42"); },
         changeTypeIndex<std::string>(), ChangeRun::single, "text \"42\"", "text \"42\""},
        {"a menu's choice: the item's index and value",
         [](vqWindow* parent) {
             auto menu =
                 std::make_unique<vqMenu>(vqRect(10, 10, 130, 30), parent, kChangingControlId);
             menu->addItem("Red", 10);
             menu->addItem("Green", 20);
             return menu;
         },
         [](vqControl* c) {
             test::respondToPopup([](const test::PopupRequest&) { return 20; });
             mouseOn(c, MouseAction::LeftClick, {5, 5});
         },
         changeTypeIndex<vqMenuChoice>(), ChangeRun::single, "choice 1 of value 20",
         "choice 1 of value 20"},
        {"a slider's drag",
         maker<vqSlider>(vqRect(10, 10, 210, 40), vqSliderOptions{.maximum = 184, .value = 20}),
         [](vqControl* c) {
             dragOn(c, {{26, 25}, {40, 25}, {60, 25}});
         },
         changeTypeIndex<double>(), ChangeRun::drag, "begins double 20", "ends double 54", true},
        {"a slider's arrow key",
         maker<vqSlider>(vqRect(10, 10, 210, 40), vqSliderOptions{.maximum = 184, .value = 20}),
         [](vqControl* c) {
             c->setKeyboardFocus(nullptr);
             test::key(Key::Right);
             test::pumpUntilIdle();
         },
         changeTypeIndex<double>(), ChangeRun::single, "double 21", "double 21"},
        {"a double slider's drag: both values",
         maker<vqSlider>(
             vqRect(10, 10, 210, 40),
             vqSliderOptions{.maximum = 184, .value = 20, .doubleSlider = true, .secondValue = 60}),
         [](vqControl* c) {
             dragOn(c, {{66, 25}, {80, 25}, {100, 25}});
         },
         changeTypeIndex<Vector2>(), ChangeRun::drag, "begins pair 20 60", "ends pair 20 94", true},
        {"a scroll bar's arrow",
         maker<vqScrollbar>(vqRect(10, 0, 26, 200), vqScrollbarOptions{.maximum = 99}),
         [](vqControl* c) {
             mouseOn(c, MouseAction::LeftClick, {8, 195});
         },
         changeTypeIndex<vqScrollStep>(), ChangeRun::single, "scroll line forward at 0",
         "scroll line forward at 0"},
        {"a scroll bar's thumb dragged",
         maker<vqScrollbar>(vqRect(10, 0, 26, 200), vqScrollbarOptions{.maximum = 99}),
         [](vqControl* c) {
             dragOn(c, {{8, 20}, {8, 100}});
         },
         changeTypeIndex<vqScrollStep>(), ChangeRun::drag, "begins scroll position at 0",
         "ends scroll position at 52"},
        {"a swatch's chosen colour",
         [](vqWindow* parent) {
             return std::make_unique<vqColorControl>(vqRect(10, 10, 36, 30), parent, "",
                                                     kChangingControlId,
                                                     vqColor(0, 0, 0, vqColor::kRGB));
         },
         [](vqControl* c) {
             test::respond(test::answerColor({255, 0, 0}));
             mouseOn(c, MouseAction::LeftClick, {5, 5});
         },
         changeTypeIndex<vqColor>(), ChangeRun::single, "colour 65280 0 0", "colour 65280 0 0"},
        {"a picture slider's drag",
         maker<vqPictureSlider>(vqRect(20, 20, 131, 60),
                                vqPictureSliderOptions{.maximum = 100, .value = 50}),
         [](vqControl* c) {
             dragOn(c, {{55, 2}, {65, 2}, {75, 2}});
         },
         changeTypeIndex<double>(), ChangeRun::drag, "begins double 50", "ends double 70", true},
        {"a picture chooser's forgotten file",
         [](vqWindow* parent) {
             auto chooser = std::make_unique<vqPictureChooser>(vqRect(20, 20, 84, 84), parent,
                                                               kChangingControlId);
             chooser->setImage("|Wood", nullptr);
             return chooser;
         },
         [](vqControl* c) {
             mouseOn(c, MouseAction::LeftClick, {10, 10}, platform::Mod::Shift);
         },
         changeTypeIndex<std::string>(), ChangeRun::single, "text \"\"", "text \"\""},
        {"a direction ball's drag: both angles",
         maker<vqDirection>(vqRect(10, 10, 55, 55), vqDirectionOptions{.sphere = true}),
         [](vqControl* c) {
             dragOn(c, {{22, 22}, {27, 22}, {32, 22}});
         },
         changeTypeIndex<Vector2>(), ChangeRun::drag, "begins pair 0 0", "ends pair 0 -10", true},
        {"a direction knob's drag",
         maker<vqDirectionKnob>(vqRect(10, 10, 295, 210), vqDirectionKnobOptions{}),
         [](vqControl* c) {
             auto* knob = static_cast<vqDirectionKnob*>(c);
             const vqPoint m = knob->getCentre();
             const int r = knob->getRadius() / 2;
             dragOn(c, {{m.x + r, m.y}, {m.x + r, m.y + r}, {m.x, m.y + r}});
         },
         changeTypeIndex<double>(), ChangeRun::drag, "begins double 0", "ends double 180", true},
        {"a rotation editor's drag: three angles",
         maker<vqRotation>(vqRect(10, 0, 160, 170), vqRotationOptions{.labelWidth = 50}),
         [](vqControl* c) {
             dragOn(c, {{91, 51}, {96, 51}, {101, 51}});
         },
         changeTypeIndex<Vector3>(), ChangeRun::drag, "begins xyz 0 0 0", "ends xyz 0 10 0", true},
        {"a scale editor's drag: three factors",
         maker<vqScale>(vqRect(10, 0, 110, 80), vqScaleOptions{.scale = {100, 100, 100}}),
         [](vqControl* c) {
             const vqPoint front = static_cast<vqScale*>(c)->getCorner(0);
             dragOn(c, {{front.x + 8, front.y}, {front.x + 58, front.y}, {front.x + 108, front.y}});
         },
         changeTypeIndex<Vector3>(), ChangeRun::drag, "begins xyz 100 100 100",
         "ends xyz 150 100 100", true},
        {"a width marker's drag",
         maker<vqWidthMarker>(vqRect(20, 20, 220, 32),
                              vqWidthMarkerOptions{.upperBound = 1000, .position = 300}),
         [](vqControl* c) {
             dragOn(c, {{50, 4}, {60, 4}});
         },
         changeTypeIndex<double>(), ChangeRun::drag, "begins double 300", "ends double 60"},
        {"a time ruler's scrub: the current frame",
         maker<vqTimeline>(vqRect(10, 10, 622, 40),
                           vqTimelineOptions{.endFrame = 300, .workEnd = 300, .visibleEnd = 300}),
         [](vqControl* c) {
             dragOn(c, {{105, 10}, {205, 10}});
         },
         changeTypeIndex<int>(), ChangeRun::drag, "begins part 1: int 50", "ends part 1: int 100"},
        {"a colour picker's hue dragged",
         [](vqWindow* parent) {
             auto picker = std::make_unique<vqColorOpacityPicker>(vqRect(5, 5, 285, 163), parent,
                                                                  kChangingControlId);
             picker->setColor(vqColor(65535, 0, 0, vqColor::kRGB), true, true);
             return picker;
         },
         [](vqControl* c) {
             dragOn(c, {{8, 15}, {8, 15}});
         },
         changeTypeIndex<vqColor>(), ChangeRun::drag, "begins colour 65535 0 0",
         "ends colour 65535 0 0"},
        {"a menu slider's menu: its choice as the menu part",
         [](vqWindow* parent) {
             auto s = std::make_unique<vqMenuSlider>(vqRect(20, 20, 140, 60), parent,
                                                     kChangingControlId);
             s->getMenu()->addItem("Linear", 1);
             s->getMenu()->addItem("Smooth", 2);
             return s;
         },
         [](vqControl* c) {
             test::respondToPopup([](const test::PopupRequest&) { return 2; });
             test::mouse(static_cast<vqMenuSlider*>(c)->getMenu()->getNativeHandle(),
                         MouseAction::LeftClick, {5, 5});
             test::pumpUntilIdle();
         },
         changeTypeIndex<vqMenuChoice>(), ChangeRun::single, "part 5001: choice 1 of value 2",
         "part 5001: choice 1 of value 2"},
        {"a transform editor's typed scale: the column",
         [](vqWindow* parent) {
             // Made with the proportions free: only the typed axis changes.
             vqTransform::setProportionLocked(false);
             auto editor = std::make_unique<vqTransform>(vqRect(0, 0, 290, vqTransform::kHeight),
                                                         parent, kChangingControlId);
             vqTransform::setProportionLocked(true);
             return editor;
         },
         [](vqControl* c) {
             typeAndReturn(static_cast<vqTransform*>(c)->findField(vqTransform::kScaleY), "50");
         },
         changeTypeIndex<Vector3>(), ChangeRun::single, "part 31: xyz 1 0.5 1",
         "part 31: xyz 1 0.5 1"},
        {"a background chooser's show-image box: its part",
         maker<vqBackgroundChooser>(vqRect(10, 10, 92, 37), vqBackgroundChooserOptions{}),
         [](vqControl* c) {
             mouseOn(static_cast<vqBackgroundChooser*>(c)->getCheckbox(), MouseAction::LeftClick,
                     {6, 6});
         },
         changeTypeIndex<bool>(), ChangeRun::single, "part 4: bool false", "part 4: bool false"},
    };
}

TEST_F(ControlChangeTest, EachControlReportsItsValueTypeInTheRightPhases) {
    for (const ChangeCase& c : changeCases()) {
        SCOPED_TRACE(c.what);
        heard.clear();
        test::advance(1000);  // no double click with the last case's press
        std::unique_ptr<vqControl> control = c.make(parent);
        test::pumpUntilIdle();
        c.act(control.get());
        ASSERT_FALSE(heard.empty());
        // Never a value of another type.
        for (const vqControlChange& change : heard)
            EXPECT_EQ(change.value.index(), c.valueType) << changetext::describe(change);
        EXPECT_EQ(changetext::describe(heard.front()), c.first);
        EXPECT_EQ(changetext::describe(heard.back()), c.last);
        if (c.run == ChangeRun::single) {
            EXPECT_EQ(heard.size(), 1u);
            EXPECT_EQ(heard.front().phase, vqChangePhase::single);
            continue;
        }
        // A drag: it begins, continues any number of times, and ends, once each.
        ASSERT_GE(heard.size(), 2u);
        EXPECT_EQ(heard.front().phase, vqChangePhase::begins);
        for (size_t i = 1; i + 1 < heard.size(); ++i)
            EXPECT_EQ(heard[i].phase, vqChangePhase::continues) << i;
        EXPECT_EQ(heard.back().phase, vqChangePhase::ends);
        EXPECT_FALSE(control->isDragReported());
    }
}

TEST_F(ControlChangeTest, WithoutRealTimeADragIsItsBeginningAndItsEnd) {
    shell.realtime = false;
    for (const ChangeCase& c : changeCases()) {
        if (c.run != ChangeRun::drag) continue;
        SCOPED_TRACE(c.what);
        heard.clear();
        test::advance(1000);
        std::unique_ptr<vqControl> control = c.make(parent);
        test::pumpUntilIdle();
        c.act(control.get());
        std::vector<std::string> told;
        for (const vqControlChange& change : heard)
            told.push_back(changetext::describe(change));
        // The controls that follow the real-time preference leave out the steps between; the
        // others (bars, markers, rulers and the colour picker) tell them whatever it says.
        if (c.followsRealTime) {
            EXPECT_EQ(told, (std::vector<std::string>{c.first, c.last}));
        } else {
            ASSERT_GT(told.size(), 2u);
            EXPECT_EQ(told.front(), c.first);
            EXPECT_EQ(told.back(), c.last);
        }
    }
}

}  // namespace
}  // namespace tktest
