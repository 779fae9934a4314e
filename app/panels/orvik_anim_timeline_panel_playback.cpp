// The Animation Timeline panel's playback operations. The playback itself (its state, the tick
// that takes the frame from the clock, looping, stopping) is the TimelinePlayer's; these
// operations forward to it. Until the player is in the program nothing plays: the queries answer
// "not playing" and the play buttons change nothing.

#include "app/panels/orvik_anim_timeline_panel.h"

bool OrvikAnimTimelinePanel::playbackTick() {
    return false;
}

int OrvikAnimTimelinePanel::stopPlayback() {
    return 0;
}

bool OrvikAnimTimelinePanel::isPlaying() {
    return false;
}

bool OrvikAnimTimelinePanel::isPlayingWorkArea() {
    return false;
}

bool OrvikAnimTimelinePanel::isPlaybackSuspended() {
    return false;
}

void OrvikAnimTimelinePanel::suspendPlayback() {}

void OrvikAnimTimelinePanel::resumePlayback() {}

void OrvikAnimTimelinePanel::pressPlay(int) {}
