#pragma once
// What the toolkit asks of the parts of the program that are built on top of it: the message box
// and the animation timeline. The application installs its implementation at start-up; while
// none is installed a message shows in the toolkit's own box (vqMessage) and the timeline call
// does nothing.

class vqWindow;

class vqShellHooks {
  public:
    virtual ~vqShellHooks() = default;
    // The plain "Attention !" message box with an OK button, modal over owner (null: over the
    // window of the running loop); returns when it is closed.
    virtual void showMessage(const char* text, vqWindow* owner) = 0;
    // Stops the animation timeline's playback when it is playing (before a modal loop runs).
    virtual void stopTimelinePlayback() = 0;
};

// Installs the hooks (null: none); returns the previous ones.
vqShellHooks* vqSetShellHooks(vqShellHooks* hooks);
vqShellHooks* vqGetShellHooks();

// Calls through the installed hooks; without them the message goes to vqMessage and the timeline
// call does nothing.
void vqShowShellMessage(const char* text, vqWindow* owner);
void vqStopTimelinePlayback();
