#pragma once
// A timeline whose bars behave as the panel's bars do during a drag: a mouse move becomes the
// edge or move operation of the bar's drag kind (1 left edge, 2 right edge, 3 move), handing the
// rows' agreed value through the event in a multi-row drag; a mouse-up of a bar that leaves a
// copy commits the copy. Rows are 1000 pixels over the visible frames 0..99 (10 per frame).

#include <memory>
#include <string>

#include "animation/anim_globals.h"
#include "animation/anim_track_segment.h"
#include "animation/current_scene_animation.h"
#include "animation/timeline_controls.h"
#include "tests/animation/track_fixture.h"

namespace segment_timeline_fixture {

// What the panel's bar knows while it is dragged: the modifier choices of the drag.
struct BarChoices {
    OrvikTrackManager* manager = nullptr;
    bool multiRow = false;
    bool snap = false;
    bool link = false;
    bool scaleRun = false;
    int mouseUps = 0;
};

class DragBar : public OrvikTrackSegmentControl {
  public:
    DragBar(AnimTrackSegment* segment, BarChoices& choices)
        : OrvikTrackSegmentControl(segment), choices_(choices) {}

    void onMouseMove(SegmentMouseEvent& event) override {
        OrvikTrackManager::SegmentDragArgs args;
        args.offsetX = event.x;
        args.snap = choices_.snap;
        args.linkPrevious = args.linkNext = choices_.link;
        const bool agreed = choices_.multiRow && (drag().kind == 3 || choices_.scaleRun);
        args.value = agreed ? &event.allowedOffset : nullptr;
        OrvikTrackManager& m = *choices_.manager;
        if (drag().kind == 3) m.moveSegments(this, args);
        if (drag().kind == 1)
            m.moveSegmentStart(this, drag().start, drag().end, args, choices_.scaleRun);
        if (drag().kind == 2)
            m.moveSegmentEnd(this, drag().start, drag().end, args, choices_.scaleRun);
    }
    void onMouseUp(SegmentMouseEvent& event) override {
        ++choices_.mouseUps;
        OrvikTrackControl* row = choices_.manager->findRowOfSegment(this, nullptr);
        if (drag().copy) choices_.manager->commitSegmentCopy(row, this, true);
        (void)event;
    }

  private:
    BarChoices& choices_;
};

class DragRow : public OrvikTrackControl {
  public:
    DragRow(AnimTrack* track, BarChoices& choices) : OrvikTrackControl(track), choices_(choices) {}

  protected:
    std::unique_ptr<OrvikTrackSegmentControl> makeSegmentControl(
        AnimTrackSegment* segment) override {
        return std::make_unique<DragBar>(segment, choices_);
    }

  private:
    BarChoices& choices_;
};

class DragTimeline : public OrvikMultiTrackControl {
  public:
    DragTimeline(OrvikTrackManager& manager, BarChoices& choices)
        : OrvikMultiTrackControl(manager), choices_(choices) {}

  protected:
    std::unique_ptr<OrvikTrackControl> makeRow(AnimTrack* track) override {
        return std::make_unique<DragRow>(track, choices_);
    }

  private:
    BarChoices& choices_;
};

class SegmentTimelineTest : public TrackSceneTest {
  protected:
    SegmentTimelineTest() : previewService_(preview) {
        preview.scene = &scene;
        choices.manager = &manager;
        AnimGlobals* g = getSceneAnimGlobals();
        g->setVisibleFrameStart(0);
        g->setVisibleFrameEnd(99);
    }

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
            timeline = std::make_unique<DragTimeline>(manager, choices);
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
    // Mouse-down on the bar with the drag kind, a move by dx pixels, and the mouse-up.
    void press(OrvikTrackSegmentControl* c, int kind, bool multiRow = false) {
        SegmentMouseEvent down;
        down.x = 500;
        manager.beginSegmentDrag(down, c, kind, false, multiRow);
    }
    void moveBy(OrvikTrackSegmentControl* c, int dx, bool multiRow = false) {
        SegmentMouseEvent move;
        move.x = 500 + dx;
        manager.dragSegments(move, c, multiRow);
    }
    void release(OrvikTrackSegmentControl* c, bool multiRow = false) {
        SegmentMouseEvent up;
        manager.finishSegmentDrag(up, c, 0, 0, multiRow);
    }
    void dragBy(OrvikTrackSegmentControl* c, int kind, int dx, bool multiRow = false) {
        choices.multiRow = multiRow;
        press(c, kind, multiRow);
        moveBy(c, dx, multiRow);
        release(c, multiRow);
    }
    void select(int r, std::initializer_list<int> bars) {
        for (int s : bars)
            bar(r, s)->setSelected(true);
    }

    TrackServices preview;
    ScopedService<AnimationServices> previewService_;
    OrvikTrackManager manager;
    BarChoices choices;
    std::unique_ptr<DragTimeline> timeline;
};

}  // namespace segment_timeline_fixture
