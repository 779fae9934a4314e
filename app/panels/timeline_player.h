#pragma once
// TimelinePlayer: the playback of the Animation Timeline panel. It starts and stops playback,
// and on every timer tick takes the frame to show from the milliseconds elapsed since the pass
// started, never from the number of ticks: when showing a frame takes longer than the timer
// period, frames are skipped and playback keeps real time.
//
// The player knows nothing of windows. What it needs of its panel and the program (the clock,
// the scene's time settings, the ruler's marker, showing a frame, the play buttons, the timer)
// goes through TimelinePlayerHost, which the panel implements; the tests implement it with a
// clock they move by hand. The player is also the program's TimelinePlayback (the layers below
// stop the playback before an edit and start it again after); the panel installs it while it
// exists.
//
// Playback states, as the tick sees them:
//   stopped    sPlaying false: ticks return at once;
//   playing    sPlaying true: each tick shows the frame the elapsed time gives;
//   pausing    sPlaying and pausingBetweenLoops (looping with a pause): the frame on screen stays
//              at the range end until two seconds' worth of frames have passed, then the pass
//              starts again at the range start;
//   suspended  sPlaybackSuspended (the ruler or a value control is being dragged): the timer
//              keeps firing but no tick runs. A tick after the suspension that finds the marker
//              moved restarts the pass from the marker; otherwise the suspended frames are
//              skipped.
// The two flags are class-wide: the program has one timeline and one playback.
//
// Everything runs on the user-interface thread.

#include <cstdint>

#include "core/timeline_playback.h"

// The scene's time settings as playback reads them, each tick afresh (the user may change them
// while the animation plays).
struct PlaybackSceneTimes {
    double framesPerSecond = 30.0;
    double currentFrame = 0.0;
    int frameStart = 0;
    int frameEnd = 0;
    int workFrameStart = 0;
    int workFrameEnd = 0;
};

// Which range plays: the scene's whole frame range ("Play / Stop") or its work area ("Play Work
// Area"). The values are those of the panel's playbackMode.
enum class PlaybackRange : uint8_t { Whole = 0, WorkArea = 1 };

// What the loop buttons ask for at the end of a pass.
enum class PlaybackLooping { Off, NoPause, PauseBetweenLoops };

// The pictures of the two play buttons: both idle, or the one of the playing range lit.
enum class PlayButtonsState { Idle, PlayingWhole, PlayingWorkArea };

class TimelinePlayerHost {
  public:
    virtual ~TimelinePlayerHost() = default;
    // The system tick count in milliseconds (wrapping at 2^32).
    virtual uint32_t tickCount() = 0;
    virtual PlaybackSceneTimes sceneTimes() = 0;
    virtual PlaybackLooping looping() = 0;
    // The frame of the ruler's marker.
    virtual int markerFrame() = 0;
    // Moves the marker to the frame and evaluates the scene there, without refreshing the track
    // rows (the panel's setTime with notify off).
    virtual void showFrame(int frame) = 0;
    // The timeline rows follow the marker on their next paint.
    virtual void markTimelineForRedraw() = 0;
    virtual void showPlayButtons(PlayButtonsState state) = 0;
    // Starts (or restarts) the panel's playback timer with the period; killPlaybackTimer ends it.
    virtual void startPlaybackTimer(uint32_t periodMs) = 0;
    virtual void killPlaybackTimer() = 0;
    // Evaluates the scene again at its current frame, even when the frame did not change.
    virtual void evaluateCurrentFrame() = 0;
};

class TimelinePlayer : public TimelinePlayback {
  public:
    explicit TimelinePlayer(TimelinePlayerHost& host) : host_(host) {}
    TimelinePlayer(const TimelinePlayer&) = delete;
    TimelinePlayer& operator=(const TimelinePlayer&) = delete;

    // The "Play / Stop" and "Play Work Area" buttons: the button of the running range stops
    // playback, any other press (re)starts it over its range from the scene's current frame (from
    // the range start when that lies outside the range or on its end). In both cases the marker
    // goes to that start frame.
    void playOrStop(PlaybackRange range);
    // Starts playback over the range unless it already plays (a caller putting back a playback it
    // stopped).
    void startUnlessPlaying(PlaybackRange range);

    // One timer tick: unless suspended, playbackTick.
    void onTimer();
    // Shows the frame the elapsed time gives; answers whether playback still runs.
    bool playbackTick();
    // Ends playback from anywhere; when it was running the scene is evaluated again at its
    // current frame. 0.
    int stopPlayback();

    // TimelinePlayback. stop answers whether playback ran (also while suspended: a held playback
    // still runs) and, in secondState, whether it played the work area; resume starts it again so.
    bool isPlaying() override { return sPlaying && !sPlaybackSuspended; }
    bool stop(bool* secondState = nullptr) override;
    void resume(bool secondState) override {
        startUnlessPlaying(secondState ? PlaybackRange::WorkArea : PlaybackRange::Whole);
    }

    bool isPlayingWorkArea() const { return playbackMode == PlaybackRange::WorkArea; }
    bool isPlaybackSuspended() const { return sPlaybackSuspended; }
    void suspendPlayback() { sPlaybackSuspended = true; }
    void resumePlayback() { sPlaybackSuspended = false; }

    // The one-shot request of the preset menus to play the work area once: set by them, taken
    // by the panel's idle hook (true once per request).
    void requestPlayWorkArea() { playWorkAreaPending = true; }
    bool takePlayWorkAreaRequest();

    // The Space key's press time (0 while it is up). Only a change between zero and non-zero is
    // stored, so key repeats keep the first press time; answers whether it changed.
    bool setSpaceDownTime(uint32_t ticks);
    uint32_t getSpaceDownTime() const { return spaceDownTime; }

    // The timer period for a rate: 1000 / rate milliseconds truncated (33 at 30 and 29.97, 41 at
    // 24), at least 1.
    static uint32_t timerPeriodMs(double framesPerSecond);
    // The rate playback runs at: the scene's, or 30 when that is not a positive finite number
    // (a damaged file must not stop the clock or make the period meaningless).
    static double playbackRate(double framesPerSecond);

    // The class-wide flags: playback runs; ticks are held.
    static inline bool sPlaying = false;
    static inline bool sPlaybackSuspended = false;

    // The state of the running (or last) pass.
    PlaybackRange playbackMode = PlaybackRange::Whole;
    bool pausingBetweenLoops = false;
    uint32_t playStartTick = 0;
    int playStartFrame = 0;
    int playRangeStart = 0;
    int playRangeEnd = 0;
    int lastShownFrame = 0;
    bool playWorkAreaPending = false;
    uint32_t spaceDownTime = 0;

  private:
    // playStartFrame comes back into the range when it lies before it or on or after its end.
    void keepStartInRange();
    // A new pass from the range start at the tick count.
    void restartPass(uint32_t now);
    // The frame the elapsed time gives, truncated toward zero and kept inside the int range.
    int elapsedFrame(uint32_t now, double rate) const;

    TimelinePlayerHost& host_;
};
