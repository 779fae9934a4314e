#include "document/editing_state.h"

#include "core/change_notices.h"

template <typename T>
void EditingState::change(T& field, T value) {
    if (field == value) return;
    field = value;
    announce();
}

void EditingState::announce() {
    changes_.announce(ChangeKind::editingState);
}

void EditingState::setOpen(EditingPanel panel, bool open) {
    change(open_, uint8_t(open ? open_ | bit(panel) : open_ & ~bit(panel)));
}

void EditingState::askToShow(EditingPanel panel) {
    int& count = showRequests_[size_t(panel)];
    change(count, count + 1);
}

void EditingState::setEditedMaterial(OrvikMaterialStyle* swatch) {
    change(editedMaterial_, swatch);
}

void EditingState::setEditedLight(OrvikLightStyle* holder) {
    change(editedLight_, holder);
}

OrvikMaterialStyle* EditingState::dockMaterial(int part) const {
    return part >= 0 && part < kDockCount ? docks_[size_t(part)] : nullptr;
}

void EditingState::setDockMaterial(int part, OrvikMaterialStyle* swatch) {
    if (part >= 0 && part < kDockCount) change(docks_[size_t(part)], swatch);
}

void EditingState::setDraggedSwatch(OrvikStyle* swatch) {
    change(draggedSwatch_, swatch);
}

void EditingState::setProfileEditing(bool on) {
    change(profileEditing_, on);
}

void EditingState::showStyles(ObjectXStyle* splits, ObjectXStyle* drawing) {
    change(splitsStyle_, splits);
    change(drawingStyle_, drawing);
}

void EditingState::setProfileViewerSize(double width, double height) {
    change(viewerWidth_, width);
    change(viewerHeight_, height);
}

void EditingState::requestProfileFit() {
    change(fitRequests_, fitRequests_ + 1);
}
