#pragma once
// Window titles as the Window menu shows them: a window's name, its native title and the Window
// menu's entry of the window, changed together.
//
// The Window menu lists the workspace window first and the open render windows after it, each
// entry's command id fixed by the window's place: the workspace window is kWorkspaceWindowMenuId,
// render window i (from 0, in opening order) kFirstRenderWindowMenuId + i.

class vqWindow;

inline constexpr int kWorkspaceWindowMenuId = 5004;
inline constexpr int kFirstRenderWindowMenuId = 5005;

// Titles the renamed project's windows get are built in a buffer of this size: longer ones are
// cut to one byte less.
inline constexpr int kWindowTitleBufferSize = 260;

// Sets the window's name and native title to the title, and the text of the item with the command
// id in the frame window's menu bar (the one registered with the loops, vqSetAppWindows) when
// there is such an item; an id no item has (-1: progress titles of a render) changes the window
// alone. Nothing at all when the window's native window is gone (closed by the user) or was never
// made.
void setRenderWindowTitle(vqWindow* window, int menuId, const char* title);

// The workspace window's title: the document's name as the window's name and Window-menu entry,
// and in the native title behind the changed mark ("*") while the document differs from its file.
void setWorkspaceWindowTitle(vqWindow* window, const char* documentName, bool changed);
