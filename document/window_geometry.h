#pragma once
// What the document asks of the shell about its windows: the screen, the frame and workspace
// windows' places (kept in the scene settings and the preferences), and the panels' layout kept
// with a save. The defaults are those of a program without windows: no screen, no window, nothing
// moved. (The program renames its render windows itself after a save under another name:
// app/shell/document_saving.h.)

#include <cstdint>

#include "core/services.h"

class OrvikSceneManager;

class WindowGeometry {
  public:
    virtual ~WindowGeometry() = default;

    // The screen's width and height; false without a screen.
    virtual bool screenSize(int32_t& /*width*/, int32_t& /*height*/) { return false; }
    // The frame window moved to the manager's stored outer placement; the workspace shown
    // maximized when the manager says so. Nothing.
    virtual void restoreWindowPlacement(const OrvikSceneManager& /*manager*/) {}
    // The frame window's rectangle (left, top, right, bottom) and whether the workspace window is
    // shown maximized. False: there is no frame window.
    virtual bool frameWindowRect(int32_t (& /*rect*/)[4], bool& /*workspaceMaximized*/) {
        return false;
    }
    // The workspace window's screen rectangle (left, top, right, bottom); false when there is no
    // workspace window.
    virtual bool workspaceWindowRect(int32_t (& /*rect*/)[4]) { return false; }
    // The workspace window put at (x, y) with that client size, then sent a resize. Nothing.
    virtual void placeWorkspaceWindow(int32_t /*x*/, int32_t /*y*/, int32_t /*width*/,
                                      int32_t /*height*/) {}
    // The frame manager's layout state stored before a save. Nothing.
    virtual void storeLayoutState() {}
};

inline WindowGeometry& windowGeometry() {
    return Service<WindowGeometry>::get();
}
