// PENDING: replaced by model_import.cpp (this file is deleted by its owner).
#include "managers/orvik_object_manager.h"

int OrvikObjectManager::reloadImportedMesh(SceneX**, APath*, ObjectP*) { return -1; }
