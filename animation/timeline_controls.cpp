#include "animation/timeline_controls.h"

#include <algorithm>

#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/orvik_track_manager.h"
#include "animation/track_change_notices.h"
#include "core/dag_node.h"
#include "core/scene.h"

// ------------------------------------------------------------------------ segment controls

OrvikTrackSegmentControl::OrvikTrackSegmentControl(AnimTrackSegment* segment)
    : segment_(segment), segmentSerial_(segment ? segment->getSerial() : 0) {}

bool OrvikTrackSegmentControl::showsSegment(const AnimTrackSegment* segment) const {
    return segment && segment == segment_ && segment->getSerial() == segmentSerial_;
}

bool OrvikTrackSegmentControl::isSelected() const {
    return segment_ && segment_->isSelected();
}

bool OrvikTrackSegmentControl::isCurrent() const {
    return segment_ && segment_->isCurrent();
}

void OrvikTrackSegmentControl::setSelected(bool on) {
    if (segment_) segment_->setSelected(on);
    redraw();
}

void OrvikTrackSegmentControl::setCurrent(bool on) {
    if (segment_) segment_->setCurrent(on);
    redraw();
}

// ------------------------------------------------------------------------ rows

OrvikTrackControl::OrvikTrackControl(AnimTrack* track)
    : track_(track), trackSerial_(track ? track->getSerial() : 0) {}

bool OrvikTrackControl::showsTrack(const AnimTrack* track) const {
    return track && track == track_ && track->getSerial() == trackSerial_;
}

OrvikTrackControl::~OrvikTrackControl() {
    controls_.deleteAll();
}

std::unique_ptr<OrvikTrackSegmentControl> OrvikTrackControl::makeSegmentControl(
    AnimTrackSegment* segment) {
    return std::make_unique<OrvikTrackSegmentControl>(segment);
}

void OrvikTrackControl::rebuildSegmentControls() {
    controls_.deleteAll();
    if (!track_) return;
    for (AnimTrackSegment* segment : track_->getSegments())
        controls_.append(makeSegmentControl(segment).release());
}

OrvikTrackSegmentControl* OrvikTrackControl::getSegmentControlAt(int index) const {
    return index >= 0 && index < controls_.count() ? controls_[index] : nullptr;
}

int OrvikTrackControl::indexOfSegmentControl(const OrvikTrackSegmentControl* control) const {
    if (!control) return -1;
    return controls_.indexOf(const_cast<OrvikTrackSegmentControl*>(control));
}

int OrvikTrackControl::findFirstSelected() const {
    for (int i = 0; i < controls_.count(); ++i) {
        if (controls_[i]->isSelected()) return i;
    }
    return -1;
}

int OrvikTrackControl::findLastSelected() const {
    for (int i = controls_.count() - 1; i >= 0; --i) {
        if (controls_[i]->isSelected()) return i;
    }
    return -1;
}

OrvikTrackSegmentControl* OrvikTrackControl::findFirstCurrent() const {
    for (OrvikTrackSegmentControl* control : controls_) {
        if (control->isSelected() && control->isCurrent()) return control;
    }
    return nullptr;
}

void OrvikTrackControl::collectSelected(PtrArray<OrvikTrackSegmentControl*>& out) const {
    for (OrvikTrackSegmentControl* control : controls_) {
        if (control->isSelected()) out.append(control);
    }
}

bool OrvikTrackControl::isSelected() const {
    return (track_ && track_->isSelected()) || findFirstSelected() >= 0;
}

void OrvikTrackControl::setSelected(bool on) {
    if (track_) track_->setSelected(on);
    if (on) return;
    for (OrvikTrackSegmentControl* control : controls_) {
        if (control->isSelected()) control->setSelected(false);
    }
}

void OrvikTrackControl::clearSegmentSelection(OrvikTrackSegmentControl* control, bool select,
                                              bool extend) {
    const int k = indexOfSegmentControl(control);
    if (k < 0) return;
    if (!select) {
        control->setSelected(false);
        return;
    }
    int first = k, last = k;
    if (extend) {
        const int firstSelected = findFirstSelected(), lastSelected = findLastSelected();
        if (firstSelected >= 0) {
            // The run reaches from the selection's near end to the clicked control.
            if (k >= firstSelected) {
                first = firstSelected;
            } else {
                last = lastSelected;
            }
        }
    }
    for (int i = 0; i < controls_.count(); ++i) {
        const bool on = i >= first && i <= last;
        if (controls_[i]->isSelected() != on) controls_[i]->setSelected(on);
    }
}

void OrvikTrackControl::deleteControlAt(int index) {
    OrvikTrackSegmentControl* control = controls_[index];
    controls_.remove(index);
    delete control;
}

void OrvikTrackControl::removeSegmentAt(int index) {
    if (index < 0 || index >= controls_.count()) return;
    AnimTrackSegment* segment = controls_[index]->getSegment();
    deleteControlAt(index);
    if (track_) track_->removeSegmentAt(track_->indexOfSegment(segment));
}

void OrvikTrackControl::removeSegmentsInRange(int first, int last) {
    for (int i = controls_.count() - 1; i >= 0; --i) {
        const AnimTrackSegment* segment = controls_[i]->getSegment();
        if (!segment) continue;
        const int64_t start = segment->getFrameStart();
        const int64_t end = start + segment->getDuration() - 1;
        if (start <= last && end >= first) removeSegmentAt(i);
    }
}

void OrvikTrackControl::removeNodes(const PtrArray<DAGNode*>& nodes) {
    if (track_) track_->removeNodes(nodes);
}

// ------------------------------------------------------------------------ the timeline

OrvikMultiTrackControl::OrvikMultiTrackControl(OrvikTrackManager& manager) : manager_(manager) {
    manager_.setFrameClamp(false);
}

OrvikMultiTrackControl::~OrvikMultiTrackControl() {
    if (manager_.getTimeline() == this) manager_.setTimeline(nullptr);
    rows_.deleteAll();
}

std::unique_ptr<OrvikTrackControl> OrvikMultiTrackControl::makeRow(AnimTrack* track) {
    return std::make_unique<OrvikTrackControl>(track);
}

OrvikTrackControl* OrvikMultiTrackControl::getRow(int index) const {
    return index >= 0 && index < rows_.count() ? rows_[index] : nullptr;
}

OrvikTrackControl* OrvikMultiTrackControl::addTrackRow(AnimTrack* track, int position,
                                                       bool relayout) {
    OrvikTrackControl* row = makeRow(track).release();
    row->rebuildSegmentControls();
    const int type = track ? track->getTrackType() : AnimTrack::kObjectTrack;
    if (type == AnimTrack::kCameraTrack) {
        rows_.insertAfter(row, -1);
    } else if (type == AnimTrack::kWarpTrack && position >= 0) {
        rows_.insertAfter(row, std::min(position, rows_.count() - 1));
    } else {
        rows_.append(row);
    }
    if (relayout) layoutRows();
    return row;
}

void OrvikMultiTrackControl::moveTrackRow(int from, int to, bool after, bool /*recordUndo*/) {
    if (from == to || (from == to - 1 && !after)) return;
    OrvikTrackControl* row = getRow(from);
    OrvikTrackControl* anchor = getRow(to);
    if (!row || !anchor) return;
    rows_.remove(from);
    const int at = rows_.indexOf(anchor);
    rows_.insertAfter(row, after ? at : at - 1);
    // The scene's track list follows the rows.
    AnimTrack* track = row->getTrack();
    AnimTrack* anchorTrack = anchor->getTrack();
    Scene* scene = track ? track->getScene() : nullptr;
    if (scene && anchorTrack) {
        scene->removeMember(track, kMemberTypeTrack);
        const int anchorIndex = scene->indexOfMember(anchorTrack, kMemberTypeTrack);
        scene->insertMember(track, kMemberTypeTrack, after ? anchorIndex : anchorIndex - 1);
        scene->announce(ChangeKind::tracks, nullptr);
    }
    layoutRows();
    redrawRows();
}

void OrvikMultiTrackControl::removeAllRows(bool deleteTracks) {
    for (OrvikTrackControl* row : rows_) {
        AnimTrack* track = row->getTrack();
        row->detachTrack();
        if (!deleteTracks || !track) continue;
        if (DAGNode* node = track->getTrackNode()) deleteSceneMemberAnnounced(node);
        deleteSceneMemberAnnounced(track);
    }
    rows_.deleteAll();
    layoutRows();
}

// ---- deleting one track (the track manager's deleteTracks)
void OrvikMultiTrackControl::deleteRow(OrvikTrackControl* row) {
    const int index = rows_.indexOf(row);
    if (index < 0) return;
    rows_.remove(index);
    AnimTrack* track = row->getTrack();
    row->detachTrack();
    delete row;
    if (track) {
        if (DAGNode* node = track->getTrackNode()) deleteSceneMemberAnnounced(node);
        deleteSceneMemberAnnounced(track);
    }
    layoutRows();
}
