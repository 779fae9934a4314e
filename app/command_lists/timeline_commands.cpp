// The timeline's keys as commands (app/command_lists/key_bindings.cpp binds them for the
// timeline): the selected segments deleted, and the time brought to the start, the work area's
// start, or one or ten frames back or forward within the range. The time goes through the
// timeline panel of the focus, which evaluates the scene there; the deletion through its rows.

#include <algorithm>

#include "animation/current_scene_animation.h"
#include "app/command_lists/command_lists.h"
#include "app/command_lists/command_steps.h"
#include "app/panels/orvik_anim_timeline_panel.h"
#include "app/timeline/timeline_multi_track.h"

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

constexpr CommandType kTimelineCommands[] = {
    {"timeline.deleteSegments", "Delete Segments", 0, &focusIsWithin<TimelineMultiTrack>,
     &commandsteps::afterStoppingPlayback<&deleteTimelineSegments>},
    {"timeline.toStart", "Go To Start", 0, kInTimeline, &timeToStart},
    {"timeline.toWorkStart", "Go To Work Area Start", 0, kInTimeline, &timeToWorkStart},
    {"timeline.frameBack", "Previous Frame", 0, kInTimeline, &stepTimeFrames<-1>},
    {"timeline.frameForward", "Next Frame", 0, kInTimeline, &stepTimeFrames<1>},
    {"timeline.tenFramesBack", "Ten Frames Back", 0, kInTimeline, &stepTimeFrames<-10>},
    {"timeline.tenFramesForward", "Ten Frames Forward", 0, kInTimeline, &stepTimeFrames<10>},
};

}  // namespace

std::span<const CommandType> timelineCommands() {
    return kTimelineCommands;
}
