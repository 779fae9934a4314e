// The defaults of the shell services that need more than the window layer: the toolkit's own
// file dialog, and no OpenGL renderer. The interface stays beside the window so that every part
// of the toolkit can ask it.
#include "toolkit/window/vq_shell_services.h"

#include "platform/gl/gl_context.h"
#include "toolkit/dialogs/vq_file_dialogs.h"

bool vqShellServices::chooseFileOfTypes(int count, const int* fileTypes, const char* startText,
                                        const char* title, std::string& chosen) {
    vqFileSpec file;
    if (!file.chooseFileOfTypes(count, fileTypes, startText, title)) return false;
    chosen = file.path;
    return true;
}

std::unique_ptr<platform::gl::Context> vqShellServices::createGLWindowContext(
    vqWindow*, platform::gl::Drawable*, platform::gl::Drawable*& dc, std::string& whyNot) {
    dc = nullptr;
    whyNot = "no OpenGL renderer";
    return nullptr;
}
