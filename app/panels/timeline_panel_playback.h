#pragma once
// TimelinePanelPlayback: the Animation Timeline panel's playback, the TimelinePlayer bound to the
// panel. It answers the player's questions from the panel and the scene (the clock is the
// platform's tick count, the marker the ruler's, a frame is shown through the panel's setTime),
// runs the player's timer on the panel's window, and installs the player as the program's
// TimelinePlayback for as long as the panel exists, so that edits, undo and modal loops below
// the application stop it.
//
// Made by the panel after its controls and deleted before them. UI thread only.

#include <cstdint>

#include "app/panels/timeline_player.h"
#include "core/services.h"

class OrvikAnimTimelinePanel;

class TimelinePanelPlayback : private TimelinePlayerHost {
  public:
    explicit TimelinePanelPlayback(OrvikAnimTimelinePanel& panel);
    // Ends the timer and playback without touching the controls (they may be gone).
    ~TimelinePanelPlayback() override;
    TimelinePanelPlayback(const TimelinePanelPlayback&) = delete;
    TimelinePanelPlayback& operator=(const TimelinePanelPlayback&) = delete;

    TimelinePlayer& player() { return player_; }

    // The pictures of the play buttons (normal and hover, then on and pressed) in each state.
    struct PlayButtonPictures {
        int normal;
        int on;
    };
    static PlayButtonPictures playPictures(bool playing);
    static PlayButtonPictures playWorkAreaPictures(bool playing);

  private:
    uint32_t tickCount() override;
    PlaybackSceneTimes sceneTimes() override;
    PlaybackLooping looping() override;
    int markerFrame() override;
    void showFrame(int frame) override;
    void markTimelineForRedraw() override;
    void showPlayButtons(PlayButtonsState state) override;
    void startPlaybackTimer(uint32_t periodMs) override;
    void killPlaybackTimer() override;
    void evaluateCurrentFrame() override;

    OrvikAnimTimelinePanel& panel_;
    TimelinePlayer player_{*this};
    ScopedService<TimelinePlayback> installed_{player_};
};
