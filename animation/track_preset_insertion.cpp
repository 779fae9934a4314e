// Reading a track preset back into the current scene: the file read into a scratch scene of its
// own (camera, animation globals, track), then the scratch track's segments laid onto the one
// selected row from the current frame on (the file format is track_presets.h).
//
// The whole file is read before anything of the current scene changes, so a damaged preset
// leaves the row, its segments and the main camera as they were.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "animation/anim_globals.h"
#include "animation/anim_group.h"
#include "animation/anim_pose.h"
#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/anim_transition.h"
#include "animation/anim_version.h"
#include "animation/animation_presets.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "animation/track_change_notices.h"
#include "animation/track_presets.h"
#include "core/a_file_io.h"
#include "core/member_types.h"
#include "core/name_ref.h"
#include "core/scene_x.h"
#include "core/timeline_playback.h"
#include "core/user_messages.h"
#include "objects/cameras/camera.h"

namespace {

// A frame worked out in doubles, truncated toward zero into the int32 range.
int truncatedFrame(double frame) {
    if (std::isnan(frame)) return 0;
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    return int(std::trunc(std::fmax(lowest, std::fmin(highest, frame))));
}

// Where the preset's segments go: shifted by offset, and pulled toward (or stretched from) the
// current frame by scale.
struct PresetPlacement {
    double currentFrame = 0.0;
    int offset = 0;
    double scale = 1.0;

    int place(long long presetFrame) const {
        return truncatedFrame(double(presetFrame + offset - currentFrame) * scale + currentFrame);
    }
    int startOf(const AnimTrackSegment& s) const { return place(s.getFrameStart()); }
    int endOf(const AnimTrackSegment& s) const {
        return place(static_cast<long long>(s.getFrameStart()) + s.getDuration() - 1);
    }
};

// The last frame the preset covers unscaled.
long long presetEnd(const AnimTrack& preset, int offset) {
    const AnimTrackSegment* last = preset.getSegment(preset.getSegmentCount() - 1);
    return static_cast<long long>(last->getFrameStart()) + last->getDuration() - 1 + offset;
}

// Whether the preset, placed unscaled from the current frame, would meet a segment of the row:
// the segment at or before the frame reaching it, or else the next one starting within it.
// next receives the segment at or after the frame (null when none).
bool presetOverlaps(const AnimTrack& row, const PresetPlacement& placement, long long end,
                    const AnimTrackSegment*& next) {
    const int frame = truncatedFrame(placement.currentFrame);
    const AnimTrackSegment* previous = row.findSegmentAtFrame(frame, true);
    next = row.findSegmentAtFrame(frame, false);
    if (previous && placement.currentFrame <= previous->getFrameEnd()) return true;
    return next && next->getFrameStart() <= end;
}

// The row emptied for "Clear": its nodes put at its first pose, then every segment removed.
void clearRow(AnimTrack& row) {
    showFirstPoseOfRow(&row, 0);
    while (row.getSegmentCount() > 0)
        row.removeSegmentAt(row.getSegmentCount() - 1);
}

// The preset segment's settings, element settings and groups carried into its copy on the row.
void copyPresetSegment(SceneX& scene, AnimTrackSegment& copy, const AnimTrackSegment& preset,
                       bool withGroups) {
    if (auto* pose = dynamic_cast<AnimPose*>(&copy)) {
        if (const auto* source = dynamic_cast<const AnimPose*>(&preset))
            pose->copyPoseSettings(*source);
    } else if (auto* transition = dynamic_cast<AnimTransition*>(&copy)) {
        if (const auto* source = dynamic_cast<const AnimTransition*>(&preset))
            transition->copyMotionSettings(*source);
    }
    // The preset's own selection marks mean nothing on this row.
    copy.setSelected(false);
    copy.applyPresetSegment(preset);
    copy.setNeedsUpdate(true);
    if (!withGroups) return;
    for (const AnimGroup* group : preset.getGroups()) {
        if (!group) continue;
        PtrArray<DAGNode*> members;
        group->resolveIndexMembers(&scene, members);
        copy.groupNodes(&scene, group->getGroupName().getName(), members,
                        group->getGroupType() != 0);
    }
}

// Reads the header lines: "animVersion" with a version not above 5.0, then "lensType" and its
// value. False for a file of another kind or version.
bool readPresetHeader(AFileIO& io) {
    char token[16];
    if (io.readToken(token, sizeof token) < 0 || std::strcmp(token, "animVersion") != 0)
        return false;
    if (io.readToken(token, sizeof token) < 0) return false;
    const double version = std::atof(token);
    const double newest = kTrackPresetVersionMajor + kTrackPresetVersionMinor / 10.0;
    if (!(version <= newest)) return false;
    if (io.readToken(token, sizeof token) < 0 || std::strcmp(token, "lensType") != 0)
        return false;
    return io.readToken(token, sizeof token) >= 0;
}

// The scratch scene a preset is read into.
struct PresetScene {
    SceneX scene;
    CameraX* camera = new CameraX(&scene, "cam");
    AnimGlobals* globals = getAnimGlobals(&scene);
    AnimTrack* track = new AnimTrack(&scene, "track", AnimTrack::kObjectTrack);
};

// The file read into the scratch scene: the camera section first, its "end" handing over to the
// globals and theirs to the track. 0; -1 for another version (after the message) or a damaged
// file the stream read past; a failing command's code (its message shown).
int readPresetBody(AFileIO& io, PresetScene& preset) {
    if (!readPresetHeader(io)) {
        showMessage(kAnimIncompatibleMessage);
        return -1;
    }
    const int depth = io.targetDepth();
    io.pushTarget(preset.track);
    io.pushTarget(preset.globals);
    io.pushTarget(preset.camera);
    while (io.targetDepth() > depth && io.hasInput()) {
        const int result = io.runOneCommand();
        if (io.hasError()) showMessage(io.errorText());
        // A file that ends early is taken as far as it goes.
        if (result == -3) break;
        if (result != 0) return result;
    }
    // What the stream recovered past damage is not the preset the user saved.
    return io.firstError()[0] != '\0' ? -1 : 0;
}

// The main camera takes the preset camera's settings but keeps its own clip distances.
void applyPresetCamera(SceneX& scene, const Camera& presetCamera) {
    auto* camera = dynamic_cast<Camera*>(scene.getMember(kMemberTypeCamera, 0));
    if (!camera) return;
    const float nearClip = float(camera->getNearClip());
    const float farClip = float(camera->getFarClip());
    camera->copyCameraSettings(presetCamera);
    camera->setClip(nearClip, farClip);
    camera->announceChange(ChangeKind::appearance);
}

}  // namespace

int insertPresetSegments(OrvikTrackManager& manager, AnimTrack& preset) {
    SceneX* scene = OrvikTrackManager::getScene();
    int rowIndex = -1;
    AnimTrack* row = manager.findFirstActiveRow(&rowIndex);
    if (!scene || !row) return 0;

    PresetPlacement placement;
    placement.currentFrame = getSceneCurrentFrame();
    const AnimTrackSegment* first = preset.getSegment(0);
    placement.offset = first ? truncatedFrame(placement.currentFrame - first->getFrameStart()) : 0;

    // Overlap: clear the row, scale the preset into the free frames, or leave everything.
    const AnimTrackSegment* next = nullptr;
    if (first && presetOverlaps(*row, placement, presetEnd(preset, placement.offset), next)) {
        switch (Service<TrackPresetQuestions>::get().askPresetOverlap(
            kTrackPresetOverlapQuestion)) {
            case TrackPresetQuestions::kClear:
                clearRow(*row);
                break;
            case TrackPresetQuestions::kScale: {
                const int available =
                    next ? truncatedFrame(next->getFrameStart() - placement.currentFrame - 1) : 0;
                if (!next || available < preset.getSegmentCount()) {
                    showMessage(kTrackPresetNoRoomToScale);
                    return 0;
                }
                const double span =
                    double(presetEnd(preset, placement.offset)) - placement.currentFrame;
                placement.scale = span == 0.0 ? 1.0 : available / span;
                break;
            }
            case TrackPresetQuestions::kCancelOverlap:
                return 0;
            default:
                break;
        }
    }

    // Each preset segment placed in turn, after whatever already covers its start.
    bool skipped = false;
    for (int i = 0; i < preset.getSegmentCount(); ++i) {
        const AnimTrackSegment& source = *preset.getSegment(i);
        int start = placement.startOf(source);
        int end = placement.endOf(source);
        if (const AnimTrackSegment* taken = row->getSegmentCovering(start)) {
            start = taken->getFrameEnd() + 1;
            end = std::max(end, start);
        }
        const int refused =
            source.isTransition()
                ? manager.insertSegmentInRow(row, AnimTrack::kTransitionKind, start, end, nullptr,
                                             false, false, nullptr)
                : manager.insertPoseInRow(row, start, end, -1, true);
        AnimTrackSegment* copy = refused == 0 ? row->getSegmentCovering(start) : nullptr;
        if (!copy) {
            skipped = true;
            showMessage(kTrackPresetSegmentsSkipped);
            continue;
        }
        copyPresetSegment(*scene, *copy, source, !skipped);
        if (skipped) showMessage(kTrackPresetSegmentsSkipped);
    }

    manager.selectSegment(nullptr, false, false, true);
    announceAnimationChange(ChangeKind::tracks, row);
    return 0;
}

int loadTrackPreset(OrvikTrackManager& manager, const char* name, const char* category,
                    const char* path, bool replaceRow) {
    timelinePlayback().stop();
    SceneX* scene = OrvikTrackManager::getScene();
    AnimTrack* row = scene ? findSinglePresetRow(manager) : nullptr;
    if (!row) return -1;
    const int rowIndex = manager.getRowIndex(row);

    const APath file = path ? APath(path) : getAnimPresetPath(category, name);
    AFileIO io(nullptr, true);
    if (io.openInputFile(file) != 0) return -1;
    PresetScene preset;
    if (const int result = readPresetBody(io, preset); result != 0) return result;

    if (replaceRow) {
        // Wider than any timeline, so every segment goes.
        manager.removeRowSegmentsInRange(row, 0, std::numeric_limits<int>::max());
        manager.goToTime(getSceneFrameStart(), true, false, true);
    }
    applyPresetCamera(*scene, *preset.camera);
    insertPresetSegments(manager, *preset.track);
    manager.recomputeTracks(nullptr);
    manager.selectRowAt(rowIndex);
    // The scene shown at the current frame with what was inserted.
    manager.goToTime(-1, true, false, true);
    return 0;
}
