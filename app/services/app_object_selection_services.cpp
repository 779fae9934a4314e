#include "app/services/app_object_selection_services.h"

#include "managers/orvik_object_manager.h"

bool AppObjectSelectionServices::clearObjectSelection() {
    OrvikObjectManager* objects = managers_.objectManager;
    if (!objects) return false;
    objects->clearSelection();
    return true;
}

bool AppObjectSelectionServices::deleteSelectedObjects() {
    OrvikObjectManager* objects = managers_.objectManager;
    if (!objects) return false;
    // The callers asked their own questions; the selection's text blocks are kept whole.
    objects->deleteSelection(OrvikObjectManager::EmptiedTracks::keep, true, false);
    return true;
}
