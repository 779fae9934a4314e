#pragma once
// vqMessage: the plain message box titled "Attention !" with one OK button, through which the
// program reports errors and notices. It is a window of the toolkit's own, sized to its text,
// modal over its owner through the modal loop (other windows disabled, timers and paints of other
// windows going on), and returns when the user closes it: OK clicked, Return, Space or Escape
// typed, or the window closed.
//
// Texts follow the program's convention of "\r" for line breaks (a leading "\r" gives an empty
// first line). A text too long for the screen is cut off at the box's edge.
//
// The box shares two flags with the three-button alert: while alerts are suppressed, or while a
// box or alert is showing, a further message is dropped (not queued).
//
// In a test that requires responders (platform/ui/test_modal.h), the next responder answers the
// box, shown, before its loop runs: with a key, or on a display as a user does (clicks queued
// before the loop are dropped as not meant for the box). With none queued the box is reported and
// ends at once, unanswered.

class vqWindow;

inline constexpr const char* kMessageTitle = "Attention !";

void vqMessage(const char* text, vqWindow* owner);

bool vqAlertsSuppressed();
void vqSetAlertsSuppressed(bool suppressed);
bool vqIsAlertShowing();
void vqSetAlertShowing(bool showing);

// The box on screen now (null when none), so that tests and the program's own automation can
// find and answer it.
vqWindow* vqGetMessageBox();
