#pragma once
// What the toolkit asks of the parts of the program that are built on top of it: the animation
// timeline, the picture chooser's files and the menus (the services pattern is in
// core/services.h). The defaults are those of a program without them (tests, tools). Messages go
// through core/user_messages.h like every subsystem's.

#include <memory>
#include <string>

#include "core/services.h"

class vqPicture;
class vqWindow;
namespace platform {
struct Win;
}
namespace platform::gl {
class Context;
class Drawable;
}  // namespace platform::gl

class vqShellServices {
  public:
    virtual ~vqShellServices() = default;
    // The time ruler is being scrubbed: set when a press on it starts, cleared when it ends. The
    // animation timeline panel holds the flag and skips some of its own updates while it is set.
    // Nothing.
    virtual void setTimelineScrubbing(bool /*on*/) {}

    // ---- Image files (the picture chooser) ----
    // The open-file dialog titled `title`, its name field starting with startText, offering the
    // file types (1 "Image Files", 3 "Quicktime Movie"); true with the chosen file's path in
    // `chosen`, false when cancelled. The toolkit's own file dialog (vqFileSpec), startText its
    // prompt line.
    virtual bool chooseFileOfTypes(int count, const int* fileTypes, const char* startText,
                                   const char* title, std::string& chosen);
    // Whether movie files can be chosen and read. False.
    virtual bool moviesAvailable() { return false; }
    // Whether the image reader can open the file. False: no reader.
    virtual bool canReadImageFile(const char* /*path*/) { return false; }
    // Reads the image file scaled to width × height into picture (made a 24-bit picture of that
    // size); false, picture untouched, when it cannot be read. No reader: false.
    virtual bool loadPictureFromImageFile(const char* /*path*/, int /*width*/, int /*height*/,
                                          vqPicture& /*picture*/) {
        return false;
    }
    // The window that owns alerts, messages and file dialogs that name no owner: the frame
    // window of the workspace while it exists. None.
    virtual platform::Win* defaultDialogOwner() { return nullptr; }
    // Brings the application's menus up to date (a menu in the menu-bar style asks before it
    // opens). Nothing.
    virtual void updateMenus() {}
    // Whether sliders report every change while they are dragged (the real-time sliders
    // preference); with Shift held the choice is the other way round. Yes.
    virtual bool realtimeSliders() { return true; }

    // ---- OpenGL windows (vqGLWindow): the renderer's context factory ----
    // A rendering context for the window that draws into `surface` (the window's own drawable,
    // of its client size) and shares every OpenGL object of the program; `dc` receives the
    // drawable the context was made for. Null, with dc null and the reason in whyNot, when none
    // can be made. No renderer: none ("no OpenGL renderer").
    virtual std::unique_ptr<platform::gl::Context> createGLWindowContext(
        vqWindow* window, platform::gl::Drawable* surface, platform::gl::Drawable*& dc,
        std::string& whyNot);
    // The renderer's release routine of a window's context pair, before the window is hidden
    // and when the scene view has drawn. Nothing.
    virtual void releaseGLWindowContext(platform::gl::Context* /*context*/,
                                        platform::gl::Drawable* /*dc*/) {}
    // Runs before a window releases, hides or deletes its context. Nothing.
    virtual void noGLWindowHook() {}
};

inline vqShellServices& vqShell() {
    return Service<vqShellServices>::get();
}
