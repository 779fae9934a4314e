// Applying object styles to the selected objects, and giving them styles of their own.
#include "managers/orvik_object_manager.h"

bool OrvikObjectManager::applyObjectStyle(ObjectXStyle*, bool) { return false; }

bool OrvikObjectManager::applyObjectStyleToSelection(const ViewRenderParams*, OrvikObjectStyle*,
                                                     const ViewDropPoint&, bool, Camera*) {
    return false;
}

void OrvikObjectManager::applyObjectStyleToObject(const ViewRenderParams&, OrvikObjectStyle*,
                                                  const ViewDropPoint&, bool, Camera*) {}

void OrvikObjectManager::copySelectionStyles() {}

void OrvikObjectManager::resetSelectionStyles() {}
