// The numeric transform of the selection: fill, run and apply the transform dialog.

#include "app/dialogs/selection_transform_dialog.h"

#include <cmath>

#include "app/dialogs/orvik_transform_dialog.h"
#include "core/transform.h"
#include "document/node_pivots.h"
#include "managers/orvik_object_manager.h"
#include "objects/base/object.h"
#include "toolkit/dialogs/vq_message.h"
#include "toolkit/window/vq_loops.h"

bool selectionTransformForDialog(OrvikObjectManager& objects, Transform& out) {
    Object* primary = objects.getPrimaryObject();
    if (!primary) return false;
    out = primary->getTransform();
    out.setTranslate(getNodeWorldPivot(*primary));
    return true;
}

bool isApplicableTransform(const Transform& transform) {
    const Vector3 translate = transform.getTranslate();
    const Vector3 rotate = transform.getRotate();
    const Vector3 scale = transform.getScale();
    for (int axis = 0; axis < 3; ++axis) {
        if (!std::isfinite(rotate[axis])) return false;
        // The negated test refuses NaN as well.
        if (!(std::fabs(translate[axis]) <= kLargestTransformValue)) return false;
        if (!(std::fabs(scale[axis]) <= kLargestTransformValue)) return false;
    }
    return true;
}

SelectionTransformOutcome editSelectionTransform(OrvikObjectManager& objects, vqWindow* owner) {
    Transform current;
    if (!selectionTransformForDialog(objects, current))
        return SelectionTransformOutcome::nothingSelected;

    // Over the owner's middle, else at the screen's left top.
    int x = 100, y = 100;
    if (owner) {
        int ownerX = 0, ownerY = 0, ownerW = 0, ownerH = 0;
        owner->getScreenPosition(&ownerX, &ownerY);
        owner->getScreenSize(&ownerW, &ownerH);
        x = ownerX + (ownerW - kSelectionTransformDialogWidth) / 2;
        y = ownerY + (ownerH - kSelectionTransformDialogHeight) / 2;
    }
    vqRect rect;
    rect.setXYWH(x, y, kSelectionTransformDialogWidth, kSelectionTransformDialogHeight);
    OrvikTransformDialog dialog(rect, "Transform", true, false, nullptr, 0, false);
    dialog.setTransform(current, true, false, false);
    vqRunModalLoop(&dialog);
    if (!dialog.isAccepted()) return SelectionTransformOutcome::cancelled;

    const Transform edited = dialog.readTransform(nullptr, nullptr, nullptr, false);
    if (!isApplicableTransform(edited)) {
        vqMessage(kTransformTooLargeMessage, owner);
        return SelectionTransformOutcome::refused;
    }
    objects.applyTransformEdit(edited, nullptr);
    return SelectionTransformOutcome::applied;
}
