#include "toolkit/window/vq_user_messages.h"

#include "toolkit/dialogs/vq_message.h"
#include "toolkit/window/vq_loops.h"

void vqUserMessages::showMessage(const char* text, vqWindow* owner) {
    vqMessage(text, owner);
}

bool vqUserMessages::isEscapeKeyDown() {
    return vqIsEscapeKeyDown();
}
