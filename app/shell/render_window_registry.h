#pragma once
// RenderWindowRegistry: the application's list of open render windows.
//
// Every final render opens a render window that stays open after the render until the user closes
// it. The list keeps them in opening order: entry i is the Window menu's entry
// kFirstRenderWindowMenuId + i (render_window_title.h), so the entries of later windows move down
// by one when an earlier window goes. The list is also what the loops redraw when idle besides
// their own window: every change copies it into the toolkit's idle-redraw list (vqIdleRedrawList,
// of which the registry is the only writer), and it owns its windows: those still listed are
// deleted with it.
//
// A window leaves the list by removeRenderWindow, which deletes nothing: Close and a render window
// the user closes take their window out that way. A listed window whose native window the user
// closed stays listed (its titles are no longer changed) until it is removed. A listed window
// deleted without being removed first is dropped from the list at the next operation, as if it
// had been removed, so that nothing reaches a deleted window.
//
// The application object owns one registry and answers what the registry asks of it through
// RenderWindowHost. Everything runs on the interface thread.

#include <memory>
#include <vector>

#include "core/ptr_array.h"

class vqWindow;

// What the registry asks of the application that owns it.
class RenderWindowHost {
  public:
    virtual ~RenderWindowHost() = default;
    // The workspace window, the Window menu's first entry; null while there is none.
    virtual vqWindow* workspaceWindow() = 0;
};

class RenderWindowRegistry {
  public:
    explicit RenderWindowRegistry(RenderWindowHost& host) : host_(host) {}
    // Deletes the windows still listed, and leaves the idle-redraw list without them.
    ~RenderWindowRegistry();
    RenderWindowRegistry(const RenderWindowRegistry&) = delete;
    RenderWindowRegistry& operator=(const RenderWindowRegistry&) = delete;

    // Appends a window the registry owns from then on, and publishes the list. A null window, or
    // one listed already, changes nothing.
    void addRenderWindow(vqWindow* window);
    // Takes the first entry of the window out of the list without deleting it, cuts the list's
    // storage to what remains, and publishes the list. Nothing, not even a publication, when the
    // window is not listed.
    void removeRenderWindow(vqWindow* window);
    // Makes the idle-redraw list hold exactly the listed windows, in order.
    void publishRenderWindows();
    // Gives a listed window the title (name, native title and Window-menu entry), then publishes
    // the list; a window not listed is only published over.
    void retitleRenderWindow(vqWindow* window, const char* title);
    // The project was opened, created or saved under a new name (oldName empty when the
    // workspace is first set up): the workspace window takes the new name as its title (behind
    // the changed mark while it is shown, showChangedMark), and each
    // render window whose title begins with the old name (case-sensitive) gets the new name in
    // its place, the rest of its title kept (cut to kWindowTitleBufferSize - 1 bytes). Then the
    // list is published. An empty or null new name changes nothing.
    void renameProjectInTitles(const char* oldName, const char* newName);
    // Whether the workspace window's title shows the changed mark: the document differs from its
    // file. The title keeps the name it has.
    void showChangedMark(bool changed);

    // ---- Lookup (each first drops the entries of deleted windows) ----
    int count();
    // The storage the list holds (its growth follows PtrArray's rule, from a step of 10).
    int capacity();
    vqWindow* at(int index);  // null outside 0 to count - 1
    int indexOf(const vqWindow* window);  // -1 when not listed
    // The Window-menu id of a listed window, -1 when not listed.
    int windowMenuId(const vqWindow* window);
    // The listed window of a Window-menu id, null when none.
    vqWindow* windowOfMenuId(int menuId);

  private:
    // Takes out the entries whose window was deleted without leaving the list (the loops forgot
    // it already, so there is nothing to publish).
    void dropDeletedWindows();
    void removeAt(int index);

    RenderWindowHost& host_;
    bool changedMark_ = false;
    PtrArray<vqWindow*> windows_{0, 10};
    // Each entry's life token, in step with windows_.
    std::vector<std::shared_ptr<const bool>> alive_;
};
