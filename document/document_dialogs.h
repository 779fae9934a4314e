#pragma once
// The questions the document and the managers put to the user beyond a message box
// (core/user_messages.h): what the application answers with its dialogs. The defaults are those
// of a program without windows: the first button is the answer, and no dialog runs.

#include "core/services.h"

class DocumentDialogs {
  public:
    virtual ~DocumentDialogs() = default;

    // The three-button question over the workspace window: 1, 2 or 3 for the button pressed
    // (title "" for the program's own). Without a window the first button is the answer.
    virtual int askThreeButtonQuestion(const char* /*text*/, const char* /*button1*/,
                                       const char* /*button2*/, const char* /*button3*/,
                                       const char* /*title*/) {
        return 1;
    }
    // The "User Preferences" dialog run modally over the disabled frame window; what it changed
    // is announced by the preferences ("preferences"). Nothing: there is no dialog.
    virtual void showPreferencesDialog() {}
};

inline DocumentDialogs& documentDialogs() {
    return Service<DocumentDialogs>::get();
}
