#pragma once
// The OpenGL extension entry points the renderer calls, fetched by name when OpenGL is set up.
// Each is null when the driver lacks it (or before the set-up); callers test before calling.

#include <GL/gl.h>
#include <GL/glext.h>

struct GLEntryPoints {
    PFNGLGENPROGRAMSARBPROC genProgramsARB = nullptr;
    PFNGLBINDPROGRAMARBPROC bindProgramARB = nullptr;
    PFNGLDELETEPROGRAMSARBPROC deleteProgramsARB = nullptr;
    PFNGLACTIVETEXTUREARBPROC activeTextureARB = nullptr;
    PFNGLMULTITEXCOORD2FARBPROC multiTexCoord2fARB = nullptr;
    PFNGLPROGRAMSTRINGARBPROC programStringARB = nullptr;
    PFNGLPROGRAMLOCALPARAMETER4FARBPROC programLocalParameter4fARB = nullptr;
    PFNGLBLENDFUNCSEPARATEEXTPROC blendFuncSeparateEXT = nullptr;
    PFNGLGENFRAMEBUFFERSEXTPROC genFramebuffersEXT = nullptr;
    PFNGLDELETEFRAMEBUFFERSEXTPROC deleteFramebuffersEXT = nullptr;
    PFNGLBINDFRAMEBUFFEREXTPROC bindFramebufferEXT = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC checkFramebufferStatusEXT = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DEXTPROC framebufferTexture2DEXT = nullptr;
    PFNGLGENRENDERBUFFERSEXTPROC genRenderbuffersEXT = nullptr;
    PFNGLBINDRENDERBUFFEREXTPROC bindRenderbufferEXT = nullptr;
    PFNGLRENDERBUFFERSTORAGEMULTISAMPLEEXTPROC renderbufferStorageMultisampleEXT = nullptr;
    PFNGLRENDERBUFFERSTORAGEEXTPROC renderbufferStorageEXT = nullptr;
    PFNGLGETRENDERBUFFERPARAMETERIVEXTPROC getRenderbufferParameterivEXT = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFEREXTPROC framebufferRenderbufferEXT = nullptr;
    PFNGLDELETERENDERBUFFERSEXTPROC deleteRenderbuffersEXT = nullptr;
    PFNGLBLITFRAMEBUFFEREXTPROC blitFramebufferEXT = nullptr;
    PFNGLCREATEPROGRAMOBJECTARBPROC createProgramObjectARB = nullptr;
    PFNGLDELETEOBJECTARBPROC deleteObjectARB = nullptr;
    PFNGLATTACHOBJECTARBPROC attachObjectARB = nullptr;
    PFNGLCREATESHADEROBJECTARBPROC createShaderObjectARB = nullptr;
    PFNGLSHADERSOURCEARBPROC shaderSourceARB = nullptr;
    PFNGLCOMPILESHADERARBPROC compileShaderARB = nullptr;
    PFNGLGETOBJECTPARAMETERIVARBPROC getObjectParameterivARB = nullptr;
    PFNGLUSEPROGRAMOBJECTARBPROC useProgramObjectARB = nullptr;
    PFNGLLINKPROGRAMARBPROC linkProgramARB = nullptr;
    PFNGLGETUNIFORMLOCATIONARBPROC getUniformLocationARB = nullptr;
    PFNGLUNIFORM1IPROC uniform1i = nullptr;
    PFNGLUNIFORM1IVPROC uniform1iv = nullptr;
    PFNGLUNIFORM1FPROC uniform1f = nullptr;
    PFNGLUNIFORM1FVPROC uniform1fv = nullptr;
    PFNGLUNIFORM2FPROC uniform2f = nullptr;
    PFNGLUNIFORM3FPROC uniform3f = nullptr;
    PFNGLUNIFORMMATRIX4FVPROC uniformMatrix4fv = nullptr;
    // Beyond the renderer's list: the compiler's log, kept for developers, and the detaching
    // of shaders replaced by a rebuild.
    PFNGLGETINFOLOGARBPROC getInfoLogARB = nullptr;
    PFNGLDETACHOBJECTARBPROC detachObjectARB = nullptr;
};

// The program-wide table.
GLEntryPoints& glEntryPoints();

// Fetches every entry point by name through the OpenGL layer, in the renderer's order.
void fetchGLEntryPoints();

// Takes every pending error off the current context, so that the next check sees only what
// follows.
inline void clearGLErrors() {
    for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
    }
}
