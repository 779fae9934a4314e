// The segment-setting presets of the track manager: the row's first selected segment written as
// a preset file, a preset file read back into it, and presets deleted (animation_presets.h holds
// the folder tree and the file format).
//
// Reading fills empty blocks first and applies them only once the whole file was read without a
// failing command, so a damaged file never leaves a segment half changed.

#include <cstdio>
#include <initializer_list>

#include "animation/anim_path.h"
#include "animation/anim_path_action.h"
#include "animation/anim_pose.h"
#include "animation/anim_pose_settings.h"
#include "animation/anim_sequence_params.h"
#include "animation/anim_track.h"
#include "animation/anim_transition.h"
#include "animation/animation_presets.h"
#include "animation/animation_services.h"
#include "animation/current_scene_animation.h"
#include "animation/fragmentation_params.h"
#include "animation/orvik_track_manager.h"
#include "animation/timeline_controls.h"
#include "animation/track_change_notices.h"
#include "core/a_file.h"
#include "core/a_file_io.h"
#include "core/user_messages.h"
#include "platform/folders.h"
#include "objects/base/object.h"

namespace {

// The row's first selected segment and its index; null when none.
AnimTrackSegment* firstSelectedSegment(const OrvikTrackControl& row, int* outIndex = nullptr) {
    const int index = row.findFirstSelected();
    const OrvikTrackSegmentControl* control = row.getSegmentControlAt(index);
    if (outIndex) *outIndex = index;
    return control ? control->getSegment() : nullptr;
}

// The blocks written one after another into the file, each through its own stream, with the
// "end" line and an empty line after every block but the last. False when the file could not
// be created; a failure on the way leaves what was written.
bool writePresetFile(const char* kindFolder, const char* name,
                     std::initializer_list<CommandEnabler*> blocks) {
    const APath path = getAnimPresetPath(kindFolder, name);
    // The kind folder is made when missing (the menus make it too); a category is not.
    platform::makeFolders(getAnimPresetPath(kindFolder, nullptr).c_str());
    AFile file(path);
    if (file.create() != 0) return false;
    int left = int(blocks.size());
    for (CommandEnabler* block : blocks) {
        {
            AFileIO io(block);
            io.attachOutputFile(&file);
            block->writeCommands(io);
            io.flush();
        }
        if (--left == 0) break;
        char end[300];
        const int n = std::snprintf(end, sizeof end, "end %s\n\n", block->getClassName());
        file.write(end, n);
    }
    file.close();
    return true;
}

// The preset file read into the blocks, the first block receiving the first lines and each
// "end" line handing on to the next. 0; -1 when the file cannot be opened; the failing
// command's code otherwise (the stream's message shown first). A damaged file that the stream
// read past (its message shown) counts as failed too, with -1: what was recovered of it is not a
// preset the user saved.
int readPresetFile(const char* kindFolder, const char* name,
                   std::initializer_list<CommandEnabler*> blocks) {
    AFileIO io(nullptr);
    if (io.openInputFile(getAnimPresetPath(kindFolder, name)) != 0) return -1;
    // Pushed last block first, so that the first block is on top.
    for (auto it = std::rbegin(blocks); it != std::rend(blocks); ++it)
        io.pushTarget(*it);
    while (io.hasInput() && io.targetDepth() >= 1) {
        const int result = io.runOneCommand();
        if (io.hasError()) showMessage(io.errorText());
        if (result == -3) break;
        if (result != 0) return result;
    }
    return io.firstError()[0] != '\0' ? -1 : 0;
}

}  // namespace

// ------------------------------------------------------------------------ writing

int OrvikTrackManager::savePosePresetFile(OrvikTrackControl* row, const char* presetName) {
    if (!row) return -1;
    if (auto* pose = dynamic_cast<AnimPose*>(firstSelectedSegment(*row))) {
        if (writePresetFile(kPosePresetsFolder, presetName,
                            {&pose->getPoseSettings(), &pose->getPathAction()}))
            announceAnimationChange(ChangeKind::animationPresets);
    }
    return 0;
}

int OrvikTrackManager::savePoseActionPresetFile(OrvikTrackControl* row, const char* presetName) {
    if (!row) return -1;
    if (auto* pose = dynamic_cast<AnimPose*>(firstSelectedSegment(*row))) {
        if (writePresetFile(kPoseActionPresetsFolder, presetName, {&pose->getPathAction()}))
            announceAnimationChange(ChangeKind::animationPresets);
    }
    return 0;
}

int OrvikTrackManager::saveTransitionPresetFile(OrvikTrackControl* row, const char* presetName) {
    if (!row) return -1;
    if (auto* transition = dynamic_cast<AnimTransition*>(firstSelectedSegment(*row))) {
        if (writePresetFile(kTransitionPresetsFolder, presetName,
                            {&transition->getSequenceParams(), &transition->getPath(),
                             &transition->getPathAction()}))
            announceAnimationChange(ChangeKind::animationPresets);
    }
    return 0;
}

int OrvikTrackManager::savePathActionPresetFile(OrvikTrackControl* row, const char* presetName) {
    if (!row) return -1;
    if (auto* transition = dynamic_cast<AnimTransition*>(firstSelectedSegment(*row))) {
        if (writePresetFile(kPathActionPresetsFolder, presetName, {&transition->getPathAction()}))
            announceAnimationChange(ChangeKind::animationPresets);
    }
    return 0;
}

int OrvikTrackManager::saveFragmentationPresetFile(OrvikTrackControl* row,
                                                   const char* presetName) {
    if (!row) return -1;
    if (AnimTrackSegment* segment = firstSelectedSegment(*row)) {
        if (writePresetFile(kFragmentationPresetsFolder, presetName,
                            {&segment->getFragmentationParams()}))
            announceAnimationChange(ChangeKind::animationPresets);
    }
    return 0;
}

int OrvikTrackManager::deletePreset(const char* kindFolder, const char* presetName, bool ask,
                                    const char* path) {
    const char* name = presetName ? presetName : "";
    if (ask) {
        char question[APath::kBufferSize + 128];
        std::snprintf(question, sizeof question, kDeletePresetQuestion, name);
        if (userMessages().askQuestion(question, "Yes", "No", nullptr) != 1) return 0;
    }
    const APath target = path ? APath(path) : getAnimPresetPath(kindFolder, name);
    // An empty name would name the kind folder itself: only a named preset or category goes.
    if (path || name[0] != '\0') target.remove();
    announceAnimationChange(ChangeKind::animationPresets);
    return 0;
}

// ------------------------------------------------------------------------ reading back

// The timeline shown again, and the change told, after a preset was applied.
void OrvikTrackManager::finishPresetApplication() {
    announceAnimationChange(ChangeKind::tracks);
}

int OrvikTrackManager::applyPosePresetFile(OrvikTrackControl* row, const char* fileName) {
    if (!row) return -1;
    AnimPoseSettings settings;
    AnimPathAction action;
    if (const int result = readPresetFile(kPosePresetsFolder, fileName, {&settings, &action}))
        return result;
    int index = -1;
    auto* pose = dynamic_cast<AnimPose*>(firstSelectedSegment(*row, &index));
    if (!pose) return 0;
    pose->setPoseSettings(settings);
    pose->setPathAction(action);
    return reevaluateAfterPreset(*row, index);
}

int OrvikTrackManager::applyPoseActionPresetFile(OrvikTrackControl* row, const char* fileName) {
    if (!row) return -1;
    AnimPathAction action;
    if (const int result = readPresetFile(kPoseActionPresetsFolder, fileName, {&action}))
        return result;
    int index = -1;
    auto* pose = dynamic_cast<AnimPose*>(firstSelectedSegment(*row, &index));
    if (!pose) return 0;
    pose->setPathAction(action);
    return reevaluateAfterPreset(*row, index);
}

int OrvikTrackManager::applyTransitionPresetFile(OrvikTrackControl* row, const char* fileName) {
    if (!row) return -1;
    AnimSequenceParams sequencing;
    AnimPath path;
    AnimPathAction action;
    if (const int result =
            readPresetFile(kTransitionPresetsFolder, fileName, {&sequencing, &path, &action}))
        return result;
    int index = -1;
    auto* transition = dynamic_cast<AnimTransition*>(firstSelectedSegment(*row, &index));
    if (!transition) return 0;
    transition->setSequenceParams(sequencing);
    transition->setPath(path);
    transition->setPathAction(action);
    return reevaluateAfterPreset(*row, index);
}

int OrvikTrackManager::applyPathActionPresetFile(OrvikTrackControl* row, const char* fileName) {
    if (!row) return -1;
    AnimPathAction action;
    if (const int result = readPresetFile(kPathActionPresetsFolder, fileName, {&action}))
        return result;
    int index = -1;
    auto* transition = dynamic_cast<AnimTransition*>(firstSelectedSegment(*row, &index));
    if (!transition) return 0;
    transition->setPathAction(action);
    return reevaluateAfterPreset(*row, index);
}

int OrvikTrackManager::applyFragmentationPresetFile(OrvikTrackControl* row, const char* fileName,
                                                    bool rebuild) {
    if (!row) return -1;
    FragmentationParams params;
    if (const int result = readPresetFile(kFragmentationPresetsFolder, fileName, {&params}))
        return result;
    AnimTrackSegment* segment = firstSelectedSegment(*row);
    AnimTrack* track = row->getTrack();
    if (!segment || !track) return 0;
    // The closing faces keep the material the segment had chosen.
    params.SolidMtlIdx = segment->getFragmentationParams().SolidMtlIdx;
    track->setFragmentationParams(params);
    if (!rebuild) return 0;
    PtrArray<DAGNode*> elements;
    track->collectElements(elements, getSceneCurrentFrame());
    PtrArray<Object*> objects;
    for (DAGNode* element : elements) {
        if (auto* object = dynamic_cast<Object*>(element)) objects.append(object);
    }
    animationServices().rebuildFragments(objects);
    goToTime(getSceneCurrentFrame(), false, false, true);
    finishPresetApplication();
    return 0;
}

// What every pose and transition preset does once its blocks are in the segment: the row's
// track recomputed from the segment, the scene moved to the current frame, the panels redrawn.
int OrvikTrackManager::reevaluateAfterPreset(OrvikTrackControl& row, int segmentIndex) {
    recomputeRowParentMatrices(&row, segmentIndex);
    goToTime(getSceneCurrentFrame(), false, false, true);
    finishPresetApplication();
    return 0;
}
