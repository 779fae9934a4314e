#pragma once
// The motion paths of the editing display: for every timeline segment whose motion-path switch
// is on, the path each animated element of the segment follows over the segment's frames, as
// points, a line strip or both (the parameters' path display mode). A path is recorded once, by
// stepping the scene through the segment's frames, and kept in the segment's element caches; the
// later frames of the view only draw it.
//
// Recording can be long: after its first second, every tenth frame hears the program-wide
// cancel state, which Escape raises; a cancel clears what the segment recorded, switches the
// motion paths off and sets the parameters' cancelled flag. A draw of more than five seconds asks
// once in the program's life whether to switch the motion paths off. The scene goes back to the
// frame it was at before the drawing goes on.

class Scene;
class ViewRenderParams;

void drawMotionPaths(Scene* scene, ViewRenderParams& params);

// The progress callback installed while recording: Escape held down raises the cancel state.
void pollEscapeForPaths(void* argument, int done, int total);

// How long a draw may take before the question, and the question's text.
inline constexpr unsigned kSlowMotionPathMilliseconds = 5000;
inline constexpr const char* kSlowMotionPathQuestion =
    "It is taking a long time to generate the motion paths. Would you like to Hide the Motion "
    "Paths?";
// Forgets that the question was asked (a fresh program's preferences).
void resetMotionPathQuestion();
