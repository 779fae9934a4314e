#pragma once
// The application's track manager as the other layers reach it: the scene it works on (the
// document's, whichever it is at the time) and the one way the renderers and drivers move that
// scene to a time before they draw it. The object services' side of the manager (a flag
// cluster's motion recorded frame by frame, the simulation switch), the materials' scene time and
// the views' solo, shown and current-frame questions are bound in app_animation_bindings.cpp.

class OrvikTrackManager;
class SceneX;

// The application's track manager; null before the application has made it.
OrvikTrackManager* applicationTrackManager();

// The scene whose animation the manager moves and edits in place of the document's (null: the
// document's again), which the application's timeline model shows. Nothing when the program is
// not started.
void setAnimationScene(SceneX* scene);

// The current scene moved to the time (a frame number, fractions for motion blur; -1 the current
// frame), every track evaluated, the cloth advanced; force evaluates an unchanged time again (a
// renderer's sampling pass, after an edit). 0; -1 when the program is not started.
int goToSceneTime(double time, bool force);
