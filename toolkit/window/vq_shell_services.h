#pragma once
// What the toolkit asks of the parts of the program that are built on top of it: the message box
// and the animation timeline (the services pattern is in core/services.h). The defaults are those
// of a program without them (tests, tools): the toolkit's own message box, and no timeline.

#include "core/services.h"

class vqWindow;

class vqShellServices {
  public:
    virtual ~vqShellServices() = default;
    // The plain "Attention !" message box with an OK button, modal over owner (null: over the
    // window of the running loop); returns when it is closed. The toolkit's own box (vqMessage).
    virtual void showMessage(const char* text, vqWindow* owner);
    // Stops the animation timeline's playback when it is playing (before a modal loop runs).
    // Nothing.
    virtual void stopTimelinePlayback() {}
    // Brings the application's menus up to date (a menu in the menu-bar style asks before it
    // opens). Nothing.
    virtual void updateMenus() {}
};

inline vqShellServices& vqShell() {
    return Service<vqShellServices>::get();
}
