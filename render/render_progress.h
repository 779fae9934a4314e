#pragma once
// The progress and cancel state of the render in progress: one program-wide callback with its
// argument, and the cancel flag with its code. The frame renderer installs the callback (which
// sets the cancel flag when the user presses Escape); the sampling renderers' worker threads call
// it and read the flag without locks, so both are plain atomic words.
//
// Until the project document keeps this state it lives here, with the renderers that use it.

// Called as callback(argument, done, total) from the interface thread and from worker threads.
using RenderProgressCallback = void (*)(void* argument, int done, int total);

// Sets the callback and its argument; a null callback removes it.
void setProgressCallback(RenderProgressCallback callback, void* argument);
// Sets the cancel flag and the cancel code (the renderers set -1 when a pass fails).
void setCancelState(bool cancelled, int code);
bool isRenderCancelled();
int getCancelCode();
// Calls the callback when one is set; the cancel flag afterwards. The renderers poll with
// reportProgress(0, 0).
bool reportProgress(int done, int total);
