#pragma once
// The renderer's GPU programs and their management: the GLSL surface program (built once,
// shared by every context of the share group), the off-screen buffers' ARB fragment programs and
// the multipass renderer's ARB lighting programs.
//
// A GLSL object that cannot be created, given its text or compiled clears the program-wide
// GLSL-usable flag and leaves a 0 handle; the drawing then shades with the fixed-function
// pipeline until the tool shelf's shader switch sets the flag again. No message is shown; the
// driver's log is kept for developers.

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <string>

#include "render/gl/gl_program_texts.h"

class ViewRenderParams;

// The GLSL-usable flag; the tool shelf's shader switch sets it from its state.
bool isGLSLUsable();
void setGLSLUsable(bool usable);

// True when GLSL is usable and the block's shading switch for its quality asks for shaders.
bool isShaderShadingEnabled(const ViewRenderParams& params);

// The surface program, created when GLSL is usable and it does not exist; 0 when none.
GLhandleARB getSurfaceProgram();

// The surface shaders: the existing one unless `rebuild` (which deletes it and compiles anew);
// as they stand when GLSL is not usable; 0 after a failure.
GLhandleARB surfaceVertexShader(bool rebuild);
GLhandleARB surfaceFragmentShader(bool rebuild);

// Makes the surface program current, building it on first use: shaders compiled and attached,
// the program linked and its nine samplers bound to texture units 0 to 8. With `rebuild` the
// shaders are compiled anew and attached in place of the old ones, and the program is linked by
// the next call without rebuild.
void useSurfaceProgram(bool rebuild);

// Back to fixed-function shading.
void releaseSurfaceProgram();

// Deletes the program and both shaders and clears their handles.
void deleteSurfaceProgram();

// The handles as they stand (0 when absent).
GLhandleARB surfaceProgramHandle();
GLhandleARB surfaceVertexShaderHandle();
GLhandleARB surfaceFragmentShaderHandle();

// The creation, source and compile step of a surface shader: the compiled shader, or 0 with the
// GLSL-usable flag cleared (a source error clears the flag and compiling goes on).
GLhandleARB compileShaderObject(GLenum type, const char* text);

// An ARB program of the target built from the text in the current context and left bound to
// the target; 0 when the entry points are missing or the driver rejects the text.
GLuint buildArbProgram(GLenum target, const char* text);

// The program in `name`, built from the text (buildArbProgram) first when `name` is 0; a
// rejected text is tried again at the next call.
GLuint cachedArbProgram(GLuint& name, GLenum target, const char* text);

// The lighting programs, built into `name` on first use.
GLuint lightingVertexProgram(GLuint& name);
GLuint lightingFragmentProgram(GLuint& name);

// What the driver said about the last program or shader that failed ("" when none did).
const std::string& lastProgramLog();

// Developer tool: writes the text as the definition of a C string variable of that name, line
// breaks kept as "\n" plus a continued line, quotes escaped. Returns 0, or -1 when the file or
// the name is missing.
int writeTextAsCString(const char* name, const char* text, int length, std::FILE* file);
