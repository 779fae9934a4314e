#pragma once
// The program's messages and Escape key for a test: keeps the messages shown (with their owners)
// and answers Escape after a number of polls. Installed for its lifetime; a fake of a subsystem's
// services derives from it as well, to keep the messages that subsystem shows.

#include <string>
#include <vector>

#include "core/user_messages.h"

class UserMessagesRecorder : public UserMessages {
  public:
    UserMessagesRecorder() : scope_(*this) {}
    UserMessagesRecorder(const UserMessagesRecorder&) = delete;
    // Takes the other's records; stays installed where it is.
    UserMessagesRecorder& operator=(const UserMessagesRecorder& other) {
        messages = other.messages;
        owners = other.owners;
        escapePolls = other.escapePolls;
        escapeAfter = other.escapeAfter;
        return *this;
    }

    void showMessage(const char* text, vqWindow* owner) override {
        messages.push_back(text);
        owners.push_back(owner);
    }
    bool isEscapeKeyDown() override {
        ++escapePolls;
        return escapeAfter >= 0 && escapePolls > escapeAfter;
    }

    std::vector<std::string> messages;
    std::vector<vqWindow*> owners;
    int escapePolls = 0;
    int escapeAfter = -1;  // polls answered "up" before Escape is down; -1 never

  private:
    ScopedService<UserMessages> scope_;  // last: uninstalled before the records go
};
