#include "animation/track_presets.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "animation/anim_globals.h"
#include "animation/anim_pose.h"
#include "animation/anim_track.h"
#include "animation/animation_presets.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "animation/track_change_notices.h"
#include "core/a_file.h"
#include "core/a_file_io.h"
#include "core/member_types.h"
#include "core/scene.h"
#include "core/timeline_playback.h"
#include "core/user_messages.h"
#include "objects/cameras/camera.h"
#include "platform/folders.h"

namespace {

bool trackHasTweaks(const AnimTrack& track) {
    for (int i = 0; i < track.getSegmentCount(); ++i)
        if (const auto* pose = dynamic_cast<const AnimPose*>(track.getSegment(i)))
            if (pose->hasTweaks()) return true;
    return false;
}

bool anySegmentSelected(const AnimTrack& row) {
    for (int i = 0; i < row.getSegmentCount(); ++i)
        if (row.getSegment(i)->isSelected()) return true;
    return false;
}

// A section's "end" line and the empty line after it, straight into the file.
void writeSectionEnd(AFile& file, CommandEnabler& object) {
    char end[300];
    const int n = std::snprintf(end, sizeof end, "end %s\n\n", object.getClassName());
    file.write(end, n);
}

// The camera section: the version and lens lines, then the camera's own lines.
void writeCameraSection(AFile& file, Camera& camera) {
    {
        AFileIO io(&camera);
        io.setPresetMode(true);
        io.attachOutputFile(&file);
        io.formatLine("animVersion \"%d.%d\"\n", kTrackPresetVersionMajor,
                      kTrackPresetVersionMinor);
        io.writeLine();
        io.formatLine("lensType \"%s\"\n", camera.getLensType());
        io.writeLine();
        camera.writeCommands(io);
        io.flush();
    }
    writeSectionEnd(file, camera);
}

void writeGlobalsSection(AFile& file, AnimGlobals& globals) {
    {
        AFileIO io(&globals);
        io.setPresetMode(true);
        io.attachOutputFile(&file);
        globals.writeCommands(io);
        io.flush();
    }
    writeSectionEnd(file, globals);
}

// The track section: its name, then each segment kept (all, or the selected ones) as a block.
void writeTrackSection(AFile& file, AnimTrack& track, bool selectedOnly) {
    const AnimTrack& row = track;
    {
        AFileIO io(&track);
        io.setPresetMode(true);
        io.attachOutputFile(&file);
        io.formatLine("name \"%s\"\n", track.getName());
        io.writeLine();
        for (int i = 0; i < row.getSegmentCount(); ++i) {
            AnimTrackSegment* segment = track.getSegment(i);
            if (selectedOnly && !segment->isSelected()) continue;
            writeBlock(segment, io);
        }
        io.flush();
    }
    writeSectionEnd(file, track);
}

}  // namespace

AnimTrack* findSinglePresetRow(const OrvikTrackManager& manager) {
    AnimTrack* row = manager.findFirstActiveRow();
    if (!row || manager.getFirstActiveRowIndex(true) != manager.getLastActiveRowIndex(true)) {
        showMessage(kTrackPresetSelectOneTrack);
        return nullptr;
    }
    return row;
}

int saveTrackPreset(OrvikTrackManager& manager, const char* path) {
    timelinePlayback().stop();
    AnimTrack* row = findSinglePresetRow(manager);
    if (!row) return -1;
    std::string question = kTrackPresetQuestion;
    if (trackHasTweaks(*row)) question += kTrackPresetTweaksWarning;
    const int extent = Service<TrackPresetQuestions>::get().askTrackPresetExtent(question.c_str());
    if (extent != TrackPresetQuestions::kWholeTrack &&
        extent != TrackPresetQuestions::kSelectedSegments)
        return -1;
    const bool selectedOnly = extent == TrackPresetQuestions::kSelectedSegments;
    if (selectedOnly && !anySegmentSelected(*row)) {
        showMessage(kTrackPresetNoSelectedSegments);
        return -1;
    }
    Scene* scene = row->getScene();
    auto* camera = scene ? dynamic_cast<Camera*>(scene->getMember(kMemberTypeCamera, 0)) : nullptr;
    AnimGlobals* globals = getSceneAnimGlobals();
    AFile file(path ? path : "");
    // A file that cannot be made is passed over without a word, as the menus expect.
    if (!path || file.create() != 0) return 0;
    if (camera) writeCameraSection(file, *camera);
    if (globals) writeGlobalsSection(file, *globals);
    writeTrackSection(file, *row, selectedOnly);
    file.close();
    announceAnimationChange(ChangeKind::animationPresets);
    return 0;
}

int saveTrackPresetAs(OrvikTrackManager& manager, const char* name, const char* category) {
    // The category's folder is made when missing, as the segment presets' kind folders are.
    platform::makeFolders(getAnimPresetPath(category, nullptr).c_str());
    const APath path = getAnimPresetPath(category, name);
    return saveTrackPreset(manager, path.c_str());
}

int renameTrackPreset(OrvikTrackManager& manager, const char* category, const char* oldName,
                      const char* newName, const char* folderPath) {
    if (!oldName || !newName || std::strcmp(oldName, newName) == 0) return 0;
    APath source, destination;
    if (folderPath) {
        source = APath(folderPath);
        destination = source;
        destination.setFileName(newName);
    } else {
        manager.deletePreset(category, newName, false, nullptr);
        source = getAnimPresetPath(category, oldName);
        destination = getAnimPresetPath(category, newName);
    }
    const int moved = source.moveTo(destination);
    if (moved == 0) announceAnimationChange(ChangeKind::animationPresets);
    return moved;
}
