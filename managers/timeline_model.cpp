// The document's timeline in frames: rows taken from the scene's tracks, segments read from the
// records.

#include "managers/timeline_model.h"

#include <algorithm>
#include <cmath>

#include "animation/anim_globals.h"
#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/current_scene_animation.h"
#include "core/scene_x.h"
#include "managers/timeline_edits.h"

TimelineModel::~TimelineModel() {
    unsubscribe();
}

void TimelineModel::unsubscribe() {
    if (announcer_) announcer_->unsubscribe(*this);
    announcer_ = nullptr;
}

void TimelineModel::followAnnouncer(ChangeAnnouncer* announcer) {
    unsubscribe();
    following_ = announcer != nullptr;
    announcer_ = announcer;
    if (announcer_) announcer_->subscribe(*this);
}

void TimelineModel::bindScene(const SceneX* scene) {
    scene_ = scene;
    if (following_) {
        rebuild();
        return;
    }
    unsubscribe();
    if (scene_) {
        announcer_ = scene_->getAnnouncer();
        if (announcer_) announcer_->subscribe(*this);
    }
    rebuild();
}

void TimelineModel::rebuild() {
    rows_.clear();
    if (!scene_) return;
    for (int i = 0; i < getTrackCount(scene_); ++i)
        if (AnimTrack* track = getTrack(scene_, i)) rows_.push_back(track);
}

void TimelineModel::onChanges(const ChangeSet& changes) {
    // The document's announcer stays; the scene it speaks for is another one. Only the last
    // replacement names a living scene: those before it may be deleted already, so they are
    // never looked at.
    const ChangeNotice* replaced = nullptr;
    for (const ChangeNotice& notice : changes)
        if (notice.kind == ChangeKind::sceneReplaced) replaced = &notice;
    if (replaced) {
        bindScene(dynamic_cast<const SceneX*>(replaced->scene));
        return;
    }
    if (changes.hasAny({ChangeKind::tracks, ChangeKind::trackEmptied, ChangeKind::memberAdded,
                        ChangeKind::memberRemoved}))
        rebuild();
    // A notice names its track by address only: the rows just taken from the scene tell whether
    // it is still there. One still without segments (no later command gave it some) is refilled.
    for (const ChangeNotice& notice : changes) {
        if (notice.kind != ChangeKind::trackEmptied) continue;
        const auto at = std::find(rows_.begin(), rows_.end(), notice.member);
        if (at != rows_.end() && segmentCount(int(at - rows_.begin())) == 0)
            refillEmptiedRow(int(at - rows_.begin()));
    }
}

void TimelineModel::refillEmptiedRow(int row) {
    AnimTrack* track = trackOfRow(row);
    const AnimGlobals* globals = getAnimGlobals(scene_);
    if (!track || !globals) return;
    const double current = globals->getCurrFrame();
    const int frame = std::isfinite(current) ? int(std::clamp(current, 0.0, 1e9)) : 0;
    const int index = placeTimelinePose(
        *track, frame, timelinePoseLastFrame(*track, frame, globals->getFramesPerSecond()));
    if (index < 0) return;
    clearSelection();
    setSelected(row, index, true);
    setCurrent(row, index);
    settleTimelineTrack(*track, tracks_);
    if (ChangeAnnouncer* announcer = scene_->getAnnouncer()) {
        announcer->announce(ChangeKind::tracks, track, scene_);
        announcer->announce(ChangeKind::timelineSelection, nullptr, scene_);
    }
}

// ------------------------------------------------------------------------ rows and segments

AnimTrack* TimelineModel::trackOfRow(int row) const {
    return row >= 0 && row < rowCount() ? rows_[size_t(row)] : nullptr;
}

int TimelineModel::rowOfTrack(const AnimTrack* track) const {
    const auto at = std::find(rows_.begin(), rows_.end(), track);
    return track && at != rows_.end() ? int(at - rows_.begin()) : -1;
}

int TimelineModel::segmentCount(int row) const {
    const AnimTrack* track = trackOfRow(row);
    return track ? track->getSegmentCount() : 0;
}

AnimTrackSegment* TimelineModel::record(int row, int index) const {
    const AnimTrack* track = trackOfRow(row);
    return track ? track->getSegment(index) : nullptr;
}

TimelineSegment TimelineModel::segmentAt(int row, int index) const {
    AnimTrackSegment* segment = record(row, index);
    if (!segment) return {};
    return {segment, segment->getFrameStart(), segment->getFrameEnd(), segment->isTransition(),
            segment->isSelected()};
}

// ------------------------------------------------------------------------ selection

void TimelineModel::setSelected(int row, int index, bool on) {
    if (AnimTrackSegment* segment = record(row, index)) segment->setSelected(on);
}

void TimelineModel::clearSelection() {
    for (int r = 0; r < rowCount(); ++r)
        for (int i = 0; i < segmentCount(r); ++i) {
            setSelected(r, i, false);
            if (AnimTrackSegment* segment = record(r, i)) segment->setCurrent(false);
        }
}

void TimelineModel::setCurrent(int row, int index) {
    if (!record(row, index)) return;
    for (int r = 0; r < rowCount(); ++r)
        for (int i = 0; i < segmentCount(r); ++i)
            if (AnimTrackSegment* segment = record(r, i)) segment->setCurrent(r == row && i == index);
}

int TimelineModel::firstSelected(int row) const {
    for (int i = 0; i < segmentCount(row); ++i)
        if (isSelected(row, i)) return i;
    return -1;
}

int TimelineModel::lastSelected(int row) const {
    for (int i = segmentCount(row) - 1; i >= 0; --i)
        if (isSelected(row, i)) return i;
    return -1;
}
