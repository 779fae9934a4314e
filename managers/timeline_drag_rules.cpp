// The timeline's drag rules on one row, in frames: snapping, an edge against its neighbours, the
// scaling of a selected run by its edge, moving a run with its neighbours, and the drop's
// sorting, end transitions and copies.

#include "managers/timeline_drag_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "animation/anim_globals.h"
#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/current_scene_animation.h"
#include "core/dag_node.h"
#include "core/ptr_array.h"
#include "managers/timeline_model.h"

namespace {

// A computed frame or scale as an int, truncated toward zero; far values stop inside the range.
int truncated(double value) {
    return int(std::clamp(value, double(INT32_MIN / 2), double(INT32_MAX / 2)));
}

constexpr int64_t kFarFrame = INT32_MAX / 2;

// True when the current frame is within the marker's catching distance of the pointer's frame.
bool nearMarker(int64_t pointerFrame, const TimelineDragChoices& choices,
                const TimelineDragScene& scene) {
    return scene.current >= pointerFrame + choices.markerBefore &&
           scene.current <= pointerFrame + choices.markerAfter;
}

int snapped(const TimelineDragChoices& choices, const TimelineDragScene& scene, int frame) {
    return choices.snap ? scene.snapFrame(frame, choices.snapTolerance) : frame;
}

// With a value slot, rows first report their scale (true: nothing moves), then take the one
// handed over, kept within least..most so that this row's run and neighbours keep their frames.
bool answerOrTakeScale(int* value, double& scale, double least, double most) {
    if (!value) return false;
    if (*value == TimelineRowDrag::kNoValue) {
        *value = truncated(scale * TimelineRowDrag::kScaleUnit);
        return true;
    }
    scale = std::clamp(double(*value) / TimelineRowDrag::kScaleUnit, least, std::max(least, most));
    return false;
}

}  // namespace

// ------------------------------------------------------------------------ snapping

int TimelineDragScene::snapFrame(int frame, int tolerance) const {
    int best = frame;
    int64_t bestDistance = tolerance;
    for (int value : snapFrames) {
        const int64_t distance = std::llabs(int64_t(value) - frame);
        if (distance < bestDistance) {
            best = value;
            bestDistance = distance;
        }
        if (distance == 0) break;
    }
    return best;
}

std::vector<int> timelineSnapFrames(const TimelineModel& model, int frame, bool withFrame,
                                    bool skipSelected, const AnimTrackSegment* excluded) {
    std::vector<int> out;
    const AnimGlobals* g = getAnimGlobals(model.scene());
    if (withFrame) out.push_back(frame);
    if (g && !withFrame) {
        out.push_back(g->getWorkFrameStart());
        out.push_back(g->getWorkFrameEnd());
    }
    if (g) {
        out.push_back(g->getFrameStart());
        out.push_back(g->getFrameEnd());
    }
    const auto appendNew = [&out](int value) {
        if (out.empty() || out.back() != value) out.push_back(value);
    };
    for (int r = 0; r < model.rowCount(); ++r) {
        const int count = model.segmentCount(r);
        for (int i = 0; i < count; ++i) {
            const TimelineSegment s = model.segmentAt(r, i);
            const bool skipped = skipSelected && (s.selected || model.isSelected(r, i - 1));
            if (s.segment != excluded && !skipped) appendNew(s.first);
        }
        const TimelineSegment last = model.segmentAt(r, count - 1);
        if (last.segment && !(skipSelected && last.selected)) appendNew(last.last + 1);
    }
    return out;
}

// ------------------------------------------------------------------------ the held row

TimelineRowDrag::TimelineRowDrag(AnimTrack& track) : track_(track) {
    for (AnimTrackSegment* segment : track.getSegments())
        held_.push_back({segment, segment->getFrameStart(), segment->getFrameEnd()});
}

void TimelineRowDrag::place(int index, int first, int last) {
    if (index < 0 || index >= count()) return;
    AnimTrackSegment* segment = held_[size_t(index)].segment;
    const int duration = std::max(0, last - first + 1);
    if (segment->getFrameStart() == first && segment->getDuration() == duration) return;
    segment->setFrameStart(first);
    segment->setDuration(duration);
    segment->setNeedsUpdate(true);
}

void TimelineRowDrag::restore() {
    overlap_ = false;
    for (int i = 0; i < count(); ++i)
        place(i, held_[size_t(i)].first, held_[size_t(i)].last);
}

bool TimelineRowDrag::changed() const {
    if (track_.getSegmentCount() != count()) return true;
    for (int i = 0; i < count(); ++i) {
        const Held& h = held_[size_t(i)];
        if (track_.getSegment(i) != h.segment || h.segment->getFrameStart() != h.first ||
            h.segment->getFrameEnd() != h.last)
            return true;
    }
    return false;
}

bool TimelineRowDrag::heldFrames(const AnimTrackSegment* segment, int& first, int& last) const {
    for (const Held& h : held_) {
        if (h.segment != segment) continue;
        first = h.first;
        last = h.last;
        return true;
    }
    return false;
}

bool TimelineRowDrag::isPose(int index) const {
    return index >= 0 && index < count() && !held_[size_t(index)].segment->isTransition();
}

bool TimelineRowDrag::selected(int index) const {
    return index >= 0 && index < count() && held_[size_t(index)].segment->isSelected();
}

void TimelineRowDrag::findRun(int index, int& first, int& last) const {
    first = last = -1;
    for (int i = 0; i < count(); ++i) {
        if (!selected(i)) continue;
        if (first < 0) first = i;
        last = i;
    }
    if (!selected(index) || first < 0) first = last = index;
}

std::vector<int> TimelineRowDrag::runOf(int index) const {
    std::vector<int> out;
    if (index < 0 || index >= count()) return out;
    int first = 0, last = 0;
    findRun(index, first, last);
    for (int i = first; i <= last; ++i)
        out.push_back(i);
    return out;
}

bool TimelineRowDrag::rangeFree(int first, int last, int skipFrom, int skipTo,
                                const std::vector<int>& linked) const {
    for (int i = 0; i < count(); ++i) {
        if (i >= skipFrom && i <= skipTo) continue;
        const bool atHeld = std::find(linked.begin(), linked.end(), i) != linked.end();
        const AnimTrackSegment* s = held_[size_t(i)].segment;
        const int64_t start = atHeld ? held_[size_t(i)].first : s->getFrameStart();
        const int64_t end = atHeld ? held_[size_t(i)].last : s->getFrameEnd();
        if (start <= last && end >= first) return false;
    }
    return true;
}

// ------------------------------------------------------------------------ one segment's edges

int TimelineRowDrag::moveStart(int index, int offset, const TimelineDragChoices& choices,
                               const TimelineDragScene& scene, int* value) {
    if (index < 0 || index >= count()) return 0;
    if (choices.scaleRun || value) return scaleRunStart(index, offset, choices, scene, value);
    const Held& h = held_[size_t(index)];
    const int64_t pointer = truncated(double(h.first) + offset);
    int64_t first = snapped(choices, scene, int(pointer));
    if (nearMarker(pointer, choices, scene)) first = scene.current;
    first = std::min<int64_t>(first, int64_t(h.last) + 1);
    first = std::max<int64_t>(first, scene.clamp ? scene.frameStart : 0);
    if (isPose(index)) first = std::min<int64_t>(first, h.last);
    return edgeStart(index, first, choices.linkPrevious, choices.push);
}

int TimelineRowDrag::setStart(int index, int frame) {
    if (index < 0 || index >= count()) return 0;
    const Held& h = held_[size_t(index)];
    edgeStart(index, std::min(frame, h.last), true, true);
    return held_[size_t(index)].segment->getFrameStart();
}

int TimelineRowDrag::edgeStart(int index, long long wanted, bool linkPrevious, bool push) {
    const Held& h = held_[size_t(index)];
    int64_t first = wanted;
    // The segment before follows when linked (it touched this one when the drag began, or it is
    // pushed and reached), else it bounds the edge.
    const int before = index - 1;
    if (before >= 0) {
        const AnimTrackSegment* q = held_[size_t(before)].segment;
        const bool touched = held_[size_t(before)].last == h.first - 1;
        const bool linked = (touched && linkPrevious) || (push && q->getFrameEnd() >= first);
        if (linked) {
            first = std::max<int64_t>(first, q->getFrameStart() + (isPose(before) ? 1 : 0));
            place(before, q->getFrameStart(), int(first) - 1);
        } else {
            first = std::max<int64_t>(first, int64_t(q->getFrameEnd()) + 1);
        }
    }
    // A neighbour that already overlapped must not turn this segment's length negative.
    first = std::min<int64_t>(first, int64_t(h.last) + (isPose(index) ? 0 : 1));
    place(index, int(first), h.last);
    return int(first - h.first);
}

int TimelineRowDrag::moveEnd(int index, int offset, const TimelineDragChoices& choices,
                             const TimelineDragScene& scene, int* value) {
    if (index < 0 || index >= count()) return 0;
    if (choices.scaleRun || value) return scaleRunEnd(index, offset, choices, scene, value);
    const Held& h = held_[size_t(index)];
    // The pointer holds the edge after the last frame.
    const int64_t pointer = truncated(double(h.last) + 1 + offset);
    int64_t last = int64_t(snapped(choices, scene, int(pointer))) - 1;
    last = std::max<int64_t>(last, int64_t(h.first) - 1);
    if (scene.clamp) last = std::min<int64_t>(last, int64_t(scene.frameEnd) - 1);
    if (nearMarker(pointer, choices, scene)) last = scene.current;
    if (isPose(index)) last = std::max<int64_t>(last, h.first);
    return edgeEnd(index, last, choices.linkNext, choices.push);
}

int TimelineRowDrag::setEnd(int index, int frame) {
    if (index < 0 || index >= count()) return 0;
    const Held& h = held_[size_t(index)];
    edgeEnd(index, std::max(frame, h.first), true, true);
    return held_[size_t(index)].segment->getFrameEnd();
}

int TimelineRowDrag::edgeEnd(int index, long long wanted, bool linkNext, bool push) {
    const Held& h = held_[size_t(index)];
    int64_t last = wanted;
    const int after = index + 1;
    if (after < count()) {
        const AnimTrackSegment* n = held_[size_t(after)].segment;
        const int nLast = n->getFrameEnd();
        const bool touched = held_[size_t(after)].first == h.last + 1;
        const bool linked = (touched && linkNext) || (push && n->getFrameStart() <= last);
        if (linked) {
            last = std::min<int64_t>(last, int64_t(nLast) - (isPose(after) ? 1 : 0));
            place(after, int(last) + 1, nLast);
        } else {
            last = std::min<int64_t>(last, int64_t(n->getFrameStart()) - 1);
        }
    }
    last = std::max<int64_t>(last, int64_t(h.first) - (isPose(index) ? 0 : 1));
    place(index, h.first, int(last));
    return int(last - h.last);
}

// ------------------------------------------------------------------------ scaling a run

void TimelineRowDrag::scaleRun(int fi, int li, int fixed, double scale, int& newFirst,
                               int& newLast) {
    // Within the run the first segment and the selected ones scale, each from its held frames;
    // segments that touched keep touching.
    newFirst = newLast = 0;
    int previous = -1;
    for (int k = fi; k <= li; ++k) {
        if (k != fi && !selected(k)) continue;
        const Held& h = held_[size_t(k)];
        int first = truncated(fixed + (h.first - fixed) * scale);
        int last = truncated(fixed + (h.last - fixed) * scale);
        if (previous >= 0 && held_[size_t(previous)].last == h.first - 1) first = newLast + 1;
        last = std::max(last, first);
        place(k, first, last);
        if (previous < 0) newFirst = first;
        previous = k;
        newLast = last;
    }
}

int TimelineRowDrag::scaleRunStart(int index, int offset, const TimelineDragChoices& choices,
                                   const TimelineDragScene& scene, int* value) {
    int fi = 0, li = 0;
    findRun(index, fi, li);
    const int a0 = held_[size_t(fi)].first, a1 = held_[size_t(li)].last;
    const int length = std::max(1, a1 - a0 + 1);
    const int before = fi - 1;

    // 1. The new first frame, and the scale it makes.
    int64_t x = snapped(choices, scene, truncated(double(a0) + offset));
    const int64_t lowest = before >= 0 ? int64_t(held_[size_t(before)].first) + 1
                                       : (scene.clamp ? scene.frameStart : 0);
    const int64_t highest = int64_t(a1) - (li - fi) - 1;
    x = std::min<int64_t>(std::max<int64_t>(x, lowest), highest);
    double scale = double(a1 - x + 1) / length;
    if (answerOrTakeScale(value, scale, double(a1 - highest + 1) / length,
                          double(a1 - lowest + 1) / length))
        return 0;

    // 2. The run scaled toward its fixed last frame; 3. the segment before it keeps its first
    // frame and ends before the run when it touched it or the run now reaches into it.
    int newFirst = 0, newLast = 0;
    scaleRun(fi, li, a1, scale, newFirst, newLast);
    if (before >= 0) {
        const Held& p = held_[size_t(before)];
        const bool touched = p.last == a0 - 1;
        place(before, p.first, touched ? newFirst - 1 : std::min(p.last, newFirst - 1));
    }
    return newFirst - a0;
}

int TimelineRowDrag::scaleRunEnd(int index, int offset, const TimelineDragChoices& choices,
                                 const TimelineDragScene& scene, int* value) {
    int fi = 0, li = 0;
    findRun(index, fi, li);
    const int a0 = held_[size_t(fi)].first, a1 = held_[size_t(li)].last;
    const int length = std::max(1, a1 - a0 + 1);
    const int after = li + 1 < count() ? li + 1 : -1;

    // 1. The new last frame, and the scale it makes.
    const int64_t edge = snapped(choices, scene, truncated(double(a1) + 1 + offset));
    int64_t x = edge - 1;
    const int64_t highest = after >= 0   ? int64_t(held_[size_t(after)].last) - 1
                            : scene.clamp ? int64_t(scene.frameEnd) - 1
                                          : kFarFrame;
    const int64_t lowest = int64_t(a0) + (li - fi) + 1;
    x = std::max<int64_t>(std::min<int64_t>(x, highest), lowest);
    double scale = double(x - a0 + 1) / length;
    if (answerOrTakeScale(value, scale, double(lowest - a0 + 1) / length,
                          double(highest - a0 + 1) / length))
        return 0;

    // 2. The run scaled away from its fixed first frame; 3. the segment after it keeps its last
    // frame and starts after the run when it touched it, or the run now reaches past its start.
    int newFirst = 0, newLast = 0;
    scaleRun(fi, li, a0, scale, newFirst, newLast);
    if (after >= 0) {
        const Held& n = held_[size_t(after)];
        const bool touched = n.first == a1 + 1;
        place(after, touched ? newLast + 1 : std::max(n.first, newLast + 1), n.last);
    }
    return newLast - a1;
}

// ------------------------------------------------------------------------ moving a run

int TimelineRowDrag::moveRun(int index, int offset, const TimelineDragChoices& choices,
                             const TimelineDragScene& scene, int* value) {
    if (index < 0 || index >= count()) return 0;
    int fi = 0, li = 0;
    findRun(index, fi, li);
    const int a0 = held_[size_t(fi)].first, a1 = held_[size_t(li)].last;
    const int before = fi - 1;
    const int after = li + 1 < count() ? li + 1 : -1;
    const Held& d = held_[size_t(index)];

    // 1. The offset the dragged edge asks for: the leading edge snaps (the first frame going
    // left, the edge after the last frame going right).
    int64_t wanted = 0;
    if (offset < 0) {
        wanted = int64_t(snapped(choices, scene, truncated(double(d.first) + offset))) - d.first;
    } else {
        const int edge = snapped(choices, scene, truncated(double(d.last) + 1 + offset));
        wanted = int64_t(edge) - 1 - d.last;
    }
    // The free offset keeps to the scene's frames only.
    int64_t low = int64_t(scene.clamp ? scene.frameStart : 0) - a0;
    int64_t high = scene.clamp ? int64_t(scene.frameEnd) - 1 - a1 : kFarFrame - a1;
    const int64_t freeOffset = std::clamp(wanted, low, std::max(low, high));
    // The bounded offset keeps to the neighbours too, squeezed to their least when linked.
    const bool linkBefore = choices.linkPrevious && before >= 0 &&
                            held_[size_t(before)].last == a0 - 1;
    const bool linkAfter = choices.linkNext && after >= 0 && held_[size_t(after)].first == a1 + 1;
    if (before >= 0) {
        const Held& p = held_[size_t(before)];
        const int64_t least = (linkBefore ? p.first : p.last) + (isPose(before) ? 1 : 0);
        low = std::max(low, least - a0);
    }
    if (after >= 0) {
        const Held& n = held_[size_t(after)];
        const int64_t most = (linkAfter ? n.last : n.first) - (isPose(after) ? 1 : 0);
        high = std::min(high, most - a1);
    }
    // A run that already stood past a limit is not pushed by it.
    low = std::min<int64_t>(low, 0);
    high = std::max<int64_t>(high, 0);
    const int64_t bounded = std::clamp(freeOffset, low, high);

    // 2-3. The offset applied: the agreed one, the free one (a free move, or a jump over a
    // neighbour into free space inside the row), else the bounded one.
    std::vector<int> linked;
    if (linkBefore) linked.push_back(before);
    if (linkAfter) linked.push_back(after);
    int64_t applied = bounded;
    bool jump = false;
    if (value) {
        if (*value == kNoValue) {
            *value = int(bounded);
            return 0;
        }
        applied = std::clamp<int64_t>(*value, low, high);
    } else if (choices.freeMove) {
        applied = freeOffset;
        overlap_ = !rangeFree(int(a0 + applied), int(a1 + applied), fi, li, linked);
    } else if (freeOffset != bounded) {
        const bool leftOfRow = freeOffset < 0 && fi == 0;
        const bool rightOfRow = freeOffset > 0 && li == count() - 1;
        if (!leftOfRow && !rightOfRow &&
            rangeFree(int(a0 + freeOffset), int(a1 + freeOffset), fi, li, linked)) {
            applied = freeOffset;
            jump = true;
        }
    }

    // 4. The run moves, each segment keeping its length; 5. linked neighbours follow it, unless
    // it jumped (they keep their frames; the drop sorts the row).
    for (int k = fi; k <= li; ++k)
        place(k, int(held_[size_t(k)].first + applied), int(held_[size_t(k)].last + applied));
    if (!jump) {
        if (linkBefore) place(before, held_[size_t(before)].first, int(a0 + applied) - 1);
        if (linkAfter) place(after, int(a1 + applied) + 1, held_[size_t(after)].last);
    }
    return int(applied);
}

// ------------------------------------------------------------------------ the drop

void TimelineRowDrag::sortByFrames() {
    // Insertion sort: stable, so segments on one frame (empty transitions) keep their order.
    for (int i = 1; i < track_.getSegmentCount(); ++i) {
        const int start = track_.getSegment(i)->getFrameStart();
        int j = i;
        while (j > 0 && track_.getSegment(j - 1)->getFrameStart() > start)
            --j;
        if (j != i) track_.insertSegmentAt(track_.takeSegmentAt(i), j);
    }
}

bool TimelineRowDrag::hasSelectedEndTransition() const {
    const int n = track_.getSegmentCount();
    const auto selectedTransition = [this](int i) {
        const AnimTrackSegment* s = track_.getSegment(i);
        return s && s->isTransition() && s->isSelected();
    };
    return n >= 3 && (selectedTransition(0) || selectedTransition(n - 1));
}

void TimelineRowDrag::relocateEndTransitions() {
    const auto isPoseAt = [this](int i) {
        const AnimTrackSegment* s = track_.getSegment(i);
        return s && !s->isTransition();
    };
    const auto relocate = [&](int from) {
        const int n = track_.getSegmentCount();
        AnimTrackSegment* moved = track_.getSegment(from);
        if (n < 3 || !moved || !moved->isTransition() || !moved->isSelected()) return;
        for (int i = 0; i + 1 < n; ++i) {
            if (i == from || i + 1 == from || !isPoseAt(i) || !isPoseAt(i + 1)) continue;
            const AnimTrackSegment* beforeIt = track_.getSegment(i);
            const AnimTrackSegment* afterIt = track_.getSegment(i + 1);
            moved->setFrameStart(beforeIt->getFrameEnd());
            moved->setDuration(std::max(0, afterIt->getFrameStart() - moved->getFrameStart()));
            moved->setNeedsUpdate(true);
            const int target = track_.indexOfSegment(afterIt);
            track_.insertSegmentAt(track_.takeSegmentAt(from), from < target ? target - 1 : target);
            return;
        }
    };
    if (track_.getSegmentCount() >= 3) relocate(0);
    if (track_.getSegmentCount() >= 3) relocate(track_.getSegmentCount() - 1);
}

int TimelineRowDrag::leaveCopies(const std::vector<int>& indices, bool keepDescription) {
    int made = 0;
    for (int index : indices) {
        if (index < 0 || index >= count()) continue;
        const Held& h = held_[size_t(index)];
        // A copy goes only where nothing stands now: a run moved onto part of its own frames
        // leaves none.
        bool free = true;
        for (const AnimTrackSegment* s : track_.getSegments())
            free = free && !(s->getFrameStart() <= h.last && s->getFrameEnd() >= h.first);
        if (!free) continue;
        PtrArray<DAGNode*> elements, cameras;
        const int at = track_.insertSegment(
            elements, cameras,
            h.segment->isTransition() ? AnimTrack::kTransitionKind : AnimTrack::kPoseKind, h.first,
            h.last);
        AnimTrackSegment* copy = track_.getSegment(at);
        if (!copy) continue;
        copy->setupFrom(track_.getTrackType(), *h.segment);
        copy->setFrameStart(h.first);
        copy->setDuration(std::max(0, h.last - h.first + 1));
        copy->setSelected(false);
        copy->setCurrent(false);
        if (!keepDescription) copy->setDescription("");
        copy->setNeedsUpdate(true);
        ++made;
    }
    if (made > 0) sortByFrames();
    return made;
}
