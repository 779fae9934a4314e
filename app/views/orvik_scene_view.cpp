#include "app/views/orvik_scene_view.h"

// The OpenGL headers come first: the renderer's headers ask them for the entry points.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include <cstdlib>
#include <cstring>

#include "core/scene_x.h"
#include "document/scene_manager.h"
#include "objects/base/object.h"
#include "objects/cameras/camera.h"
#include "platform/gl/gl_context.h"
#include "platform/gl/gl_drawable.h"
#include "render/gl/gl_camera_setup.h"
#include "render/gl/gl_scene_drawing.h"
#include "render/render_setups.h"
#include "render/scene_renderer.h"

namespace {

// One paint at a time across all scene views: a paint that arrives while another view paints
// (a nested message loop inside the drawing) is skipped, not queued.
bool sceneViewPainting = false;

class ScenePaintGuard {
  public:
    ScenePaintGuard() : taken_(!sceneViewPainting) { sceneViewPainting = true; }
    ~ScenePaintGuard() {
        if (taken_) sceneViewPainting = false;
    }
    ScenePaintGuard(const ScenePaintGuard&) = delete;
    ScenePaintGuard& operator=(const ScenePaintGuard&) = delete;
    bool taken() const { return taken_; }

  private:
    bool taken_;
};

struct SchemeColors {
    float background;
    double selectedOpacity;
    double unselectedOpacity;
};
constexpr SchemeColors kMediumScheme{0.63f, 0.5, 0.2};
constexpr SchemeColors kLightScheme{0.93f, 0.8, 0.3};
constexpr SchemeColors kDarkScheme{0.1f, 0.5, 0.17};

ViewportRect clientViewport(vqWindow& window) {
    vqRect client;
    window.getClientRect(client);
    ViewportRect viewport;
    viewport.set(client);
    return viewport;
}

}  // namespace

OrvikSceneView::OrvikSceneView(const vqRect& rect, vqWindow* parent, int id, const char* cameraName,
                               OrvikSceneManager& scenes, OrvikTrackManager* tracks)
    : vqGLWindow(rect, parent, id, {.createContext = true}),
      scenes_(scenes),
      tracks_(tracks),
      cameraName_(cameraName ? cameraName : ""),
      subscription_(scenes.changes(), *this) {
    scenes_.addReplacementListener(*this);
    enableHoverHighlight();
    ViewportRect viewport;
    viewport.set(rect);
    toolState_ = std::make_unique<ViewToolState>(&renderParams_, getCamera(), viewport, false);
    toolState_->setManagers(&scenes_, tracks_);
    renderParams_ = scenes_.getRenderer().params;
    if (getCamera()) renderParams_.cameraName = cameraName_;
    // Every view is ringed by its border, which turns to the active colour while the view has
    // the pointer or the focus: of the panes of a split layout it marks the one the keys act on.
    renderParams_.showViewBorder = 1;
    renderParams_.highlightViewBorder = 0;
    setScheme(1);
}

OrvikSceneView::~OrvikSceneView() {
    scenes_.removeReplacementListener(*this);
    releaseSceneReferences();
    if (toolShelf_) toolShelf_->removeView(this);
}

void OrvikSceneView::getTypeName(char* out) const {
    std::strcpy(out, "OrvikSceneView");
}

SceneX* OrvikSceneView::documentScene() const {
    return scenes_.getDocumentScene();
}

Camera* OrvikSceneView::getCamera() const {
    return findCameraByName(documentScene(), cameraName_.c_str());
}

void OrvikSceneView::setCameraName(const char* name) {
    if (!name || cameraName_ != name) showStill_ = false;
    cameraName_ = name ? name : "";
    bindToolState();
    refresh();
}

// ---------------------------------------------------------------------------- scene references

void OrvikSceneView::releaseSceneReferences() {
    pressed_ = false;
    if (isMouseCaptured()) releaseMouse();
    toolState_->dropSceneReferences();
    renderParams_.clearLists();
    shownNodes_.clear();
    editProfiles_.clear();
    lists_ = NamedDisplayLists();
    showStill_ = false;
    still_ = Still();
}

void OrvikSceneView::sceneAboutToBeReplaced(SceneX& /*outgoing*/) {
    releaseSceneReferences();
}

void OrvikSceneView::bindToolState() {
    Camera* camera = getCamera();
    const ViewportRect viewport = clientViewport(*this);
    // A camera that went (deleted or renamed) takes the press and the light with it.
    if (!camera) toolState_->dropSceneReferences();
    toolState_->setCameraAndViewport(camera, viewport);
    toolState_->setPictureAspect(pictureAspect());
}

bool OrvikSceneView::drawsDocumentFrame() const {
    return !getCamera() || std::strcmp(cameraName_.c_str(), kMainCameraName) == 0;
}

double OrvikSceneView::pictureAspect() const {
    if (!drawsDocumentFrame()) return 0;
    const ViewRenderParams& document = scenes_.getRenderer().params;
    return document.frameHeight > 0
               ? document.frameWidth * document.pixelAspect / document.frameHeight
               : 0;
}

bool OrvikSceneView::shows(const ChangeSet& changes) const {
    return changes.hasAny({ChangeKind::memberAdded, ChangeKind::memberRemoved,
                           ChangeKind::transform, ChangeKind::appearance, ChangeKind::visibility,
                           ChangeKind::hierarchy, ChangeKind::selection, ChangeKind::currentFrame,
                           ChangeKind::tracks, ChangeKind::cameraView, ChangeKind::renderSettings,
                           ChangeKind::sceneReplaced, ChangeKind::preferences});
}

void OrvikSceneView::onChanges(const ChangeSet& changes) {
    if (changes.hasAny({ChangeKind::memberAdded, ChangeKind::memberRemoved, ChangeKind::hierarchy,
                        ChangeKind::visibility, ChangeKind::sceneReplaced}) ||
        (switches_.selectedOnly && changes.hasAny({ChangeKind::selection})))
        rebuildDisplayLists();
    if (shows(changes)) refresh();
}

// ---------------------------------------------------------------------------- drawing

void OrvikSceneView::setScheme(int scheme) {
    scheme_ = scheme;
    const SchemeColors& colors = scheme == 2   ? kLightScheme
                                 : scheme == 3 ? kDarkScheme
                                               : kMediumScheme;
    renderParams_.backgroundColor = {colors.background, colors.background, colors.background, 1};
    renderParams_.ghostOpacitySelected = colors.selectedOpacity;
    renderParams_.ghostOpacityUnselected = colors.unselectedOpacity;
}

void OrvikSceneView::setBackgroundColor(float r, float g, float b, float a) {
    renderParams_.backgroundOpacity = a;
    renderParams_.backgroundColor = {r, g, b, 1};
}

void OrvikSceneView::setDrawingEnabled(bool enabled) {
    drawingEnabled_ = enabled;
    refresh();
}

void OrvikSceneView::setRect(const vqRect& rect) {
    vqGLWindow::setRect(rect);
    bindToolState();
    vqRect client;
    getClientRect(client);
    if (Camera* camera = getCamera(); camera && client.height() > 0)
        camera->setAspect(double(client.width()) / client.height());
}

ViewRenderParams OrvikSceneView::frameParams(int width, int height) const {
    ViewRenderParams copy = renderParams_;
    fillDisplayHandles(copy);
    const ViewRenderParams& document = scenes_.getRenderer().params;
    render_setups::setupViewParams(copy, document, width, height);
    const bool ownCamera = getCamera() != nullptr;
    copy.cameraName = ownCamera ? cameraName_ : AString(kMainCameraName);
    if (!drawsDocumentFrame()) {
        copy.frameWidth = width;
        copy.frameHeight = height;
        copy.pixelAspect = 1.0;
    } else {
        copy.frameWidth = document.frameWidth;
        copy.frameHeight = document.frameHeight;
        copy.pixelAspect = document.pixelAspect;
    }
    return copy;
}

bool OrvikSceneView::draw(vqEvent&) {
    if (isHidden()) return true;
    ScenePaintGuard guard;
    if (!guard.taken()) return true;
    vqRect client;
    getClientRect(client);
    const int width = client.width(), height = client.height();
    if (width <= 0 || height <= 0) return true;
    const vqGLContextPair pair = getContext();
    if (!pair.renderingContext) return true;
    platform::gl::ScopedCurrent keep;
    if (!platform::gl::makeCurrent(pair.deviceContext, pair.renderingContext)) return true;
    glViewport(0, 0, width, height);
    SceneX* scene = documentScene();
    ViewRenderParams params = frameParams(width, height);
    // A test render's still stands in for the draft drawing while it is shown.
    const bool stillShown = drawStill(width, height);
    if (!stillShown &&
        (!drawingEnabled_ || !scene || drawSceneGL(scene, params) != kFrameDrawn)) {
        const ColorF& c = renderParams_.backgroundColor;
        glClearColor(c[0], c[1], c[2], 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    swapBuffers();
    releaseContext();
    return true;
}

void OrvikSceneView::onFocusLost() {
    renderParams_.highlightViewBorder = 0;
    refresh();
}

// ---------------------------------------------------------------------------- tools

void OrvikSceneView::setToolShelf(ToolShelfState* shelf) {
    if (toolShelf_) toolShelf_->removeView(this);
    toolShelf_ = shelf;
    if (!shelf) return;
    shelf->addView(this);
    toolState_->setTarget(modeToTarget(shelf->getMode()));
    toolState_->setMouseMode(toolToMouseMode(shelf->getTool()));
    syncToolFromShelf(false, true, false);
}

void OrvikSceneView::syncToolFromShelf(bool, bool fetch, bool) {
    if (!fetch || !toolShelf_) return;
    currentTool_ = toolShelf_->getTool();
    currentSubTool_ = toolShelf_->getSubTool();
}

Object* OrvikSceneView::pickAt(int x, int y) {
    bindToolState();
    return toolState_->pickAt(x, y);
}
