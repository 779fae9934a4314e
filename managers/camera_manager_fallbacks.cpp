// Until the camera manager's views are built, its two operations that the object manager calls
// leave the camera where it is. They are weak, so the camera manager's own definitions replace
// them as soon as they are linked; this file goes once they are.

#include "managers/orvik_camera_manager.h"

__attribute__((weak)) void OrvikCameraManager::setStandardView(int, bool, Camera*, bool) {}

__attribute__((weak)) void OrvikCameraManager::setLensPreset(int, bool, Camera*) {}
