#pragma once
// A timeline of real rows and bars on the track manager, each row laid out from a text of frames
// ("0-9 10-19t": a pose and a transition), and the rows read back as such a text.

#include <memory>
#include <string>

#include "animation/anim_globals.h"
#include "animation/anim_track_segment.h"
#include "animation/current_scene_animation.h"
#include "tests/animation/shown_timeline.h"
#include "tests/animation/track_fixture.h"

namespace segment_timeline_fixture {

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
            timeline = std::make_unique<ShownTimeline>(manager);
            manager.setRowsShown(true);
        }
        return t;
    }
    AnimTrack* row(int r) { return manager.getRowTrack(r); }
    AnimTrackSegment* bar(int r, int s) { return row(r)->getSegment(s); }
    // The row's segments as "first-last" (t for a transition), in the track's order; a '!'
    // marks a bar that does not show the track's segment at its place.
    std::string layout(int r) {
        std::string out;
        const AnimTrack* t = row(r);
        for (int i = 0; i < t->getSegmentCount(); ++i) {
            const AnimTrackSegment* s = t->getSegment(i);
            if (!out.empty()) out += ' ';
            out += std::to_string(s->getFrameStart()) + "-" + std::to_string(s->getFrameEnd());
            if (s->isTransition()) out += 't';
            const AnimTrackSegment* c = bar(r, i);
            if (!c || c != s) out += '!';
        }
        if (row(r)->getSegmentCount() != t->getSegmentCount()) out += " (bars differ)";
        return out;
    }
    void select(int r, std::initializer_list<int> bars) {
        for (int s : bars)
            bar(r, s)->setSelected(true);
    }

    TrackServices preview;
    ScopedService<AnimationServices> previewService_;
    OrvikTrackManager manager;
    std::unique_ptr<ShownTimeline> timeline;
};

}  // namespace segment_timeline_fixture
