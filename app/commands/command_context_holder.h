#pragma once
// CommandContextHolder: a window whose keys and buttons run commands in a context it was given
// (every panel; the 3D text window). A control inside it finds that context through
// commandContextOfWindow, so that a control knows nothing of the window it is placed in.
//
// UI thread only.

class vqWindow;
struct UiContext;

class CommandContextHolder {
  public:
    // The context given to the window; null: none, and every command answers that it cannot run.
    virtual UiContext* commandContext() const = 0;

  protected:
    ~CommandContextHolder() = default;
};

// The context of the window itself or of its nearest ancestor that holds one; null when none
// does, or the nearest holder was given none.
UiContext* commandContextOfWindow(const vqWindow* window);
