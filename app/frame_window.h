#pragma once
// The program's one top-level window: the frame that holds the menu bar and the multiple-document
// client, whose children are the workspace window and the render windows. Its procedure turns
// creation, closing, menu opening and menu commands into calls of the application object.
//
// Creation (inside createAppFrameWindow) writes the program's file types into the user's data
// folder, gives the frame its menu bar and accelerators, makes the client and initialises the
// application; the window is made hidden and shown by the program once a project named on its
// command line is open.

#include <cstdint>

#include "platform/rect.h"

namespace platform {
struct Win;
struct Msg;
}  // namespace platform

class TolbrentApp;

inline constexpr const char* kAppFrameClassName = "vqAppframe";
inline constexpr int kAppFrameIconResource = 209;
inline constexpr int kAppFrameMenuResource = 100;
inline constexpr int kMdiClientId = 3244;
// The client lists its children in the Window menu (MenuSlot::Window) from
// menu_ids::kWorkspaceWindowEntry on: the workspace window first, the render windows after it.

inline constexpr const char* kUnableToContinueText = "\rWe are unable to continue. Quitting.";

// Registers the frame's class (once per process run; again counts one more user). False when the
// layer refuses it.
bool registerAppFrameClass();

// The frame's rectangle on a screen of that size: at (50, 50), 100 pixels smaller each way. The
// size is taken as the 16-bit values the screen metrics are.
platform::Rect appFrameRect(platform::Size screen);

// Makes the frame window, hidden (its Create initialises the application), counts it among the
// native windows made, and stores it in the application. Null when it could not be made.
platform::Win* createAppFrameWindow(TolbrentApp& app, platform::Size screen);

intptr_t AppFrameWndProc(platform::Win* win, platform::Msg& msg);

// Opens the project named on the command line (a path, as the shell hands it). Only ".vqa" and
// ".vqp" files are opened (any letter case); anything else is refused with a message and false.
// False too when the user cancels saving the document open now. True once the open was tried:
// the current file is then the project, or empty when it could not be opened.
bool openCommandLineFile(const char* commandLine);
