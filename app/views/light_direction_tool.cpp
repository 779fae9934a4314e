#include "app/views/light_direction_tool.h"

#include <algorithm>
#include <cmath>

#include "core/undo_actions.h"
#include "document/undo_snapshots.h"
#include "materials/shading_light.h"
#include "objects/cameras/light.h"

namespace {

constexpr double kAimDistance = 9.0;
constexpr double kHeightTurnDegrees = 180.0;
constexpr double kWidthTurnDegrees = 360.0;
constexpr double kHighestLightAngle = 90.0;

Vector3 scaledToLength(const Vector3& v, double length) {
    const double norm = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (norm == 0) return {0, 0, 0};
    return {v[0] / norm * length, v[1] / norm * length, v[2] / norm * length};
}

}  // namespace

LightDirectionTool::LightDirectionTool(Camera* camera, const ViewportRect& viewport)
    : camera_(camera), viewport_(viewport) {}

void LightDirectionTool::setCameraAndViewport(Camera* camera, const ViewportRect& viewport) {
    camera_ = camera;
    viewport_ = viewport;
}

void LightDirectionTool::setLight(LightX* light) {
    light_ = light;
    pressed_ = false;
}

bool LightDirectionTool::canTurn() const {
    return light_ && light_->isVisibleInTree() && light_->getLightType() != ShadingLight::kAmbient;
}

void LightDirectionTool::beginDrag(double x, double y) {
    pressed_ = false;
    if (!canTurn()) return;
    pressX_ = x;
    pressY_ = y;
    undoRecorded_ = false;
    pressRotation_ = light_->getTransform().getRotate();
    pressed_ = true;
}

void LightDirectionTool::drag(double x, double y) {
    if (!pressed_ || !canTurn()) return;
    const double height = viewport_.top - viewport_.bottom;
    const double width = viewport_.right - viewport_.left;
    if (height == 0 || width == 0) return;
    if (!undoRecorded_) recordUndoForMember(light_, false, undoactions::kMove);
    const double rotX = std::clamp(pressRotation_[0] - (y - pressY_) * kHeightTurnDegrees / height,
                                   -kHighestLightAngle, kHighestLightAngle);
    const double rotY = pressRotation_[1] + (x - pressX_) * kWidthTurnDegrees / width;
    light_->getTransform().setRotate({rotX, rotY, 0});
    light_->announceChange(ChangeKind::transform);
    undoRecorded_ = true;
}

void LightDirectionTool::aimCameraAlongLight(Camera* source) {
    if (!camera_ || !source) return;
    if (source->getMode() != Camera::TRANSFORM) {
        const Vector3 eye = source->getEye(), target = source->getTarget();
        camera_->setMode(source->getMode());
        camera_->setProjection(Camera::PERSPECTIVE);
        camera_->setEye(scaledToLength({eye[0] - target[0], eye[1] - target[1], eye[2] - target[2]},
                                       kAimDistance));
        camera_->setTarget({0, 0, 0});
        camera_->setDistance(kAimDistance);
        camera_->setRoll(source->getRoll());
        camera_->setTumbleLeftRight(source->getTumbleLeftRight());
        camera_->setTumbleUpDown(source->getTumbleUpDown());
        return;
    }
    // (0, 0, 1) through the placement: the third row of its matrix plus its translation.
    const Matrix4& m = source->getWorldMatrix();
    camera_->setMode(Camera::LOOKAT);
    camera_->setProjection(Camera::PERSPECTIVE);
    camera_->setEye(scaledToLength({m[8] + m[12], m[9] + m[13], m[10] + m[14]}, kAimDistance));
    camera_->setTarget({0, 0, 0});
    camera_->setDistance(kAimDistance);
    camera_->setRoll(0);
}
