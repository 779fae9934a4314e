#include "app/views/orvik_scene_view_vector.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "app/commands/command_context_holder.h"
#include "app/commands/keymap.h"
#include "core/scene_x.h"
#include "objects/extrusion/object_x.h"
#include "platform/draw/canvas.h"
#include "app/views/selection_frame_drawing.h"
#include "platform/ui/cursor.h"
#include "profiles/composite_curve2.h"
#include "profiles/input_profile2.h"
#include "profiles/profile.h"
#include "toolkit/graphics/vq_device.h"
#include "toolkit/graphics/vq_offscreen_device.h"
#include "toolkit/window/vq_event.h"
#include "toolkit/window/vq_loops.h"

namespace {

// Keys arrive as their characters, navigation keys as 1000 plus their key code.

// The scale stays within these plane units per pixel, however far the user zooms.
constexpr double kFinestUnits = 1e-6, kCoarsestUnits = 1e6;

// Every selected flag of the outline, in order: what a click compares to tell whether it
// changed the selection.
std::vector<uint8_t> selectionFlags(const InputProfile2& outline) {
    std::vector<uint8_t> flags;
    for (int i = 0; i < outline.getCompositeCount(); ++i) {
        const CompositeCurve2& path = *outline.getComposite(i);
        flags.push_back(path.selected);
        for (int c = 0; c < path.getCurveCount(); ++c)
            for (const Curve2Point& point : path.getCurve(c)->points()) flags.push_back(point.selected);
    }
    return flags;
}

}  // namespace

OrvikSceneViewVector::OrvikSceneViewVector(const vqRect& rect, vqWindow* parent, int id,
                                           OrvikSceneManager& scenes)
    : vqControl(rect, parent, "OrvikSceneViewVector", id),
      scenes_(scenes),
      subscription_(scenes.changes(), *this) {
    scenes_.addReplacementListener(*this);
    create();
    followSelection();
}

OrvikSceneViewVector::~OrvikSceneViewVector() {
    scenes_.removeReplacementListener(*this);
    if (toolShelf_) toolShelf_->removeView(this);
}

void OrvikSceneViewVector::getTypeName(char* out) const {
    std::strcpy(out, "OrvikSceneViewVector");
}

SceneX* OrvikSceneViewVector::documentScene() const {
    return scenes_.getDocumentScene();
}

// ---------------------------------------------------------------------------- what it shows

ObjectX* OrvikSceneViewVector::getShownObject() const {
    SceneX* scene = documentScene();
    if (!scene || shownName_.isEmpty()) return nullptr;
    return dynamic_cast<ObjectX*>(scene->findMemberByName(shownName_.c_str()));
}

Profile* OrvikSceneViewVector::getShownProfile() const {
    ObjectX* object = getShownObject();
    return object ? object->getOutlineProfile() : nullptr;
}

InputProfile2* OrvikSceneViewVector::getShownOutline() const {
    Profile* profile = getShownProfile();
    return profile ? profile->getOutline() : nullptr;
}

bool OrvikSceneViewVector::followSelection() {
    SceneX* scene = documentScene();
    AString name;
    for (int i = 0; scene && i < scene->getSelectionCount(); ++i) {
        auto* object = dynamic_cast<ObjectX*>(scene->getSelected(i));
        Profile* profile = object ? object->getOutlineProfile() : nullptr;
        if (profile && profile->getOutline()) {
            name = object->getName();
            break;
        }
    }
    if (name == shownName_) return false;
    setShown(name);
    return true;
}

void OrvikSceneViewVector::setShown(const AString& name) {
    shownName_ = name;
    fitView();
    rebuildEditState(true);
}

int OrvikSceneViewVector::viewWidth() const {
    vqRect rect;
    getRect(rect);
    return rect.width();
}

int OrvikSceneViewVector::viewHeight() const {
    vqRect rect;
    getRect(rect);
    return rect.height();
}

void OrvikSceneViewVector::fitView() {
    const int width = viewWidth(), height = viewHeight();
    fitPending_ = width <= 0 || height <= 0;
    Bounds2D box;
    if (const InputProfile2* outline = getShownOutline()) box = outline->getPointBounds(false);
    const OrthoPixelMapping fitted =
        OrthoPixelMapping::fitting(box, std::max(width, 1), std::max(height, 1), kFitMargin);
    unitsPerPixel_ = fitted.unitsX;
    centre_ = fitted.toPlane(std::max(width, 1) / 2.0, std::max(height, 1) / 2.0);
    invalidate();
}

OrthoPixelMapping OrvikSceneViewVector::getMapping() const {
    return OrthoPixelMapping::centred(centre_[0], centre_[1], unitsPerPixel_, viewWidth(),
                                      viewHeight());
}

void OrvikSceneViewVector::zoomAt(double x, double y, double factor) {
    if (!(factor > 0)) return;
    const Vector2 held = getMapping().toPlane(x, y);
    unitsPerPixel_ = std::clamp(unitsPerPixel_ / factor, kFinestUnits, kCoarsestUnits);
    centre_ = {held[0] - (x - viewWidth() / 2.0) * unitsPerPixel_,
               held[1] - (viewHeight() / 2.0 - y) * unitsPerPixel_};
    invalidate();
}

void OrvikSceneViewVector::panBy(double dx, double dy) {
    centre_ = {centre_[0] - dx * unitsPerPixel_, centre_[1] + dy * unitsPerPixel_};
    invalidate();
}

// ---------------------------------------------------------------------------- drawing

void OrvikSceneViewVector::drawInto(platform::Canvas& canvas) const {
    const OrthoPixelMapping mapping = getMapping();
    drawVectorPicture(canvas, platform::Rect{0, 0, viewWidth(), viewHeight()}, mapping,
                      getShownOutline(), look_);
    drawSelectionFrame(canvas, mapping, frame_);
    drawPencilStroke(canvas, mapping);
    if (marqueeEnd_)
        drawMarquee(canvas, {pressPoint_.x, pressPoint_.y}, {marqueeEnd_->x, marqueeEnd_->y});
}

bool OrvikSceneViewVector::draw(vqEvent&) {
    vqPaintDevice target(this);
    vqOffscreenDevice device(this);
    if (platform::Canvas* canvas = device.getDC()) drawInto(*canvas);
    device.copyToDevice(target);
    return true;
}

void OrvikSceneViewVector::setRect(const vqRect& rect) {
    // The centre and the scale stay: the picture grows or shrinks around the centre.
    vqControl::setRect(rect);
    if (fitPending_) fitView();
    invalidate();
}

// ---------------------------------------------------------------------------- announcements

void OrvikSceneViewVector::onChanges(const ChangeSet& changes) {
    if (changes.hasAny({ChangeKind::selection, ChangeKind::sceneReplaced, ChangeKind::renamed,
                        ChangeKind::memberRemoved}))
        followSelection();
    // Announcements arrive outside the window's own events, which mark what they change: the
    // window asks for its paint itself. An undo or a redo (documentState) may have given the
    // outline back without a notice about the profile.
    if (changes.hasAny({ChangeKind::appearance, ChangeKind::memberAdded, ChangeKind::memberRemoved,
                        ChangeKind::selection, ChangeKind::sceneReplaced, ChangeKind::renamed,
                        ChangeKind::documentState})) {
        // An undo may have given back an outline of another shape: the lists into it are taken
        // again from its flags (not during a gesture, whose own changes these are).
        if (!pressed_) rebuildEditState(false);
        invalidate();
        invalidateNative();
    }
}

void OrvikSceneViewVector::sceneAboutToBeReplaced(SceneX&) {
    releaseSceneReferences();
}

void OrvikSceneViewVector::releaseSceneReferences() {
    pressed_ = false;
    if (isMouseCaptured()) releaseMouse();
    shownName_ = AString();
    hit_ = VectorHit{};
    rebuildEditState(true);
}

// ---------------------------------------------------------------------------- tools

void OrvikSceneViewVector::setToolShelf(ToolShelfState* shelf) {
    if (toolShelf_) toolShelf_->removeView(this);
    toolShelf_ = shelf;
    if (shelf) {
        shelf->addView(this);
        syncToolFromShelf(true, true, false);
    }
}

void OrvikSceneViewVector::syncToolFromShelf(bool, bool fetch, bool cursor) {
    if (fetch && toolShelf_) {
        // A tool chosen on the shelf ends a temporary one: the shelf's tool is the user's now.
        temporaryTools_.reset();
        setTool(toolShelf_->getTool(), toolShelf_->getSubTool());
    }
    if (cursor) applyCursor();
}

void OrvikSceneViewVector::applyHeldKeys(const HeldToolKeys& keys, bool hasFocus) {
    const ToolPair current{tool_, subTool_};
    const ToolPair next = temporaryTools_.update(current, keys, hasFocus);
    if (next == current) return;
    setTool(next.tool, next.subTool);
    applyCursor();
}

void OrvikSceneViewVector::onIdle() {
    // A gesture keeps its tool to its release.
    if (!pointerInside_ || pressed_) return;
    const HeldToolKeys keys{vqIsShiftKeyDown(), vqIsControlKeyDown(), vqIsAltKeyDown(),
                            vqIsSpaceKeyDown()};
    applyHeldKeys(keys, vqGetFocusWindow() == this);
}

void OrvikSceneViewVector::setTool(int tool, int subTool) {
    tool_ = tool;
    subTool_ = subTool;
}

void OrvikSceneViewVector::applyCursor() const {
    const int id = getCursorId();
    platform::setCursor(id < 0 ? platform::Cursor::of(platform::StdCursor::Arrow)
                               : platform::Cursor::fromResource(id));
}

void OrvikSceneViewVector::onMouseEnter(const vqPoint& point) {
    vqControl::onMouseEnter(point);
    pointerInside_ = true;
    applyCursor();
}

void OrvikSceneViewVector::onMouseLeave(const vqPoint& point) {
    pointerInside_ = false;
    // Keys released away from the view are not seen: the tool goes back as the pointer leaves.
    if (!pressed_ && temporaryTools_.isActive()) {
        const ToolPair back = temporaryTools_.restore({tool_, subTool_});
        setTool(back.tool, back.subTool);
    }
    vqControl::onMouseLeave(point);
}

// ---------------------------------------------------------------------------- picking

void OrvikSceneViewVector::pickSquare(double x, double y, Vector2& lo, Vector2& hi) const {
    const OrthoPixelMapping mapping = getMapping();
    const Vector2 a = mapping.toPlane(x - kPickPixels, y + kPickPixels);
    const Vector2 b = mapping.toPlane(x + kPickPixels, y - kPickPixels);
    lo = {std::min(a[0], b[0]), std::min(a[1], b[1])};
    hi = {std::max(a[0], b[0]), std::max(a[1], b[1])};
}

PointPick OrvikSceneViewVector::pickAt(double x, double y) const {
    PointPick pick;
    Profile* profile = getShownProfile();
    if (!profile || !getMapping().isUsable()) return pick;
    Vector2 lo, hi;
    pickSquare(x, y, lo, hi);
    profile->pickPoint(false, true, lo, hi, pick, false);
    return pick;
}

bool OrvikSceneViewVector::deselectAll() {
    InputProfile2* outline = getShownOutline();
    if (!outline) return false;
    const std::vector<uint8_t> before = selectionFlags(*outline);
    outline->deselectAllPoints();
    invalidate();
    return selectionFlags(*outline) != before;
}

bool OrvikSceneViewVector::selectAt(double x, double y, bool shift) {
    InputProfile2* outline = getShownOutline();
    if (!outline) return false;
    const std::vector<uint8_t> before = selectionFlags(*outline);
    const PointPick pick = pickAt(x, y);
    if (!pick.composite) {
        if (!shift) outline->deselectAllPoints();
    } else if (isPointTool(tool_, subTool_)) {
        selectPoint(*outline, pick, shift);
    } else if (isCurveTool(tool_, subTool_)) {
        selectPath(*outline, pick, shift);
    } else {
        selectOutline(*outline);
    }
    invalidate();
    return selectionFlags(*outline) != before;
}

void OrvikSceneViewVector::selectPoint(InputProfile2& outline, const PointPick& pick, bool shift) {
    if (!shift) outline.deselectAllPoints();
    pick.composite->selected = 1;
    if (!pick.anchor) return;
    // An anchor at a joint moves with the end anchor of the neighbouring curve lying on it.
    const uint8_t value = shift ? !pick.anchor->selected : 1;
    pick.anchor->selected = value;
    if (pick.coincidentAnchor) pick.coincidentAnchor->selected = value;
}

void OrvikSceneViewVector::selectPath(InputProfile2& outline, const PointPick& pick, bool shift) {
    CompositeCurve2& path = *pick.composite;
    if (!shift) {
        outline.deselectAllPoints();
        path.selected = 1;
    } else if (path.selected) {
        path.deselectAllPoints();
    } else {
        path.selected = 1;
    }
}

void OrvikSceneViewVector::selectOutline(InputProfile2& outline) {
    for (int i = 0; i < outline.getCompositeCount(); ++i) {
        CompositeCurve2& path = *outline.getComposite(i);
        path.selected = 1;
        path.selectAllPoints(nullptr, true);
    }
}

// ---------------------------------------------------------------------------- mouse and keys

void OrvikSceneViewVector::navigateClick(double x, double y, bool alt) {
    const bool closer = (tool_ == toolids::kZoom) != alt;
    zoomAt(x, y, closer ? kToolZoom : 1.0 / kToolZoom);
}

bool OrvikSceneViewVector::onMouseWheel(float, float dy) {
    if (dy == 0) return false;
    const vqPoint at = lastPoint_;
    zoomAt(at.x, at.y, dy < 0 ? kWheelZoom : 1.0 / kWheelZoom);
    return true;
}

bool OrvikSceneViewVector::onKeyDown(vqEvent& event) {
    // A key ends Duplicate's step and repeat (the Ctrl of a menu shortcut does not).
    if (!event.controlDown) repeatArmed_ = false;
    // Framing, zooming and the point edits are the keymap's (drawing.* commands).
    if (runBoundKey(commandContextOfWindow(this), KeyContext::drawingView, event, this))
        return true;
    return getParent() ? getParent()->onKeyDown(event) : false;
}
