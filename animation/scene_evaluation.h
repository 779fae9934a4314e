#pragma once
// A scene evaluated at a frame: the one function through which every drawn, rendered or opened
// frame places the scene. It works only on the scene it is given (never on "the current scene"),
// so that a project rendered with no interface built and the same project rendered by the
// program reach the same frames.
//
// The steps: the time taken (the current frame for -1 or NaN, clamped to the frame range when
// asked) and stored as the scene's currFrame; the animated profiles and the main camera set; the
// warps of the last frame taken off; the tracks evaluated, parents before children, with the
// warp tracks laid on the object track before them; the cloth of the visible objects advanced;
// the renderer handed the flag forces of the frame; a currentFrame change announced on the scene
// when the time moved.

#include <functional>

#include "core/ptr_array.h"

class AnimTrack;
class SceneX;

struct SceneEvaluationOptions {
    // Evaluates a time that is already the current one.
    bool force = true;
    // The object tracks reach only the start of their segments.
    bool startOnly = false;
    // Allows the early return on an unchanged time, and the warp passes.
    bool applyWarps = true;
    // Times outside the scene's frame range are taken to its ends.
    bool frameClamp = true;
    // The attached simulations advance (off: they hold where they stand).
    bool simulationOn = true;
    // Run once the tracks stand at the time, before the simulations advance: what a preview lays
    // over the placed scene (the warp guides). Empty for a render.
    std::function<void(double time)> afterTracks;
};

struct SceneEvaluation {
    // False when nothing was done: no animation globals, or an unchanged time not forced.
    bool evaluated = false;
    // The time the scene was taken to (its currFrame).
    double time = 0.0;
    // The time differed from the scene's frame before.
    bool moved = false;
};

SceneEvaluation evaluateSceneAt(SceneX& scene, double frame,
                                const SceneEvaluationOptions& options = {});

// The scene's tracks at the time with each object track placed after its parent's, level by
// level: moves the tracks whose parent track is in placedBefore (null: no parent) from
// remaining to the end of ordered, then the next level. A track whose parent has no track is
// never placed, nor are its children.
void orderTracksByParent(const SceneX& scene, double time, PtrArray<AnimTrack*>& remaining,
                         PtrArray<AnimTrack*>& ordered, PtrArray<AnimTrack*>& placedBefore);
