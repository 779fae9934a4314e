// PENDING: replaced by text_object_commands.cpp (this file is deleted by its owner).
#include "managers/orvik_object_manager.h"

void OrvikObjectManager::linkTextBlocks() {}
void OrvikObjectManager::rebuildTextBlock(TextBlock*, bool) {}
void OrvikObjectManager::rebuildAllTextBlocks(bool) {}
void OrvikObjectManager::deleteSelectedTextCharacters(SceneX*) {}
