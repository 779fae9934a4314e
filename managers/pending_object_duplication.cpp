// PENDING: replaced by object_duplication.cpp (this file is deleted by its owner).
#include "managers/orvik_object_manager.h"

void OrvikObjectManager::deleteSelection(bool, bool, bool) {}
