// The GL entry points come first: the renderer's headers ask them for the prototypes.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include "app/views/orvik_scene_view_profile.h"

#include <algorithm>
#include <cstring>

#include "core/scene_x.h"
#include "core/undo_actions.h"
#include "document/undo_snapshots.h"
#include "objects/cameras/camera.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "platform/gl/gl_context.h"
#include "platform/gl/gl_drawable.h"
#include "profiles/input_profile2.h"
#include "profiles/profile.h"
#include "render/gl/gl_camera_setup.h"
#include "render/render_setups.h"
#include "render/scene_renderer.h"
#include "render/view_render_params.h"

namespace {

constexpr UndoAction kEditBevel{"Edit Bevel", {ChangeKind::appearance}};
// The band the profiles lie either side of: 20 units each way, front (0) to back (100).
constexpr double kBandHalfWidth = 20, kBandLength = 100;
// Where the camera stands above the plane (the labels lie at z = -1000).
constexpr double kCameraHeight = 1000;
constexpr ProfileViewLayout kLayout = ProfileViewLayout::bandEditor;

// The profile's box as shown on its side.
void extendByProfile(Bounds2D& box, Profile* profile, int side) {
    if (!profile) return;
    double b[4];
    profile->get2DBounds(b);
    if (b[0] > b[1] || b[2] > b[3]) return;
    for (double x : {b[0], b[1]})
        for (double y : {b[2], b[3]})
            extendRange2D(box, profileDisplayX(kLayout, side, x), y);
}

}  // namespace

OrvikSceneViewProfile::OrvikSceneViewProfile(const vqRect& rect, vqWindow* parent, int id,
                                             OrvikSceneManager& scenes)
    : vqGLWindow(rect, parent, id, {.name = "OrvikSceneViewProfile"}),
      scenes_(scenes),
      subscription_(scenes.changes(), *this) {
    scenes_.addReplacementListener(*this);
    followSelection();
    fitPending_ = true;
}

OrvikSceneViewProfile::~OrvikSceneViewProfile() {
    scenes_.removeReplacementListener(*this);
    if (isMouseCaptured()) releaseMouse();
}

void OrvikSceneViewProfile::getTypeName(char* out) const {
    std::strcpy(out, "OrvikSceneViewProfile");
}

SceneX* OrvikSceneViewProfile::documentScene() const {
    return scenes_.getDocumentScene();
}

Camera* OrvikSceneViewProfile::camera() const {
    return findCameraByName(documentScene(), kCameraName);
}

// ---------------------------------------------------------------------------- what it shows

bool OrvikSceneViewProfile::followSelection() {
    SceneX* scene = documentScene();
    AString name;
    for (int i = 0; scene && i < scene->getSelectionCount(); ++i) {
        auto* object = dynamic_cast<ObjectX*>(scene->getSelected(i));
        if (object && object->getStyle() && object->isEditorVisible(true)) {
            name = object->getName();
            break;
        }
    }
    if (name == shownName_) {
        noteBevelShown();
        return false;
    }
    shownName_ = name;
    fitPending_ = true;
    fitView();
    noteBevelShown();
    return true;
}

ObjectX* OrvikSceneViewProfile::getBevelObject() const {
    SceneX* scene = documentScene();
    if (!scene || shownName_.isEmpty()) return nullptr;
    return dynamic_cast<ObjectX*>(scene->findMemberByName(shownName_.c_str()));
}

ObjectXStyle* OrvikSceneViewProfile::getBevelStyle() const {
    ObjectX* object = getBevelObject();
    return object ? object->getStyle() : nullptr;
}

bool OrvikSceneViewProfile::showsBevel() const {
    ObjectXStyle* style = getBevelStyle();
    return style && style->getPerimProfile();
}

void OrvikSceneViewProfile::noteBevelShown() {
    const bool shown = showsBevel();
    if (shown == bevelShown_) return;
    bevelShown_ = shown;
    if (bevelShownListener_) bevelShownListener_(shown);
}

Profile* OrvikSceneViewProfile::editableProfile(int side) const {
    ObjectXStyle* style = getBevelStyle();
    if (!style) return nullptr;
    Profile* perimeter = style->getPerimProfile();
    if (side == ProfileViewState::kPerimeter) return perimeter;
    if (side != ProfileViewState::kHole || style->isLathe() || style->getTrackProfile())
        return nullptr;
    Profile* hole = style->getHoleProfile();
    return hole == perimeter ? nullptr : hole;
}

void OrvikSceneViewProfile::fitView() {
    Camera* view = camera();
    vqRect client;
    getClientRect(client);
    if (!view || client.width() <= 0 || client.height() <= 0) return;
    fitPending_ = false;
    Bounds2D box(-kBandHalfWidth, kBandHalfWidth, 0, kBandLength);
    if (ObjectXStyle* style = getBevelStyle()) {
        extendByProfile(box, style->getPerimProfile(), ProfileViewState::kPerimeter);
        extendByProfile(box, style->getHoleProfile(), ProfileViewState::kHole);
    }
    const OrthoPixelMapping fit =
        OrthoPixelMapping::fitting(box, client.width(), client.height(), kFitMargin);
    const double cx = fit.left + fit.unitsX * client.width() / 2.0;
    const double cy = fit.bottom + fit.unitsY * client.height() / 2.0;
    view->setMode(Camera::LOOKAT);
    view->setProjection(Camera::ORTHOGRAPHIC);
    view->setOrthoWidth(fit.unitsX * client.width());
    view->setEye({cx, cy, kCameraHeight});
    view->setTarget({cx, cy, 0});
    view->setDistance(kCameraHeight);
    view->setAspect(double(client.width()) / client.height());
    invalidate();
}

OrthoPixelMapping OrvikSceneViewProfile::getMapping() const {
    Camera* view = camera();
    // A control without a border: its client is its rectangle's size.
    vqRect client;
    getRect(client);
    if (!view || client.width() <= 0 || client.height() <= 0) return {0, 0, 0, 0, 0};
    // As the drawing's camera set-up: the ortho width across the view's width, square pixels.
    const Vector3 at = view->getWorldMatrix().getTranslation();
    return OrthoPixelMapping::centred(at[0], at[1], view->getOrthoWidth() / client.width(),
                                      client.width(), client.height());
}

ProfileViewState OrvikSceneViewProfile::viewState() const {
    ProfileViewState state;
    state.style = getBevelStyle();
    state.layout = kLayout;
    state.flags = ProfileViewState::kShowAnchors;
    const OrthoPixelMapping mapping = getMapping();
    // The profiles flatten to about a pixel.
    if (mapping.isUsable()) state.zoom = std::max(0.01, mapping.unitsX);
    return state;
}

// ---------------------------------------------------------------------------- drawing

bool OrvikSceneViewProfile::draw(vqEvent&) {
    if (isHidden()) return true;
    vqRect client;
    getClientRect(client);
    const int width = client.width(), height = client.height();
    SceneX* scene = documentScene();
    if (fitPending_) fitView();
    Camera* view = camera();
    if (width <= 0 || height <= 0 || !scene || !view) return true;
    const vqGLContextPair pair = getContext();
    if (!pair.renderingContext) return true;
    platform::gl::ScopedCurrent keep;
    if (!platform::gl::makeCurrent(pair.deviceContext, pair.renderingContext)) return true;
    glViewport(0, 0, width, height);
    view->setAspect(double(width) / height);
    ViewRenderParams params;
    render_setups::setupProfileViewerParams(params, width, height);
    params.cameraName = kCameraName;
    ProfileViewState state = viewState();
    scenes_.getRenderer().drawProfileView(scene, params, *view, getBevelObject(), &state);
    swapBuffers();
    releaseContext();
    return true;
}

// ---------------------------------------------------------------------------- editing

Vector2 OrvikSceneViewProfile::toProfile(int side, double x, double y) const {
    const Vector2 shown = getMapping().toPlane(x, y);
    return {profileLocalX(kLayout, side, shown[0]), shown[1]};
}

OrvikSceneViewProfile::BevelPick OrvikSceneViewProfile::pickAt(double x, double y) const {
    BevelPick best;
    const OrthoPixelMapping mapping = getMapping();
    if (!mapping.isUsable()) return best;
    for (int side : {int(ProfileViewState::kPerimeter), int(ProfileViewState::kHole)}) {
        Profile* profile = editableProfile(side);
        if (!profile) continue;
        // The pick square in the profile's own coordinates (a mirrored side keeps it a square).
        const Vector2 a = toProfile(side, x - kPickPixels, y + kPickPixels);
        const Vector2 b = toProfile(side, x + kPickPixels, y - kPickPixels);
        const Vector2 lo{std::min(a[0], b[0]), std::min(a[1], b[1])};
        const Vector2 hi{std::max(a[0], b[0]), std::max(a[1], b[1])};
        PointPick pick;
        if (profile->pickPoint(false, true, lo, hi, pick, false) && pick.anchor) {
            best.side = side;
            best.pick = pick;
            return best;
        }
    }
    return best;
}

void OrvikSceneViewProfile::beginDrag(const BevelPick& hit, double x, double y) {
    Profile* profile = editableProfile(hit.side);
    InputProfile2* outline = profile ? profile->getOutline() : nullptr;
    if (!outline) return;
    outlineAtPress_ = profile->snapshotOutline();
    // The anchor alone moves (with the end anchor of the neighbouring curve on it); the editor
    // shows no selection, so the drag's is let go at its end.
    outline->deselectAllPoints();
    hit.pick.anchor->selected = 1;
    if (hit.pick.coincidentAnchor) hit.pick.coincidentAnchor->selected = 1;
    if (hit.pick.composite) hit.pick.composite->selected = 1;
    if (!drag_.beginAt(*profile, hit.pick)) return;
    dragSide_ = hit.side;
    dragProfileName_ = profile->getName();
    pressLocal_ = toProfile(hit.side, x, y);
    moved_ = false;
    captureMouse();
}

void OrvikSceneViewProfile::dragTo(double x, double y) {
    Profile* profile = editableProfile(dragSide_);
    if (!profile || profile->getName() != dragProfileName_) {
        endDrag();
        return;
    }
    const Vector2 at = toProfile(dragSide_, x, y);
    drag_.step(pressLocal_, at, {}, getMapping().unitsX);
    moved_ = true;
    profile->refresh();
    announceBevelChange(*profile);
}

void OrvikSceneViewProfile::endDrag() {
    Profile* profile = editableProfile(dragSide_);
    const bool sameProfile = profile && profile->getName() == dragProfileName_;
    if (sameProfile)
        if (InputProfile2* outline = profile->getOutline()) outline->deselectAllPoints();
    if (sameProfile && moved_ && outlineAtPress_) {
        // The history keeps the profile as it was at the press; a drag that came back to it
        // leaves no step.
        const InputProfile2 after = profile->snapshotOutline();
        if (!(after == *outlineAtPress_)) {
            profile->restoreOutline(*outlineAtPress_);
            recordUndoForMember(profile, true, kEditBevel);
            profile->restoreOutline(after);
        }
        profile->refresh();
        announceBevelChange(*profile);
    }
    drag_.clear();
    outlineAtPress_.reset();
    dragSide_ = ProfileViewState::kNoSide;
    dragProfileName_ = AString();
    moved_ = false;
    if (isMouseCaptured()) releaseMouse();
    invalidate();
}

void OrvikSceneViewProfile::announceBevelChange(Profile& profile) {
    SceneX* scene = documentScene();
    if (!scene) return;
    scenes_.changes().announce(ChangeKind::appearance, &profile, scene);
    if (ObjectX* object = getBevelObject())
        scenes_.changes().announce(ChangeKind::appearance, object, scene);
    invalidate();
}

bool OrvikSceneViewProfile::onMouseDown(vqEvent& event) {
    const BevelPick hit = pickAt(event.point.x, event.point.y);
    if (hit.found()) beginDrag(hit, event.point.x, event.point.y);
    return true;
}

bool OrvikSceneViewProfile::onMouseMove(vqEvent& event) {
    if (isDragging()) dragTo(event.point.x, event.point.y);
    return true;
}

bool OrvikSceneViewProfile::onMouseUp(vqEvent& event) {
    if (!isDragging()) return true;
    dragTo(event.point.x, event.point.y);
    endDrag();
    return true;
}

// ---------------------------------------------------------------------------- the document

void OrvikSceneViewProfile::onChanges(const ChangeSet& changes) {
    if (changes.hasAny({ChangeKind::selection, ChangeKind::sceneReplaced, ChangeKind::renamed,
                        ChangeKind::memberRemoved, ChangeKind::memberAdded,
                        ChangeKind::visibility}))
        followSelection();
    // A bevel given to or taken from the style shows or hides the view.
    noteBevelShown();
    if (changes.hasAny({ChangeKind::appearance, ChangeKind::memberAdded, ChangeKind::memberRemoved,
                        ChangeKind::selection, ChangeKind::sceneReplaced, ChangeKind::renamed,
                        ChangeKind::documentState, ChangeKind::visibility})) {
        invalidate();
        requestRedraw();
    }
}

void OrvikSceneViewProfile::sceneAboutToBeReplaced(SceneX&) {
    releaseSceneReferences();
}

void OrvikSceneViewProfile::releaseSceneReferences() {
    drag_.clear();
    outlineAtPress_.reset();
    dragSide_ = ProfileViewState::kNoSide;
    dragProfileName_ = AString();
    if (isMouseCaptured()) releaseMouse();
    shownName_ = AString();
    noteBevelShown();
}
