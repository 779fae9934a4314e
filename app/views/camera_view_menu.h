#pragma once
// The views' camera menus, filled from the lines the camera manager gives
// (OrvikCameraManager::viewMenuEntries): the labels are the program's string resources (empty
// without the string) and the saved views' names.

#include <span>

class vqMenu;
struct ViewMenuEntry;

// Clears the menu and adds the lines in order.
void fillCameraViewMenu(vqMenu& menu, std::span<const ViewMenuEntry> entries);
