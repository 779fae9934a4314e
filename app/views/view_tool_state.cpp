#include "app/views/view_tool_state.h"

#include "app/views/view_tools.h"

#include <algorithm>
#include <cmath>

#include "animation/orvik_track_manager.h"
#include "core/alert_beep.h"
#include "core/member_types.h"
#include "core/name_ref.h"
#include "core/scene_x.h"
#include "core/undo_actions.h"
#include "document/scene_manager.h"
#include "document/undo_snapshots.h"
#include "document/view_point_picking.h"
#include "objects/base/object.h"
#include "objects/cameras/camera.h"
#include "objects/cameras/light.h"
#include "render/scene_renderer.h"
#include "render/view_render_params.h"

namespace {

// The unit directions a Shift drag snaps to: the axes first, then (for Scale) the diagonals.
constexpr double kDiagonal = 0.707;
constexpr std::array<std::array<double, 2>, 8> kSnapDirections{{{1, 0},
                                                                {0, 1},
                                                                {-1, 0},
                                                                {0, -1},
                                                                {kDiagonal, kDiagonal},
                                                                {-kDiagonal, kDiagonal},
                                                                {-kDiagonal, -kDiagonal},
                                                                {kDiagonal, -kDiagonal}}};

// Keyboard steps, small and large: degrees for the camera's orbit, radians (5 and 15 degrees)
// for objects and lights, scale steps, world units.
constexpr double kOrbitStepDegrees[2] = {5.0, 15.0};
constexpr double kOrbitStepRadians[2] = {0.0872664638888889, 0.26179939166666666};
constexpr double kScaleStep[2] = {0.01, 0.1};
constexpr double kMoveStep[2] = {1.0, 10.0};
constexpr double kToolDegreesPerRadian = 180.0 / 3.1415927;

bool isOrbitMode(int mode) {
    return mode == viewtool::kTumbleMode || mode == viewtool::kRollMode;
}

// The step a press of the mode runs on the target: Ctrl swaps Tumble with Roll and Track with
// Dolly; an orbit-locked camera pans where it would orbit. False: the mode has no step (Zoom and
// selection act at the release).
bool chooseToolStep(int target, int mode, bool ctrl, bool orbitLocked, ViewToolSteps::Tool& out) {
    const bool camera = target == viewtool::kTargetCamera;
    const bool locked = camera && orbitLocked;
    switch (mode) {
        case viewtool::kTumbleMode:
            out = locked ? ViewToolSteps::Tool::track
                  : ctrl ? ViewToolSteps::Tool::roll
                         : ViewToolSteps::Tool::tumble;
            return true;
        case viewtool::kRollMode:
            out = locked ? ViewToolSteps::Tool::track
                  : ctrl ? ViewToolSteps::Tool::tumble
                         : ViewToolSteps::Tool::roll;
            return true;
        case viewtool::kTrackMode:
            out = ctrl ? ViewToolSteps::Tool::dolly : ViewToolSteps::Tool::track;
            return true;
        case viewtool::kDollyMode:
            out = ctrl ? ViewToolSteps::Tool::track : ViewToolSteps::Tool::dolly;
            return true;
        case viewtool::kScaleMode:
            out = camera ? (locked ? ViewToolSteps::Tool::track : ViewToolSteps::Tool::tumble)
                         : ViewToolSteps::Tool::scale;
            return true;
        case viewtool::kSplitMode:
            out = locked ? ViewToolSteps::Tool::track : ViewToolSteps::Tool::tumble;
            return true;
        default:
            return false;
    }
}

LightX* sceneLight(Scene* scene, int index) {
    if (!scene || index < 0 || index >= scene->getMemberCount(kMemberTypeLight)) return nullptr;
    return dynamic_cast<LightX*>(scene->getMember(kMemberTypeLight, index));
}

bool contains(const std::vector<SceneMember*>& list, const SceneMember* member) {
    return std::find(list.begin(), list.end(), member) != list.end();
}

// A fragmented object that animates its fragments is moved through them.
bool movesThroughFragments(const Object* object) {
    return object && object->hasStateFlag(Object::kStateHasFragments) &&
           object->hasStateFlag(Object::kStateAnimateFragments);
}

}  // namespace

ViewToolState::ViewToolState(ViewRenderParams* params, Camera* camera, const ViewportRect& viewport,
                             bool setMode)
    : renderParams_(params),
      setMode_(setMode),
      viewTools_(std::make_unique<ViewTools>()),
      steps_(viewTools_.get()) {
    init(camera, viewport);
}

void ViewToolState::setSteps(ViewToolSteps* steps) {
    steps_ = steps ? steps : viewTools_.get();
}

ViewToolState::~ViewToolState() = default;

void ViewToolState::setManagers(OrvikSceneManager* scenes, OrvikTrackManager* tracks) {
    scenes_ = scenes;
    tracks_ = tracks;
    if (!renderParams_ && scenes_) renderParams_ = &scenes_->getRenderer().params;
}

// ---------------------------------------------------------------------------- set-up

void ViewToolState::init(Camera* camera, const ViewportRect& viewport) {
    camera_ = camera;
    if (camera_ && !renderParams_ && scenes_) renderParams_ = &scenes_->getRenderer().params;
    viewport_ = viewport;
    minDistance_ = 1.0;
    minOrthoWidth_ = 2.0;
    target_ = viewtool::kTargetCamera;
    mouseMode_ = viewtool::kTrackMode;
    pressTarget_ = pressMode_ = -1;
    localAxes_ = 0;
    pivot = {0, 0, 0};
    lightTool_ = std::make_unique<LightDirectionTool>(camera_, viewport_);
    bindLight();
}

// The tool turns the scene's second light (the key light of the default rig) until one is
// chosen; a scene with one light has nothing for it. A light no longer among the scene's lights
// (deleted, or taken out) is forgotten first: it is compared by address, never touched.
void ViewToolState::bindLight() {
    if (!camera_) return;
    Scene* scene = camera_->getScene();
    if (LightX* light = lightTool_->getLight()) {
        const int count = scene ? scene->getMemberCount(kMemberTypeLight) : 0;
        for (int i = 0; i < count; ++i) {
            if (scene->getMember(kMemberTypeLight, i) == light) return;
        }
        lightTool_->setLight(nullptr);
    }
    if (scene && scene->getMemberCount(kMemberTypeLight) > 1)
        lightTool_->setLight(sceneLight(scene, 1));
}

void ViewToolState::setCameraAndViewport(Camera* camera, const ViewportRect& viewport) {
    viewport_ = viewport;
    if (!camera) {
        lightTool_->setCameraAndViewport(lightTool_->getCamera(), viewport_);
        return;
    }
    camera_ = camera;
    lightTool_->setCameraAndViewport(camera_, viewport_);
    bindLight();
    if (!renderParams_ && scenes_) renderParams_ = &scenes_->getRenderer().params;
}

void ViewToolState::setTarget(int target) {
    target_ = target;
    if (target == viewtool::kTargetLight) mouseMode_ = viewtool::kTumbleMode;
}

void ViewToolState::setLocalAxes(int on) {
    localAxes_ = on;
}

void ViewToolState::selectLight(int index) {
    if (!camera_) return;
    Scene* scene = camera_->getScene();
    const int count = scene ? scene->getMemberCount(kMemberTypeLight) : 0;
    if (index < 0 || index >= count) index = 0;
    if (index < count) lightTool_->setLight(sceneLight(scene, index));
}

void ViewToolState::setPickFilter(const std::vector<SceneMember*>& members) {
    pickFilter_.clear();
    for (const SceneMember* member : members)
        if (member) pickFilter_.emplace_back(member->getName());
    pickFilterOn_ = true;
}

std::vector<SceneMember*> ViewToolState::getPickFilter(const Scene& scene) const {
    std::vector<SceneMember*> members;
    for (const AString& name : pickFilter_)
        if (SceneMember* member = scene.findMember(kMemberTypeObject, name.c_str()))
            members.push_back(member);
    return members;
}

// The picker counts rows from the bottom: a window-ordered viewport (top above bottom on the
// screen, so top < bottom) turns the pointer's row over.
Object* ViewToolState::pickAt(double x, double y) {
    if (!camera_ || viewport_.isEmpty()) return nullptr;
    ViewRenderParams defaults;
    const ViewRenderParams& params = renderParams_ ? *renderParams_ : defaults;
    const int column = int(std::trunc(x)) - std::min(viewport_.left, viewport_.right);
    const int row = viewport_.top < viewport_.bottom ? viewport_.bottom - 1 - int(std::trunc(y))
                                                     : int(std::trunc(y)) - viewport_.bottom;
    NameRefArray filter;
    Scene* scene = camera_->getScene();
    if (pickFilterOn_ && scene) {
        for (SceneMember* member : getPickFilter(*scene))
            filter.appendName(scene->getNameTable(), member->getName());
    }
    return pickObjectAt(params, *camera_, viewport_.width(), viewport_.height(), column, row, false,
                        pickFilterOn_ ? &filter : nullptr);
}

void ViewToolState::dropSceneReferences() {
    pressTarget_ = pressMode_ = -1;
    camera_ = nullptr;
    lightTool_->setCameraAndViewport(nullptr, viewport_);
    lightTool_->setLight(nullptr);
    workList_.clear();
    pickFilter_.clear();
}

// ---------------------------------------------------------------------------- the working list

// The members a drag moves: the selection, a text block through its characters, a child that
// Set mode moves through its selected parent left out, and a fragmented object through its
// fragments.
void ViewToolState::buildWorkList() {
    workList_.clear();
    Scene* scene = camera_ ? camera_->getScene() : nullptr;
    if (!scene) return;
    for (int i = 0; i < scene->getSelectionCount(); ++i)
        workList_.push_back(scene->getSelected(i));
    if (!setMode_) {
        for (size_t i = workList_.size(); i-- > 0;) {
            DAGNode* node = DAGNode::fromMember(workList_[i]);
            if (!node || !node->isTextBlockNull()) continue;
            for (int c = 0; c < node->countChildren(false); ++c) {
                DAGNode* child = node->getChild(c);
                if (child && !contains(workList_, child)) workList_.push_back(child);
            }
        }
        std::erase_if(workList_, [](SceneMember* m) {
            const DAGNode* node = DAGNode::fromMember(m);
            return node && node->isTextBlockNull();
        });
    }
    for (size_t i = workList_.size(); i-- > 0;) {
        SceneMember* member = workList_[i];
        DAGNode* node = DAGNode::fromMember(member);
        DAGNode* parent = node ? node->getParent() : nullptr;
        const Object* object = Object::fromMember(member);
        bool keep = true;
        if (member->isSelected() && parent && parent->isSelected()) {
            keep = !setMode_ || (object && object->hasStateFlag(Object::kStateIsFragment) &&
                                 movesThroughFragments(Object::fromMember(parent)));
        } else {
            keep = !movesThroughFragments(object);
        }
        if (!keep) workList_.erase(workList_.begin() + std::ptrdiff_t(i));
    }
}

// ---------------------------------------------------------------------------- gestures

bool ViewToolState::isCameraTrackLocked() const {
    if (!camera_ || !tracks_) return false;
    Scene* scene = camera_->getScene();
    if (!scene || scene->getMember(kMemberTypeCamera, 0) != camera_) return false;
    if (scenes_ && scenes_->viewOffline) return false;
    return tracks_->getNodeLockState(camera_) == 0;
}

void ViewToolState::mouseDown(double x, double y, bool shift, bool ctrl, bool alt) {
    pressPoint_ = currentPoint_ = {x, y};
    shiftDown_ = shift;
    ctrlDown_ = ctrl;
    altDown_ = alt;
    moved_ = objectsMoved_ = cameraMoved_ = false;
    if (camera_) {
        const Matrix4& world = camera_->getWorldMatrix();
        for (int row = 0; row < 3; ++row)
            cameraAxes_[size_t(row)] = {world.at(row, 0), world.at(row, 1), world.at(row, 2)};
    }
    pressTarget_ = target_;
    pressMode_ = mouseMode_;
    buildWorkList();
    if (pressTarget_ == viewtool::kTargetCamera && isCameraTrackLocked()) {
        alertBeep();
        return;
    }
    if (pressTarget_ == viewtool::kTargetLight) {
        lightTool_->beginDrag(x, y);
        return;
    }
    pressStep(pressTarget_, pressMode_, ctrl);
}

void ViewToolState::pressStep(int target, int mode, bool ctrl) {
    ViewToolSteps::Tool tool{};
    if (!steps_ || !camera_ || !chooseToolStep(target, mode, ctrl, orbitLocked_, tool)) return;
    if (target == viewtool::kTargetCamera)
        steps_->cameraPress(*this, tool);
    else
        steps_->objectPress(*this, tool);
}

// Shift holds the motion to the nearest axis (Scale also the diagonals); the first best
// direction wins a tie.
void ViewToolState::snapMotion(double& x, double& y, int mode, bool ctrl) const {
    if ((mode == viewtool::kRollMode || mode == viewtool::kDollyMode) && !ctrl) return;
    const double dx = x - pressPoint_[0], dy = y - pressPoint_[1];
    const size_t count = mode == viewtool::kScaleMode ? 8 : 4;
    double best = -1.0;
    std::array<double, 2> direction{1, 0};
    for (size_t i = 0; i < count; ++i) {
        const double dot = dx * kSnapDirections[i][0] + dy * kSnapDirections[i][1];
        if (dot > best) {
            best = dot;
            direction = kSnapDirections[i];
        }
    }
    double along = best * direction[0];
    if (mode == viewtool::kScaleMode && viewport_.bottom != viewport_.top) {
        along *=
            double(viewport_.right - viewport_.left) / double(viewport_.bottom - viewport_.top);
    }
    x = pressPoint_[0] + along;
    y = pressPoint_[1] + best * direction[1];
}

// One undo step per drag: its first record makes the step, the later ones merge into it until the
// release ends the merge.
void ViewToolState::recordDragUndo(bool camera) {
    PtrArray<SceneMember*> tracks;
    OrvikTrackManager::listTracksAndNodes(tracks, false);
    std::vector<SceneMember*> members(tracks.begin(), tracks.end());
    if (camera)
        members.push_back(camera_);
    else
        members.insert(members.end(), workList_.begin(), workList_.end());
    recordUndo(members, !camera, camera ? undoactions::kCameraView : undoactions::kMove,
               UndoMergeKey(this));
}

void ViewToolState::mouseDrag(double x, double y, bool shift, bool ctrl, bool moveOrigin, bool alt,
                              bool inUnits) {
    currentPoint_ = {x, y};
    shiftDown_ = shift;
    ctrlDown_ = ctrl;
    altDown_ = alt;
    if (!isPressed()) return;
    if (shift) {
        snapMotion(x, y, pressMode_, ctrl);
        currentPoint_ = {x, y};
    }
    // Zoom and the selection tools act at the release and record their own undo there.
    if (pressMode_ != viewtool::kZoomMode && pressMode_ != viewtool::kSelectionMode)
        moveStep(x, y, ctrl, moveOrigin, inUnits);
    if (moved_ || currentPoint_ != pressPoint_) moved_ = true;
}

// One drag step of the tool the press chose: the camera, the light or the working list.
void ViewToolState::moveStep(double x, double y, bool ctrl, bool moveOrigin, bool inUnits) {
    if (pressTarget_ == viewtool::kTargetCamera) {
        if (camera_ && !isCameraTrackLocked()) {
            if (!moved_) recordDragUndo(true);
            cameraMoved_ = true;
            dragStep(viewtool::kTargetCamera, pressMode_, ctrl, moveOrigin, inUnits);
        }
    } else if (target_ == viewtool::kTargetLight) {
        if (inUnits) {
            // A keyboard step turns the light by its angle: the tool's pixels per degree.
            x = pressPoint_[0] + x * kToolDegreesPerRadian * (viewport_.right - viewport_.left) / 360.0;
            y = pressPoint_[1] + y * kToolDegreesPerRadian * (viewport_.top - viewport_.bottom) / 180.0;
        }
        lightTool_->drag(x, y);
    } else {
        if (!moved_ && !workList_.empty()) recordDragUndo(false);
        objectsMoved_ = objectsMoved_ || !workList_.empty();
        dragStep(viewtool::kTargetObjects, pressMode_, ctrl, moveOrigin, inUnits);
    }
}

void ViewToolState::dragStep(int target, int mode, bool ctrl, bool moveOrigin, bool inUnits) {
    ViewToolSteps::Tool tool{};
    if (!steps_ || !camera_ || !chooseToolStep(target, mode, ctrl, orbitLocked_, tool)) return;
    if (target == viewtool::kTargetCamera)
        steps_->cameraDrag(*this, tool, inUnits);
    else if (!workList_.empty())
        steps_->objectDrag(*this, tool, moveOrigin, inUnits);
}

void ViewToolState::mouseUp(bool selectTrackRow) {
    if (!isPressed()) return;
    lightTool_->endDrag();
    if (steps_ && camera_) steps_->release(*this, selectTrackRow);
    if (auto* scene = camera_ ? dynamic_cast<SceneX*>(camera_->getScene()) : nullptr)
        endUndoMerge(*scene, UndoMergeKey(this));
    pressTarget_ = pressMode_ = -1;
    workList_.clear();
}

void ViewToolState::nudge(int direction, bool shift) {
    const int mode = mouseMode_;
    if (mode != viewtool::kTumbleMode && mode != viewtool::kRollMode &&
        mode != viewtool::kTrackMode && mode != viewtool::kDollyMode &&
        mode != viewtool::kScaleMode) {
        return;
    }
    const int large = shift ? 1 : 0;
    double step = kMoveStep[large];
    if (isOrbitMode(mode))
        step = target_ == viewtool::kTargetCamera ? kOrbitStepDegrees[large]
                                                  : kOrbitStepRadians[large];
    else if (mode == viewtool::kScaleMode)
        step = kScaleStep[large];
    static constexpr std::array<std::array<double, 2>, 4> kDirections{
        {{-1, 0}, {1, 0}, {0, 1}, {0, -1}}};
    if (direction < 0 || direction > 3) return;
    const auto& d = kDirections[size_t(direction)];
    mouseDown(0, 0, shift, false, false);
    mouseDrag(d[0] * step, d[1] * step, shift, false, false, false, true);
    mouseUp(false);
}
