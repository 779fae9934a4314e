// PENDING: replaced by text_object_build.cpp (this file is deleted by its owner).
#include "managers/orvik_object_manager.h"

int OrvikObjectManager::buildTextObjects(TextBlock*, TextBlock*, bool, bool, int, DAGNode*, bool,
                                         bool, bool, bool) {
    return 0;
}
