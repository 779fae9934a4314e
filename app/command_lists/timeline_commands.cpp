// The timeline's keys as commands (app/command_lists/key_bindings.cpp binds them for the
// timeline): the selected segments deleted, and the time brought to the start, the work area's
// start, or one or ten frames back or forward within the range. The time goes through the
// timeline panel of the focus, which evaluates the scene there; the deletion through its rows.
// Then the track commands of the panel's "Track Commands" menu, which work on the document's
// tracks through the track manager wherever the focus is (managers/timeline_track_commands.h).

#include <algorithm>

#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "app/command_lists/command_lists.h"
#include "app/command_lists/command_steps.h"
#include "app/panels/orvik_anim_timeline_panel.h"
#include "app/timeline/timeline_multi_track.h"
#include "managers/timeline_track_commands.h"

namespace {

using commandsteps::focusIsWithin;
using commandsteps::focusWithin;

void deleteTimelineSegments(UiContext& c) {
    focusWithin<TimelineMultiTrack>(c)->deleteSelectedSegments();
}

void timeToStart(UiContext& c) {
    focusWithin<OrvikAnimTimelinePanel>(c)->setTime(getSceneFrameStart(), false);
}

void timeToWorkStart(UiContext& c) {
    focusWithin<OrvikAnimTimelinePanel>(c)->setTime(getSceneWorkFrameStart(), false);
}

// The current frame moved by Step frames, held within the range.
template <int Step>
void stepTimeFrames(UiContext& c) {
    const int frame = std::clamp(int(getSceneCurrentFrame()) + Step, getSceneFrameStart(),
                                 getSceneFrameEnd());
    focusWithin<OrvikAnimTimelinePanel>(c)->setTime(frame, false);
}

constexpr auto kInTimeline = &focusIsWithin<OrvikAnimTimelinePanel>;

bool hasTimelineTracks(const UiContext& c) {
    return c.tracks() && c.tracks()->showsRows();
}

// A track command over the document's track manager.
template <bool (*Command)(OrvikTrackManager&)>
void runTrackCommand(UiContext& c) {
    Command(*c.tracks());
}

void selectEverySegment(UiContext& c) {
    selectAllTimelineSegments(*c.tracks(), -1);
}

constexpr CommandType kTimelineCommands[] = {
    {"timeline.deleteSegments", "Delete Segments", 0, &focusIsWithin<TimelineMultiTrack>,
     &commandsteps::afterStoppingPlayback<&deleteTimelineSegments>},
    {"timeline.toStart", "Go To Start", 0, kInTimeline, &timeToStart},
    {"timeline.toWorkStart", "Go To Work Area Start", 0, kInTimeline, &timeToWorkStart},
    {"timeline.frameBack", "Previous Frame", 0, kInTimeline, &stepTimeFrames<-1>},
    {"timeline.frameForward", "Next Frame", 0, kInTimeline, &stepTimeFrames<1>},
    {"timeline.tenFramesBack", "Ten Frames Back", 0, kInTimeline, &stepTimeFrames<-10>},
    {"timeline.tenFramesForward", "Ten Frames Forward", 0, kInTimeline, &stepTimeFrames<10>},
    {"timeline.track.addCamera", "Add Camera Track", 0, &hasTimelineTracks,
     &commandsteps::afterStoppingPlayback<&runTrackCommand<&addTimelineCameraTrack>>},
    {"timeline.track.addWarp", "Add Warp Track", 0, &hasTimelineTracks,
     &commandsteps::afterStoppingPlayback<&runTrackCommand<&addTimelineWarpTrack>>},
    {"timeline.track.duplicate", "Duplicate Track", 0, &hasTimelineTracks,
     &commandsteps::afterStoppingPlayback<&runTrackCommand<&duplicateTimelineTrack>>},
    {"timeline.track.delete", "Delete Track", 0, &hasTimelineTracks,
     &commandsteps::afterStoppingPlayback<&runTrackCommand<&deleteTimelineTracks>>},
    {"timeline.track.reset", "Reset Track", 0, &hasTimelineTracks,
     &commandsteps::afterStoppingPlayback<&runTrackCommand<&resetTimelineTracks>>},
    {"timeline.track.selectAllSegments", "Select All Segments", 0, &hasTimelineTracks,
     &selectEverySegment},
    {"timeline.track.flipSegments", "Flip Selected Segments", 0, &hasTimelineTracks,
     &commandsteps::afterStoppingPlayback<&runTrackCommand<&flipTimelineSegments>>},
    {"timeline.track.convert", "Convert Track", 0, &hasTimelineTracks,
     &commandsteps::afterStoppingPlayback<&runTrackCommand<&convertTimelineTrack>>},
};

}  // namespace

std::span<const CommandType> timelineCommands() {
    return kTimelineCommands;
}
