#pragma once
// The 3D Preview's test render: the document's current frame rendered at final quality through
// the camera of one of its views, fitted into the view and shown there as a still until the user
// works in the view again. The view through the main camera gets the output's proportions (the
// rest of the view in its background colour); any other camera fills the view.
//
// The frame is rendered through the document's own renderer, like a final render, and the scene
// is evaluated at its current frame again afterwards, since rendering may move it. UI thread only.

#include <memory>

class OrvikSceneManager;
class OrvikSceneView;
class OrvikTrackManager;
class RasterImage;

// Where a test render's frame stands in a view: its size and the empty bands beside it.
struct TestRenderFit {
    int width = 0, height = 0;
    int padX = 0, padY = 0;
    bool operator==(const TestRenderFit&) const = default;
};

// The output of the aspect (width / height) fitted into a view of viewWidth x viewHeight,
// truncated toward zero: as wide as the view when the output is wider than the view, else as
// high, centred; empty for an empty view or an aspect that is not positive.
TestRenderFit fitTestRender(int viewWidth, int viewHeight, double outputAspect);

// The picture of the view's test render at the view's size (the frame in the middle, the bands in
// the view's background colour); null without a scene, for an empty view, or when the frame could
// not be rendered.
std::unique_ptr<RasterImage> renderTestPicture(OrvikSceneManager& scenes, OrvikSceneView& view);

// The test render made and handed to the view as its still; false when there was nothing to show.
bool renderTestIntoView(OrvikSceneManager& scenes, OrvikTrackManager* tracks, OrvikSceneView& view);
