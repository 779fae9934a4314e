#pragma once
// OrvikFrameWindow: the workspace window of the program, a vqFrameWindow that also decides the
// keys no panel or control took (they travel up the parent chain to it) and takes the Edit
// menu's clipboard commands when the window of the keyboard focus does not: it copies the
// selected objects into the program's clipboard, pastes them back onto the timeline and
// duplicates them.
//
// The keys are the program keymap's workspace rows, run in the workspace's command context with
// the keyboard focus as the context's focus, so that an edit command still goes to the focused
// window first.

#include <functional>

#include "app/workspace/vq_frame_window.h"

struct UiContext;

class OrvikFrameWindow : public vqFrameWindow {
  public:
    // The context is asked each time it is needed (the frame manager is given it after it made
    // the window); null: keys and edits do nothing.
    OrvikFrameWindow(const vqRect& rect, const char* name, const vqFrameWindowOptions& options,
                     std::function<UiContext*()> context);

    bool onKeyDown(vqEvent& event) override;
    bool allowsClose(int, int) override { return false; }

    bool handlesEditCommands() override { return true; }
    // Copy: a member of the document is selected. Paste: the clipboard holds objects or curves.
    bool canCopy() override;
    bool canPaste() override;
    bool copy() override;
    bool cut() override;
    bool paste(bool asDuplicate, bool onNewLayer) override;
    bool duplicate() override;

  private:
    UiContext* context() const { return context_ ? context_() : nullptr; }

    std::function<UiContext*()> context_;
};
