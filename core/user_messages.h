#pragma once
// What every subsystem may ask of the user while it works: to read a message, and whether the
// user holds Escape down to stop the long work under way. One interface for the whole program,
// reached through Service<UserMessages> (core/services.h): the application installs the toolkit's
// message box and key state at start-up (toolkit/window/vq_user_messages.h).
//
// The defaults are those of a program without a window (tests, tools): a message becomes a
// diagnostic note (core/diagnostics.h), so that it is not lost, and Escape is never down.

#include "core/services.h"

class vqWindow;

class UserMessages {
  public:
    virtual ~UserMessages() = default;
    // The plain "Attention !" message box with an OK button, modal over owner (null: over the
    // window of the running loop); returns when it is closed. "\r" breaks lines, and most texts begin
    // with one by the program's convention. Default: the text as one note, its breaks as line
    // ends, without the leading ones.
    virtual void showMessage(const char* text, vqWindow* owner);
    // Whether the user holds Escape down now (polled during long work to cancel it). No.
    virtual bool isEscapeKeyDown() { return false; }
};

inline UserMessages& userMessages() {
    return Service<UserMessages>::get();
}

// The message box over the main window.
inline void showMessage(const char* text) {
    userMessages().showMessage(text, nullptr);
}
