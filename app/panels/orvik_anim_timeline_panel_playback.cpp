// The Animation Timeline panel's playback operations. The playback itself (its state, the tick
// that takes the frame from the clock, looping, stopping) is the TimelinePlayer's, bound to the
// panel by TimelinePanelPlayback; these operations forward to it.

#include "app/panels/orvik_anim_timeline_panel.h"
#include "app/panels/timeline_panel_playback.h"

bool OrvikAnimTimelinePanel::playbackTick() {
    return playback_->player().playbackTick();
}

int OrvikAnimTimelinePanel::stopPlayback() {
    return playback_->player().stopPlayback();
}

bool OrvikAnimTimelinePanel::isPlaying() {
    return playback_->player().isPlaying();
}

bool OrvikAnimTimelinePanel::isPlayingWorkArea() {
    return playback_->player().isPlayingWorkArea();
}

bool OrvikAnimTimelinePanel::isPlaybackSuspended() {
    return playback_->player().isPlaybackSuspended();
}

void OrvikAnimTimelinePanel::suspendPlayback() {
    playback_->player().suspendPlayback();
}

void OrvikAnimTimelinePanel::resumePlayback() {
    playback_->player().resumePlayback();
}

void OrvikAnimTimelinePanel::playbackTimerProc(platform::Win*, int, uint32_t) {
    playback_->player().onTimer();
}

void OrvikAnimTimelinePanel::pressPlay(int id) {
    playback_->player().playOrStop(id == kPlayWorkAreaId ? PlaybackRange::WorkArea
                                                         : PlaybackRange::Whole);
}

void OrvikAnimTimelinePanel::onIdle() {
    if (playback_->player().takePlayWorkAreaRequest()) sendCommand(kPlayWorkAreaId, 0);
}

void OrvikAnimTimelinePanel::setSpaceDownTime(uint32_t ticks) {
    // The 3D Preview would refresh its controls on a change (a temporary view tool); it has no
    // use for the Space state yet.
    playback_->player().setSpaceDownTime(ticks);
}
