#pragma once
// The order of a scene's tracks as a whole: the tracks given take the first places in that order
// (tracks not in the scene, and ones given twice, are passed over); the others keep their order
// after them. The scene's track list alone changes: nothing is announced or recomputed here.

#include <vector>

class AnimTrack;
class Scene;

// True when a track moved.
bool orderSceneTracks(Scene& scene, const std::vector<AnimTrack*>& order);
