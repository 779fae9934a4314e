// The protocol the rotation and scale editors share: values, fields and their Tab walk, press,
// drag, release and the double-click reset.

#include "toolkit/controls/vq_rotation_editor_axes.h"

#include <cmath>
#include <cstdio>

#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/window/vq_shell_services.h"
#include "toolkit/controls/vq_slider.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit/window/vq_loops.h"

vqAxisEditor::vqAxisEditor(const vqRect& rect, vqWindow* parent, int id, const char* label,
                           const Vector3& values, int firstPicture)
    : vqControl(rect, parent, label ? label : "", id) {
    create();
    for (int i = 0; i < kParts; ++i)
        pictures_[i] = new vqPicture(firstPicture + i);
    for (int i = 0; i < kAxes; ++i)
        reset_[i] = values_[i] = values[size_t(i)];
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
        fields_[i] = new vqEditField(vqRect(x, top, x + width, top + 16), this, getId(),
                                     {.digitsOnly = true});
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

void vqAxisEditor::getXYZ(double out[3]) const {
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
    notifyDragBegins(values());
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
    if (vqShell().realtimeSliders() != vqIsShiftKeyDown()) notifyDragContinues(values());
    return false;
}

bool vqAxisEditor::onMouseUp(vqEvent& event) {
    grabbed_ = 0;
    if (isDisabled()) {
        notifyDragEnds(values());
        return false;
    }
    std::shared_ptr<const bool> alive = lifeToken();
    // The values are what the parent hears: the release ends the press without a click.
    suppressClick_ = true;
    vqControl::onMouseUp(event);
    if (!*alive) return false;
    suppressClick_ = false;
    notifyDragEnds(values());
    return false;
}

bool vqAxisEditor::onDoubleClick(vqEvent& event) {
    std::shared_ptr<const bool> alive = lifeToken();
    if (!isDisabled()) {
        for (int i = 0; i < kAxes; ++i)
            values_[i] = reset_[i];
        redraw();
        showValuesInFields();
        notifyChange(values());
        if (!*alive) return false;
    }
    onMouseUp(event);
    return false;
}
