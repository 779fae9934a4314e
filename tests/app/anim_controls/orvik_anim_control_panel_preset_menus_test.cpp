// The Animation Controls panel's five preset menus over a real track manager and timeline rows on
// the headless window layer: each menu lists its kind folder (fixed entries, then every preset
// in the folder's order with a category's presets at its place, hidden and set-aside names left
// out), a transition preset applied from its menu lands in the selected transition as one undo
// step that Ctrl+Z takes back, a damaged or missing file changes nothing and records nothing,
// and deleting a preset takes it off the menus.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "animation/anim_transition.h"
#include "animation/animation_presets.h"
#include "app/anim_controls/orvik_anim_control_panel.h"
#include "tests/app/anim_controls/anim_panel_timeline_fixture.h"
#include "tests/app/anim_controls/busy_transition.h"
#include "tests/support/test_folders.h"
#include "toolkit/controls/vq_menu.h"

namespace orvik_anim_control_panel_preset_menus_test {

namespace fs = std::filesystem;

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

struct TransitionRecords {
    SequenceSettings sequence;
    PathShapeSettings path;
    PathActionSettings action;
    bool operator==(const TransitionRecords&) const = default;
};

TransitionRecords recordsOf(const AnimTransition& t) {
    return {t.getSequenceParams(), t.getPath(), t.getPathAction()};
}

void putRecords(AnimTransition& t, const TransitionRecords& records) {
    static_cast<SequenceSettings&>(t.getSequenceParams()) = records.sequence;
    static_cast<PathShapeSettings&>(t.getPath()) = records.path;
    static_cast<PathActionSettings&>(t.getPathAction()) = records.action;
}

class PresetMenusTest : public anim_panel_timeline::AnimPanelTimelineTest {
  protected:
    // A file of the kind folder (or of a folder in it: "Mine/Zoom") with the text.
    static void writePreset(const char* folder, const std::string& name,
                            const std::string& text = "") {
        const fs::path path = getAnimPresetPath(folder, name.c_str()).c_str();
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    vqMenu& menu(int id) { return *panel->findControlAs<vqMenu>(id); }
    // A choice of the menu as the menu reports it.
    void choose(int menuId, int value) {
        vqControlChange change;
        change.id = menuId;
        change.value = vqMenuChoice{0, value};
        panel->takeChange(change, false);
    }
    // Track "Obj": a pose, a transition and a pose, the transition selected and current.
    AnimTransition& buildTransitionTrack() {
        addRow("Obj", "0-9 10-19t 20-29");
        makePanel();
        selectBars({{0, 1}});
        panel->refreshContents(0);
        return *dynamic_cast<AnimTransition*>(row(0)->getSegment(1));
    }

    TestFolders folders;
};

// Every menu: the three fixed entries and the separator, then the presets of its own folder:
// sorted by name with the category folder "Mine" contributing its presets at its place, its
// deeper folders not looked into, names beginning with '.' or '(' left out; the sub-menus list
// the same names with their own values.
TEST_F(PresetMenusTest, EveryMenuListsItsFolderInOrderWithCategoriesInPlace) {
    struct Menu {
        int id;
        const char* folder;
    };
    const Menu menus[] = {{10330, kPosePresetsFolder},
                          {10331, kPoseActionPresetsFolder},
                          {10332, kTransitionPresetsFolder},
                          {10333, kPathActionPresetsFolder},
                          {10313, kFragmentationPresetsFolder}};
    for (const Menu& m : menus) {
        // Each folder's names begin with the folder's first four letters, so that a menu
        // listing another folder shows.
        const std::string p = std::string(m.folder).substr(0, 4);
        for (const char* name : {"Slide", "Bounce", "Mine/Zoom", "Mine/Arc", "Mine/Deep/Far"})
            writePreset(m.folder, p + name);
        writePreset(m.folder, ".hidden");
        writePreset(m.folder, "(old)");
    }
    makePanel();
    for (const Menu& m : menus) {
        SCOPED_TRACE(m.folder);
        const std::string p = std::string(m.folder).substr(0, 4);
        // "Mine" sorts between "Bounce" and "Slide" whatever the four letters before them.
        const std::string names[] = {p + "Bounce", "Arc", "Zoom", p + "Slide"};
        std::string rename, remove, apply;
        for (int i = 0; i < 4; ++i) {
            const std::string sep = i ? ", " : "";
            apply += sep + names[i] + "=" + std::to_string(15000 + i);
            rename += sep + names[i] + "=" + std::to_string(16000 + i);
            remove += sep + names[i] + "=" + std::to_string(17000 + i);
        }
        EXPECT_EQ(menuText(menu(m.id)), "Save Preset...=10334, Rename Preset...>[" + rename +
                                            "], Delete Preset>[" + remove + "], ---, " + apply);
    }
}

// A kind folder that is missing is made, and its menu holds only the fixed entries.
TEST_F(PresetMenusTest, AMissingFolderIsMadeAndItsMenuHoldsTheFixedEntries) {
    makePanel();
    EXPECT_TRUE(fs::is_directory(getAnimPresetPath(kTransitionPresetsFolder, nullptr).c_str()));
    EXPECT_EQ(menuText(menu(10332)),
              "Save Preset...=10334, Rename Preset...>[], Delete Preset>[], ---");
}

// A transition preset chosen in its menu replaces the selected transition's sequence, path and
// path action with the saved ones, as one undo step; Ctrl+Z gives the old settings back.
TEST_F(PresetMenusTest, ATransitionPresetLandsInTheSelectedTransitionAsOneUndoStep) {
    AnimTransition& t = buildTransitionTrack();
    const TransitionRecords before = recordsOf(t);
    busytransition::makeBusy(t);
    const TransitionRecords busy = recordsOf(t);
    ASSERT_NE(busy, before);
    ASSERT_EQ(manager.saveTransitionPresetFile(row(0), "Busy"), 0);
    putRecords(t, before);
    ASSERT_EQ(recordsOf(t), before);
    panel->fillPresetMenus();
    const int undos = undoCount();

    choose(10332, 15000);
    AnimTransition& applied = *dynamic_cast<AnimTransition*>(row(0)->getSegment(1));
    EXPECT_EQ(recordsOf(applied), busy);
    EXPECT_EQ(undoCount(), undos + 1);
    EXPECT_TRUE(messages.messages.empty());

    ASSERT_TRUE(undoAndRebuildRows());
    EXPECT_EQ(recordsOf(*dynamic_cast<AnimTransition*>(row(0)->getSegment(1))), before);
}

// A preset that cannot be read: a damaged file shows the reader's message, a missing one shows
// none; either way the transition keeps its settings and no undo step is left. A transition
// preset chosen while a pose is selected changes nothing either.
TEST_F(PresetMenusTest, AnUnreadablePresetLeavesTheSegmentAndTheHistoryAlone) {
    AnimTransition& t = buildTransitionTrack();
    busytransition::makeBusy(t);
    ASSERT_EQ(manager.saveTransitionPresetFile(row(0), "Good"), 0);
    writePreset(kTransitionPresetsFolder, "Damaged", "launchType \"BottomTop\"\nnotAKeyword 1\n");
    writePreset(kTransitionPresetsFolder, "Gone");
    putRecords(t, {});
    panel->fillPresetMenus();
    fs::remove(getAnimPresetPath(kTransitionPresetsFolder, "Gone").c_str());
    const TransitionRecords before = recordsOf(t);
    const int undos = undoCount();
    struct Case {
        const char* what;
        int value;
        bool selectPose;
        bool message;
    };
    const Case cases[] = {{"damaged", 15000, false, true},
                          {"missing", 15001, false, false},
                          {"pose selected", 15002, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.messages.clear();
        selectBars({{0, c.selectPose ? 0 : 1}});
        choose(10332, c.value);
        EXPECT_EQ(messages.messages.empty(), !c.message);
        EXPECT_EQ(recordsOf(*dynamic_cast<AnimTransition*>(row(0)->getSegment(1))), before);
        EXPECT_EQ(undoCount(), undos);
    }
}

// Deleting asks (the question's first answer, "Yes", without a window) and takes the preset off
// the folder and off every list of the menu; the presets after it move up one place.
TEST_F(PresetMenusTest, DeletingAPresetTakesItOffTheMenus) {
    for (const char* name : {"A", "B", "C"})
        writePreset(kPathActionPresetsFolder, name);
    makePanel();
    choose(10333, 17001);
    EXPECT_FALSE(fs::exists(getAnimPresetPath(kPathActionPresetsFolder, "B").c_str()));
    EXPECT_EQ(menuText(menu(10333)),
              "Save Preset...=10334, Rename Preset...>[A=16000, C=16001], Delete Preset>[A=17000, "
              "C=17001], ---, A=15000, C=15001");
}

}  // namespace orvik_anim_control_panel_preset_menus_test
