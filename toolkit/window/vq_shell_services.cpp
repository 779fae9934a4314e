#include "toolkit/window/vq_shell_services.h"

#include "toolkit/dialogs/vq_message.h"

void vqShellServices::showMessage(const char* text, vqWindow* owner) {
    vqMessage(text, owner);
}
