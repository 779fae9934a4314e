#pragma once
// The animation of the current scene (the document scene, AnimationServices::currentScene) as
// the panels, renderers, dialogs and the track manager's commands reach it: the fields of its
// AnimGlobals, frames to and from timecode at its frame rate, its tracks, and three operations on
// timeline rows.
//
// The getters are plain reads. The setters store through the AnimGlobals setters (which set the
// modified mark; a new frameStart moves workFrameStart along) and return 0; setting currFrame
// moves nothing (OrvikTrackManager::goToTime does). Without a current scene the getters answer
// the globals' defaults and the setters change nothing and return -1.

#include <cstdint>

#include "core/ptr_array.h"

class AnimTrack;
class AnimGlobals;
class DAGNode;
class AnimTrack;
class AnimTrackSegment;
class SceneX;

// The current scene's globals; null without a scene.
AnimGlobals* getSceneAnimGlobals();

int getSceneFrameStart();
int setSceneFrameStart(int frame);
int getSceneFrameEnd();
int setSceneFrameEnd(int frame);
double getSceneCurrentFrame();
int setSceneCurrentFrame(double frame);
int getSceneWorkFrameStart();
int setSceneWorkFrameStart(int frame);
int getSceneWorkFrameEnd();
int setSceneWorkFrameEnd(int frame);
int getSceneVisibleFrameStart();
int setSceneVisibleFrameStart(int frame);
int getSceneVisibleFrameEnd();
int setSceneVisibleFrameEnd(int frame);
float getSceneFramesPerSecond();
// Stores the float nearest to the value.
int setSceneFramesPerSecond(double fps);
bool getSceneDisplayAsFrames();
int setSceneDisplayAsFrames(bool on);
int getSceneMotionBlurPasses();
int setSceneMotionBlurPasses(int passes);
double getSceneMotionBlurShutter();
int setSceneMotionBlurShutter(double degrees);

// Timecode at the current scene's frame rate (AnimGlobals' conversions); the buffers hold at
// least AnimGlobals::kTimecodeBufferSize bytes. 0 for the formatters.
int parseSceneTimecode(const char* text);
int formatSceneTimecode(int frame, char* buffer, bool fullForm);
double parseSceneTimecodeSeconds(const char* text);
int formatSceneTimecodeSeconds(double seconds, char* buffer, bool fullForm);

// The scene's tracks: the number, the track at an index (null outside), the camera track (track
// 0 when it is a camera track, else null) and whether that is locked.
int getSceneTrackCount();
AnimTrack* getSceneTrack(int index);
AnimTrack* getSceneCameraTrack();
bool isSceneCameraTrackLocked();

// The tracks of a scene in order, and the track at an index (null outside).
int getTrackCount(const SceneX* scene);
AnimTrack* getTrack(const SceneX* scene, int index);

// Rows: out becomes the nodes of the row's track at the time (-1 for all times), empty for a
// null row; returns out.
PtrArray<DAGNode*>& getRowTrackElements(const AnimTrack* row, PtrArray<DAGNode*>& out, double time);
// The row's segment at the index; null for a null row or an index outside.
AnimTrackSegment* getRowSegment(const AnimTrack* row, int index);
// The first pose at or after the frame on an object track's row shows itself at its own first
// frame (transitions passed over). 0.
int showFirstPoseOfRow(const AnimTrack* row, int frame);
