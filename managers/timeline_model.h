#pragma once
// TimelineModel: the document's timeline as rows and segments in frames, for the timeline panel
// to draw and the timeline's commands (managers/timeline_controller.h) to change. One row per
// track of the scene, in the scene's track order; in each row the track's segments in order.
//
// The model keeps no copy of what the records hold: a segment's frames and kind are read from
// its AnimTrackSegment, and its selected state lives in the segment's selected byte, so that the
// selection survives a rebuild of the rows and an undo that gives the tracks back. What the
// model keeps is the row order, which it takes again when the scene says its tracks changed or
// that it was replaced; it listens to the scene's announcer for that, and for a track a command
// emptied (the track manager's deletion of every segment of a row), which it gives a first pose
// at the current frame again: a row never stays without a segment to click.
//
// Pixels, the ruler's visible span, snapping distances and the mouse belong to the panel: the
// panel turns a pointer into a row, a segment and an offset in frames and asks the controller.

#include <vector>

#include "core/change_notices.h"

class AnimTrack;
class AnimTrackSegment;
class OrvikTrackManager;
class SceneX;

// One segment as the timeline shows it.
struct TimelineSegment {
    AnimTrackSegment* segment = nullptr;
    int first = 0;
    int last = -1;  // before first for an empty transition
    bool transition = false;
    bool selected = false;

    bool operator==(const TimelineSegment&) const = default;
};

class TimelineModel : public ChangeListener {
  public:
    TimelineModel() = default;
    ~TimelineModel() override;
    TimelineModel(const TimelineModel&) = delete;
    TimelineModel& operator=(const TimelineModel&) = delete;

    // The scene whose tracks the rows show (null: none, no rows). The model listens to the
    // scene's announcer while bound, when the scene has one; a notice that the scene was
    // replaced binds the model to the scene it names.
    void bindScene(const SceneX* scene);
    // Listens to the document's announcer for good, whichever scene is bound: each "scene
    // replaced" binds the model to the scene it names, so that after a close (no scene) the next
    // document is taken up too. The announcer must outlive the model or be left first (null).
    void followAnnouncer(ChangeAnnouncer* announcer);
    const SceneX* scene() const { return scene_; }
    // The manager that settles the tracks the model edits itself (the pose of an emptied row):
    // their dependants recomputed and the scene shown at the current frame. Without one only the
    // track is prepared again.
    void setTrackManager(OrvikTrackManager* tracks) { tracks_ = tracks; }
    // The rows taken again from the scene's tracks.
    void rebuild();

    int rowCount() const { return int(rows_.size()); }
    // Null outside the rows.
    AnimTrack* trackOfRow(int row) const;
    // -1 when no row shows the track.
    int rowOfTrack(const AnimTrack* track) const;
    int segmentCount(int row) const;
    // The segment at the index of the row; a default (null) segment outside.
    TimelineSegment segmentAt(int row, int index) const;

    // ---- selection
    bool isSelected(int row, int index) const { return segmentAt(row, index).selected; }
    // Nothing outside the rows.
    void setSelected(int row, int index, bool on);
    // Clears every selection mark and every current mark.
    void clearSelection();
    // The segment becomes the current one, which the Animation Controls edit: the only one marked
    // so. Nothing outside the rows.
    void setCurrent(int row, int index);
    // The first and last selected index of the row; -1 when none.
    int firstSelected(int row) const;
    int lastSelected(int row) const;

    // Rebuilt when the scene's tracks changed or the scene was replaced; an emptied track given
    // its pose.
    void onChanges(const ChangeSet& changes) override;

  private:
    AnimTrackSegment* record(int row, int index) const;
    // The emptied row's track given a pose from the current frame, selected alone, announced.
    void refillEmptiedRow(int row);
    void unsubscribe();

    const SceneX* scene_ = nullptr;
    OrvikTrackManager* tracks_ = nullptr;
    ChangeAnnouncer* announcer_ = nullptr;
    bool following_ = false;  // announcer_ is the followed one, not the bound scene's
    std::vector<AnimTrack*> rows_;
};
