// One timeline row: its bars laid out at the ruler's pixels, painted, and hit.

#include "app/timeline/timeline_track_row.h"

#include <algorithm>

#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "app/timeline/timeline_multi_track.h"
#include "app/timeline/timeline_segment_bar.h"
#include "toolkit/graphics/vq_device.h"

namespace {

vqColor trackRowRgb(int r, int g, int b) {
    return vqColor(vqColor::from8Bit(uint8_t(r)), vqColor::from8Bit(uint8_t(g)),
                   vqColor::from8Bit(uint8_t(b)), vqColor::kRGB);
}

void trackRowLine(vqDevice& device, const vqColor& colour, int x0, int y0, int x1, int y1) {
    vqPen pen(1, &colour);
    pen.selectInto(&device);
    device.moveTo(x0, y0);
    device.lineTo(x1, y1);
    pen.deselect();
}

constexpr int kRowTrackLocked = 0, kRowTrackDisabled = 2;
constexpr const char* kRowDisabledCameraText =
    "The camera track is disabled because the 'Use Comp Camera' feature is turned on.";

}  // namespace

TimelineTrackRow::TimelineTrackRow(AnimTrack* track, TimelineMultiTrack& owner)
    : OrvikTrackControl(track), owner_(owner) {}

std::unique_ptr<OrvikTrackSegmentControl> TimelineTrackRow::makeSegmentControl(
    AnimTrackSegment* segment) {
    auto bar = std::make_unique<TimelineSegmentBar>(segment, *this);
    bar->setPose(segment && !segment->isTransition());
    return bar;
}

TimelineSegmentBar* TimelineTrackRow::getBar(int index) const {
    return static_cast<TimelineSegmentBar*>(getSegmentControlAt(index));
}

void TimelineTrackRow::layoutBars(const TimelinePixels& pixels) {
    for (int i = 0; i < getSegmentControlCount(); ++i) {
        TimelineSegmentBar* bar = getBar(i);
        const AnimTrackSegment* segment = bar->getSegment();
        if (!segment) continue;
        const int first = segment->getFrameStart();
        bar->setPose(!segment->isTransition());
        bar->setRect(timelineBarRect(pixels, first, first + segment->getDuration() - 1, kRowHeight));
    }
}

void TimelineTrackRow::redraw() {
    owner_.redrawRows();
}

void TimelineTrackRow::paint(vqDevice& device, const vqRect& row, int barsLeft) const {
    const AnimTrack* track = getTrack();
    const int lock = track ? track->getLockState() : kRowTrackLocked;
    // A row whose segment or track is selected shows a sunken face.
    const bool highlighted = isSelected() && lock != kRowTrackDisabled;
    device.fillRect(row, vqBrush(trackRowRgb(0, 0, 0)));
    vqRect face = row;
    face.inset(1, 1);
    device.fillRect(face, vqBrush(trackRowRgb(204, 204, 204)));
    trackRowLine(device, trackRowRgb(100, 100, 100), row.left() + 1, row.top(), row.right() - 2,
                 row.top());
    const vqColor edge = highlighted ? trackRowRgb(128, 128, 128) : trackRowRgb(220, 220, 220);
    trackRowLine(device, edge, row.left() + 2, row.bottom() - 2, row.right() - 2, row.bottom() - 2);
    trackRowLine(device, edge, row.right() - 2, row.bottom() - 2, row.right() - 2, row.top() + 1);
    if (lock == kRowTrackDisabled) {
        device.fillRect(face, vqBrush(trackRowRgb(255, 200, 200)));
        vqFont font(0);
        font.selectInto(&device);
        device.drawTextTransparent(kRowDisabledCameraText, face, 0, true);
        font.deselect();
        return;
    }
    const int type = track ? track->getTrackType() : AnimTrack::kObjectTrack;
    for (int i = 0; i < getSegmentControlCount(); ++i) {
        const TimelineSegmentBar* bar = getBar(i);
        const AnimTrackSegment* segment = bar->getSegment();
        if (!segment || bar->rect().width() <= 0) continue;
        vqRect r = bar->rect();
        r.offset(barsLeft, row.top());
        // Bars wholly outside the row are not painted, others only inside it.
        if (r.right() <= row.left() || r.left() >= row.right()) continue;
        r.set(std::max(r.left(), row.left()), r.top(), std::min(r.right(), row.right()), r.bottom());
        TimelineSegmentBar::paint(device, r, type, bar->isPose(), bar->isSelected(),
                                  bar->isCurrent(), segment->getDescription());
    }
}

TimelineTrackRow::Hit TimelineTrackRow::hitTest(int x) const {
    for (int i = getSegmentControlCount() - 1; i >= 0; --i) {
        const TimelineBarPart part = timelineBarPartAt(getBar(i)->rect(), x);
        if (part != TimelineBarPart::none) return {i, part};
    }
    return {};
}
