#pragma once
// A timeline of real rows and bars whose drags go through the track manager in frames, as the
// panel hands them on once it has turned its pointer into frames (managers/timeline_pixels.h):
// a step is the offset in frames of the dragged edge, with the drag's choices (snapping, linked
// neighbours, a scaled run) and the marker's catching range of a pointer that stands on a frame's
// left edge (the frame before and the frame itself).

#include <memory>
#include <string>

#include "animation/anim_globals.h"
#include "animation/anim_track_segment.h"
#include "animation/current_scene_animation.h"
#include "animation/timeline_controls.h"
#include "tests/animation/track_fixture.h"

namespace segment_timeline_fixture {

// The choices of a drag, as the panel reads them from the modifier keys.
struct DragChoices {
    bool snap = false;
    bool link = false;
    bool scaleRun = false;
    int markerBefore = -1;
    int markerAfter = 0;

    OrvikTrackManager::SegmentDragArgs args(int frames) const {
        OrvikTrackManager::SegmentDragArgs out;
        out.offset = frames;
        out.snap = snap;
        out.linkPrevious = out.linkNext = link;
        out.scaleRun = scaleRun;
        out.markerBefore = markerBefore;
        out.markerAfter = markerAfter;
        return out;
    }
};

class SegmentTimelineTest : public TrackSceneTest {
  protected:
    SegmentTimelineTest() : previewService_(preview) { preview.scene = &scene; }

    // A track per layout text ("0-9 10-19t 20-29": frames, t for a transition), with its row.
    AnimTrack* addRow(const char* name, const std::string& layout,
                      int type = AnimTrack::kObjectTrack) {
        AnimTrack* t = trackWithNode(name, {}, type);
        size_t at = 0;
        while (at < layout.size()) {
            size_t end = layout.find(' ', at);
            if (end == std::string::npos) end = layout.size();
            const std::string item = layout.substr(at, end - at);
            const size_t dash = item.find('-', 1);
            const int first = std::stoi(item.substr(0, dash));
            const int last = std::stoi(item.substr(dash + 1));
            addSegment(*t, first, last, item.back() == 't');
            at = end + 1;
        }
        if (!timeline) {
            timeline = std::make_unique<OrvikMultiTrackControl>(manager);
            manager.setTimeline(timeline.get());
        }
        timeline->addTrackRow(t, -1, false);
        return t;
    }
    OrvikTrackControl* row(int r) { return manager.getTrackControl(r); }
    OrvikTrackSegmentControl* bar(int r, int s) { return row(r)->getSegmentControlAt(s); }
    // The row's segments as "first-last" (t for a transition), in the track's order; a '!'
    // marks a bar that does not show the track's segment at its place.
    std::string layout(int r) {
        std::string out;
        const AnimTrack* t = row(r)->getTrack();
        for (int i = 0; i < t->getSegmentCount(); ++i) {
            const AnimTrackSegment* s = t->getSegment(i);
            if (!out.empty()) out += ' ';
            out += std::to_string(s->getFrameStart()) + "-" + std::to_string(s->getFrameEnd());
            if (s->isTransition()) out += 't';
            const OrvikTrackSegmentControl* c = bar(r, i);
            if (!c || c->getSegment() != s) out += '!';
        }
        if (row(r)->getSegmentControlCount() != t->getSegmentCount()) out += " (bars differ)";
        return out;
    }
    // The drag's beginning on the bar with its kind (1 left edge, 2 right edge, 3 move), a step
    // of the given frames from there, and its end.
    void press(OrvikTrackSegmentControl* c, int kind, bool multiRow = false) {
        manager.beginSegmentDrag(c, kind, multiRow);
    }
    void moveBy(OrvikTrackSegmentControl* c, int frames, bool multiRow = false) {
        manager.dragSegments(c, choices.args(frames), multiRow);
    }
    void release(OrvikTrackSegmentControl* c, bool multiRow = false) {
        manager.finishSegmentDrag(c, multiRow);
    }
    void dragBy(OrvikTrackSegmentControl* c, int kind, int frames, bool multiRow = false) {
        press(c, kind, multiRow);
        moveBy(c, frames, multiRow);
        release(c, multiRow);
    }
    void select(int r, std::initializer_list<int> bars) {
        for (int s : bars)
            bar(r, s)->setSelected(true);
    }

    TrackServices preview;
    ScopedService<AnimationServices> previewService_;
    OrvikTrackManager manager;
    DragChoices choices;
    std::unique_ptr<OrvikMultiTrackControl> timeline;
};

}  // namespace segment_timeline_fixture
