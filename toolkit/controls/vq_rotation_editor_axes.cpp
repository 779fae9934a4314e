// The protocol the rotation and scale editors share: values, fields and their Tab walk, press,
// drag, release and the double-click reset.

#include "toolkit/controls/vq_rotation_editor_axes.h"

#include <cmath>
#include <cstdio>

#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_slider.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit/window/vq_loops.h"
#include "toolkit/window/vq_shell_services.h"

vqAxisEditor::vqAxisEditor(const char* name, const vqRect& rect, vqWindow* parent, int id,
                           double x, double y, double z, int firstPicture)
    : vqControl(rect, parent, name ? name : "", id) {
    create();
    for (int i = 0; i < kParts; ++i)
        pictures_[i] = new vqPicture(firstPicture + i);
    reset_[0] = values_[0] = x;
    reset_[1] = values_[1] = y;
    reset_[2] = values_[2] = z;
}

vqAxisEditor::~vqAxisEditor() {
    for (vqPicture*& p : pictures_) {
        delete p;
        p = nullptr;
    }
    for (vqEditField*& f : fields_) {
        delete f;
        f = nullptr;
    }
}

void vqAxisEditor::makeFields(int x, int y, int width, int spacing) {
    for (int i = 0; i < kAxes; ++i) {
        int top = y + i * spacing;
        fields_[i] = new vqEditField(vqRect(x, top, x + width, top + 16), this, getId(), true,
                                     false, false, false, false);
    }
    showValuesInFields();
}

bool vqAxisEditor::readField(vqEditField* field, double& value) {
    char text[64] = {};
    field->getText(text);
    float f = 0;
    if (std::sscanf(text, "%f", &f) != 1) return false;
    value = f;
    return true;
}

void vqAxisEditor::showValuesInFields() {
    for (int i = 0; i < kAxes; ++i) {
        if (!fields_[i]) continue;
        double t = std::trunc(values_[i]);
        if (t == 0) t = 0;  // no "-0"
        char text[64];
        std::snprintf(text, sizeof text, "%.0f", t);
        fields_[i]->setText(text);
    }
}

// ---- Values ----

void vqAxisEditor::getXYZ(double out[3]) {
    for (int i = 0; i < kAxes; ++i)
        out[i] = values_[i];
}

void vqAxisEditor::afterSet() {
    redraw();
    if (showOnSet_) showValuesInFields();
}

void vqAxisEditor::setX(double x) {
    values_[0] = x;
    afterSet();
}

void vqAxisEditor::setY(double y) {
    values_[1] = y;
    afterSet();
}

void vqAxisEditor::setZ(double z) {
    values_[2] = z;
    afterSet();
}

void vqAxisEditor::setXYZ(double x, double y, double z) {
    values_[0] = x;
    values_[1] = y;
    values_[2] = z;
    afterSet();
}

// ---- Focus ----

void vqAxisEditor::focusEditField() {
    if (fields_[0] && !isDisabled()) fields_[0]->setFocus(0);
}

bool vqAxisEditor::takeTabFocus() {
    if (!fields_[0]) return false;
    for (int i = 0; i < kAxes; ++i) {
        if (fields_[i]->hasFocus()) {
            if (i + 1 == kAxes) return false;  // Z had it: the focus leaves the control
            fields_[i + 1]->setFocus(0);
            return true;
        }
    }
    fields_[0]->setFocus(0);
    return true;
}

bool vqAxisEditor::takeBackTabFocus() {
    if (!fields_[0]) return false;
    for (int i = kAxes - 1; i >= 0; --i) {
        if (fields_[i]->hasFocus()) {
            if (i == 0) return false;
            fields_[i - 1]->setFocus(0);
            return true;
        }
    }
    fields_[kAxes - 1]->setFocus(0);
    return true;
}

// ---- The mouse ----

bool vqAxisEditor::onMouseDown(vqEvent& event) {
    if (isDisabled()) return false;
    std::shared_ptr<const bool> alive = lifeToken();
    notifyParent(kNotifyBeforeChange, kControlNotification);
    if (!*alive) return false;
    press_ = current_ = event.point;
    for (int i = 0; i < kAxes; ++i)
        start_[i] = values_[i];
    moved_ = false;
    grabbed_ = 0;
    grabbed_ = hitTestPress();
    vqControl::onMouseDown(event);
    if (*alive) onMouseMove(event);
    return false;
}

bool vqAxisEditor::onMouseMove(vqEvent& event) {
    if (isDisabled()) return false;
    std::shared_ptr<const bool> alive = lifeToken();
    vqControl::onMouseMove(event);
    if (!*alive || !isMouseDown()) return false;
    if (event.point.x != press_.x || event.point.y != press_.y) moved_ = true;
    current_ = event.point;
    if (!moved_ || grabbed_ == 0 || !applyDrag()) return false;
    redraw();
    showValuesInFields();
    if (vqShell().realtimeSliders() != vqIsShiftKeyDown()) notifyParent(0, kControlNotification);
    return false;
}

bool vqAxisEditor::onMouseUp(vqEvent& event) {
    grabbed_ = 0;
    if (isDisabled()) return false;
    bool outsideAfterMove = moved_ && !pointerOver(event);
    std::shared_ptr<const bool> alive = lifeToken();
    vqControl::onMouseUp(event);
    if (!*alive) return false;
    // The click told the change already when real time ran without Shift and the pointer
    // stayed inside; otherwise the parent needs one more word that the drag ended.
    if ((vqShell().realtimeSliders() && event.shiftDown) || outsideAfterMove) {
        notifyParent(0, kControlNotification);
    }
    return false;
}

bool vqAxisEditor::onDoubleClick(vqEvent& event) {
    std::shared_ptr<const bool> alive = lifeToken();
    if (!isDisabled()) {
        notifyParent(kNotifyBeforeChange, kControlNotification);
        if (!*alive) return false;
        for (int i = 0; i < kAxes; ++i)
            values_[i] = reset_[i];
        redraw();
        showValuesInFields();
        notifyParent(0, kControlNotification);
        if (!*alive) return false;
    }
    onMouseUp(event);
    return false;
}
