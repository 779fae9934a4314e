#include "toolkit/dialogs/vq_user_messages.h"

#include "toolkit/dialogs/vq_alert.h"
#include "toolkit/dialogs/vq_message.h"
#include "toolkit/window/vq_loops.h"

void vqUserMessages::showMessage(const char* text, vqWindow* owner) {
    vqMessage(text, owner);
}

bool vqUserMessages::isEscapeKeyDown() {
    return vqIsEscapeKeyDown();
}

// ---- questions: the toolkit's alert
int vqUserMessages::askQuestion(const char* text, const char* button1, const char* button2,
                                vqWindow* owner) {
    // An alert that cannot show (-1) or failed inside (0) is no agreement.
    return vqAlert(owner, text, button1, button2, nullptr, 0, "") == 1 ? 1 : 2;
}
