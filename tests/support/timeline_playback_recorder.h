#pragma once
// The timeline's playback as the tests set it: whether it plays, its second state, how often
// something stopped it and each start again (in the second state or not). A fixture's fake services derive from it and install it beside themselves.

#include <vector>

#include "core/timeline_playback.h"

class TimelinePlaybackRecorder : public TimelinePlayback {
  public:
    bool isPlaying() override { return playing; }
    bool stop(bool* secondState) override {
        ++playbackStops;
        if (secondState) *secondState = secondPlayState;
        return playing;
    }
    void resume(bool secondState) override { resumed.push_back(secondState); }

    bool playing = false;
    bool secondPlayState = false;
    int playbackStops = 0;
    std::vector<bool> resumed;
};
