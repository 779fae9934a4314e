#include "managers/orvik_object_manager.h"

#include "text/text_block.h"

OrvikObjectManager::OrvikObjectManager() = default;

OrvikObjectManager::~OrvikObjectManager() = default;
