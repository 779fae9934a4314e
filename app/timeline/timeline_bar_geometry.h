#pragma once
// Where the timeline's rows put their bars, and what a press on a bar takes hold of.
//
// The rows sit under the time ruler and must show each frame at the ruler's pixel: the ruler puts
// frame f at trunc((f - visible start) × ruler width / (visible end - visible start)) from its
// left edge. TimelinePixels maps frames over a span of (last - first + 1) frames, so the rows
// hand it the visible range one frame short at its end (alignTimelinePixels); both then compute
// the same truncated quotient, and a bar covers its frames from its first frame's pixel to the
// pixel of the frame after its last.
//
// A bar's ends are grabbed within an edge zone of 5 pixels, or a third of the bar on one narrower
// than 15 pixels, so that a narrow bar still has a body to move it by.

#include "app/timeline/timeline_pixels.h"
#include "core/vq_rect.h"

class vqTimeline;

// The part of a bar under the pointer.
enum class TimelineBarPart { none, startEdge, body, endEdge };

// The rows' frames-to-pixels mapping made the ruler's: its width and visible range.
void alignTimelinePixels(TimelinePixels& pixels, vqTimeline& ruler);

// A bar over the frames first..last in a row rowHeight pixels high, x measured from the ruler's
// left edge: one pixel in from the row's top and bottom. A transition of no frames (last before
// first) is a bar of no width at its first frame.
vqRect timelineBarRect(const TimelinePixels& pixels, int first, int last, int rowHeight);

// The pixels at each end of a bar of the width that grab that end.
int timelineBarEdgeZone(int width);

// What a press at x (the bar's own coordinates: x measured like the bar's rectangle) holds.
TimelineBarPart timelineBarPartAt(const vqRect& bar, int x);
