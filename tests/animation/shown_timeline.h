#pragma once
// The timeline shown for a test's length: while it stands, the track manager's rows are the
// current scene's tracks in the scene's order, as when the program's timeline panel exists.

#include "animation/orvik_track_manager.h"

class ShownTimeline {
  public:
    explicit ShownTimeline(OrvikTrackManager& tracks) : tracks_(tracks) {
        tracks_.setRowsShown(true);
    }
    ~ShownTimeline() { tracks_.setRowsShown(false); }
    ShownTimeline(const ShownTimeline&) = delete;
    ShownTimeline& operator=(const ShownTimeline&) = delete;

    int getRowCount() const { return tracks_.getRowCount(); }
    // Null outside the rows.
    AnimTrack* getRow(int index) const { return tracks_.getRowTrack(index); }

  private:
    OrvikTrackManager& tracks_;
};
