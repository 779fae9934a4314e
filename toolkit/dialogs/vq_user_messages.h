#pragma once
// The user's side of the program's messages (core/user_messages.h) in a program with windows: the
// toolkit's "Attention !" box (vqMessage) and the keyboard's Escape key. The start-up installs it.

#include "core/user_messages.h"

class vqUserMessages : public UserMessages {
  public:
    void showMessage(const char* text, vqWindow* owner) override;
    bool isEscapeKeyDown() override;
    // ---- questions: the toolkit's alert
    int askQuestion(const char* text, const char* button1, const char* button2,
                    vqWindow* owner) override;
};
