#pragma once
// The one program-wide frame of the animated profile cycles (ProfileM).
//
// Whatever moves the current time (the timeline, playback, rendering, exports) sets the frame
// with setAnimatedProfileFrame before the frame is shown or rendered; every cycle of the scene
// then selects its profile again and switches its ports to it. The frame runs from 0 to the frame
// count (the cycles' "totalFrames", 30 until a project sets it) and is never above the count.
//
// The document scene is not known down here: callers pass the scene whose cycles follow the
// frame. Used on the UI thread only.

class Scene;

// The current frame (0-based) and the frame count.
int getAnimatedProfileFrame();
int getAnimatedProfileFrameCount();

// Sets the frame count; the current frame is lowered to it when above.
void setAnimatedProfileFrameCount(int count);

// A frame of 0 or more becomes the current frame (the frame count when it is larger); a negative
// frame keeps the current one. Then every animated cycle among the scene's profiles selects its
// profile for the frame and switches its ports (connectPorts). The scene's profile count (0
// without a scene).
int setAnimatedProfileFrame(Scene* scene, int frame);
