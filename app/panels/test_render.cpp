#include "app/panels/test_render.h"

#include <algorithm>
#include <vector>

#include "animation/anim_globals.h"
#include "animation/orvik_track_manager.h"
#include "app/views/orvik_scene_view.h"
#include "document/scene_manager.h"
#include "materials/raster_image.h"
#include "render/render_setups.h"
#include "render/scene_renderer.h"

TestRenderFit fitTestRender(int viewWidth, int viewHeight, double outputAspect) {
    TestRenderFit fit;
    if (viewWidth <= 0 || viewHeight <= 0 || !(outputAspect > 0)) return fit;
    const double viewAspect = double(viewWidth) / viewHeight;
    if (outputAspect > viewAspect) {
        fit.width = viewWidth;
        fit.height = int(viewWidth / outputAspect);
        fit.padY = int((viewHeight - fit.height) * 0.5);
    } else {
        fit.height = viewHeight;
        fit.width = int(outputAspect * viewHeight);
        fit.padX = int((viewWidth - fit.width) * 0.5);
    }
    return fit;
}

namespace {

// The frame at the fit's size through the view's camera; null when it could not be made.
std::unique_ptr<RasterImage> renderFrameOfView(OrvikSceneManager& scenes, OrvikSceneView& view,
                                               const TestRenderFit& fit) {
    OrvikSceneRenderer& renderer = scenes.getRenderer();
    ViewRenderParams params = renderer.params;
    params.cameraName =
        view.getCamera() ? view.getCameraName() : AString(OrvikSceneView::kMainCameraName);
    render_setups::setupTestRenderParams(params, fit.width, fit.height);
    // The render paths keep a failed frame from ending the program: a test render that cannot
    // be made shows nothing.
    try {
        return renderer.renderFrame(scenes.getDocumentScene(), params);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

std::unique_ptr<RasterImage> renderTestPicture(OrvikSceneManager& scenes, OrvikSceneView& view) {
    if (!scenes.getDocumentScene()) return nullptr;
    vqRect client;
    view.getClientRect(client);
    const int viewWidth = client.width(), viewHeight = client.height();
    if (viewWidth <= 0 || viewHeight <= 0) return nullptr;
    const ViewRenderParams& settings = scenes.getRenderer().params;
    const double outputAspect =
        view.drawsDocumentFrame() && settings.outputHeight > 0
            ? settings.outputWidth * settings.pixelAspect / settings.outputHeight
            : double(viewWidth) / viewHeight;
    const TestRenderFit fit = fitTestRender(viewWidth, viewHeight, outputAspect);
    if (fit.width <= 0 || fit.height <= 0) return nullptr;

    std::unique_ptr<RasterImage> frame = renderFrameOfView(scenes, view, fit);
    if (!frame || frame->getWidth() != fit.width || frame->getHeight() != fit.height)
        return nullptr;
    const ColorF& back = settings.backgroundColor;
    const float frameBackground[4] = {back[0], back[1], back[2], 1.0f};
    std::unique_ptr<RasterImage> flat = frame->flattenOver(frameBackground, false);
    if (!flat) return nullptr;

    const ColorF& band = view.getRenderParams().backgroundColor;
    const float bandColor[4] = {band[0], band[1], band[2], 1.0f};
    auto picture = std::make_unique<RasterImage>(fit.width + 2 * fit.padX,
                                                 fit.height + 2 * fit.padY, 0);
    picture->fill(bandColor);
    std::vector<float> row(size_t(picture->getWidth()) * 4);
    for (int y = 0; y < fit.height; ++y) {
        picture->readRow(y + fit.padY, row.data());
        flat->readRow(y, &row[size_t(fit.padX) * 4]);
        picture->writeRow(y + fit.padY, row.data());
    }
    return picture;
}

bool renderTestIntoView(OrvikSceneManager& scenes, OrvikTrackManager* tracks,
                        OrvikSceneView& view) {
    const AnimGlobals* globals = getAnimGlobals(scenes.getDocumentScene());
    const double frame = globals ? globals->getCurrFrame() : 0.0;
    std::unique_ptr<RasterImage> picture = renderTestPicture(scenes, view);
    // Rendering may have moved the scene's time: the scene is evaluated at its frame again.
    if (tracks && globals) tracks->goToTime(frame, true, false, true);
    if (!picture) return false;
    view.setRenderedPicture(*picture);
    view.setShowRenderedPicture(true);
    return true;
}
