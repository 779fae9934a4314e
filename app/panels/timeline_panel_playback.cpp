#include "app/panels/timeline_panel_playback.h"

#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "app/panels/orvik_anim_timeline_panel.h"
#include "platform/clock.h"
#include "platform/ui/event_loop.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/controls/vq_timeline.h"

namespace {

// The panel's one playback timer.
constexpr int kPlaybackTimerId = 0;

void showButtonPictures(vqPictureButton* button, TimelinePanelPlayback::PlayButtonPictures p) {
    if (!button) return;
    button->setNormalPicture(p.normal);
    button->setHoverPicture(p.normal);
    button->setOnPicture(p.on);
    button->setPressedPicture(p.on);
    button->redraw();
}

}  // namespace

TimelinePanelPlayback::TimelinePanelPlayback(OrvikAnimTimelinePanel& panel) : panel_(panel) {}

TimelinePanelPlayback::~TimelinePanelPlayback() {
    killPlaybackTimer();
    TimelinePlayer::sPlaying = false;
    TimelinePlayer::sPlaybackSuspended = false;
}

TimelinePanelPlayback::PlayButtonPictures TimelinePanelPlayback::playPictures(bool playing) {
    return playing ? PlayButtonPictures{1053, 1054} : PlayButtonPictures{1042, 1031};
}

TimelinePanelPlayback::PlayButtonPictures TimelinePanelPlayback::playWorkAreaPictures(
    bool playing) {
    return playing ? PlayButtonPictures{1060, 1061} : PlayButtonPictures{1040, 1041};
}

uint32_t TimelinePanelPlayback::tickCount() {
    return platform::tickCount();
}

PlaybackSceneTimes TimelinePanelPlayback::sceneTimes() {
    return {.framesPerSecond = getSceneFramesPerSecond(),
            .currentFrame = getSceneCurrentFrame(),
            .frameStart = getSceneFrameStart(),
            .frameEnd = getSceneFrameEnd(),
            .workFrameStart = getSceneWorkFrameStart(),
            .workFrameEnd = getSceneWorkFrameEnd()};
}

PlaybackLooping TimelinePanelPlayback::looping() {
    const auto isOn = [this](int id) {
        const vqPictureButton* button = panel_.getTransportButton(id);
        return button && button->isOn();
    };
    if (isOn(OrvikAnimTimelinePanel::kLoopId)) return PlaybackLooping::NoPause;
    if (isOn(OrvikAnimTimelinePanel::kLoopWithPauseId)) return PlaybackLooping::PauseBetweenLoops;
    return PlaybackLooping::Off;
}

int TimelinePanelPlayback::markerFrame() {
    return panel_.getRuler()->getCurrentFrame();
}

void TimelinePanelPlayback::showFrame(int frame) {
    panel_.setTime(frame, false);
}

void TimelinePanelPlayback::markTimelineForRedraw() {
    // The ruler redraws with each frame shown; the track rows, which would follow the marker
    // too, are not in the panel yet.
}

void TimelinePanelPlayback::showPlayButtons(PlayButtonsState state) {
    showButtonPictures(panel_.getTransportButton(OrvikAnimTimelinePanel::kPlayId),
                       playPictures(state == PlayButtonsState::PlayingWhole));
    showButtonPictures(panel_.getTransportButton(OrvikAnimTimelinePanel::kPlayWorkAreaId),
                       playWorkAreaPictures(state == PlayButtonsState::PlayingWorkArea));
}

void TimelinePanelPlayback::startPlaybackTimer(uint32_t periodMs) {
    // The callback stands for the window's user data of a system timer: it names the panel, and
    // dies with the timer, which the panel kills before it goes.
    OrvikAnimTimelinePanel* panel = &panel_;
    platform::EventLoop::setTimer(panel_.getNativeHandle(), kPlaybackTimerId, periodMs,
                                  [panel](platform::Win* win, int timerId, uint32_t time) {
                                      panel->playbackTimerProc(win, timerId, time);
                                  });
}

void TimelinePanelPlayback::killPlaybackTimer() {
    platform::EventLoop::killTimer(panel_.getNativeHandle(), kPlaybackTimerId);
}

void TimelinePanelPlayback::evaluateCurrentFrame() {
    if (OrvikTrackManager* tracks = panel_.getTrackManager())
        tracks->goToTime(getSceneCurrentFrame(), true, false, true);
}
