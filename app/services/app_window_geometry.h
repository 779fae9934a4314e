#pragma once
// The document's questions about the windows, answered by the shell: the screen's size, the
// frame window's place (moved to the project's stored placement when it opens), the workspace
// window's place and whether it is maximized, and the panels' layout stored before a save. Each
// answers as the interface's default while the record holds no window.

#include "app/services/app_managers.h"
#include "document/window_geometry.h"

class AppWindowGeometry : public WindowGeometry {
  public:
    explicit AppWindowGeometry(const AppManagers& managers) : managers_(managers) {}

    bool screenSize(int32_t& width, int32_t& height) override;
    void restoreWindowPlacement(const OrvikSceneManager& manager) override;
    bool frameWindowRect(int32_t (&rect)[4], bool& workspaceMaximized) override;
    bool workspaceWindowRect(int32_t (&rect)[4]) override;
    void placeWorkspaceWindow(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void storeLayoutState() override;

  private:
    // The native window of the workspace; null when there is none.
    platform::Win* workspaceHandle() const;

    const AppManagers& managers_;
};
