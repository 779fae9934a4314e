#pragma once
// The node a segment's elements hang under, found from the name the segment records. Apart from
// the other look-ups of animation/anim_scene_lookup.h, which the element records use: those must
// not reach the segments that hold the records.

class AnimTrackSegment;
class DAGNode;

namespace animlookup {

// The node the segment's elements are placed under; null for no segment or no parent.
DAGNode* parentNodeOf(const AnimTrackSegment* segment);

}  // namespace animlookup
