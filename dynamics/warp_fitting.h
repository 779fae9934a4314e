#pragma once
// Sizing a warp to the node of its track (the track creation and the animation controls call
// it): the warps the track laid on its elements come off, and the warp's reach, strength and
// placement are set from the box of the track's node, so a new warp spans what it deforms.

class AnimTrack;
class WarpInstance;

// Clears the applied warps of the elements the track animates, then sets the warp's Limits (or,
// for Spherify, Spherify_800x600 aside, its custom size), its Amount for Spherify and Adventure,
// and zero smoothing, centre, direction and rotation from the node's subtree box: local (in the
// target frame when the warp has one) for a local warp, world otherwise. The box is taken at
// render quality while a render to file is under way, else at preview quality. A track whose
// node does not resolve to an object leaves the warp as it was.
void fitWarpToTrack(WarpInstance& warp, AnimTrack& track);
