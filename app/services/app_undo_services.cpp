#include "app/services/app_undo_services.h"

#include "managers/orvik_object_manager.h"

void AppUndoServices::layOutTextBlocks() {
    if (OrvikObjectManager* objects = managers_.objectManager) objects->rebuildAllTextBlocks(false);
}
