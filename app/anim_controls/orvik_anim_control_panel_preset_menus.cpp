// The Animation Controls panel's five preset menus: their items built from the preset folders,
// and their choices (save the current segment's settings of the kind under a name, apply a
// preset to the current row's selected segment, rename or delete a preset). The files are the
// track manager's to write and read (orvik_track_manager_presets.cpp); the panel lists names and
// moves files.
//
// Every menu holds "Save Preset...", the sub-menus "Rename Preset..." and "Delete Preset", a
// separator, and then one item per preset in listing order i: 15000 + i applies it, 16000 + i in
// the rename sub-menu and 17000 + i in the delete sub-menu. The ranges leave room for 1000
// presets per kind; the presets past them are not listed.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#include "animation/animation_presets.h"
#include "animation/current_segment.h"
#include "animation/orvik_track_manager.h"
#include "animation/track_presets.h"
#include "app/anim_controls/orvik_anim_control_panel.h"
#include "app/dialogs/value_prompts.h"
#include "core/a_path.h"
#include "core/scene_x.h"
#include "core/user_messages.h"
#include "document/undo_snapshots.h"
#include "toolkit/controls/vq_menu.h"

namespace {

constexpr int kSavePresetValue = 10334;
constexpr int kApplyBase = 15000, kRenameBase = 16000, kDeleteBase = 17000, kBaseEnd = 18000;
constexpr int kPresetsPerKind = kRenameBase - kApplyBase;
// The fracture dialog passes its own menu's apply values raised by this much: those apply
// without rebuilding the fragments, which the dialog does itself.
constexpr int kFractureDialogOffset = 5000;
constexpr int kFractureDialogFirst = kApplyBase + kFractureDialogOffset;

constexpr const char* kSavePresetText = "Save Preset...";
constexpr const char* kRenamePresetText = "Rename Preset...";
constexpr const char* kDeletePresetText = "Delete Preset";
constexpr const char* kReplacePresetQuestion = "A preset with this name already exists. Replace?";
constexpr const char* kPosePresetsTip = "Presets for individual object Poses";
constexpr const char* kPosePresetsHelp =
    "Select a pose (dark blue bar in the timeline),\rthen choose a preset from the menu, or save\r"
    "your own pose presets to use over and over.";

using SavePreset = int (OrvikTrackManager::*)(AnimTrack*, const char*);
using ApplyPreset = int (*)(OrvikTrackManager&, AnimTrack*, const char*, bool rebuild);

template <int (OrvikTrackManager::*Apply)(AnimTrack*, const char*)>
int applySegmentPreset(OrvikTrackManager& tracks, AnimTrack* row, const char* name, bool) {
    return (tracks.*Apply)(row, name);
}

int applyFragmentationPreset(OrvikTrackManager& tracks, AnimTrack* row, const char* name,
                             bool rebuild) {
    return tracks.applyFragmentationPresetFile(row, name, rebuild);
}

// One preset menu: its id, its kind folder, the name saving offers, and the track manager's
// operations of its kind.
struct PresetMenuKind {
    int menuId;
    const char* folder;
    const char* proposedName;
    SavePreset save;
    ApplyPreset apply;
};

// In the order the menus are rebuilt.
constexpr PresetMenuKind kPresetMenuKinds[] = {
    {10330, kPosePresetsFolder, "Pose Preset", &OrvikTrackManager::savePosePresetFile,
     &applySegmentPreset<&OrvikTrackManager::applyPosePresetFile>},
    {10331, kPoseActionPresetsFolder, "Pose Action Preset",
     &OrvikTrackManager::savePoseActionPresetFile,
     &applySegmentPreset<&OrvikTrackManager::applyPoseActionPresetFile>},
    {10332, kTransitionPresetsFolder, "Transition Preset",
     &OrvikTrackManager::saveTransitionPresetFile,
     &applySegmentPreset<&OrvikTrackManager::applyTransitionPresetFile>},
    {10333, kPathActionPresetsFolder, "Path Action Preset",
     &OrvikTrackManager::savePathActionPresetFile,
     &applySegmentPreset<&OrvikTrackManager::applyPathActionPresetFile>},
    {10313, kFragmentationPresetsFolder, "Fragmentation Preset",
     &OrvikTrackManager::saveFragmentationPresetFile, &applyFragmentationPreset},
};

const PresetMenuKind* presetMenuKindOf(int menuId) {
    for (const PresetMenuKind& kind : kPresetMenuKinds)
        if (kind.menuId == menuId) return &kind;
    return nullptr;
}

// The name the menus show: a category's presets without their category.
std::string bareName(const std::string& listed) {
    const size_t slash = listed.find('/');
    return slash == std::string::npos ? listed : listed.substr(slash + 1);
}

// The preset of the listing index: its name within the kind folder ("<category>/<preset>" for
// one in a category) when the folder still lists, at that place, the preset the menu shows;
// else the shown name itself, a preset lying in the kind folder.
std::string presetFileOf(const PresetMenuKind& kind, int index, const char* shown) {
    const PresetMenuEntries listed = listPresetEntriesInPlace(kind.folder);
    if (index >= 0 && size_t(index) < listed.names.size() &&
        bareName(listed.names[size_t(index)]) == shown)
        return listed.names[size_t(index)];
    return shown;
}

// The answer to the replace question: true for "Yes".
bool confirmReplace() {
    return userMessages().askQuestion(kReplacePresetQuestion, "Yes", "No", nullptr) == 1;
}

// Whether the menu's own items (its fixed entries among them, not the sub-menus' items) hold the
// name, whatever the letter case.
bool menuHasItemNamed(vqMenu& menu, const char* name) {
    return menu.findItemByText(name) >= 0;
}

}  // namespace

void OrvikAnimControlPanel::fillPresetMenus() {
    for (const PresetMenuKind& kind : kPresetMenuKinds) {
        auto* menu = findControlAs<vqMenu>(kind.menuId);
        if (!menu) continue;
        const PresetMenuEntries presets = listPresetEntriesInPlace(kind.folder);
        menu->clear();
        menu->addItem(kSavePresetText, kSavePresetValue);
        // The menu owns its sub-menus: clearing it deleted the old ones.
        auto* rename = new vqMenu(vqRect(0, 0, 0, 0), menu, -1, {.isSubmenu = true});
        auto* remove = new vqMenu(vqRect(0, 0, 0, 0), menu, -1, {.isSubmenu = true});
        menu->addSubmenuItem(kRenamePresetText, rename);
        menu->addSubmenuItem(kDeletePresetText, remove);
        menu->addSeparator();
        if (kind.menuId == kPresetMenuKinds[0].menuId) {
            menu->setHelpText(kPosePresetsHelp, false);
            menu->setToolTip(kPosePresetsTip, true);
        }
        const size_t listed = std::min(presets.names.size(), size_t(kPresetsPerKind));
        for (size_t i = 0; i < listed; ++i) {
            const std::string name = bareName(presets.names[i]);
            menu->addItem(name.c_str(), kApplyBase + int(i));
            rename->addItem(name.c_str(), kRenameBase + int(i));
            remove->addItem(name.c_str(), kDeleteBase + int(i));
        }
    }
}

bool OrvikAnimControlPanel::askPresetName(char* name) {
    return askForString(getWindowedHost(), "Preset Name", "Enter Preset Name:", name, name);
}

int OrvikAnimControlPanel::onPosePresetMenu(int value) {
    return onPresetMenuChoice(10330, value, true);
}

int OrvikAnimControlPanel::onPoseActionPresetMenu(int value) {
    return onPresetMenuChoice(10331, value, true);
}

int OrvikAnimControlPanel::onTransitionPresetMenu(int value) {
    return onPresetMenuChoice(10332, value, true);
}

int OrvikAnimControlPanel::onPathActionPresetMenu(int value) {
    return onPresetMenuChoice(10333, value, true);
}

int OrvikAnimControlPanel::onFragmentationPresetMenu(int value) {
    if (value >= kFractureDialogFirst)
        return onPresetMenuChoice(10313, value - kFractureDialogOffset, false);
    return onPresetMenuChoice(10313, value, true);
}

int OrvikAnimControlPanel::sceneUndoCount() {
    SceneX* scene = OrvikTrackManager::getScene();
    int undos = 0, redos = 0;
    if (scene) getSceneUndoCounts(*scene, undos, redos);
    return undos;
}

void OrvikAnimControlPanel::takePresetChoice(int menuId, int value, bool recorded) {
    switch (menuId) {
        case 10330:
            onPosePresetMenu(value);
            break;
        case 10331:
            onPoseActionPresetMenu(value);
            break;
        case 10332:
            onTransitionPresetMenu(value);
            break;
        case 10333:
            onPathActionPresetMenu(value);
            break;
        case 10313:
            onFragmentationPresetMenu(value);
            break;
        default:
            break;
    }
    SceneX* scene = OrvikTrackManager::getScene();
    if (recorded && scene) dropUnchangedUndoState(*scene);
}

int OrvikAnimControlPanel::onPresetMenuChoice(int menuId, int value, bool rebuild) {
    const PresetMenuKind* kind = presetMenuKindOf(menuId);
    auto* menu = findControlAs<vqMenu>(menuId);
    OrvikTrackManager* tracks = trackManager();
    if (!kind || !menu || !tracks) return 0;
    AnimTrack* row = findCurrentSegmentRow(*tracks, nullptr);
    char name[kPromptTextSize] = {};

    if (value == kSavePresetValue) {
        std::strncpy(name, kind->proposedName, sizeof name - 1);
        if (!askPresetName(name)) return 0;
        if (menuHasItemNamed(*menu, name) && !confirmReplace()) return 0;
        (tracks->*kind->save)(row, name);
        fillPresetMenus();
        return 0;
    }
    if (value < kApplyBase || value >= kBaseEnd) return 0;
    // The item's text is the preset's name; an item the menu no longer has is no choice.
    if (!menu->getTextByValue(value, name)) return 0;
    const int index = (value - kApplyBase) % kPresetsPerKind;
    const std::string file = presetFileOf(*kind, index, name);

    if (value < kRenameBase) {
        kind->apply(*tracks, row, file.c_str(), rebuild);
        return 0;
    }
    if (value < kDeleteBase) {
        char newName[kPromptTextSize] = {};
        std::memcpy(newName, name, sizeof newName);
        if (!askPresetName(newName)) return 0;
        if (menuHasItemNamed(*menu, newName) && !confirmReplace()) return 0;
        // A preset in a category stays in it under the new name.
        const APath path = getAnimPresetPath(kind->folder, file.c_str());
        renameTrackPreset(*tracks, kind->folder, name, newName,
                          file.find('/') == std::string::npos ? nullptr : path.c_str());
        fillPresetMenus();
        return 0;
    }
    tracks->deletePreset(kind->folder, name, true,
                         getAnimPresetPath(kind->folder, file.c_str()).c_str());
    fillPresetMenus();
    return 0;
}
