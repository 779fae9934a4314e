#include "managers/orvik_camera_manager.h"

OrvikCameraManager::OrvikCameraManager() = default;

OrvikCameraManager::~OrvikCameraManager() = default;
