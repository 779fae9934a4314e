#pragma once
// What every subsystem may ask of the user while it works: to read a message, and whether the
// user holds Escape down to stop the long work under way. One interface for the whole program,
// reached through Service<UserMessages> (core/services.h): the application installs the toolkit's
// message box and key state at start-up (toolkit/dialogs/vq_user_messages.h).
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
    // ---- questions (the track manager's confirmations before it deletes or converts tracks)
    // The two-button question, modal over owner (null: the default owner): 1 for the first
    // button, 2 for the second, and 2 as well when no question can be shown then (another one is
    // on screen), so that nothing is done that was not agreed to. Default, without a window: the
    // text as a note, and the first button as the answer, as the program without windows goes on.
    virtual int askQuestion(const char* text, const char* button1, const char* button2,
                            vqWindow* owner);
};

inline UserMessages& userMessages() {
    return Service<UserMessages>::get();
}

// The message box over the main window.
inline void showMessage(const char* text) {
    userMessages().showMessage(text, nullptr);
}
