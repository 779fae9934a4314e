// Materials and bevel profiles assigned to the parts of the selected objects.
#include "managers/orvik_object_manager.h"

int OrvikObjectManager::mapPartIndexToOwner(DAGNode*, int part) { return part; }

bool OrvikObjectManager::applyMaterialToObjectPart(Object*, int, const NameRef&) { return false; }

bool OrvikObjectManager::applyMaterialToSelectedParts(int, const NameRef&, bool, bool) {
    return false;
}

void OrvikObjectManager::applyMaterialSplitEdit(int, int, bool, int) {}

void OrvikObjectManager::resetMaterialSplitsOfSelection() {}

void OrvikObjectManager::resetMaterialsOfSelection() {}

const NameRef* OrvikObjectManager::getPrimaryPartMaterialName(int) { return nullptr; }

Profile* OrvikObjectManager::getBevelProfile(SceneX*, int) { return nullptr; }

ProfileI* OrvikObjectManager::getUserBevelEntry(int) { return nullptr; }
