#include "core/user_messages.h"

#include <string>

#include "core/diagnostics.h"

void UserMessages::showMessage(const char* text, vqWindow* /*owner*/) {
    std::string note(text ? text : "");
    note.erase(0, note.find_first_not_of('\r'));
    for (char& c : note)
        if (c == '\r') c = '\n';
    diagnostic("%s\n", note.c_str());
}

// ---- questions (the track manager's confirmations)
int UserMessages::askQuestion(const char* text, const char* /*button1*/, const char* /*button2*/,
                              vqWindow* owner) {
    showMessage(text, owner);
    return 1;
}
