// The TRY buttons of the Animation Timeline panel as commands: the next preset of the kind's
// shuffled order applied to a suitable track, or (the "back" rows, Alt held at the button) the
// one before the preset tried last. Each applied preset is one undo step.

#include "app/command_lists/command_lists.h"
#include "app/command_lists/command_steps.h"
#include "app/panels/orvik_anim_timeline_panel.h"

namespace {

using commandsteps::focusIsWithin;
using commandsteps::focusWithin;

template <bool Camera, bool Back>
void tryPreset(UiContext& c) {
    focusWithin<OrvikAnimTimelinePanel>(c)->tryNextPreset(Camera, Back);
}

constexpr auto kTryInTimeline = &focusIsWithin<OrvikAnimTimelinePanel>;

constexpr CommandType kTimelinePresetCommands[] = {
    {"timeline.tryObjectPreset", "Try Object Animation", 0, kTryInTimeline, &tryPreset<false, false>},
    {"timeline.tryObjectPresetBack", "Try Previous Object Animation", 0, kTryInTimeline,
     &tryPreset<false, true>},
    {"timeline.tryCameraPreset", "Try Camera Animation", 0, kTryInTimeline, &tryPreset<true, false>},
    {"timeline.tryCameraPresetBack", "Try Previous Camera Animation", 0, kTryInTimeline,
     &tryPreset<true, true>},
};

}  // namespace

std::span<const CommandType> timelinePresetCommands() {
    return kTimelinePresetCommands;
}
