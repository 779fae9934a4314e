#include "app/panels/timeline_player.h"

#include <climits>
#include <cmath>

namespace {

// Looping with a pause waits this long after the range end before the next pass.
constexpr double kLoopPauseSeconds = 2.0;
constexpr double kFallbackFramesPerSecond = 30.0;

PlayButtonsState playingButtons(PlaybackRange range) {
    return range == PlaybackRange::WorkArea ? PlayButtonsState::PlayingWorkArea
                                            : PlayButtonsState::PlayingWhole;
}

}  // namespace

double TimelinePlayer::playbackRate(double framesPerSecond) {
    return std::isfinite(framesPerSecond) && framesPerSecond > 0.0 ? framesPerSecond
                                                                   : kFallbackFramesPerSecond;
}

uint32_t TimelinePlayer::timerPeriodMs(double framesPerSecond) {
    const double period = 1000.0 / playbackRate(framesPerSecond);
    return period < 1.0 ? 1u : uint32_t(period);
}

void TimelinePlayer::keepStartInRange() {
    if (playStartFrame < playRangeStart || playStartFrame >= playRangeEnd)
        playStartFrame = playRangeStart;
}

void TimelinePlayer::restartPass(uint32_t now) {
    pausingBetweenLoops = false;
    playStartTick = now;
    playStartFrame = playRangeStart;
}

int TimelinePlayer::elapsedFrame(uint32_t now, double rate) const {
    // Unsigned subtraction: the elapsed time stays right across the tick counter's wrap.
    const uint32_t elapsed = now - playStartTick;
    const double frame = std::trunc(rate * double(elapsed) / 1000.0 + double(playStartFrame));
    if (frame >= double(INT_MAX)) return INT_MAX;
    if (frame <= double(INT_MIN)) return INT_MIN;
    return int(frame);
}

void TimelinePlayer::playOrStop(PlaybackRange range) {
    const PlaybackSceneTimes times = host_.sceneTimes();
    const bool stopping = sPlaying && playbackMode == range;
    // Starting also stops first: a playback of the other range ends before this one starts.
    stopPlayback();
    if (!stopping) sPlaying = true;

    playStartTick = host_.tickCount();
    playStartFrame = int(std::trunc(std::isfinite(times.currentFrame) ? times.currentFrame : 0.0));
    playbackMode = range;
    const bool workArea = range == PlaybackRange::WorkArea;
    playRangeStart = workArea ? times.workFrameStart : times.frameStart;
    playRangeEnd = workArea ? times.workFrameEnd : times.frameEnd;
    keepStartInRange();

    host_.showPlayButtons(sPlaying ? playingButtons(range) : PlayButtonsState::Idle);
    host_.showFrame(playStartFrame);
    pausingBetweenLoops = false;
    lastShownFrame = playStartFrame;
    if (sPlaying) host_.startPlaybackTimer(timerPeriodMs(times.framesPerSecond));
}

void TimelinePlayer::startUnlessPlaying(PlaybackRange range) {
    if (!sPlaying) playOrStop(range);
}

void TimelinePlayer::onTimer() {
    if (!isPlaybackSuspended()) playbackTick();
}

bool TimelinePlayer::playbackTick() {
    // A tick still queued when playback stopped changes nothing.
    if (!sPlaying) return false;
    const uint32_t now = host_.tickCount();
    const PlaybackSceneTimes times = host_.sceneTimes();
    const double rate = playbackRate(times.framesPerSecond);

    // The user moved the marker since the last tick (a ruler drag): the pass goes on from there.
    if (!pausingBetweenLoops) {
        const int marker = host_.markerFrame();
        if (marker != lastShownFrame) {
            playStartTick = now;
            playStartFrame = marker;
        }
    }
    int frame = elapsedFrame(now, rate);

    const bool workArea = playbackMode == PlaybackRange::WorkArea;
    playRangeStart = workArea ? times.workFrameStart : times.frameStart;
    playRangeEnd = workArea ? times.workFrameEnd : times.frameEnd;
    keepStartInRange();

    // The end of a pass.
    if (frame > playRangeEnd) {
        switch (host_.looping()) {
            case PlaybackLooping::NoPause:
                restartPass(now);
                frame = playRangeStart;
                break;
            case PlaybackLooping::PauseBetweenLoops:
                pausingBetweenLoops = true;
                if (double(frame) >= double(playRangeEnd) + kLoopPauseSeconds * rate) {
                    restartPass(now);
                    frame = playRangeStart;
                }
                break;
            case PlaybackLooping::Off:
                pausingBetweenLoops = false;
                host_.showFrame(playRangeEnd);
                sPlaying = false;
                break;
        }
    }

    if (!sPlaying) {
        stopPlayback();
        host_.showFrame(host_.markerFrame());
        return false;
    }
    if (!pausingBetweenLoops) host_.showFrame(frame);
    host_.markTimelineForRedraw();
    lastShownFrame = frame;
    return true;
}

int TimelinePlayer::stopPlayback() {
    const bool wasPlaying = sPlaying;
    sPlaying = false;
    host_.showPlayButtons(PlayButtonsState::Idle);
    host_.killPlaybackTimer();
    if (wasPlaying) host_.evaluateCurrentFrame();
    return 0;
}

bool TimelinePlayer::stop(bool* secondState) {
    const bool wasPlaying = sPlaying;
    if (secondState) *secondState = wasPlaying && playbackMode == PlaybackRange::WorkArea;
    stopPlayback();
    return wasPlaying;
}

bool TimelinePlayer::takePlayWorkAreaRequest() {
    if (!playWorkAreaPending) return false;
    playWorkAreaPending = false;
    return true;
}

bool TimelinePlayer::setSpaceDownTime(uint32_t ticks) {
    if ((ticks == 0) == (spaceDownTime == 0)) return false;
    spaceDownTime = ticks;
    return true;
}
