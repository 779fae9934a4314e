#include "render/gl/gl_entry_points.h"

#include "platform/gl/gl_display.h"

namespace {

template <typename Function>
void fetch(Function& slot, const char* name) {
    slot = reinterpret_cast<Function>(platform::gl::procAddress(name));
}

}  // namespace

GLEntryPoints& glEntryPoints() {
    static GLEntryPoints entryPoints;
    return entryPoints;
}

void fetchGLEntryPoints() {
    GLEntryPoints& e = glEntryPoints();
    // The window-system entry points of pixel formats and pbuffers are the OpenGL layer's own
    // operations (chooseConfig, Drawable::createPbuffer, copyToTexture) and need no fetching.
    fetch(e.genProgramsARB, "glGenProgramsARB");
    fetch(e.bindProgramARB, "glBindProgramARB");
    fetch(e.deleteProgramsARB, "glDeleteProgramsARB");
    fetch(e.activeTextureARB, "glActiveTextureARB");
    fetch(e.multiTexCoord2fARB, "glMultiTexCoord2fARB");
    fetch(e.programStringARB, "glProgramStringARB");
    fetch(e.programLocalParameter4fARB, "glProgramLocalParameter4fARB");
    fetch(e.blendFuncSeparateEXT, "glBlendFuncSeparateEXT");
    fetch(e.genFramebuffersEXT, "glGenFramebuffersEXT");
    fetch(e.deleteFramebuffersEXT, "glDeleteFramebuffersEXT");
    fetch(e.bindFramebufferEXT, "glBindFramebufferEXT");
    fetch(e.checkFramebufferStatusEXT, "glCheckFramebufferStatusEXT");
    fetch(e.framebufferTexture2DEXT, "glFramebufferTexture2DEXT");
    fetch(e.genRenderbuffersEXT, "glGenRenderbuffersEXT");
    fetch(e.bindRenderbufferEXT, "glBindRenderbufferEXT");
    fetch(e.renderbufferStorageMultisampleEXT, "glRenderbufferStorageMultisampleEXT");
    fetch(e.renderbufferStorageEXT, "glRenderbufferStorageEXT");
    fetch(e.getRenderbufferParameterivEXT, "glGetRenderbufferParameterivEXT");
    fetch(e.framebufferRenderbufferEXT, "glFramebufferRenderbufferEXT");
    fetch(e.deleteRenderbuffersEXT, "glDeleteRenderbuffersEXT");
    fetch(e.blitFramebufferEXT, "glBlitFramebufferEXT");
    fetch(e.createProgramObjectARB, "glCreateProgramObjectARB");
    fetch(e.deleteObjectARB, "glDeleteObjectARB");
    fetch(e.attachObjectARB, "glAttachObjectARB");
    fetch(e.createShaderObjectARB, "glCreateShaderObjectARB");
    fetch(e.shaderSourceARB, "glShaderSourceARB");
    fetch(e.compileShaderARB, "glCompileShaderARB");
    fetch(e.getObjectParameterivARB, "glGetObjectParameterivARB");
    fetch(e.useProgramObjectARB, "glUseProgramObjectARB");
    fetch(e.linkProgramARB, "glLinkProgramARB");
    fetch(e.getUniformLocationARB, "glGetUniformLocationARB");
    fetch(e.uniform1i, "glUniform1i");
    fetch(e.uniform1iv, "glUniform1iv");
    fetch(e.uniform1f, "glUniform1f");
    fetch(e.uniform1fv, "glUniform1fv");
    fetch(e.uniform2f, "glUniform2f");
    fetch(e.uniform3f, "glUniform3f");
    fetch(e.uniformMatrix4fv, "glUniformMatrix4fv");
    fetch(e.getInfoLogARB, "glGetInfoLogARB");
    fetch(e.detachObjectARB, "glDetachObjectARB");
}
