#include "app/views/orvik_lighting_viewer.h"

// The OpenGL headers come first: the renderer's headers ask them for the entry points.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include <cstring>

#include "core/member_types.h"
#include "core/scene_x.h"
#include "managers/orvik_camera_manager.h"
#include "objects/cameras/camera.h"
#include "objects/cameras/light.h"
#include "platform/gl/gl_context.h"
#include "platform/gl/gl_drawable.h"
#include "render/gl/gl_camera_setup.h"
#include "render/render_setups.h"
#include "render/scene_renderer.h"

namespace {

// One lighting view drawn at a time: a draw asked for while one is under way (a nested loop
// inside the drawing) is dropped.
bool lightingViewDrawing = false;

class LightingDrawGuard {
  public:
    LightingDrawGuard() : taken_(!lightingViewDrawing) { lightingViewDrawing = true; }
    ~LightingDrawGuard() {
        if (taken_) lightingViewDrawing = false;
    }
    LightingDrawGuard(const LightingDrawGuard&) = delete;
    LightingDrawGuard& operator=(const LightingDrawGuard&) = delete;
    bool taken() const { return taken_; }

  private:
    bool taken_;
};

// The tool's viewport: (0, width - 1, height - 1, 0), so that a drag across the whole client
// turns the light by the whole angle.
ViewportRect lightingViewport(int width, int height) {
    ViewportRect viewport;
    viewport.set(0, width - 1, height - 1, 0);
    return viewport;
}

double lightingClientAspect(int width, int height) {
    return height == 0 ? 1.0 : double(width) / height;
}

}  // namespace

OrvikLightingViewer::OrvikLightingViewer(const vqRect& rect, vqWindow* parent,
                                         OrvikSceneManager& scenes)
    : vqGLWindow(rect, parent, 0, {.createContext = true}),
      scenes_(scenes),
      subscription_(scenes.changes(), *this) {
    scenes_.addReplacementListener(*this);
}

OrvikLightingViewer::~OrvikLightingViewer() {
    scenes_.removeReplacementListener(*this);
    if (isMouseCaptured()) releaseMouse();
    tool_.reset();
    // The lighting view's display lists go with the viewer, deleted in its own context.
    const vqGLContextPair pair = getContext();
    platform::gl::ScopedCurrent keep;
    if (pair.renderingContext && platform::gl::makeCurrent(pair.deviceContext, pair.renderingContext))
        scenes_.getRenderer().releaseLightingViewLists();
}

void OrvikLightingViewer::getTypeName(char* out) const {
    std::strcpy(out, "OrvikLightingViewer");
}

Camera* OrvikLightingViewer::lightingCamera() const {
    return findCameraByName(scenes_.getDocumentScene(), kCameraName);
}

bool OrvikLightingViewer::isDocumentLight(const LightX* light) const {
    SceneX* scene = scenes_.getDocumentScene();
    if (!light || !scene) return false;
    for (int i = 0; i < scene->getMemberCount(kMemberTypeLight); ++i)
        if (scene->getMember(kMemberTypeLight, i) == light) return true;
    return false;
}

// ---------------------------------------------------------------------------- the tool

void OrvikLightingViewer::setupCamera() {
    LightX* kept = tool_ ? tool_->getLight() : nullptr;
    vqRect client;
    getClientRect(client);
    const int width = client.width(), height = client.height();
    Camera* camera = lightingCamera();
    if (camera) camera->setAspect(lightingClientAspect(width, height));
    tool_ = std::make_unique<LightDirectionTool>(camera, lightingViewport(width, height));
    if (isDocumentLight(kept)) tool_->setLight(kept);
}

void OrvikLightingViewer::setLight(LightX* light) {
    if (tool_) tool_->setLight(isDocumentLight(light) ? light : nullptr);
}

void OrvikLightingViewer::matchMainCamera() {
    if (tool_ && tool_->getCamera()) tool_->aimCameraAlongLight(getCurrentSceneCamera());
}

void OrvikLightingViewer::sceneAboutToBeReplaced(SceneX&) {
    releaseSceneReferences();
}

void OrvikLightingViewer::releaseSceneReferences() {
    if (isMouseCaptured()) releaseMouse();
    dragging_ = false;
    if (!tool_) return;
    tool_->setLight(nullptr);
    tool_->setCameraAndViewport(nullptr, {});
}

// ---------------------------------------------------------------------------- drawing

void OrvikLightingViewer::onChanges(const ChangeSet& changes) {
    // The lights, the main camera (whose direction the view follows) and the render settings
    // all show here.
    if (changes.hasAny({ChangeKind::transform, ChangeKind::appearance, ChangeKind::visibility,
                        ChangeKind::memberAdded, ChangeKind::memberRemoved,
                        ChangeKind::hierarchy, ChangeKind::cameraView,
                        ChangeKind::currentFrame, ChangeKind::sceneReplaced}))
        requestRedraw();
}

bool OrvikLightingViewer::draw(vqEvent&) {
    if (isHidden()) return true;
    LightingDrawGuard guard;
    if (!guard.taken()) return true;
    vqRect client;
    getClientRect(client);
    const int width = client.width(), height = client.height();
    SceneX* scene = scenes_.getDocumentScene();
    Camera* camera = lightingCamera();
    if (width <= 0 || height <= 0 || !scene || !camera || !tool_) return true;
    const vqGLContextPair pair = getContext();
    if (!pair.renderingContext) return true;
    platform::gl::ScopedCurrent keep;
    if (!platform::gl::makeCurrent(pair.deviceContext, pair.renderingContext)) return true;
    glViewport(0, 0, width, height);
    camera->setAspect(lightingClientAspect(width, height));
    matchMainCamera();
    ViewRenderParams params;
    render_setups::setupLightingViewerParams(params, width, height);
    params.cameraName = kCameraName;
    LightX* selected = isDocumentLight(tool_->getLight()) ? tool_->getLight() : nullptr;
    scenes_.getRenderer().drawLightingView(scene, params, *camera, selected);
    swapBuffers();
    releaseContext();
    return true;
}

// ---------------------------------------------------------------------------- dragging

bool OrvikLightingViewer::onMouseDown(vqEvent& event) {
    if (!draggable_ || !tool_) return false;
    // A light deleted since it was given is let go, never turned.
    if (!isDocumentLight(tool_->getLight())) tool_->setLight(nullptr);
    dragging_ = true;
    tool_->beginDrag(event.point.x, event.point.y);
    captureMouse();
    requestRedraw();
    return false;
}

bool OrvikLightingViewer::onMouseMove(vqEvent& event) {
    if (!dragging_ || !tool_) return false;
    tool_->drag(event.point.x, event.point.y);
    requestRedraw();
    if (!event.shiftDown && dragListener_) dragListener_();
    return false;
}

bool OrvikLightingViewer::onMouseUp(vqEvent&) {
    if (dragging_ && tool_) {
        tool_->endDrag();
        requestRedraw();
    }
    if (isMouseCaptured()) releaseMouse();
    dragging_ = false;
    if (dragListener_) dragListener_();
    return false;
}
