#include "animation/segment_parent_lookup.h"

#include "animation/anim_scene_lookup.h"
#include "animation/anim_track_segment.h"

namespace animlookup {

DAGNode* parentNodeOf(const AnimTrackSegment* segment) {
    return segment ? nodeOf(segment->getParentNode()) : nullptr;
}

}  // namespace animlookup
