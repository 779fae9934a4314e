// The Object Controls panel's edits of the Info and smoothness panes, on each selected object: the
// hard shading angle, the pivot, position, rotation and scale (of the objects not moved by a
// selected ancestor), the meshing of extruded objects and the two smoothness values.
//
// A typed number outside the range its field keeps is brought into it. A transform that a typed
// value would leave unplaceable (a component that is no number, or beyond the largest the views
// and renderers compute in) is refused: the object keeps its transform, and the refresh that
// follows shows it again.

#include <cmath>
#include <cstring>

#include "app/dialogs/selection_transform_dialog.h"
#include "app/panels/orvik_object_panel.h"
#include "app/panels/orvik_object_panel_controls.h"
#include "core/transform.h"
#include "objects/base/object.h"
#include "objects/extrusion/object_x.h"

namespace {

// The four rows of the transform block: pivot, position, rotation, scale.
enum TransformRow : int { kPivotRow = 0, kPositionRow = 1, kRotationRow = 2, kScaleRow = 3 };

int transformRowOf(int id) {
    for (int row = kScaleRow; row >= kPivotRow; --row) {
        if (id >= OrvikObjectPanel::kTransformRowIds[row]) return row;
    }
    return kPivotRow;
}

Vector3 transformRowValues(const Transform& transform, int row) {
    switch (row) {
        case kPivotRow:
            return transform.getOrigin();
        case kPositionRow:
            return transform.getTranslate();
        case kRotationRow:
            return transform.getRotate();
        default:
            return transform.getScale();
    }
}

void setTransformRow(Transform& transform, int row, const Vector3& values) {
    switch (row) {
        case kPivotRow:
            transform.setOrigin(values);
            return;
        case kPositionRow:
            transform.setTranslate(values);
            return;
        case kRotationRow:
            transform.setRotate(values);
            return;
        default:
            transform.setScale(values);
            return;
    }
}

// The pivot, too, must stay within what the views compute in.
bool isPlaceableTransform(const Transform& transform) {
    const Vector3 origin = transform.getOrigin();
    for (double component : origin) {
        if (!(std::fabs(component) <= kLargestTransformValue)) return false;
    }
    return isApplicableTransform(transform);
}

void showTransformRow(OrvikObjectPanel& panel, int row, const Vector3& values) {
    for (int axis = 0; axis < 3; ++axis) {
        if (vqEditField* field =
                objectpanel::fieldOnPage(panel, OrvikObjectPanel::kTransformRowIds[row] + axis))
            field->setFloat(values[size_t(axis)]);
    }
}

// A positive whole angle sets the angle; anything else ("AUTO", "FILE", 0, a negative number, a
// text that is no number) leaves the shading to the object.
void applyHardShadingAngle(OrvikObjectPanel& panel, Object& target) {
    vqEditField* field = objectpanel::fieldOnPage(panel, OrvikObjectPanel::kHardShadingAngleId);
    if (!field) return;
    char text[vqEditField::kReadLimit];
    field->getText(text);
    int angle = field->getInt();
    if (field->getMaximum() > field->getMinimum())
        angle = std::min(angle, int(field->getMaximum()));
    if (angle > 0 && std::strcmp(text, "FILE") != 0 && std::strcmp(text, "AUTO") != 0) {
        target.setHardShadingAngle(angle, true);
    } else {
        target.setHardShadingAngle(-1.0, true);
        field->setText("AUTO");
    }
}

}  // namespace

void OrvikObjectPanel::applyInfoEdit(int id, Object& target, bool skipTransform,
                                     CommandState& state) {
    if (id == kHardShadingAngleId) {
        applyHardShadingAngle(*this, target);
    } else if (id <= kTransformResetIds[kScaleRow]) {
        // The lock button only switches the lock (onCommand).
        if (!skipTransform && id != kLockScaleId) applyTransformEdit(id, target, state);
    } else if (id <= 43) {
        if (ObjectX* extruded = ObjectX::fromMember(&target)) applyMeshingEdit(id, *extruded);
    } else if (const std::optional<double> smoothness = objectpanel::sliderValue(*this, id)) {
        if (id == 44) {
            target.setSmoothnessPreview(*smoothness);
        } else {
            target.setSmoothnessRender(*smoothness);
        }
    }
}

// Each edit changes the component of its field and keeps the other two; a Reset sets its row and
// shows it.
void OrvikObjectPanel::applyTransformEdit(int id, Object& target, CommandState& state) {
    Transform& transform = target.getTransform();
    const Transform before = transform;
    const int row = transformRowOf(id);
    if (id == kTransformResetIds[row]) {
        Vector3 values{0.0, 0.0, 0.0};
        if (row == kPivotRow) {
            target.centerOrigin(values, nullptr);
        } else {
            if (row == kScaleRow) values = {1.0, 1.0, 1.0};
            setTransformRow(transform, row, values);
        }
        if (row == kScaleRow) values = {100.0, 100.0, 100.0};
        showTransformRow(*this, row, values);
    } else if (row == kScaleRow) {
        applyScaleEdit(id, target);
    } else {
        const std::optional<double> typed = objectpanel::fieldNumber(*this, id);
        if (!typed) return;
        Vector3 values = transformRowValues(transform, row);
        values[size_t(id - kTransformRowIds[row])] = *typed;
        setTransformRow(transform, row, values);
    }
    if (!isPlaceableTransform(transform)) {
        transform = before;
        return;
    }
    state.transformEdited = true;
    state.note(&target, ChangeKind::transform);
}

// A locked scale keeps its proportions: the other two axes follow the edited one by the ratio of
// the new value to the scale the target had when the gesture began (its reference). Each target
// keeps a reference of its own, so that every selected object keeps its own proportions.
void OrvikObjectPanel::applyScaleEdit(int id, Object& target) {
    const std::optional<double> percent = objectpanel::fieldNumber(*this, id);
    if (!percent) return;
    Transform& transform = target.getTransform();
    const Vector3 current = transform.getScale();
    const std::string key = target.getName();
    if (scaleReferences_.find(key) == scaleReferences_.end()) scaleReferences_[key] = current;
    const Vector3 reference = scaleReferences_[key];
    const size_t edited = size_t(id - kTransformRowIds[kScaleRow]);
    const double scale = *percent * 0.01;
    Vector3 next = current;
    if (lockScaleState) {
        const double ratio =
            reference[edited] == scale || reference[edited] == 0 ? 1.0 : scale / reference[edited];
        for (size_t axis = 0; axis < 3; ++axis) {
            if (axis == edited) continue;
            next[axis] = reference[axis] * ratio;
            if (vqEditField* field =
                    objectpanel::fieldOnPage(*this, kTransformRowIds[kScaleRow] + int(axis)))
                field->setFloat(next[axis] * 100.0);
        }
    }
    next[edited] = scale;
    transform.setScale(next);
}

void OrvikObjectPanel::applyMeshingEdit(int id, ObjectX& target) {
    if (id == 37) {
        if (const std::optional<bool> on = objectpanel::boxChecked(*this, id))
            target.setMeshingOn(*on);
        target.updatePortSettings();
        return;
    }
    const std::optional<double> typed = objectpanel::fieldNumber(*this, id);
    if (!typed) return;
    switch (id) {
        case 38:
        case 39: {
            Vector2 tiles = target.getDraftTileResolution();
            tiles[size_t(id - 38)] = *typed;
            target.setDraftTileResolution(tiles);
            break;
        }
        case 40:
            target.setDraftEdgeMeshing(*typed);
            break;
        case 41:
        case 42: {
            Vector2 tiles = target.getBestTileResolution();
            tiles[size_t(id - 41)] = *typed;
            target.setBestTileResolution(tiles);
            break;
        }
        default:
            target.setBestEdgeMeshing(*typed);
            break;
    }
    target.updatePortSettings();
}
