#pragma once
// The animation timeline's playback, as the layers below the application see it: whether it plays,
// and stopping it. One interface for the whole program, reached through Service<TimelinePlayback>
// (core/services.h); the application answers it through its Animation Timeline panel.
//
// The defaults are those of a program without the panel (tests, tools): nothing plays, so there
// is nothing to stop.

#include "core/services.h"

class TimelinePlayback {
  public:
    virtual ~TimelinePlayback() = default;
    // The panel plays the animation. A drag on its time ruler holds the playback, which does not
    // count as playing meanwhile. No.
    virtual bool isPlaying() { return false; }
    // Stops the playback (the current frame evaluated when it was playing) before something
    // changes what it plays: an edit, an undo, a modal loop. Answers whether it was playing;
    // secondState, when given, receives whether it was playing in its second state (the one
    // its "play" command 10089 starts), so that the caller can start it again as it was. Not
    // playing: false.
    virtual bool stop(bool* secondState = nullptr) {
        if (secondState) *secondState = false;
        return false;
    }
    // Starts the playback again after a stop, in its second state when secondState says so (as
    // stop reported it). Nothing: there is no playback.
    virtual void resume(bool /*secondState*/) {}
};

inline TimelinePlayback& timelinePlayback() {
    return Service<TimelinePlayback>::get();
}
