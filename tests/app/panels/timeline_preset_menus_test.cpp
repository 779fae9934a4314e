// The Animation Timeline panel's animation presets on the headless window layer, over a scene
// with one object track and a real track manager: the menus listing the preset folders, a preset
// applied from the menu in place of the row's segments (one named undo step), the TRY button stepping
// through its shuffled order and back, its refusals, and a damaged preset leaving the row alone.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "animation/anim_globals.h"
#include "animation/anim_version.h"
#include "animation/animation_presets.h"
#include "animation/current_scene_animation.h"
#include "animation/track_presets.h"
#include "animation/track_rows.h"
#include "app/command_lists/command_lists.h"
#include "app/commands/command_registry.h"
#include "app/commands/ui_context.h"
#include "app/panels/orvik_anim_timeline_panel.h"
#include "app/panels/timeline_preset_kind.h"
#include "app/services/app_shell_services.h"
#include "document/undo_snapshots.h"
#include "objects/cameras/camera.h"
#include "platform/folders.h"
#include "platform/ui/platform_ui.h"
#include "platform/ui/resources.h"
#include "resources/product_resources.h"
#include "tests/animation/shown_timeline.h"
#include "tests/animation/track_fixture.h"
#include "tests/support/test_folders.h"
#include "toolkit/controls/vq_button.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/graphics/vq_picture.h"

namespace timeline_preset_menus_test {

using Panel = OrvikAnimTimelinePanel;
using Kind = TimelinePresetKind;

// The menu as text: "text=value" per item, "---" for separators, "text>[...]" for sub-menus.
std::string menuText(vqMenu& menu) {
    std::string out;
    for (int i = 0; i < menu.itemCount(); ++i) {
        if (i > 0) out += ", ";
        char text[vqMenu::kMaxItemText + 1] = {};
        menu.getItemText(i, text);
        if (vqMenu* sub = menu.submenuAt(i)) {
            out += std::string(text) + ">[" + menuText(*sub) + "]";
        } else if (menu.valueAt(i) == kMenuSeparatorValue) {
            out += "---";
        } else {
            out += std::string(text) + "=" + std::to_string(menu.valueAt(i));
        }
    }
    return out;
}

int undoCount(const SceneX& scene) {
    int undos = 0, redos = 0;
    getSceneUndoCounts(scene, undos, redos);
    return undos;
}

// The last frame of the row's last segment: which preset the row holds.
int lastFrame(const AnimTrack& track) {
    const AnimTrackSegment* last = track.getSegment(track.getSegmentCount() - 1);
    return last ? last->getFrameEnd() : -1;
}

class TimelinePresetMenusTest : public TrackSceneTest {
  public:
    using TrackSceneTest::trackWithNode;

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

        // A document scene has its camera, whose settings a preset carries.
        new CameraX(&scene, "Camera");
        track = trackWithNode("T", {placedObject("A", 1.0)});
        addSegment(*track, 0, 9);
        addSegment(*track, 10, 19, true);
        addSegment(*track, 20, 29);
        track->updateSegments(-1);
        getSceneAnimGlobals()->setFrameEnd(300);
        setSceneUndoDepth(scene, 10);
        panel = std::make_unique<Panel>(top_.get(), &manager);
        panel->setRect(vqRect(0, 0, 1200, 300));
        panel->updatePanel();
    }
    void TearDown() override {
        panel.reset();
        top_.reset();
        installedShell_.reset();
        freePictureCache();
        platform::shutdown();
        platform::Resources::install(nullptr);
    }

  public:
    // The track saved as a preset of the kind folder (or a category in it) with its last pose
    // ending at lastEnd, so that each preset tells itself apart by its length.
    void savePreset(const std::string& folder, const char* name, int lastEnd) {
        track->getSegment(2)->setDuration(lastEnd - 20 + 1);
        setTrackActive(*track, true);
        ASSERT_EQ(saveTrackPresetAs(manager, name, folder.c_str()), 0);
        setTrackActive(*track, false);
    }
    vqMenu& objectMenu() { return *panel->getPresetKind(false).menu; }
    // A choice of the object menu as the menu reports it.
    void choose(int value) {
        vqMenu& menu = objectMenu();
        vqControlChange change;
        change.value = vqMenuChoice{0, value};
        menu.notifyParent(change);
    }
    void pressTry() {
        vqControlChange change;
        change.value = vqClick{};
        panel->getPresetKind(false).tryButton->notifyParent(change);
    }

    TestFolders folders;
    OrvikTrackManager manager;
    // The rows are the scene's tracks, as while the program shows its timeline.
    ShownTimeline shown{manager};
    std::unique_ptr<Panel> panel;
    AnimTrack* track = nullptr;
    const std::string kObjects = Panel::kObjectPresetsTitle;

  private:
    AppShellServices shell_;
    std::optional<ScopedService<vqShellServices>> installedShell_;
    std::unique_ptr<vqWindow> top_;
};

TEST_F(TimelinePresetMenusTest, TheMenusListThePresetFolders) {
    savePreset(kObjects, "Bounce", 29);
    savePreset(kObjects + "/Fun", "Fly", 39);
    savePreset(kObjects + "/Fun", "Spin", 49);
    // Set aside by the user, or hidden: not offered.
    savePreset(kObjects + "/(old)", "Gone", 59);
    std::ofstream(getAnimPresetPath(Panel::kObjectPresetsTitle, ".hidden").c_str()) << "x";
    panel->rebuildPresetMenus();

    // In folder order: the loose preset before the category after it.
    const std::string presets = "Bounce=15000, Fun>[Fly=15001, Spin=15002]";
    const auto listed = [](int base) {
        return "Bounce=" + std::to_string(base) + ", Fun>[Fly=" + std::to_string(base + 1) +
               ", Spin=" + std::to_string(base + 2) + "]";
    };
    EXPECT_EQ(menuText(objectMenu()),
              "Add Object Pose=10049, Set As Starting Position=10053, Reverse Arch "
              "Direction=10054, ---, Save Preset Into...>[Add Category...=19000, ---, Fun=19001], "
              "Rename Preset...>[" + listed(16000) + "], Delete Preset>[" + listed(17000) +
                  "], Append Preset>[" + listed(18000) + "], ---, " + presets);
    const Kind& objects = panel->getPresetKind(false);
    ASSERT_EQ(objects.categoryPaths.size(), 2u);
    EXPECT_EQ(objects.categoryPaths[0], getAnimPresetPath(Panel::kObjectPresetsTitle, nullptr).c_str());
    EXPECT_EQ(objects.categoryPaths[1], getAnimPresetPath((kObjects + "/Fun").c_str(), nullptr).c_str());
    EXPECT_EQ(objects.tryOrder.count(), 3);
    // The camera kind has no presets yet: only its fixed items.
    EXPECT_EQ(menuText(*panel->getPresetKind(true).menu),
              "Add Camera Pose=10049, ---, Save Preset...=10334, Rename Preset...>[], Delete "
              "Preset>[], Append Preset>[], ---");
    EXPECT_TRUE(panel->getPresetKind(true).tryOrder.isEmpty());
}

TEST_F(TimelinePresetMenusTest, ApplyingReplacesTheRowInOneUndoStep) {
    savePreset(kObjects, "Short", 24);
    track->getSegment(2)->setDuration(30);  // the row now ends at frame 49
    panel->rebuildPresetMenus();
    setTrackActive(*track, true);
    panel->setTime(40, false);
    const int undos = undoCount(scene);

    choose(Kind::kApplyBase);
    EXPECT_EQ(track->getSegmentCount(), 3);
    EXPECT_EQ(lastFrame(*track), 24);
    EXPECT_EQ(track->getSegment(0)->getFrameStart(), 0) << "from the scene's first frame";
    EXPECT_EQ(getSceneWorkFrameStart(), 0);
    EXPECT_EQ(getSceneWorkFrameEnd(), 24);
    EXPECT_EQ(getSceneCurrentFrame(), 0);
    EXPECT_EQ(undoCount(scene), undos + 1);
    // The preset applied last stands above the list.
    const std::string text = menuText(objectMenu());
    EXPECT_NE(text.find("---, Short=15000, ---, Short=15000"), std::string::npos) << text;

    // A whole-scene step (the program's undo of it is shown on the display).
    EXPECT_STREQ(getSceneUndoName(scene), "Apply Preset");
}

TEST_F(TimelinePresetMenusTest, TryStepsThroughTheShuffledOrderAndBack) {
    const int ends[] = {29, 39, 49};
    savePreset(kObjects, "A", ends[0]);
    savePreset(kObjects, "B", ends[1]);
    savePreset(kObjects, "C", ends[2]);
    panel->rebuildPresetMenus();
    const std::vector<int> order = panel->getPresetKind(false).tryOrder.entries();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(std::set<int>(order.begin(), order.end()), (std::set<int>{0, 1, 2}));

    // One object track: no selection needed. Each try is one undo step.
    CommandRegistry registry;
    addProgramCommands(registry);
    UiContext context;
    context.commands = &registry;
    context.focus = panel.get();
    std::vector<int> applied;
    for (int i = 0; i < 4; ++i) {
        const int undos = undoCount(scene);
        if (i % 2 == 0) {
            pressTry();
        } else {
            ASSERT_TRUE(registry.run("timeline.tryObjectPreset", context));
        }
        EXPECT_EQ(undoCount(scene), undos + 1);
        applied.push_back(lastFrame(*manager.getRowTrack(0)));
    }
    // The presets in the order (names sort A, B, C: index i ends at ends[i]), then round again.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(applied[size_t(i)], ends[order[size_t(i % 3)]]) << i;
    // Back: the one tried before the last.
    ASSERT_TRUE(registry.run("timeline.tryObjectPresetBack", context));
    EXPECT_EQ(lastFrame(*manager.getRowTrack(0)), ends[order[2]]);
}

TEST_F(TimelinePresetMenusTest, TryRefusalsChangeNothing) {
    // Each case adds to the scene of the one before it.
    struct Case {
        const char* what;
        bool camera;
        void (*prepare)(TimelinePresetMenusTest&);
        const char* message;
    };
    const Case cases[] = {
        {"no presets", false, [](TimelinePresetMenusTest&) {}, "\rThere are no animation presets."},
        {"no camera presets", true,
         [](TimelinePresetMenusTest& t) { t.savePreset(t.kObjects, "Only", 39); },
         "\rThere are no camera presets."},
        {"two object tracks, none selected", false,
         [](TimelinePresetMenusTest& t) {
             addSegment(*t.trackWithNode("U", {}), 0, 9);
         },
         "\rPlease select an object track first."},
        {"a camera track selected", false,
         [](TimelinePresetMenusTest& t) {
             AnimTrack* camera = t.trackWithNode("Cam", {}, AnimTrack::kCameraTrack);
             addSegment(*camera, 0, 0);
             setTrackActive(*camera, true);
         },
         "\rPlease select an object track and try again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare(*this);
        track->getSegment(2)->setDuration(10);
        panel->rebuildPresetMenus();
        const int undos = undoCount(scene);
        services.messages.clear();
        panel->tryNextPreset(c.camera, false);
        ASSERT_EQ(services.messages.size(), 1u);
        EXPECT_EQ(services.messages[0], c.message);
        EXPECT_EQ(lastFrame(*track), 29);
        EXPECT_EQ(undoCount(scene), undos);
    }
}

TEST_F(TimelinePresetMenusTest, TheCameraTryAppliesToTheCameraTrack) {
    AnimTrack* cameraTrack = trackWithNode("Cam", {}, AnimTrack::kCameraTrack);
    manager.orderTracks({cameraTrack, track});
    addSegment(*cameraTrack, 0, 0);
    addSegment(*cameraTrack, 1, 29, true);
    addSegment(*cameraTrack, 30, 30);
    cameraTrack->updateSegments(-1);
    setTrackActive(*cameraTrack, true);
    ASSERT_EQ(saveTrackPresetAs(manager, "Pan", Panel::kCameraPresetsTitle), 0);
    setTrackActive(*cameraTrack, false);
    cameraTrack->removeSegmentAt(2);
    cameraTrack->removeSegmentAt(1);
    panel->rebuildPresetMenus();
    EXPECT_NE(menuText(*panel->getPresetKind(true).menu).find("---, Pan=15000"),
              std::string::npos);

    const int undos = undoCount(scene);
    panel->tryNextPreset(true, false);
    EXPECT_TRUE(services.messages.empty()) << services.messages.front();
    ASSERT_EQ(cameraTrack->getSegmentCount(), 3);
    EXPECT_EQ(lastFrame(*cameraTrack), 30);
    EXPECT_TRUE(cameraTrack->getSegment(1)->isTransition());
    EXPECT_EQ(lastFrame(*track), 29) << "the object track is left alone";
    EXPECT_EQ(undoCount(scene), undos + 1);
}

TEST_F(TimelinePresetMenusTest, ADamagedPresetLeavesTheRowAsItWas) {
    savePreset(kObjects, "Broken", 39);
    std::ofstream(getAnimPresetPath(Panel::kObjectPresetsTitle, "Broken").c_str())
        << "animVersion \"9.0\"\nlensType \"3\"\n";
    track->getSegment(2)->setDuration(10);
    panel->rebuildPresetMenus();
    setTrackActive(*track, true);
    const int undos = undoCount(scene);
    choose(Kind::kApplyBase);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0], kAnimIncompatibleMessage);
    EXPECT_EQ(track->getSegmentCount(), 3);
    EXPECT_EQ(lastFrame(*track), 29);
    EXPECT_EQ(undoCount(scene), undos);
}

}  // namespace timeline_preset_menus_test
