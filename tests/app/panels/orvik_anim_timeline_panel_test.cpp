// The Animation Timeline panel on the headless window layer over a scene with one moving track
// and a real track manager: the layout by size, the time fields' text in frames and timecode,
// typed times moving the scene through the track manager, the frame-range fields, the transport's
// frame steps, the keys and the loop switches, the frame-rate menu rescaling the animation, the
// routing of every timeline command, and poses and transitions added at the current frame.

#include "app/panels/orvik_anim_timeline_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "animation/anim_globals.h"
#include "animation/current_scene_animation.h"
#include "app/command_lists/command_lists.h"
#include "app/commands/command_registry.h"
#include "app/commands/keymap.h"
#include "app/commands/ui_context.h"
#include "app/commands/ui_notices.h"
#include "app/layers/orvik_layer.h"
#include "app/layers/orvik_layer_list.h"
#include "app/app_services.h"
#include "app/services/app_managers.h"
#include "managers/orvik_object_manager.h"
#include "document/undo_snapshots.h"
#include "platform/ui/key.h"
#include "platform/ui/platform_ui.h"
#include "platform/ui/resources.h"
#include "platform/ui/test_input.h"
#include "resources/product_resources.h"
#include "tests/animation/track_fixture.h"
#include "managers/timeline_pose_commands.h"
#include "managers/timeline_track_commands.h"
#include "toolkit/controls/vq_button.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/controls/vq_timeline.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit/window/vq_event.h"
#include "toolkit/window/vq_keys.h"
#include "toolkit/window/vq_window_proc.h"

namespace orvik_anim_timeline_panel_test {

using Panel = OrvikAnimTimelinePanel;
using Place = TimelinePanelLayout::Place;

// ---------------------------------------------------------------------------- layout

// The right-hand controls hang from the row's right end, never nearer than a 975-pixel panel's;
// the timeline area is at least 350 x 75 under the 68 pixels of the top rows.
TEST(OrvikAnimTimelinePanelLayout, TheSizeDecidesWhereTheControlsGo) {
    struct Case {
        int width, height;
        int menuX, startCaptionX, startFieldX, durationCaptionX, durationFieldX;
        Place area, ruler, rows;
    };
    const Case cases[] = {
        // Narrower than 975: the right-hand controls stay; a tiny panel keeps the least area.
        {600, 100, 845, 615, 645, 722, 766, {0, 68, 600, 75}, {196, 68, 393, 24}, {0, 97, 600, 46}},
        {200, 50, 845, 615, 645, 722, 766, {0, 68, 350, 75}, {196, 68, 143, 24}, {0, 97, 350, 46}},
        {975, 143, 845, 615, 645, 722, 766, {0, 68, 975, 75}, {196, 68, 768, 24}, {0, 97, 975, 46}},
        // Wider: they follow the right edge; a taller panel gives the rows the rest.
        {1200, 400, 1070, 840, 870, 947, 991, {0, 68, 1200, 332}, {196, 68, 993, 24},
         {0, 97, 1200, 303}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const TimelinePanelLayout layout = Panel::layoutFor(c.width, c.height);
        EXPECT_EQ(layout.frameRateMenu, (Place{c.menuX, 37, 120, 17}));
        EXPECT_EQ(layout.startCaption, (Place{c.startCaptionX, 39, 28, 15}));
        EXPECT_EQ(layout.startField, (Place{c.startFieldX, 37, 70, 17}));
        EXPECT_EQ(layout.durationCaption, (Place{c.durationCaptionX, 39, 50, 15}));
        EXPECT_EQ(layout.durationField, (Place{c.durationFieldX, 37, 70, 17}));
        EXPECT_EQ(layout.timelineArea, c.area);
        EXPECT_EQ(layout.ruler, c.ruler);
        EXPECT_EQ(layout.rows, c.rows);
        EXPECT_EQ(layout.trackNames, (Place{0, c.rows.y, 196, c.rows.height}));
        EXPECT_EQ(layout.timeField, (Place{85, 70, 90, 22}));
        EXPECT_EQ(layout.contentHeight, 143);
    }
}

// ---------------------------------------------------------------------------- the panel

// Its track: pose [0, 9] with the node at x 1, transition [10, 19], pose [20, 29] at x 11.
class OrvikAnimTimelinePanelTest : public TrackSceneTest {
  protected:
    void SetUp() override {
        platform::Options options;
        options.testClock = true;
        ASSERT_EQ(platform::init(options), 0);
        platform::Resources::install(&productResources());
        installedShell_.emplace(shell_);
        vqWindowOptions topOptions;
        topOptions.topLevel = true;
        top_ = std::make_unique<vqWindow>(vqRect(0, 0, 1200, 400), nullptr, "top", topOptions);
        top_->create();

        AnimTrack* t = trackWithNode("T", {});
        node = t->getTrackNode();
        node->getTransform().setTranslate({1.0, 0.0, 0.0});
        const PtrArray<DAGNode*> nodes = nodeList({node});
        addSegment(*t, 0, 9)->setObjectElements(nodes);
        addSegment(*t, 10, 19, true)->setObjectElements(nodes);
        node->getTransform().setTranslate({11.0, 0.0, 0.0});
        addSegment(*t, 20, 29)->setObjectElements(nodes);
        t->updateSegments(-1);
        track = t;
        globals().setFrameEnd(300);
        globals().setWorkFrameEnd(300);
        setSceneUndoDepth(scene, 10);

        panel = std::make_unique<Panel>(top_.get(), &manager);
        panel->setRect(vqRect(0, 0, 1200, 300));
        panel->updatePanel();
        changes.discardPending();
    }
    void TearDown() override {
        panel.reset();
        top_.reset();
        installedShell_.reset();
        freePictureCache();
        platform::shutdown();
        platform::Resources::install(nullptr);
    }

    AnimGlobals& globals() { return *getSceneAnimGlobals(); }
    double nodeX() { return node->getTransform().getTranslate()[0]; }
    // Text typed into a field and committed, as the field reports it.
    static void type(vqEditField& field, const char* text) {
        field.setText(text);
        vqControlChange change;
        change.value = std::string(text);
        field.notifyParent(change);
    }
    static std::string fieldText(vqEditField& field) {
        char text[vqEditField::kTextCapacity] = {};
        field.getText(text);
        return text;
    }
    void click(int id) {
        vqControlChange change;
        change.value = vqClick{};
        panel->getTransportButton(id)->notifyParent(change);
    }
    void choose(int value) {
        vqMenu& menu = *panel->getFrameRateMenu();
        menu.selectItemById(value);
        vqControlChange change;
        change.value = vqMenuChoice{menu.findIndexOfValue(value), value};
        menu.notifyParent(change);
    }

    OrvikTrackManager manager;
    std::unique_ptr<Panel> panel;
    DAGNode* node = nullptr;
    AnimTrack* track = nullptr;

  private:
    AppShellServices shell_;
    std::optional<ScopedService<vqShellServices>> installedShell_;
    std::unique_ptr<vqWindow> top_;
};

// The tracks' names fill the left column of the rows' area: one track row for the scene's track.
TEST_F(OrvikAnimTimelinePanelTest, TheTrackNamesSitInTheRowsLeftColumn) {
    OrvikLayerList* names = panel->getTrackNames();
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->getKind(), OrvikLayerList::kTimeline);
    vqRect at;
    names->getRect(at);
    const Place column = Panel::layoutFor(1200, 300).trackNames;
    EXPECT_EQ(at, vqRect(column.x, column.y, column.x + column.width, column.y + column.height));
    ASSERT_EQ(names->getLayerCount(), 1);
    EXPECT_EQ(names->getLayer(0)->getSceneMember(), node);
}

// The context the panel is given, with no started program behind it, hands the tracks' names
// their object manager; what the other panels tell it arrives through the context's notices: a
// control drag begins and ends, and the name column is the answer to the rows wanted.
TEST_F(OrvikAnimTimelinePanelTest, ItsContextGivesTheNamesTheirObjectManagerAndItsNotices) {
    OrvikObjectManager objects;
    AppManagers managers;
    managers.objectManager = &objects;
    UiNotices notices;
    UiContext context;
    context.managers = &managers;
    context.notices = &notices;
    EXPECT_EQ(panel->getTrackNames()->objectManager(), nullptr);
    panel->setCommandContext(&context);
    EXPECT_EQ(panel->getTrackNames()->objectManager(), &objects);

    notices.announce(UiNotice{.kind = UiNotice::Kind::controlDragBegins});
    EXPECT_TRUE(panel->isControlDragging());
    notices.announce(UiNotice{.kind = UiNotice::Kind::controlDragEnds});
    EXPECT_FALSE(panel->isControlDragging());
    OrvikLayerList* rows = nullptr;
    notices.announce(UiNotice{.kind = UiNotice::Kind::trackRowsWanted, .rows = &rows});
    EXPECT_EQ(rows, panel->getTrackNames());

    panel->setCommandContext(nullptr);
    EXPECT_EQ(panel->getTrackNames()->objectManager(), nullptr);
    EXPECT_EQ(notices.listenerCount(), 0) << "a panel without a context hears no notices";
}

// Frames and full-form timecode at the scene's rate, both ways; what the field reads of text
// that is not quite a time.
TEST_F(OrvikAnimTimelinePanelTest, TimeTextInFramesAndTimecode) {
    struct Case {
        double rate;
        bool asFrames;
        int frame;
        const char* text;
    };
    const Case roundTrips[] = {
        {30, true, 0, "0"},
        {30, true, 95, "95"},
        {30, false, 0, "0:00:00:00"},
        {30, false, 95, "0:00:03:05"},
        {30, false, 300, "0:00:10:00"},
        {30, false, 108000, "1:00:00:00"},
        {25, false, 26, "0:00:01:01"},
        {24, false, 24 * 61 + 23, "0:01:01:23"},
        {29.97f, false, 30, "0:00:01:00"},
    };
    for (const Case& c : roundTrips) {
        SCOPED_TRACE(c.text);
        globals().setFramesPerSecond(float(c.rate));
        EXPECT_EQ(Panel::timeText(c.frame, c.asFrames), c.text);
        EXPECT_EQ(Panel::parseTimeText(c.text, c.asFrames), c.frame);
    }
    const Case readOnly[] = {
        {30, false, 95, "3:05"},           // the short forms
        {30, false, 95, "305"},            // digits without separators, in pairs from the right
        {30, false, 0, ""},
        {30, true, 17, " 17 frames"},      // the number before the rest
        {30, true, 0, "abc"},
        {30, true, INT_MAX, "99999999999"},  // kept within the frame's integer
    };
    for (const Case& c : readOnly) {
        SCOPED_TRACE(c.text);
        globals().setFramesPerSecond(float(c.rate));
        EXPECT_EQ(Panel::parseTimeText(c.text, c.asFrames), c.frame);
    }
}

// A typed time moves the ruler and the scene there, evaluated through the track manager (the
// node where its track puts it, the views told of the new frame), and the field shows the time
// again in the scene's form.
TEST_F(OrvikAnimTimelinePanelTest, TypingATimeJumpsThere) {
    struct Case {
        bool asFrames;
        const char* typed;
        int frame;
        double x;
        const char* shown;
    };
    const Case cases[] = {
        {false, "0:00:00:25", 25, 11.0, "0:00:00:25"},
        {false, "1:02", 32, 11.0, "0:00:01:02"},
        {true, "5", 5, 1.0, "5"},
        {true, "15", 15, -1.0, "15"},  // in the transition: between the poses
        {true, "-3", 0, 1.0, "0"},     // no frame before the first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        globals().setDisplayAsFrames(c.asFrames);
        panel->refreshPanel();
        changes.discardPending();
        type(*panel->getTimeField(), c.typed);
        EXPECT_EQ(getSceneCurrentFrame(), c.frame);
        EXPECT_EQ(panel->getRuler()->getCurrentFrame(), c.frame);
        if (c.x >= 0) EXPECT_DOUBLE_EQ(nodeX(), c.x);
        else EXPECT_TRUE(nodeX() > 1.0 && nodeX() < 11.0) << nodeX();
        EXPECT_EQ(fieldText(*panel->getTimeField()), c.shown);
        EXPECT_DOUBLE_EQ(manager.getSceneTimeSeconds(), c.frame / 30.0);
    }
    // A jump is said once: the views redraw the frame.
    changes.discardPending();
    type(*panel->getTimeField(), "9");
    EXPECT_EQ(announced(ChangeKind::currentFrame), 1);
}

// A click on the ruler away from its markers moves the time there: also in a new document, whose
// work area is empty at frame 0 (its markers stacked under the time's at the ruler's start), and
// the scene follows through the track manager.
TEST_F(OrvikAnimTimelinePanelTest, AClickOnTheRulerMovesTheTimeThere) {
    struct Case {
        const char* name;
        int workEnd;
        int frame;
        double x;
    };
    const Case cases[] = {
        {"a new document's empty work area", 0, 25, 11.0},
        {"a work area over the range", 300, 5, 1.0},
        {"again in the empty work area, back to the first pose", 0, 3, 1.0},
    };
    panel->show();
    vqTimeline& ruler = *panel->getRuler();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        globals().setWorkFrameStart(0);
        globals().setWorkFrameEnd(c.workEnd);
        panel->refreshPanel();
        const int x = ruler.frameToOffset(c.frame) + 5;
        platform::test::mouse(ruler.getNativeHandle(), platform::test::MouseAction::LeftClick,
                              {x, 8});
        platform::test::pumpUntilIdle();
        EXPECT_EQ(ruler.getCurrentFrame(), c.frame);
        EXPECT_EQ(getSceneCurrentFrame(), c.frame);
        EXPECT_DOUBLE_EQ(nodeX(), c.x);
        // The click moved the time only: the work area is as it was.
        EXPECT_EQ(globals().getWorkFrameEnd(), c.workEnd);
    }
}

// A control's press whose release the control never saw (the mouse let go over the ruler) ends
// with the ruler's own release: the timeline does not go on believing a control is held.
TEST_F(OrvikAnimTimelinePanelTest, AReleaseOnTheRulerEndsAControlsDrag) {
    panel->show();
    vqTimeline& ruler = *panel->getRuler();
    panel->beginControlDrag();
    platform::test::mouse(ruler.getNativeHandle(), platform::test::MouseAction::LeftClick,
                          {ruler.frameToOffset(3) + 5, 8});
    platform::test::pumpUntilIdle();
    EXPECT_EQ(ruler.getCurrentFrame(), 3);
    EXPECT_FALSE(panel->isControlDragging());
}

// Start and duration become the frame range (the view kept, a negative duration refused as an
// empty range), in timecode with the four-part text; one undo step each, which undo takes back.
TEST_F(OrvikAnimTimelinePanelTest, StartAndDurationSetTheFrameRange) {
    globals().setDisplayAsFrames(true);
    globals().setVisibleFrameStart(20);
    globals().setVisibleFrameEnd(120);
    panel->refreshPanel();
    type(*panel->getStartField(), "10");
    type(*panel->getDurationField(), "90");
    EXPECT_EQ(globals().getFrameStart(), 10);
    EXPECT_EQ(globals().getFrameEnd(), 100);
    EXPECT_EQ(globals().getVisibleFrameStart(), 20);
    EXPECT_EQ(globals().getVisibleFrameEnd(), 120);
    EXPECT_EQ(panel->getRuler()->getStartFrame(), 10);
    EXPECT_EQ(panel->getRuler()->getEndFrame(), 100);
    EXPECT_EQ(panel->getRuler()->getVisibleEnd(), 120);
    EXPECT_GE(announced(ChangeKind::animationSettings), 1);

    type(*panel->getDurationField(), "-40");
    EXPECT_EQ(globals().getFrameEnd(), 10);
    EXPECT_EQ(fieldText(*panel->getDurationField()), "0");

    globals().setDisplayAsFrames(false);
    panel->refreshPanel();
    EXPECT_EQ(fieldText(*panel->getStartField()), "0:00:00:10");
    type(*panel->getDurationField(), "0:00:10:00");
    EXPECT_EQ(globals().getFrameEnd(), 310);
    EXPECT_EQ(fieldText(*panel->getDurationField()), "0:00:10:00");

    int undos = 0, redos = 0;
    getSceneUndoCounts(scene, undos, redos);
    EXPECT_EQ(undos, 4);
    ASSERT_TRUE(applyUndoSnapshot(scene));
    EXPECT_EQ(globals().getFrameEnd(), 10);
}

// The frame steps, with and without looping (the work area 40..60, the range 0..300).
TEST_F(OrvikAnimTimelinePanelTest, TheTransportStepsTheFrame) {
    globals().setWorkFrameStart(40);
    globals().setWorkFrameEnd(60);
    panel->refreshPanel();
    struct Case {
        bool looping;
        int from;
        int id;
        bool shift;
        int to;
    };
    const Case cases[] = {
        {false, 50, Panel::kFirstFrameId, false, 0},
        {true, 50, Panel::kFirstFrameId, false, 40},
        {true, 40, Panel::kFirstFrameId, false, 0},
        {false, 50, Panel::kLastFrameId, false, 300},
        {true, 50, Panel::kLastFrameId, false, 60},
        {true, 60, Panel::kLastFrameId, false, 300},
        {false, 50, Panel::kNextFrameId, true, 60},
        {true, 60, Panel::kNextFrameId, false, 40},   // past the work end: back to its start
        {true, 10, Panel::kNextFrameId, false, 40},   // before the work area: to its start
        {false, 5, Panel::kPreviousFrameId, true, -1},  // not below -1
        {true, 40, Panel::kPreviousFrameId, false, 60},
        {true, 100, Panel::kPreviousFrameId, false, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " by " + std::to_string(c.id));
        if (c.looping != panel->isLooping()) click(Panel::kLoopId);
        ASSERT_EQ(panel->isLooping(), c.looping);
        panel->setTime(c.from, false);
        panel->onTimelineCommand(TimelineCommand{c.id, 0, c.shift});
        EXPECT_EQ(panel->getRuler()->getCurrentFrame(), c.to);
        // The scene follows (-1 asks the track manager for the frame it has).
        EXPECT_EQ(getSceneCurrentFrame(), c.to < 0 ? c.from : c.to);
    }
}

// The timeline's keys, the program's keymap rows for the timeline run in the panel's context:
// Home to the start (Shift: the work start), Ctrl+Up and Ctrl+Down one frame (Shift: ten)
// within the range.
TEST_F(OrvikAnimTimelinePanelTest, KeysMoveTheTimeWithinTheRange) {
    CommandRegistry commands;
    addProgramCommands(commands);
    Keymap keys;
    keys.add(programKeyBindings());
    UiContext context;
    context.commands = &commands;
    context.keys = &keys;
    panel->setCommandContext(&context);
    globals().setWorkFrameStart(40);
    globals().setWorkFrameEnd(60);
    panel->refreshPanel();
    constexpr int kHome = vqkeys::kHome;
    constexpr int kUp = vqkeys::kUp;
    constexpr int kDown = vqkeys::kDown;
    struct Case {
        int from, key;
        bool ctrl, shift;
        int to;
    };
    const Case cases[] = {
        {50, kHome, false, false, 0},  {50, kHome, false, true, 40}, {50, kHome, true, false, 0},
        {5, kUp, true, true, 0},       {50, kUp, true, false, 49},   {50, kUp, true, true, 40},
        {300, kDown, true, false, 300}, {295, kDown, true, true, 300}, {50, kDown, true, false, 51},
        {50, kUp, false, false, 50},  // without Ctrl the arrows are not the time's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " key " + std::to_string(c.key));
        panel->setTime(c.from, false);
        vqEvent key;
        key.type = kEventKeyDown;
        key.data = vqKeyData{c.key};
        key.controlDown = c.ctrl;
        key.shiftDown = c.shift;
        EXPECT_FALSE(panel->onKeyDown(key));
        EXPECT_EQ(getSceneCurrentFrame(), c.to);
        EXPECT_EQ(panel->getRuler()->getCurrentFrame(), c.to);
    }
    panel->setCommandContext(nullptr);
}

// Loop switches: on at first without pause; the two never on together.
TEST_F(OrvikAnimTimelinePanelTest, TheLoopSwitchesExcludeEachOther) {
    vqPictureButton& loop = *panel->getTransportButton(Panel::kLoopId);
    vqPictureButton& pause = *panel->getTransportButton(Panel::kLoopWithPauseId);
    EXPECT_TRUE(loop.isOn());
    EXPECT_FALSE(pause.isOn());
    click(Panel::kLoopWithPauseId);
    EXPECT_FALSE(loop.isOn());
    EXPECT_TRUE(pause.isOn());
    click(Panel::kLoopWithPauseId);
    EXPECT_FALSE(loop.isOn());
    EXPECT_FALSE(pause.isOn());
    EXPECT_FALSE(panel->isLooping());
}

// A new rate keeps the animation's length in seconds: the range, the work area and the
// segments scale (30 to 15 halves them), the menu shows the rate; undo gives all of it back.
TEST_F(OrvikAnimTimelinePanelTest, ANewFrameRateRescalesTheAnimation) {
    globals().setWorkFrameStart(30);
    globals().setWorkFrameEnd(120);
    panel->refreshPanel();
    choose(Panel::kRate15Item);
    EXPECT_EQ(globals().getFramesPerSecond(), 15.0f);
    EXPECT_EQ(globals().getFrameEnd(), 150);
    EXPECT_EQ(globals().getWorkFrameStart(), 15);
    EXPECT_EQ(globals().getWorkFrameEnd(), 60);
    EXPECT_EQ(track->getSegment(2)->getFrameStart(), 10);
    EXPECT_EQ(panel->getRuler()->getEndFrame(), 150);
    EXPECT_EQ(panel->getRuler()->getFrameRate(), 15.0);
    EXPECT_STREQ(panel->getFrameRateMenu()->getTitle(), "15 FPS");

    choose(Panel::kShowFramesItem);
    EXPECT_TRUE(globals().getDisplayAsFrames());
    EXPECT_EQ(globals().getFramesPerSecond(), 15.0f) << "the display choice keeps the rate";

    ASSERT_TRUE(applyUndoSnapshot(scene));
    ASSERT_TRUE(applyUndoSnapshot(scene));
    EXPECT_EQ(globals().getFramesPerSecond(), 30.0f);
    EXPECT_EQ(globals().getFrameEnd(), 300);
    // The undo may have given the track back as another object.
    ASSERT_NE(getSceneTrack(0), nullptr);
    EXPECT_EQ(getSceneTrack(0)->getSegment(2)->getFrameStart(), 20);
}

// The rates the menu lists are recognised, 29.97 within 0.01 as the float stores it; any other
// shows as a custom rate with two decimals.
TEST_F(OrvikAnimTimelinePanelTest, TheFrameRateMenuShowsTheScenesRate) {
    struct Case {
        float rate;
        int item;
        const char* title;
    };
    const Case cases[] = {
        {15.0f, Panel::kRate15Item, "15 FPS"},        {24.0f, Panel::kRate24Item, "24 FPS"},
        {25.0f, Panel::kRate25Item, "25 FPS"},        {29.97f, Panel::kRate2997Item, "29.97 FPS"},
        {30.0f, Panel::kRate30Item, "30 FPS"},        {12.5f, Panel::kCustomRateItem, "12.50 FPS"},
        {23.976f, Panel::kCustomRateItem, "23.98 FPS"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        globals().setFramesPerSecond(c.rate);
        panel->refreshPanel();
        int rateItem = 0;
        panel->getFrameRateMenu()->getSelectedValue(&rateItem);
        EXPECT_EQ(rateItem, c.item);
        EXPECT_STREQ(panel->getFrameRateMenu()->getTitle(), c.title);
        EXPECT_EQ(panel->getRuler()->getFrameRate(), double(c.rate));
    }
}

// ---------------------------------------------------------------------------- poses and transitions

// A segment as the tests compare them: its frames and kind.
struct Bar {
    int first, last;
    bool transition;
    bool operator==(const Bar&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Bar& bar) {
    return out << (bar.transition ? "T" : "P") << bar.first << ".." << bar.last;
}
std::vector<Bar> barsOf(const AnimTrack* t) {
    std::vector<Bar> bars;
    for (int i = 0; t && i < t->getSegmentCount(); ++i) {
        const AnimTrackSegment* s = t->getSegment(i);
        bars.push_back({s->getFrameStart(), s->getFrameEnd(), s->isTransition()});
    }
    return bars;
}
int undoCount(const SceneX& scene) {
    int undos = 0, redos = 0;
    getSceneUndoCounts(scene, undos, redos);
    return undos;
}

// The fixture's track (P0..9, T10..19, P20..29) with a pose after a gap, P40..49, and selected;
// the time at frame 35, in the gap.
class TimelineSegmentCommandsTest : public OrvikAnimTimelinePanelTest {
  protected:
    void SetUp() override {
        OrvikAnimTimelinePanelTest::SetUp();
        addSegment(*track, 40, 49)->setObjectElements(nodeList({node}));
        track->updateSegments(-1);
        track->setSelected(true);
        panel->setTime(35, false);
        changes.discardPending();
    }
    AnimTrack* sceneTrack() { return getSceneTrack(0); }
    // The segments a command added without an undo step of its own (its sender's edit records
    // it) taken out again.
    void removeBarsNotIn(const std::vector<Bar>& kept) {
        AnimTrack* t = sceneTrack();
        for (int i = t->getSegmentCount() - 1; i >= 0; --i) {
            const AnimTrackSegment* s = t->getSegment(i);
            const Bar bar{s->getFrameStart(), s->getFrameEnd(), s->isTransition()};
            if (std::find(kept.begin(), kept.end(), bar) == kept.end()) t->removeSegmentAt(i);
        }
    }
    // The command as sendCommand makes it, through the panel's command handler.
    bool command(int id, int value) {
        vqEvent event;
        event.window = panel.get();
        event.id = id;
        event.data = vqCommandData{value};
        event.type = kEventCommand;
        return panel->onCommand(event);
    }
    void press(vqButton* button) {
        vqControlChange change;
        change.value = vqClick{};
        button->notifyParent(change);
    }
};

// Every id the panel routes does what its command does, through sendCommand as the rows, the
// track manager and the other panels send it; the commands whose controls are not there yet,
// and the forwarded ids no command carries, change nothing and answer false.
TEST_F(TimelineSegmentCommandsTest, EveryTimelineIdIsDispatched) {
    enum class Effect { nothing, frame, pose, transition };
    struct Case {
        int id;
        int value;
        bool answers;
        Effect effect;
        int frame;  // the frame reached (Effect::frame)
    };
    const Case cases[] = {
        {Panel::kFirstFrameId, 0, true, Effect::frame, 0},
        {Panel::kPreviousFrameId, 0, true, Effect::frame, 34},
        {Panel::kNextFrameId, 0, true, Effect::frame, 36},
        {Panel::kLastFrameId, 0, true, Effect::frame, 300},
        {Panel::kRulerId, 0, true, Effect::frame, 35},
        {Panel::kAddPoseId, Panel::kPoseByUser, true, Effect::pose, 35},
        {Panel::kAddPoseId, Panel::kPoseByRow, true, Effect::pose, 35},
        {Panel::kAddTransitionId, 0, true, Effect::transition, 35},
        // "Track Commands" with a value no item carries: the track refresh alone.
        {10029, 10034, true, Effect::nothing, 35},
        // Zoom and scrolling without the rows shown; motion paths, "Set As Starting Position",
        // "Reverse Arch Direction", a value no preset menu holds, "Set Warp Target".
        {10013, 0, false, Effect::nothing, 35}, {10014, 0, false, Effect::nothing, 35},
        {10015, 0, false, Effect::nothing, 35}, {10018, 14, false, Effect::nothing, 35},
        {10019, 15, false, Effect::nothing, 35},
        {10043, 0, false, Effect::nothing, 35}, {10053, 0, false, Effect::nothing, 35},
        {10054, 0, false, Effect::nothing, 35},
        {10323, 0, false, Effect::nothing, 35}, {10325, 0, false, Effect::nothing, 35},
        {10329, 0, false, Effect::nothing, 35},
        // Forwarded to the commands, but none carries them.
        {10011, 0, false, Effect::nothing, 35}, {10057, 0, false, Effect::nothing, 35},
        {10069, 0, false, Effect::nothing, 35},
    };
    const std::vector<Bar> before = barsOf(sceneTrack());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const int undos = undoCount(scene);
        EXPECT_EQ(command(c.id, c.value), c.answers);
        const AnimTrackSegment* at35 = sceneTrack()->getSegmentCovering(35);
        EXPECT_EQ(at35 && !at35->isTransition(), c.effect == Effect::pose);
        EXPECT_EQ(at35 && at35->isTransition(), c.effect == Effect::transition);
        EXPECT_EQ(panel->getRuler()->getCurrentFrame(), c.frame);
        EXPECT_EQ(getSceneCurrentFrame(), c.frame);
        if (c.effect == Effect::nothing) {
            EXPECT_EQ(barsOf(sceneTrack()), before);
            EXPECT_EQ(undoCount(scene), undos);
        }
        EXPECT_TRUE(services.messages.empty()) << services.messages.front();
        // Back to where the case began.
        while (undoCount(scene) > undos) ASSERT_TRUE(applyUndoSnapshot(scene));
        removeBarsNotIn(before);
        ASSERT_EQ(barsOf(sceneTrack()), before);
        panel->setTime(35, false);
    }
    // sendCommand reaches the same handler.
    panel->sendCommand(Panel::kAddPoseId, Panel::kPoseByUser);
    EXPECT_EQ(sceneTrack()->getSegmentCovering(35)->getFrameStart(), 35);
}

// The "Track Commands" menu lists every track under "Select All Segments" and follows the
// tracks as they come; its items run the track commands, each one undo step, and the refusals
// say why and leave no step. (Each command undone whole: tests/managers/track_command_undo.)
TEST_F(TimelineSegmentCommandsTest, TheTrackCommandsMenuRunsTheTrackCommands) {
    // The rows are the scene's tracks, as while the timeline shows them.
    manager.setRowsShown(true);
    vqMenu& menu = *panel->getTrackCommandsMenu();
    const auto choose = [&menu](int value) {
        vqControlChange change;
        change.value = vqMenuChoice{0, value};
        menu.notifyParent(change);
    };
    const auto listed = [&menu](int value) {
        char text[vqMenu::kMaxItemText + 1] = {};
        return menu.getTextByValue(value, text) ? std::string(text) : std::string("-");
    };
    EXPECT_EQ(listed(Panel::kAddCameraTrackItem), "Add Camera Track");
    EXPECT_EQ(listed(Panel::kFlipSegmentsItem), "Flip Selected Segments");
    EXPECT_EQ(listed(Panel::kSelectRowSegmentsItem), sceneTrack()->getName());
    EXPECT_EQ(listed(Panel::kSelectRowSegmentsItem + 1), "-");
    const std::vector<Bar> bars = barsOf(sceneTrack());

    // Every segment of row 0 selected, one step.
    int undos = undoCount(scene);
    choose(Panel::kSelectRowSegmentsItem);
    for (const AnimTrackSegment* segment : sceneTrack()->getSegments())
        EXPECT_TRUE(segment->isSelected());
    EXPECT_EQ(undoCount(scene), ++undos);

    // Nothing selected: Reset refuses and leaves the track and the history alone.
    sceneTrack()->setSelected(false);
    for (AnimTrackSegment* segment : sceneTrack()->getSegments()) segment->setSelected(false);
    choose(Panel::kResetTrackItem);
    EXPECT_EQ(barsOf(sceneTrack()), bars);
    EXPECT_EQ(undoCount(scene), undos);

    // A warp track right after the selected object track, with its warp and its first pose;
    // the menu lists it.
    sceneTrack()->setSelected(true);
    choose(Panel::kAddWarpTrackItem);
    ASSERT_EQ(getSceneTrackCount(), 2);
    AnimTrack* warp = getSceneTrack(1);
    EXPECT_EQ(warp->getTrackType(), AnimTrack::kWarpTrack);
    EXPECT_NE(warp->getWarpInstance(), nullptr);
    EXPECT_EQ(warp->getSegmentCount(), 1);
    EXPECT_EQ(undoCount(scene), ++undos);
    EXPECT_EQ(listed(Panel::kSelectRowSegmentsItem + 1), warp->getName());

    // A camera track leads the timeline; a second one is refused.
    choose(Panel::kAddCameraTrackItem);
    ASSERT_EQ(getSceneTrackCount(), 3);
    EXPECT_EQ(getSceneTrack(0)->getTrackType(), AnimTrack::kCameraTrack);
    EXPECT_EQ(undoCount(scene), ++undos);
    choose(Panel::kAddCameraTrackItem);
    EXPECT_EQ(getSceneTrackCount(), 3);
    EXPECT_EQ(undoCount(scene), undos);
    EXPECT_EQ(services.messages,
              (std::vector<std::string>{kNoTrackSelectedMessage, kOnlyOneCameraTrackMessage}));
    manager.setRowsShown(false);
}

// The add-pose button places a pose at the ruler's frame on the selected track: one second of
// frames in free frames (ended before the next segment), splitting a transition it lands in,
// the gaps it leaves joined by transitions; refused on a pose or without a selected track. One
// undo step each (refusals too: the user's command records first), which gives the track back
// exactly.
TEST_F(TimelineSegmentCommandsTest, AddPoseAtTheRulersFrame) {
    enum class Chosen { trackFlag, selectedObject, nothing };
    struct Case {
        const char* what;
        int frame;
        float rate;
        Chosen chosen;
        std::vector<Bar> bars;  // empty: unchanged
        const char* message;
    };
    const Case cases[] = {
        {"in the gap, ended before the next pose", 33, 30.0f, Chosen::trackFlag,
         {{0, 9, false}, {10, 19, true}, {20, 29, false}, {30, 32, true}, {33, 39, false},
          {40, 49, false}},
         nullptr},
        {"after the last pose, one second at 30", 60, 30.0f, Chosen::trackFlag,
         {{0, 9, false}, {10, 19, true}, {20, 29, false}, {30, 39, true}, {40, 49, false},
          {50, 59, true}, {60, 89, false}},
         nullptr},
        {"one second at 25, for a selected object's track", 60, 25.0f, Chosen::selectedObject,
         {{0, 9, false}, {10, 19, true}, {20, 29, false}, {30, 39, true}, {40, 49, false},
          {50, 59, true}, {60, 84, false}},
         nullptr},
        {"inside a transition: split, its rest keeps a frame", 12, 30.0f, Chosen::trackFlag,
         {{0, 9, false}, {10, 11, true}, {12, 18, false}, {19, 19, true}, {20, 29, false},
          {30, 39, true}, {40, 49, false}},
         nullptr},
        {"on a transition's first frame", 10, 30.0f, Chosen::trackFlag,
         {{0, 9, false}, {10, 18, false}, {19, 19, true}, {20, 29, false}, {30, 39, true},
          {40, 49, false}},
         nullptr},
        {"on a pose", 25, 30.0f, Chosen::trackFlag, {}, kTimelinePoseRefusedMessage},
        {"on a pose's first frame", 40, 30.0f, Chosen::trackFlag, {}, kTimelinePoseRefusedMessage},
        {"no selected track", 60, 30.0f, Chosen::nothing, {}, kTimelineNoTrackMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        globals().setFramesPerSecond(c.rate);
        sceneTrack()->setSelected(c.chosen == Chosen::trackFlag);
        scene.clearSelection(false);
        if (c.chosen == Chosen::selectedObject) scene.addToSelection(sceneTrack()->getTrackNode(), 0);
        const std::vector<Bar> before = barsOf(sceneTrack());
        const int undos = undoCount(scene);
        panel->setTime(c.frame, false);
        services.messages.clear();
        changes.discardPending();

        press(panel->getAddPoseButton());
        if (c.message) {
            ASSERT_EQ(services.messages, std::vector<std::string>{c.message});
            EXPECT_EQ(barsOf(sceneTrack()), before);
        } else {
            EXPECT_TRUE(services.messages.empty()) << services.messages.front();
            EXPECT_EQ(barsOf(sceneTrack()), c.bars);
            // The views hear of it at once.
            EXPECT_GT(announced(ChangeKind::tracks), 0);
            // The user's pose is not selected: the bar the user had stays the selection.
            const AnimTrackSegment* added = sceneTrack()->getSegmentCovering(c.frame);
            ASSERT_NE(added, nullptr);
            EXPECT_FALSE(added->isSelected());
        }
        EXPECT_EQ(panel->getRuler()->getCurrentFrame(), c.frame);
        ASSERT_EQ(undoCount(scene), undos + 1);
        ASSERT_TRUE(applyUndoSnapshot(scene));
        EXPECT_EQ(barsOf(sceneTrack()), before) << "undo gives the track back";
    }
}

// Who sends the pose command decides whether it is an undo step of its own, whether the new
// pose becomes the selected and current segment, and whether the time is shown again.
TEST_F(TimelineSegmentCommandsTest, ThePoseSenderDecidesUndoSelectionAndTime) {
    struct Case {
        int value;
        bool recorded;
        bool selected;
    };
    const Case cases[] = {{Panel::kPoseByUser, true, false},
                          {Panel::kPoseByRow, false, true},
                          {Panel::kPoseBySegmentDeletion, true, true},
                          {Panel::kPoseByNewTrack, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const std::vector<Bar> before = barsOf(sceneTrack());
        const int undos = undoCount(scene);
        panel->setTime(60, false);
        // The ruler moves on alone: only a sender that shows the time again takes the scene
        // there.
        panel->getRuler()->setCurrentFrame(60);
        setSceneCurrentFrame(58);
        panel->sendCommand(Panel::kAddPoseId, c.value);
        const AnimTrackSegment* added = sceneTrack()->getSegmentCovering(60);
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->getFrameStart(), 60);
        EXPECT_EQ(added->isSelected(), c.selected);
        EXPECT_EQ(added->isCurrent(), c.selected);
        // Selected alone: the other bars are let go.
        for (const AnimTrackSegment* other : sceneTrack()->getSegments()) {
            if (other != added) {
                EXPECT_FALSE(other->isSelected() && c.selected);
            }
        }
        EXPECT_EQ(undoCount(scene), undos + (c.recorded ? 1 : 0));
        EXPECT_EQ(getSceneCurrentFrame() == 60.0, c.value != Panel::kPoseBySegmentDeletion);
        if (c.recorded) {
            ASSERT_TRUE(applyUndoSnapshot(scene));
        } else {
            removeBarsNotIn(before);
        }
        ASSERT_EQ(barsOf(sceneTrack()), before);
    }
}

// The add-transition button joins the poses around the scene's frame over the whole gap, one
// undo step; anywhere else (in a segment, before the first pose, after the last) it does
// nothing and records nothing.
TEST_F(TimelineSegmentCommandsTest, AddTransitionJoinsThePosesAroundTheFrame) {
    struct Case {
        int frame;
        bool joins;
    };
    const Case cases[] = {{30, true}, {35, true}, {39, true}, {29, false}, {40, false},
                          {15, false}, {60, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        const std::vector<Bar> before = barsOf(sceneTrack());
        const int undos = undoCount(scene);
        panel->setTime(c.frame, false);
        changes.discardPending();
        press(panel->getAddTransitionButton());
        EXPECT_TRUE(services.messages.empty());
        if (!c.joins) {
            EXPECT_EQ(barsOf(sceneTrack()), before);
            EXPECT_EQ(undoCount(scene), undos);
            continue;
        }
        EXPECT_EQ(barsOf(sceneTrack()),
                  (std::vector<Bar>{{0, 9, false}, {10, 19, true}, {20, 29, false},
                                    {30, 39, true}, {40, 49, false}}));
        EXPECT_GT(announced(ChangeKind::tracks), 0);
        ASSERT_EQ(undoCount(scene), undos + 1);
        ASSERT_TRUE(applyUndoSnapshot(scene));
        EXPECT_EQ(barsOf(sceneTrack()), before);
    }
    // Without a selected track the user is told; nothing changes.
    sceneTrack()->setSelected(false);
    panel->setTime(35, false);
    press(panel->getAddTransitionButton());
    EXPECT_EQ(services.messages, std::vector<std::string>{kTimelineNoTrackMessage});
    EXPECT_EQ(sceneTrack()->getSegmentCount(), 4);
}

// The frames a pose at a frame takes, by the track's kind: one second at the rate in free frames
// (the frame alone on a camera track) ended before the next segment; inside a transition the
// frame alone on camera and warp tracks, and the transition's rest kept a frame at least.
class TimelinePoseRangeTest : public TrackSceneTest {};

TEST_F(TimelinePoseRangeTest, ThePosesFramesFollowTheTrackKindAndItsNeighbours) {
    struct Case {
        int type;
        int frame;
        double rate;
        bool placed;
        int first, last;
    };
    // P0..9, T10..39, P40..49, then free frames up to P90..99.
    const Case cases[] = {
        {AnimTrack::kObjectTrack, 60, 30.0, true, 60, 89},
        {AnimTrack::kObjectTrack, 60, 29.97, true, 60, 89},
        {AnimTrack::kObjectTrack, 60, 25.0, true, 60, 84},
        {AnimTrack::kObjectTrack, 75, 30.0, true, 75, 89},  // ended before P90
        {AnimTrack::kCameraTrack, 60, 30.0, true, 60, 60},
        {AnimTrack::kWarpTrack, 60, 30.0, true, 60, 89},
        {AnimTrack::kObjectTrack, 15, 30.0, true, 15, 38},  // the transition keeps 39
        {AnimTrack::kObjectTrack, 39, 30.0, true, 39, 39},  // its last frame: nothing kept
        {AnimTrack::kCameraTrack, 15, 30.0, true, 15, 15},
        {AnimTrack::kWarpTrack, 15, 30.0, true, 15, 15},
        {AnimTrack::kObjectTrack, 5, 30.0, false, 0, 0},
        {AnimTrack::kObjectTrack, 40, 30.0, false, 0, 0},
        {AnimTrack::kObjectTrack, -1, 30.0, false, 0, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " at " + std::to_string(c.frame) + ", " +
                     std::to_string(c.rate) + " fps");
        AnimTrack* t = track(("Range" + std::to_string(n++)).c_str(), c.type);
        addSegment(*t, 0, 9);
        addSegment(*t, 10, 39, true);
        addSegment(*t, 40, 49);
        addSegment(*t, 90, 99);
        int first = -7, last = -7;
        ASSERT_EQ(timelinePoseRange(*t, c.frame, c.rate, first, last), c.placed);
        if (!c.placed) continue;
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(last, c.last);
    }
}

}  // namespace orvik_anim_timeline_panel_test
