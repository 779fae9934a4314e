#pragma once
// The timeline's playback as the tests set it: whether it plays, its second state, and how often
// something stopped it. A fixture's fake services derive from it and install it beside themselves.

#include "core/timeline_playback.h"

class TimelinePlaybackRecorder : public TimelinePlayback {
  public:
    bool isPlaying() override { return playing; }
    bool stop(bool* secondState) override {
        ++playbackStops;
        if (secondState) *secondState = secondPlayState;
        return playing;
    }

    bool playing = false;
    bool secondPlayState = false;
    int playbackStops = 0;
};
