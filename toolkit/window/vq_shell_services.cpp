#include "toolkit/window/vq_shell_services.h"

#include "toolkit/dialogs/vq_file_spec.h"
#include "toolkit/dialogs/vq_message.h"

void vqShellServices::showMessage(const char* text, vqWindow* owner) {
    vqMessage(text, owner);
}

bool vqShellServices::chooseFileOfTypes(int count, const int* fileTypes, const char* startText,
                                        const char* title, std::string& chosen) {
    vqFileSpec file;
    if (!file.chooseFileOfTypes(count, fileTypes, startText, title)) return false;
    chosen = file.path;
    return true;
}
