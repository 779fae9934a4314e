#pragma once
// The progress and cancel state of the render in progress: the progress goes to
// RenderServices::renderProgress (render/render_services.h), whose implementation above sets the
// cancel flag when the user presses Escape; the cancel flag with its code lives here. The sampling
// renderers' worker threads report and read the flag without locks, so it is a plain atomic word.
//
// Until the project document keeps this state it lives here, with the renderers that use it.

// Sets the cancel flag and the cancel code (the renderers set -1 when a pass fails).
void setCancelState(bool cancelled, int code);
bool isRenderCancelled();
int getCancelCode();
// Reports the progress to RenderServices::renderProgress; the cancel flag afterwards. The renderers poll with
// reportProgress(0, 0).
bool reportProgress(int done, int total);
