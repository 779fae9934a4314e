#pragma once
// What the project document asks of the application above it (the services pattern is in
// core/services.h). The defaults are those of a program without a window: messages go nowhere.

#include "core/services.h"

class DocumentServices {
  public:
    virtual ~DocumentServices() = default;
    // Shows a message to the user in the plain message box over the main window; the text
    // begins with "\r" by the program's convention. Nothing.
    virtual void showMessage(const char* /*text*/) {}
};
