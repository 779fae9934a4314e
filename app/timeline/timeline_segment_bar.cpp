// A pose or transition bar: its place in the row and its painting.

#include "app/timeline/timeline_segment_bar.h"

#include <cstring>

#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "toolkit/graphics/vq_device.h"

namespace {

struct SegmentBarColours {
    vqColor fill, highlight, shadow;
};

vqColor segmentBarRgb(int r, int g, int b) {
    return vqColor(vqColor::from8Bit(uint8_t(r)), vqColor::from8Bit(uint8_t(g)),
                   vqColor::from8Bit(uint8_t(b)), vqColor::kRGB);
}

// Poses are the darker bars, transitions the lighter; each kind of track has its hue (a light
// track takes a warm one, so that it is told apart from the object tracks).
SegmentBarColours segmentBarColours(int trackType, bool isPose) {
    switch (trackType) {
        case AnimTrack::kCameraTrack:
            return isPose ? SegmentBarColours{segmentBarRgb(117, 145, 110),
                                              segmentBarRgb(202, 214, 236), segmentBarRgb(63, 74, 95)}
                          : SegmentBarColours{segmentBarRgb(158, 186, 153),
                                              segmentBarRgb(213, 220, 236),
                                              segmentBarRgb(118, 125, 143)};
        case AnimTrack::kLightTrack:
            return isPose ? SegmentBarColours{segmentBarRgb(150, 130, 90),
                                              segmentBarRgb(232, 218, 190), segmentBarRgb(92, 78, 50)}
                          : SegmentBarColours{segmentBarRgb(196, 180, 146),
                                              segmentBarRgb(236, 228, 210),
                                              segmentBarRgb(140, 128, 104)};
        case AnimTrack::kWarpTrack:
            return isPose ? SegmentBarColours{segmentBarRgb(120, 88, 132),
                                              segmentBarRgb(207, 185, 216), segmentBarRgb(78, 58, 87)}
                          : SegmentBarColours{segmentBarRgb(169, 145, 177),
                                              segmentBarRgb(211, 195, 216),
                                              segmentBarRgb(126, 108, 131)};
        default:
            return isPose ? SegmentBarColours{segmentBarRgb(96, 113, 145),
                                              segmentBarRgb(202, 214, 236), segmentBarRgb(63, 74, 95)}
                          : SegmentBarColours{segmentBarRgb(159, 169, 194),
                                              segmentBarRgb(213, 220, 236),
                                              segmentBarRgb(118, 125, 143)};
    }
}

void segmentBarLine(vqDevice& device, const vqColor& colour, int x0, int y0, int x1, int y1) {
    vqPen pen(1, &colour);
    pen.selectInto(&device);
    device.moveTo(x0, y0);
    device.lineTo(x1, y1);
    pen.deselect();
}

constexpr const char* kBarLabelEllipsis = "...";
// The label's inset from the bar's left, top and right.
constexpr int kBarLabelLeft = 8, kBarLabelTop = 3, kBarLabelRight = 5;

}  // namespace

TimelineSegmentBar::TimelineSegmentBar(AnimTrackSegment* segment)
    : segment_(segment), segmentSerial_(segment ? segment->getSerial() : 0) {}

bool TimelineSegmentBar::showsSegment(const AnimTrackSegment* segment) const {
    return segment && segment == segment_ && segment->getSerial() == segmentSerial_;
}

std::string TimelineSegmentBar::fitLabel(vqDevice& device, const char* text, int width) {
    std::string label = text ? text : "";
    if (label.empty() || device.getTextWidth(label.c_str()) <= width) return label;
    // Characters leave the end until the rest fits with the ellipsis.
    while (!label.empty()) {
        label.pop_back();
        const std::string cut = label + kBarLabelEllipsis;
        if (device.getTextWidth(cut.c_str()) <= width) return cut;
    }
    return device.getTextWidth(kBarLabelEllipsis) <= width ? kBarLabelEllipsis : "";
}

void TimelineSegmentBar::paint(vqDevice& device, const vqRect& r, int trackType, bool isPose,
                               bool selected, bool current, const char* label) {
    if (r.right() < 0) return;
    const SegmentBarColours colours = segmentBarColours(trackType, isPose);
    device.fillRect(r, vqBrush(colours.fill));
    // Raised edges: light along the top and left, dark along the right and bottom.
    const int l = r.left(), t = r.top(), rt = r.right(), b = r.bottom();
    segmentBarLine(device, colours.highlight, l, t, rt, t);
    segmentBarLine(device, colours.highlight, l, t + 1, rt, t + 1);
    segmentBarLine(device, colours.highlight, l, t + 2, l, b);
    segmentBarLine(device, colours.shadow, rt - 1, t, rt - 1, b);
    if (rt != l) {
        segmentBarLine(device, colours.shadow, l + 1, b - 2, rt, b - 2);
        segmentBarLine(device, colours.shadow, l + 1, b - 1, rt, b - 1);
    }
    if (selected) {
        const vqBrush background(current ? segmentBarRgb(255, 0, 0) : segmentBarRgb(0, 168, 47));
        device.drawMarquee(r, background, vqBrush(segmentBarRgb(255, 255, 255)));
    }
    if (!label || !*label) return;
    const vqRect box(l + kBarLabelLeft, t + kBarLabelTop, rt - kBarLabelRight, b);
    if (box.width() <= 0) return;
    vqFont font(0);
    font.selectInto(&device);
    const std::string shown = fitLabel(device, label, box.width());
    if (!shown.empty()) device.drawTextTransparent(shown.c_str(), box, 0, false);
    font.deselect();
}
