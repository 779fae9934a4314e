// The timeline's drags of segment bars: snapping, the edges of one segment, the scaling of a
// selected run by its edge, moving a selected run with its neighbours, and the rows of a
// multi-row drag agreeing on one offset.
//
// Everything here is in frames: the panel turns its pointer into an offset in frames, and the
// marker's catching distance and the snapping distance into frames (managers/timeline_pixels.h).

#include "managers/timeline_segment_drags.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "animation/anim_globals.h"
#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "animation/timeline_controls.h"

namespace {

// The scene's frame ranges a drag keeps to, and the current frame.
struct SceneFrames {
    int frameStart = 0;
    int frameEnd = 100;
    int workStart = 0;
    int workEnd = 100;
    int current = 0;
};

SceneFrames sceneFrames() {
    SceneFrames out;
    if (const AnimGlobals* g = getSceneAnimGlobals()) {
        out.frameStart = g->getFrameStart();
        out.frameEnd = g->getFrameEnd();
        out.workStart = g->getWorkFrameStart();
        out.workEnd = g->getWorkFrameEnd();
        const double current = g->getCurrFrame();
        out.current = std::isfinite(current) ? int(std::clamp(current, -1e9, 1e9)) : 0;
    }
    return out;
}

// A computed frame or scale as an int, truncated toward zero; far values stop inside the range.
int truncated(double value) {
    return int(std::clamp(value, double(INT32_MIN / 2), double(INT32_MAX / 2)));
}

// A scale handed over between rows (in units of 1/kScaleUnit), kept within least..most so that
// this row's run and neighbours keep their frames.
double givenScale(int value, double least, double most) {
    return std::clamp(double(value) / TimelineSegmentDrags::kScaleUnit, least, std::max(least, most));
}

bool isPoseSegment(const AnimTrackSegment* segment) {
    return segment && !segment->isTransition();
}

// True when the current frame is within the marker's catching distance of the frame under the
// pointer.
bool nearMarker(int64_t pointerFrame, const TimelineSegmentDrags::Args& args,
                const SceneFrames& f) {
    return f.current >= pointerFrame + args.markerBefore &&
           f.current <= pointerFrame + args.markerAfter;
}

// The bar shows first..last; its segment takes them too unless the bar leaves a copy behind.
void placeControl(OrvikTrackSegmentControl& control, int first, int last) {
    AnimTrackSegment* segment = control.getSegment();
    if (!segment) return;
    OrvikTrackSegmentControl::DragState& drag = control.drag();
    drag.shownFirst = first;
    drag.shownLast = last;
    if (drag.copy) {
        drag.changed = drag.changed || first != drag.start || last != drag.end;
        control.redraw();
        return;
    }
    const int duration = std::max(0, last - first + 1);
    if (segment->getFrameStart() != first || segment->getDuration() != duration) {
        segment->setFrameStart(first);
        segment->setDuration(duration);
        drag.changed = true;
    }
    control.redraw();
}

// The frames a neighbour had when the drag began: its drag range while dragging, its present
// frames for the rows' setters (no drag).
int neighbourStart(const OrvikTrackSegmentControl& c, bool explicitFrame) {
    return explicitFrame ? c.getSegment()->getFrameStart() : c.drag().start;
}
int neighbourEnd(const OrvikTrackSegmentControl& c, bool explicitFrame) {
    return explicitFrame ? c.getSegment()->getFrameEnd() : c.drag().end;
}

OrvikTrackSegmentControl* barWithSegment(const OrvikTrackControl& row, int index) {
    OrvikTrackSegmentControl* c = row.getSegmentControlAt(index);
    return c && c->getSegment() ? c : nullptr;
}

// The run a drag of the bar works on: the row's selected bars from first to last, or the bar
// alone when it is not selected.
void findRun(const OrvikTrackControl& row, const OrvikTrackSegmentControl& control, int& first,
             int& last) {
    first = row.findFirstSelected();
    last = row.findLastSelected();
    if (!control.isSelected() || first < 0) first = last = row.indexOfSegmentControl(&control);
}

// The run a scaling drag works on, with its frames at mouse-down.
struct ScaledRun {
    int firstIndex = 0, lastIndex = 0;
    int a0 = 0, a1 = 0;  // its first and last frame
    int length = 1;
};

bool locateScaledRun(const OrvikTrackControl& row, const OrvikTrackSegmentControl& control,
                     ScaledRun& run) {
    findRun(row, control, run.firstIndex, run.lastIndex);
    OrvikTrackSegmentControl* first = row.getSegmentControlAt(run.firstIndex);
    OrvikTrackSegmentControl* last = row.getSegmentControlAt(run.lastIndex);
    if (!first || !last) return false;
    run.a0 = first->drag().start;
    run.a1 = last->drag().end;
    run.length = std::max(1, run.a1 - run.a0 + 1);
    return true;
}

// With a value slot, a drag over several rows first asks each row's scale (answered here:
// true, nothing moves), then hands every row the least one, kept within least..most.
bool answerOrTakeScale(int* value, double& scale, double least, double most) {
    if (!value) return false;
    if (*value == TimelineSegmentDrags::Args::kNoValue) {
        *value = truncated(scale * TimelineSegmentDrags::kScaleUnit);
        return true;
    }
    scale = givenScale(*value, least, most);
    return false;
}

// Each selected segment of the run scaled about the fixed frame; touching segments keep
// touching. Gives the first and last frame the run takes now.
void scaleRunBars(const OrvikTrackControl& row, const ScaledRun& run, int fixed, double scale,
                  int& newFirst, int& newLast) {
    const OrvikTrackSegmentControl* previous = nullptr;
    newFirst = newLast = 0;
    for (int k = run.firstIndex; k <= run.lastIndex; ++k) {
        OrvikTrackSegmentControl* c = row.getSegmentControlAt(k);
        if (!c->getSegment() || (k != run.firstIndex && !c->isSelected())) continue;
        const int s0 = c->drag().start, e0 = c->drag().end;
        int first = truncated(fixed + (s0 - fixed) * scale);
        int last = truncated(fixed + (e0 - fixed) * scale);
        if (previous && previous->drag().end == s0 - 1) first = newLast + 1;
        last = std::max(last, first);
        placeControl(*c, first, last);
        if (!previous) newFirst = first;
        previous = c;
        newLast = last;
    }
}

// When a bar of a multi-row drag overlaps, every freely moving bar shows the overlap.
void markOverlapsOfFreeMoves(OrvikMultiTrackControl& timeline) {
    bool overlap = false;
    for (int r = 0; r < timeline.getRowCount() && !overlap; ++r) {
        const OrvikTrackControl* row = timeline.getRow(r);
        for (int i = 0; i < row->getSegmentControlCount() && !overlap; ++i)
            overlap = row->getSegmentControlAt(i)->drag().overlap;
    }
    if (!overlap) return;
    for (int r = 0; r < timeline.getRowCount(); ++r) {
        OrvikTrackControl* row = timeline.getRow(r);
        for (int i = 0; i < row->getSegmentControlCount(); ++i) {
            OrvikTrackSegmentControl* c = row->getSegmentControlAt(i);
            if (c->drag().freeMove) c->drag().overlap = true;
        }
        row->redraw();
    }
}

}  // namespace

// ------------------------------------------------------------------------ snapping

OrvikMultiTrackControl* TimelineSegmentDrags::timeline() const {
    return tracks_.getTimeline();
}

void TimelineSegmentDrags::buildSnapFrames(int frame, bool withFrame, bool skipSelected,
                                           const OrvikTrackSegmentControl* excluded) {
    snapFrames_.clear();
    OrvikMultiTrackControl* rows = timeline();
    if (!rows) return;
    const SceneFrames f = sceneFrames();
    if (withFrame) {
        snapFrames_.append(frame);
    } else {
        snapFrames_.append(f.workStart);
        snapFrames_.append(f.workEnd);
    }
    snapFrames_.append(f.frameStart);
    snapFrames_.append(f.frameEnd);
    auto appendNew = [&](int value) {
        if (snapFrames_.count() == 0 || snapFrames_[snapFrames_.count() - 1] != value)
            snapFrames_.append(value);
    };
    for (int r = 0; r < rows->getRowCount(); ++r) {
        const OrvikTrackControl* row = rows->getRow(r);
        const int count = row->getSegmentControlCount();
        for (int i = 0; i < count; ++i) {
            const OrvikTrackSegmentControl* c = row->getSegmentControlAt(i);
            const OrvikTrackSegmentControl* p = row->getSegmentControlAt(i - 1);
            if (c == excluded || !c->getSegment()) continue;
            if (skipSelected && (c->isSelected() || (p && p->isSelected()))) continue;
            appendNew(c->getSegment()->getFrameStart());
        }
        const OrvikTrackSegmentControl* lastBar = row->getSegmentControlAt(count - 1);
        if (lastBar && lastBar->getSegment() && !(skipSelected && lastBar->isSelected()))
            appendNew(lastBar->getSegment()->getFrameEnd() + 1);
    }
}

int TimelineSegmentDrags::snapFrame(int frame, int tolerance) const {
    int best = frame;
    int64_t bestDistance = tolerance;
    for (int value : snapFrames_) {
        const int64_t distance = std::llabs(int64_t(value) - frame);
        if (distance < bestDistance) {
            best = value;
            bestDistance = distance;
        }
        if (distance == 0) break;
    }
    return best;
}

// ------------------------------------------------------------------------ the drag's steps

void TimelineSegmentDrags::prepareSegmentDrag() {
    if (!timeline()) return;
    for (int r = 0; r < timeline()->getRowCount(); ++r) {
        const OrvikTrackControl* row = timeline()->getRow(r);
        for (int i = 0; i < row->getSegmentControlCount(); ++i)
            row->getSegmentControlAt(i)->commitLabelEdit();
    }
}

int TimelineSegmentDrags::beginSegmentDrag(OrvikTrackSegmentControl* control, int kind,
                                           bool multiRow) {
    dragMode_ = kind;
    if (!control) return 0;
    OrvikTrackControl* home = tracks_.findRowOfSegment(control, nullptr);
    prepareSegmentDrag();
    // Every bar remembers its frames when the drag begins: the limits and links of the drag are
    // measured from them, and nothing has changed yet.
    for (int r = 0; timeline() && r < timeline()->getRowCount(); ++r) {
        const OrvikTrackControl* row = timeline()->getRow(r);
        for (int i = 0; i < row->getSegmentControlCount(); ++i) {
            OrvikTrackSegmentControl* c = row->getSegmentControlAt(i);
            c->resetDragRange();
            c->drag().changed = false;
            c->drag().overlap = false;
        }
    }
    control->drag().kind = kind;
    if (isMultiRowDrag(multiRow) && timeline()) {
        for (int r = 0; r < timeline()->getRowCount(); ++r) {
            OrvikTrackControl* row = timeline()->getRow(r);
            if (row == home || !row->isSelected()) continue;
            if (OrvikTrackSegmentControl* first =
                    row->getSegmentControlAt(row->findFirstSelected()))
                first->drag().kind = kind;
        }
    }
    return 0;
}

void TimelineSegmentDrags::applyDragStep(OrvikTrackSegmentControl& control, Args args,
                                      int* value) {
    args.value = value;
    const OrvikTrackSegmentControl::DragState& d = control.drag();
    if (d.kind == kMove) moveSegments(&control, args);
    if (d.kind == kStartEdge) moveSegmentStart(&control, d.start, d.end, args, args.scaleRun);
    if (d.kind == kEndEdge) moveSegmentEnd(&control, d.start, d.end, args, args.scaleRun);
}

int TimelineSegmentDrags::dragSegments(OrvikTrackSegmentControl* control, const Args& args,
                                    bool multiRow) {
    if (!control) return 0;
    OrvikTrackControl* home = tracks_.findRowOfSegment(control, nullptr);
    if (!isMultiRowDrag(multiRow) || !timeline()) {
        applyDragStep(*control, args, nullptr);
        return 0;
    }
    PtrArray<OrvikTrackSegmentControl*> movers;
    movers.append(control);
    if (control->isSelected()) {
        for (int r = 0; r < timeline()->getRowCount(); ++r) {
            OrvikTrackControl* row = timeline()->getRow(r);
            if (row == home || !row->isSelected()) continue;
            if (OrvikTrackSegmentControl* first =
                    row->getSegmentControlAt(row->findFirstSelected()))
                movers.append(first);
        }
    }
    // Moves and scaled runs agree: each row reports what it would apply, and the one nearest to
    // zero suits every row. A lone edge goes its own way.
    const bool agree = multiRow && (control->drag().kind == kMove || args.scaleRun);
    bool reported = false;
    int agreed = 0;
    for (OrvikTrackSegmentControl* mover : movers) {
        if (!agree) break;
        int value = Args::kNoValue;
        applyDragStep(*mover, args, &value);
        if (value == Args::kNoValue) continue;
        if (!reported || std::abs(value) < std::abs(agreed)) agreed = value;
        reported = true;
    }
    for (OrvikTrackSegmentControl* mover : movers) {
        int value = reported ? agreed : 0;
        applyDragStep(*mover, args, agree ? &value : nullptr);
    }
    if (multiRow) markOverlapsOfFreeMoves(*timeline());
    return 0;
}

// ------------------------------------------------------------------------ edges

int TimelineSegmentDrags::moveSegmentStart(OrvikTrackSegmentControl* control, int startFrame,
                                        int endFrame, const Args& args, bool scaleRun) {
    OrvikTrackControl* row = control ? tracks_.findRowOfSegment(control, nullptr) : nullptr;
    AnimTrackSegment* segment = control ? control->getSegment() : nullptr;
    if (!row || !segment) return -1;
    if (scaleRun || args.value) return scaleRunStart(*row, *control, args);
    const SceneFrames f = sceneFrames();
    const int index = row->indexOfSegmentControl(control);
    OrvikTrackSegmentControl* before = barWithSegment(*row, index - 1);
    const bool touched = before && neighbourEnd(*before, args.hasFrame) == startFrame - 1;

    // 1-2. The new first frame and its limits.
    if (!control->drag().copy) segment->setFrameStart(startFrame);
    const int64_t pointer = truncated(double(startFrame) + args.offset);
    int64_t first = args.hasFrame ? args.frame : pointer;
    if (args.snap) first = snapFrame(int(first), args.snapTolerance);
    if (!args.hasFrame) {
        if (nearMarker(pointer, args, f)) first = f.current;
        first = std::min<int64_t>(first, int64_t(endFrame) + 1);
        first = std::max<int64_t>(first, tracks_.isFrameClampOn() ? f.frameStart : 0);
        if (isPoseSegment(segment)) first = std::min<int64_t>(first, endFrame);
    } else {
        first = std::min<int64_t>(first, endFrame);
    }

    // 3. The segment before follows when linked, else it bounds the edge.
    if (before) {
        AnimTrackSegment* q = before->getSegment();
        const bool linked =
            (touched && args.linkPrevious) || (args.push && q->getFrameEnd() >= first);
        if (linked) {
            first = std::max<int64_t>(first, q->getFrameStart() + (isPoseSegment(q) ? 1 : 0));
            placeControl(*before, q->getFrameStart(), int(first) - 1);
        } else {
            first = std::max<int64_t>(first, int64_t(q->getFrameEnd()) + 1);
        }
    }
    // A neighbour that already overlapped must not turn this segment's length negative.
    first = std::min<int64_t>(first, int64_t(endFrame) + (isPoseSegment(segment) ? 0 : 1));

    // 4.
    placeControl(*control, int(first), endFrame);
    return 0;
}

int TimelineSegmentDrags::moveSegmentEnd(OrvikTrackSegmentControl* control, int startFrame,
                                      int endFrame, const Args& args, bool scaleRun) {
    OrvikTrackControl* row = control ? tracks_.findRowOfSegment(control, nullptr) : nullptr;
    AnimTrackSegment* segment = control ? control->getSegment() : nullptr;
    if (!row || !segment) return -1;
    if (scaleRun || args.value) return scaleRunEnd(*row, *control, args);
    const SceneFrames f = sceneFrames();
    const int index = row->indexOfSegmentControl(control);
    OrvikTrackSegmentControl* after = barWithSegment(*row, index + 1);
    const bool touched = after && neighbourStart(*after, args.hasFrame) == endFrame + 1;

    if (!control->drag().copy) {
        segment->setFrameStart(startFrame);
        segment->setDuration(std::max(0, endFrame - startFrame + 1));
    }
    // The pointer holds the edge after the last frame.
    const int64_t pointer = truncated(double(endFrame) + 1 + args.offset);
    int64_t last = args.frame;
    if (!args.hasFrame) {
        int edge = int(pointer);
        if (args.snap) edge = snapFrame(edge, args.snapTolerance);
        last = int64_t(edge) - 1;
        last = std::max<int64_t>(last, int64_t(startFrame) - 1);
        if (tracks_.isFrameClampOn()) last = std::min<int64_t>(last, int64_t(f.frameEnd) - 1);
        if (nearMarker(pointer, args, f)) last = f.current;
        if (isPoseSegment(segment)) last = std::max<int64_t>(last, startFrame);
    } else {
        last = std::max<int64_t>(last, startFrame);
    }

    // The segment after follows when linked, else it bounds the edge.
    if (after) {
        AnimTrackSegment* n = after->getSegment();
        const int nLast = n->getFrameEnd();
        const bool linked = (touched && args.linkNext) || (args.push && n->getFrameStart() <= last);
        if (linked) {
            last = std::min<int64_t>(last, int64_t(nLast) - (isPoseSegment(n) ? 1 : 0));
            placeControl(*after, int(last) + 1, nLast);
        } else {
            last = std::min<int64_t>(last, int64_t(n->getFrameStart()) - 1);
        }
    }
    last = std::max<int64_t>(last, int64_t(startFrame) - (isPoseSegment(segment) ? 0 : 1));
    placeControl(*control, startFrame, int(last));
    return 0;
}

// ------------------------------------------------------------------------ scaling a run

int TimelineSegmentDrags::scaleRunStart(OrvikTrackControl& row, OrvikTrackSegmentControl& control,
                                     const Args& args) {
    const SceneFrames f = sceneFrames();
    ScaledRun run;
    if (!locateScaledRun(row, control, run)) return -1;
    OrvikTrackSegmentControl* before = barWithSegment(row, run.firstIndex - 1);

    // 1. The new first frame, and the scale it makes.
    int64_t x = truncated(double(run.a0) + args.offset);
    if (args.snap) x = snapFrame(int(x), args.snapTolerance);
    const int64_t lowest = before ? int64_t(before->getSegment()->getFrameStart()) + 1
                                  : (tracks_.isFrameClampOn() ? f.frameStart : 0);
    const int64_t highest = int64_t(run.a1) - (run.lastIndex - run.firstIndex) - 1;
    x = std::min<int64_t>(std::max<int64_t>(x, lowest), highest);
    double scale = double(run.a1 - x + 1) / run.length;
    if (answerOrTakeScale(args.value, scale, double(run.a1 - highest + 1) / run.length,
                          double(run.a1 - lowest + 1) / run.length))
        return 0;

    // 2. The run scaled toward its fixed last frame.
    int newFirst = 0, newLast = 0;
    scaleRunBars(row, run, run.a1, scale, newFirst, newLast);

    // 3. The segment before the run keeps its first frame; it ends where it ended at mouse-down
    // unless it touched the run or the run now reaches into it.
    if (before) {
        const int p0 = before->drag().start, p1 = before->drag().end;
        const bool touched = p1 == run.a0 - 1;
        placeControl(*before, p0, touched ? newFirst - 1 : std::min(p1, newFirst - 1));
    }
    return 0;
}

int TimelineSegmentDrags::scaleRunEnd(OrvikTrackControl& row, OrvikTrackSegmentControl& control,
                                   const Args& args) {
    const SceneFrames f = sceneFrames();
    ScaledRun run;
    if (!locateScaledRun(row, control, run)) return -1;
    OrvikTrackSegmentControl* after = barWithSegment(row, run.lastIndex + 1);

    // 1. The new last frame, and the scale it makes.
    int64_t edge = truncated(double(run.a1) + 1 + args.offset);
    if (args.snap) edge = snapFrame(int(edge), args.snapTolerance);
    int64_t x = edge - 1;
    const int64_t highest = after         ? int64_t(after->getSegment()->getFrameEnd()) - 1
                            : tracks_.isFrameClampOn() ? int64_t(f.frameEnd) - 1
                                          : int64_t(INT32_MAX / 2);
    const int64_t lowest = int64_t(run.a0) + (run.lastIndex - run.firstIndex) + 1;
    x = std::max<int64_t>(std::min<int64_t>(x, highest), lowest);
    double scale = double(x - run.a0 + 1) / run.length;
    if (answerOrTakeScale(args.value, scale, double(lowest - run.a0 + 1) / run.length,
                          double(highest - run.a0 + 1) / run.length))
        return 0;

    // 2. The run scaled away from its fixed first frame.
    int newFirst = 0, newLast = 0;
    scaleRunBars(row, run, run.a0, scale, newFirst, newLast);

    // 3. The segment after the run keeps its last frame; it starts where it started at
    // mouse-down unless it touched the run or the run now reaches into it (it never keeps a frame
    // the run took).
    if (after) {
        const int n0 = after->drag().start, n1 = after->drag().end;
        const bool touched = n0 == run.a1 + 1;
        placeControl(*after, touched ? newLast + 1 : std::max(n0, newLast + 1), n1);
    }
    return 0;
}

// ------------------------------------------------------------------------ moving a run

int TimelineSegmentDrags::moveSegments(OrvikTrackSegmentControl* control,
                                    const Args& args) {
    OrvikTrackControl* row = control ? tracks_.findRowOfSegment(control, nullptr) : nullptr;
    if (!row || !control->getSegment()) return -1;
    const SceneFrames f = sceneFrames();
    int firstIndex = 0, lastIndex = 0;
    findRun(*row, *control, firstIndex, lastIndex);
    const int a0 = row->getSegmentControlAt(firstIndex)->drag().start;
    const int a1 = row->getSegmentControlAt(lastIndex)->drag().end;
    OrvikTrackSegmentControl* before = barWithSegment(*row, firstIndex - 1);
    OrvikTrackSegmentControl* after = barWithSegment(*row, lastIndex + 1);

    // 1. The offset the dragged edge asks for: the leading edge snaps (the first frame going
    // left, the edge after the last frame going right).
    const OrvikTrackSegmentControl::DragState& d = control->drag();
    int64_t wanted = 0;
    if (args.offset < 0) {
        int first = truncated(double(d.start) + args.offset);
        if (args.snap) first = snapFrame(first, args.snapTolerance);
        wanted = int64_t(first) - d.start;
    } else {
        int edge = truncated(double(d.end) + 1 + args.offset);
        if (args.snap) edge = snapFrame(edge, args.snapTolerance);
        wanted = int64_t(edge) - 1 - d.end;
    }
    // The free offset: the scene's frames only.
    int64_t low = int64_t(tracks_.isFrameClampOn() ? f.frameStart : 0) - a0;
    int64_t high = tracks_.isFrameClampOn() ? int64_t(f.frameEnd) - 1 - a1 : int64_t(INT32_MAX / 2) - a1;
    const int64_t freeOffset = std::clamp(wanted, low, std::max(low, high));
    // The bounded offset: the neighbours too, squeezed to their least when linked.
    const bool linkBefore = args.linkPrevious && before && before->drag().end == a0 - 1;
    const bool linkAfter = args.linkNext && after && after->drag().start == a1 + 1;
    if (before) {
        const int pose = isPoseSegment(before->getSegment()) ? 1 : 0;
        const int64_t least = (linkBefore ? before->drag().start : before->drag().end) + pose;
        low = std::max(low, least - a0);
    }
    if (after) {
        const int pose = isPoseSegment(after->getSegment()) ? 1 : 0;
        const int64_t most = (linkAfter ? after->drag().end : after->drag().start) - pose;
        high = std::min(high, most - a1);
    }
    // A run that already stood past a limit is not pushed by it.
    low = std::min<int64_t>(low, 0);
    high = std::max<int64_t>(high, 0);
    const int64_t bounded = std::clamp(freeOffset, low, high);

    // 2-3. The offset applied.
    PtrArray<OrvikTrackSegmentControl*> run, linked;
    for (int k = firstIndex; k <= lastIndex; ++k)
        run.append(row->getSegmentControlAt(k));
    if (linkBefore) linked.append(before);
    if (linkAfter) linked.append(after);
    int64_t offset = bounded;
    bool jump = false;
    if (args.value) {
        if (*args.value == Args::kNoValue) {
            *args.value = int(bounded);
            return 0;
        }
        offset = std::clamp<int64_t>(*args.value, low, high);
    } else if (d.freeMove) {
        offset = freeOffset;
        const bool overlap = !row->isRangeFree(int(a0 + offset), int(a1 + offset), run, linked);
        control->drag().overlap = overlap;
        for (OrvikTrackSegmentControl* c : run)
            c->drag().overlap = overlap;
    } else if (freeOffset != bounded) {
        // The run may jump over a neighbour into free space inside the row.
        const bool leftOfRow = freeOffset < 0 && firstIndex == 0;
        const bool rightOfRow = freeOffset > 0 && lastIndex == row->getSegmentControlCount() - 1;
        if (!leftOfRow && !rightOfRow &&
            row->isRangeFree(int(a0 + freeOffset), int(a1 + freeOffset), run, linked)) {
            offset = freeOffset;
            jump = true;
        }
    }

    // 4. The run moves, each segment keeping its length.
    for (OrvikTrackSegmentControl* c : run) {
        if (!c->getSegment()) continue;
        placeControl(*c, int(c->drag().start + offset), int(c->drag().end + offset));
    }
    // 5. The linked neighbours go back after a jump, else follow the run.
    const int newFirst = int(a0 + offset), newLast = int(a1 + offset);
    if (jump) {
        for (OrvikTrackSegmentControl* c : linked)
            placeControl(*c, c->drag().start, c->drag().end);
        row->sortSegmentControls();
    } else {
        if (linkBefore) placeControl(*before, before->drag().start, newFirst - 1);
        if (linkAfter) placeControl(*after, newLast + 1, after->drag().end);
    }
    // 6.
    row->redraw();
    if (timeline()) {
        timeline()->refreshSegmentStates();
        timeline()->redrawRows();
    }
    return 0;
}
