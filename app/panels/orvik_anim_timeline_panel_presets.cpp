// The Animation Timeline panel's animation presets: the "Object Animations" and "Camera
// Animations" menus filled from the preset folders, their choices (apply, append, save, rename,
// delete, new category) and the TRY buttons. The presets' files are the track manager's to write
// and read (animation/track_presets.h); the panel lists them, moves files and names, and sets the
// time, the work area and the playback around an applied preset.
//
// Applying or appending a preset is one undo step over the whole scene: a preset changes the
// track, the main camera and may make group nodes.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/animation_presets.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "animation/track_presets.h"
#include "app/dialogs/value_prompts.h"
#include "app/panels/animator_preset_menu.h"
#include "app/panels/orvik_anim_timeline_panel.h"
#include "app/panels/timeline_panel_playback.h"
#include "app/panels/timeline_preset_kind.h"
#include "core/a_path.h"
#include "core/scene_x.h"
#include "core/undo_history.h"
#include "core/user_messages.h"
#include "document/undo_snapshots.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "toolkit/controls/vq_button.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/dialogs/vq_alert.h"

TimelinePresetKind::TimelinePresetKind() = default;
TimelinePresetKind::~TimelinePresetKind() = default;

namespace {

constexpr const char* kSelectObjectTrackFirst = "\rPlease select an object track first.";
constexpr const char* kSelectObjectTrackAndRetry = "\rPlease select an object track and try again.";
constexpr const char* kNoObjectPresets = "\rThere are no animation presets.";
constexpr const char* kNoCameraPresets = "\rThere are no camera presets.";
constexpr const char* kReplacePresetQuestion = "\rA preset with this name already exists. Replace?";

// The fixed items of the menus.
constexpr int kAddPoseItem = 10049, kSetStartingPositionItem = 10053, kReverseArchItem = 10054,
              kSaveCameraPresetItem = 10334;
// "Add Camera Track" of the Track Commands menu.
constexpr int kTrackCommandsId = 10029, kAddCameraTrackItem = 10032;
// Where the preset controls stand in the top row (left, top, right, bottom).
constexpr int kPresetRowTop = 7, kPresetRowBottom = 32;
constexpr int kObjectMenuLeft = 200, kCameraMenuLeft = 435, kMenuWidth = 160, kTryGap = 10,
              kTryWidth = 40;

constexpr UndoAction kApplyPresetUndo{
    "Apply Preset",
    {ChangeKind::tracks, ChangeKind::timelineSelection, ChangeKind::appearance,
     ChangeKind::animationSettings}};
constexpr UndoAction kAppendPresetUndo{
    "Append Preset",
    {ChangeKind::tracks, ChangeKind::timelineSelection, ChangeKind::appearance,
     ChangeKind::animationSettings}};

constexpr const char* kObjectMenuHelp =
    "A preset is applied to all objects on a\rsingle animation track.\r\rOnce a preset is applied "
    "the Pose and\rTransition controls can be changed to\rcustomize the animation.\r\rIf you have "
    "tweaked your objects be sure\rto use the \xD2Set As Starting Position\xD3\rcommand from this "
    "menu before applying\ra preset.\r\rIf an Object Animation looks off-center,\rdelete the "
    "camera track and re-apply the\rObject Animation.";
constexpr const char* kCameraMenuHelp =
    "It\xD5s best not to mix Camera Animation\rpresets with Object Animation presets.\r\rCamera "
    "Poses are usually one frame long.\r\rYou can easily select one-frame poses by\rselecting a "
    "transition segment next to the\rtarget pose, and then using the left/right\rarrow keys on "
    "your keyboard to step the\rselection to the left or right.";
constexpr const char* kObjectTryHelp =
    "Pressing this button chooses a preset at\rrandom from the list of Object Animations.\r\r"
    "Holding Option/Alt when clicking TRY will\rstep in reverse through the animations\r"
    "previously selected by the TRY button.";
constexpr const char* kCameraTryHelp =
    "Pressing this button chooses a preset at\rrandom from the list of Camera Animations.\r\r"
    "Holding Option/Alt when clicking TRY will\rstep in reverse through the animations\r"
    "previously selected by the TRY button.";

// The sub-menu of the kind's presets with values from base, added to the menu under the title.
void addPresetSubmenu(vqWindow* owner, vqMenu& menu, const char* title, const char* kindFolder,
                      int base) {
    vqMenu* submenu = VqAnimatorPresetMenu::makeSubmenu(owner);
    fillAnimatorPresetMenu(kindFolder, nullptr, *submenu, owner, base, nullptr, false);
    menu.addSubmenuItem(title, submenu);
}

// The file name of the path: the preset's name.
std::string presetFileName(const std::string& path) {
    char name[APath::kBufferSize] = {};
    APath(path.c_str()).getFileName(name, int(sizeof name));
    return name;
}

// Whether the menu holds a top-level item with exactly the text.
bool hasTopLevelItem(vqMenu& menu, const std::string& text) {
    for (int i = 0; i < menu.itemCount(); ++i) {
        if (menu.submenuAt(i)) continue;
        char item[vqMenu::kMaxItemText + 1] = {};
        menu.getItemText(i, item);
        if (text == item) return true;
    }
    return false;
}

bool confirmReplace(vqWindow* owner) {
    return vqAlert(owner, kReplacePresetQuestion, "Yes", "No", nullptr, 0, "") == kAlertButton1;
}

void recordPresetUndo(const UndoAction& action) {
    if (SceneX* scene = OrvikTrackManager::getScene()) recordSceneUndo(*scene, true, action);
}

// The non-zero seed of a new TRY shuffle.
int32_t shuffleSeed() {
    const int32_t ticks = int32_t(platform::tickCount());
    return ticks != 0 ? ticks : 1;
}

}  // namespace

// ---------------------------------------------------------------------------- controls

TimelinePresetKind& OrvikAnimTimelinePanel::getPresetKind(bool camera) const {
    return camera ? *cameraPresets_ : *objectPresets_;
}

void OrvikAnimTimelinePanel::createPresetControls() {
    objectPresets_ = std::make_unique<TimelinePresetKind>();
    cameraPresets_ = std::make_unique<TimelinePresetKind>();
    objectPresets_->title = kObjectPresetsTitle;
    cameraPresets_->title = kCameraPresetsTitle;
    cameraPresets_->camera = true;
    struct Spec {
        TimelinePresetKind* kind;
        int left, menuId, tryId;
        const char *menuTip, *menuHelp, *tryTip, *tryHelp;
    };
    const Spec specs[] = {
        {objectPresets_.get(), kObjectMenuLeft, kObjectPresetsId, kObjectTryId,
         "This menu contains animation presets\rfor Objects", kObjectMenuHelp,
         "The Object Animation TRY button", kObjectTryHelp},
        {cameraPresets_.get(), kCameraMenuLeft, kCameraPresetsId, kCameraTryId,
         "This menu contains animation presets for\rthe Camera", kCameraMenuHelp,
         "The Camera Animation TRY button", kCameraTryHelp},
    };
    for (const Spec& spec : specs) {
        const int menuRight = spec.left + kMenuWidth;
        spec.kind->menu = std::make_unique<vqMenu>(
            vqRect(spec.left, kPresetRowTop, menuRight, kPresetRowBottom), this, spec.menuId);
        spec.kind->menu->setHelpText(spec.menuHelp, false);
        spec.kind->menu->setToolTip(spec.menuTip, true);
        vqButtonOptions tryButton;
        tryButton.label = "TRY";
        const int tryLeft = menuRight + kTryGap;
        spec.kind->tryButton = std::make_unique<vqButton>(
            vqRect(tryLeft, kPresetRowTop, tryLeft + kTryWidth, kPresetRowBottom), this,
            spec.tryId, tryButton);
        spec.kind->tryButton->setHelpText(spec.tryHelp, false);
        spec.kind->tryButton->setToolTip(spec.tryTip, true);
    }
    rebuildPresetMenus();
}

void OrvikAnimTimelinePanel::rebuildPresetMenus() {
    for (TimelinePresetKind* kind : {objectPresets_.get(), cameraPresets_.get()}) {
        vqMenu& menu = *kind->menu;
        menu.clear();
        menu.setTitle(kind->title, false, false);
        // Every listing below is the same walk: its i-th preset is presetNames[i] and
        // presetPaths[i], and the item of value base + i.
        fillAnimatorPresetMenu(kind->title, &kind->presetNames, nullptr, 0, &kind->presetPaths,
                               false);
        if (kind->camera) {
            menu.addItem("Add Camera Pose", kAddPoseItem);
            menu.addSeparator();
            menu.addItem("Save Preset...", kSaveCameraPresetItem);
        } else {
            menu.addItem("Add Object Pose", kAddPoseItem);
            menu.addItem("Set As Starting Position", kSetStartingPositionItem);
            menu.addItem("Reverse Arch Direction", kReverseArchItem);
            menu.addSeparator();
            // "Save Preset Into...": a new category, then the categories.
            vqMenu* saveInto = VqAnimatorPresetMenu::makeSubmenu(this);
            fillAnimatorPresetMenu(kind->title, nullptr, *saveInto, this,
                                   TimelinePresetKind::kSaveIntoBase, &kind->categoryPaths, true);
            menu.addSubmenuItem("Save Preset Into...", saveInto);
        }
        addPresetSubmenu(this, menu, "Rename Preset...", kind->title,
                         TimelinePresetKind::kRenameBase);
        addPresetSubmenu(this, menu, "Delete Preset", kind->title, TimelinePresetKind::kDeleteBase);
        addPresetSubmenu(this, menu, "Append Preset", kind->title, TimelinePresetKind::kAppendBase);
        menu.addSeparator();
        // The preset applied last stands once more above the list.
        if (!kind->lastName.empty()) {
            const auto last =
                std::find(kind->presetPaths.begin(), kind->presetPaths.end(), kind->lastPath);
            if (last != kind->presetPaths.end()) {
                menu.addItem(kind->lastName.c_str(), TimelinePresetKind::kApplyBase +
                                                         int(last - kind->presetPaths.begin()));
                menu.addSeparator();
            }
        }
        fillAnimatorPresetMenu(kind->title, nullptr, menu, this, TimelinePresetKind::kApplyBase,
                               nullptr, false);
        kind->tryOrder.fitTo(int(kind->presetPaths.size()), shuffleSeed());
    }
}

// ---------------------------------------------------------------------------- choices

int OrvikAnimTimelinePanel::choosePresetRow(bool camera) {
    if (!tracks_) return -1;
    if (camera) {
        const auto cameraFirst = [this] {
            const AnimTrack* first = tracks_->getRowTrack(0);
            return first && first->getTrackType() == AnimTrack::kCameraTrack;
        };
        if (!cameraFirst())
            onTimelineCommand(TimelineCommand{kTrackCommandsId, kAddCameraTrackItem, false});
        if (!cameraFirst()) return -1;
        tracks_->selectTimelineRow(tracks_->getRowTrack(0), false, true);
        return 0;
    }
    const int row = tracks_->getFirstActiveRowIndex(true);
    AnimTrack* track = tracks_->getRowTrack(row);
    if (!track || track->getTrackType() != AnimTrack::kObjectTrack) {
        showMessage(kSelectObjectTrackFirst);
        return -1;
    }
    tracks_->selectTimelineRow(track, false, true);
    return row;
}

bool OrvikAnimTimelinePanel::onPresetMenu(int value, bool camera) {
    if (value == kMenuSubmenuValue || value == kMenuSeparatorValue) return true;
    const bool fixedItem = camera ? value == kAddPoseItem || value == kSaveCameraPresetItem
                                  : value == kAddPoseItem || value == kSetStartingPositionItem ||
                                        value == kReverseArchItem;
    if (!fixedItem && value < TimelinePresetKind::kApplyBase) return false;
    stopPlayback();
    TimelinePresetKind& kind = getPresetKind(camera);
    if (fixedItem) {
        if (choosePresetRow(camera) < 0) return true;
        switch (value) {
            case kAddPoseItem:
                onTimelineCommand(TimelineCommand{kAddPoseId, kPoseByUser, false});
                if (tracks_) tracks_->syncSegmentSelection();
                return true;
            case kSetStartingPositionItem:
            case kReverseArchItem:
                onTimelineCommand(TimelineCommand{value, 0, false});
                return true;
            default:
                saveCameraPreset(kind);
                return true;
        }
    }
    // The list the value belongs to (by its base) and the entry in it.
    const int index = (value - TimelinePresetKind::kApplyBase) % TimelinePresetKind::kBaseStep;
    const int base = value - index;
    if (base == TimelinePresetKind::kSaveIntoBase) {
        if (!camera) savePresetInto(kind, index);
        return true;
    }
    if (index >= int(kind.presetPaths.size())) return false;
    const std::string path = kind.presetPaths[size_t(index)];
    switch (base) {
        case TimelinePresetKind::kApplyBase:
            kind.lastName = kind.presetNames[size_t(index)];
            kind.lastPath = path;
            applyPreset(kind, index, false);
            break;
        case TimelinePresetKind::kRenameBase:
            renamePreset(kind, index);
            break;
        case TimelinePresetKind::kDeleteBase:
            if (tracks_)
                tracks_->deletePreset(kind.title, presetFileName(path).c_str(), true, path.c_str());
            break;
        case TimelinePresetKind::kAppendBase:
            applyPreset(kind, index, true);
            break;
        default:
            return false;
    }
    rebuildPresetMenus();
    return true;
}

void OrvikAnimTimelinePanel::applyPreset(TimelinePresetKind& kind, int index, bool append) {
    const int row = choosePresetRow(kind.camera);
    if (row < 0 || !tracks_->confirmTrackConversion(row)) return;

    AnimTrack* track = tracks_->getRowTrack(row);
    const std::string path = kind.presetPaths[size_t(index)];
    const std::string name = presetFileName(path);
    SceneX* scene = OrvikTrackManager::getScene();
    if (!scene) return;
    recordPresetUndo(append ? kAppendPresetUndo : kApplyPresetUndo);
    if (append) {
        // After the row's last segment, and back to the time the user had.
        const int current = int(getSceneCurrentFrame());
        const AnimTrackSegment* last = track->getSegment(track->getSegmentCount() - 1);
        setTime(last ? last->getFrameEnd() + 1 : getSceneFrameStart(), false);
        const int result = loadTrackPreset(*tracks_, name.c_str(), kind.title, path.c_str());
        setTime(current, false);
        if (result != 0) dropUnchangedUndoState(*scene);
        return;
    }
    // In place of what the row had, from the scene's first frame; a preset that cannot be read
    // leaves the row as it was.
    if (loadTrackPreset(*tracks_, name.c_str(), kind.title, path.c_str(), true) != 0) {
        dropUnchangedUndoState(*scene);
        return;
    }
    tracks_->clearRowSelection(track);
    kind.tryOrder.advance();
    // The work area becomes the preset's segments; the whole range is shown.
    const AnimTrackSegment* first = track->getSegment(0);
    const AnimTrackSegment* last = track->getSegment(track->getSegmentCount() - 1);
    setSceneVisibleFrameStart(0);
    setSceneVisibleFrameEnd(getSceneFrameEnd());
    setSceneWorkFrameStart(first ? first->getFrameStart() : getSceneFrameStart());
    setSceneWorkFrameEnd(last ? last->getFrameEnd() : getSceneFrameEnd());
    if (SceneX* scene = OrvikTrackManager::getScene())
        scene->announce(ChangeKind::animationSettings);
    updateFromScene(false);
    setTime(getSceneFrameStart(), true);
    tracks_->selectTimelineRow(track, false, true);
    playback_->player().requestPlayWorkArea();
}

void OrvikAnimTimelinePanel::savePresetInto(TimelinePresetKind& kind, int category) {
    if (category < 0 || category >= int(kind.categoryPaths.size())) return;
    if (category == 0) {
        std::string name = "New Preset Category";
        if (!askCategoryName(name)) return;
        platform::makeFolders(getAnimPresetPath(kind.title, name.c_str()).c_str());
    } else {
        // The track is chosen as for applying, so that a timeline of one track needs no
        // selection.
        if (choosePresetRow(false) < 0) return;
        std::string name = "Object Preset";
        if (!askPresetName(name)) return;
        APath path(kind.categoryPaths[size_t(category)].c_str());
        path.appendName(name.c_str());
        if (path.exists() && !confirmReplace(this)) return;
        if (tracks_) saveTrackPreset(*tracks_, path.c_str());
    }
    rebuildPresetMenus();
}

void OrvikAnimTimelinePanel::saveCameraPreset(TimelinePresetKind& kind) {
    std::string name = "Camera Preset";
    if (!askPresetName(name)) return;
    if (hasTopLevelItem(*kind.menu, name) && !confirmReplace(this)) return;
    if (tracks_) saveTrackPresetAs(*tracks_, name.c_str(), kind.title);
    rebuildPresetMenus();
}

void OrvikAnimTimelinePanel::renamePreset(TimelinePresetKind& kind, int index) {
    const std::string path = kind.presetPaths[size_t(index)];
    const std::string oldName = presetFileName(path);
    std::string newName = oldName;
    if (!askPresetName(newName)) return;
    if (newName != oldName && hasTopLevelItem(*kind.menu, newName) && !confirmReplace(this))
        return;
    if (tracks_)
        renameTrackPreset(*tracks_, kind.title, oldName.c_str(), newName.c_str(), path.c_str());
}

bool OrvikAnimTimelinePanel::askPresetName(std::string& name) {
    char entry[kPromptTextSize] = {};
    if (!askForString(this, "Save Preset", "Enter Preset Name:", name.c_str(), entry)) return false;
    name = entry;
    return true;
}

bool OrvikAnimTimelinePanel::askCategoryName(std::string& name) {
    char entry[kPromptTextSize] = {};
    if (!askForString(this, "New Preset Category", "Enter Category Name:", name.c_str(), entry))
        return false;
    name = entry;
    return true;
}

// ---------------------------------------------------------------------------- TRY

void OrvikAnimTimelinePanel::tryNextPreset(bool camera, bool back) {
    TimelinePresetKind& kind = getPresetKind(camera);
    if (!tracks_) return;
    if (camera) {
        if (kind.tryOrder.isEmpty()) {
            showMessage(kNoCameraPresets);
            return;
        }
    } else {
        stopPlayback();
        // A timeline of one object track, or of the camera's and one object track, needs no
        // selection: the object track is meant.
        const auto isObjectRow = [this](int row) {
            const AnimTrack* t = tracks_->getRowTrack(row);
            return t && t->getTrackType() == AnimTrack::kObjectTrack;
        };
        const AnimTrack* first = tracks_->getRowTrack(0);
        const bool cameraFirst = first && first->getTrackType() == AnimTrack::kCameraTrack;
        int row = -1;
        if (tracks_->getRowCount() == 1 && isObjectRow(0)) {
            row = 0;
        } else if (tracks_->getRowCount() == 2 && cameraFirst && isObjectRow(1)) {
            row = 1;
        } else {
            row = tracks_->getFirstActiveRowIndex(true);
        }
        if (!tracks_->getRowTrack(row)) {
            showMessage(kSelectObjectTrackFirst);
            return;
        }
        if (kind.tryOrder.isEmpty()) {
            showMessage(kNoObjectPresets);
            return;
        }
        if (!isObjectRow(row)) {
            showMessage(kSelectObjectTrackAndRetry);
            return;
        }
        tracks_->selectTimelineRow(tracks_->getRowTrack(row), false, true);
    }
    if (back) kind.tryOrder.stepBack();
    onPresetMenu(TimelinePresetKind::kApplyBase + kind.tryOrder.current(), camera);
}
