#include "render/gl/gl_programs.h"

#include <cstring>
#include <vector>

#include "render/gl/gl_entry_points.h"
#include "render/view_render_params.h"

namespace {

struct SurfaceProgramState {
    bool glslUsable = true;
    GLhandleARB program = 0;
    GLhandleARB vertexShader = 0;
    GLhandleARB fragmentShader = 0;
    bool linkPending = false;  // rebuilt shaders are attached but not linked yet
    std::string log;
};

SurfaceProgramState& state() {
    static SurfaceProgramState s;
    return s;
}

// The samplers of the surface program and the texture units they read.
struct SamplerUnit {
    const char* name;
    int unit;
};
constexpr SamplerUnit kSamplerUnits[] = {
    {"color_texture", 0},      {"specular_texture", 1}, {"bump_texture", 2},
    {"reflection_texture", 3}, {"shadow_map", 4},       {"color_texture2", 5},
    {"specular_texture2", 6},  {"bump_texture2", 7},    {"reflection_texture2", 8},
};

void keepInfoLog(GLhandleARB object, const char* what) {
    const GLEntryPoints& e = glEntryPoints();
    std::string& log = state().log;
    log = what;
    if (e.getInfoLogARB == nullptr || e.getObjectParameterivARB == nullptr) return;
    GLint length = 0;
    e.getObjectParameterivARB(object, GL_OBJECT_INFO_LOG_LENGTH_ARB, &length);
    if (length <= 1) return;
    std::vector<GLcharARB> text(static_cast<size_t>(length));
    e.getInfoLogARB(object, length, nullptr, text.data());
    log += ": ";
    log += text.data();
}

// Creates the program when GLSL is usable and there is none; a failure clears the flag.
void ensureProgram() {
    SurfaceProgramState& s = state();
    if (!s.glslUsable || s.program != 0) return;
    const GLEntryPoints& e = glEntryPoints();
    s.program = e.createProgramObjectARB ? e.createProgramObjectARB() : 0;
    if (s.program == 0) {
        s.glslUsable = false;
        s.log = "the program object could not be created";
    }
}

GLhandleARB surfaceShader(GLhandleARB& handle, GLenum type, const char* text, bool rebuild) {
    SurfaceProgramState& s = state();
    if (!s.glslUsable) return handle;
    if (!rebuild && handle != 0) return handle;
    if (handle != 0) {
        const GLEntryPoints& e = glEntryPoints();
        if (e.deleteObjectARB) e.deleteObjectARB(handle);
        handle = 0;
    }
    handle = compileShaderObject(type, text);
    return handle;
}

void attachShader(GLhandleARB shader) {
    SurfaceProgramState& s = state();
    ensureProgram();
    const GLEntryPoints& e = glEntryPoints();
    if (s.program != 0 && shader != 0 && e.attachObjectARB) e.attachObjectARB(s.program, shader);
}

void linkAndBindSamplers() {
    SurfaceProgramState& s = state();
    const GLEntryPoints& e = glEntryPoints();
    if (s.program == 0 || !e.linkProgramARB || !e.useProgramObjectARB) return;
    e.linkProgramARB(s.program);
    s.linkPending = false;
    if (e.getObjectParameterivARB) {
        // Only noted for developers: the drawing does not depend on the link status.
        GLint linked = 0;
        e.getObjectParameterivARB(s.program, GL_OBJECT_LINK_STATUS_ARB, &linked);
        if (linked != 1) keepInfoLog(s.program, "the surface program did not link");
    }
    e.useProgramObjectARB(s.program);
    if (!e.getUniformLocationARB || !e.uniform1i) return;
    for (const SamplerUnit& sampler : kSamplerUnits) {
        e.uniform1i(e.getUniformLocationARB(s.program, sampler.name), sampler.unit);
    }
}

}  // namespace

bool isGLSLUsable() {
    return state().glslUsable;
}

void setGLSLUsable(bool usable) {
    state().glslUsable = usable;
}

bool isShaderShadingEnabled(const ViewRenderParams& params) {
    const GLShadingSettings& settings = params.glShading;
    return state().glslUsable &&
           (params.finalQuality ? settings.FinalGLShaders : settings.DraftGLShaders);
}

GLhandleARB getSurfaceProgram() {
    ensureProgram();
    return state().program;
}

GLhandleARB compileShaderObject(GLenum type, const char* text) {
    SurfaceProgramState& s = state();
    const GLEntryPoints& e = glEntryPoints();
    if (!e.createShaderObjectARB || !e.shaderSourceARB || !e.compileShaderARB ||
        !e.getObjectParameterivARB || !e.deleteObjectARB) {
        s.glslUsable = false;
        s.log = "the shader entry points are missing";
        return 0;
    }
    GLhandleARB shader = e.createShaderObjectARB(type);
    if (shader == 0) {
        s.glslUsable = false;
        s.log = "the shader object could not be created";
        return 0;
    }
    clearGLErrors();
    const GLcharARB* source = text;
    e.shaderSourceARB(shader, 1, &source, nullptr);
    if (glGetError() != GL_NO_ERROR) {
        s.glslUsable = false;
        s.log = "the shader did not take its text";
    }
    e.compileShaderARB(shader);
    GLint status = 0;
    e.getObjectParameterivARB(shader, GL_OBJECT_COMPILE_STATUS_ARB, &status);
    if (status == 1) return shader;
    keepInfoLog(shader, type == GL_VERTEX_SHADER_ARB ? "the vertex shader did not compile"
                                                     : "the fragment shader did not compile");
    e.deleteObjectARB(shader);
    s.glslUsable = false;
    return 0;
}

GLhandleARB surfaceVertexShader(bool rebuild) {
    return surfaceShader(state().vertexShader, GL_VERTEX_SHADER_ARB, kSurfaceVertexShaderText,
                         rebuild);
}

GLhandleARB surfaceFragmentShader(bool rebuild) {
    return surfaceShader(state().fragmentShader, GL_FRAGMENT_SHADER_ARB, kSurfaceFragmentShaderText,
                         rebuild);
}

void useSurfaceProgram(bool rebuild) {
    SurfaceProgramState& s = state();
    const GLEntryPoints& e = glEntryPoints();
    if (!s.glslUsable) return;
    if (!rebuild && s.program != 0) {
        if (s.linkPending) {
            linkAndBindSamplers();
        } else if (e.useProgramObjectARB) {
            e.useProgramObjectARB(s.program);
        }
        return;
    }
    ensureProgram();
    if (rebuild && s.program != 0 && e.detachObjectARB) {
        // The replaced shaders leave the program, so that it can be linked with the new ones.
        if (s.vertexShader != 0) e.detachObjectARB(s.program, s.vertexShader);
        if (s.fragmentShader != 0) e.detachObjectARB(s.program, s.fragmentShader);
    }
    attachShader(surfaceVertexShader(rebuild));
    attachShader(surfaceFragmentShader(rebuild));
    if (rebuild) {
        s.linkPending = true;
        return;
    }
    linkAndBindSamplers();
}

void releaseSurfaceProgram() {
    const GLEntryPoints& e = glEntryPoints();
    if (e.useProgramObjectARB) e.useProgramObjectARB(0);
}

void deleteSurfaceProgram() {
    SurfaceProgramState& s = state();
    const GLEntryPoints& e = glEntryPoints();
    for (GLhandleARB* handle : {&s.program, &s.vertexShader, &s.fragmentShader}) {
        if (*handle != 0 && e.deleteObjectARB) e.deleteObjectARB(*handle);
        *handle = 0;
    }
    s.linkPending = false;
}

GLhandleARB surfaceProgramHandle() {
    return state().program;
}

GLhandleARB surfaceVertexShaderHandle() {
    return state().vertexShader;
}

GLhandleARB surfaceFragmentShaderHandle() {
    return state().fragmentShader;
}

GLuint buildArbProgram(GLenum target, const char* text) {
    const GLEntryPoints& e = glEntryPoints();
    if (!e.genProgramsARB || !e.bindProgramARB || !e.programStringARB || !e.deleteProgramsARB) {
        state().log = "the ARB program entry points are missing";
        return 0;
    }
    GLuint name = 0;
    e.genProgramsARB(1, &name);
    e.bindProgramARB(target, name);
    clearGLErrors();
    e.programStringARB(target, GL_PROGRAM_FORMAT_ASCII_ARB, static_cast<GLsizei>(std::strlen(text)),
                       text);
    GLint errorPosition = -1;
    glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &errorPosition);
    if (glGetError() == GL_NO_ERROR && errorPosition == -1) return name;
    // A program the driver rejected draws nothing; the caller sees 0 instead of a dead name.
    const auto* message = reinterpret_cast<const char*>(glGetString(GL_PROGRAM_ERROR_STRING_ARB));
    state().log = "an ARB program was rejected at " + std::to_string(errorPosition) + ": " +
                  (message ? message : "");
    e.bindProgramARB(target, 0);
    e.deleteProgramsARB(1, &name);
    return 0;
}

GLuint cachedArbProgram(GLuint& name, GLenum target, const char* text) {
    if (name == 0) name = buildArbProgram(target, text);
    return name;
}

GLuint lightingVertexProgram(GLuint& name) {
    return cachedArbProgram(name, GL_VERTEX_PROGRAM_ARB, kLightingVertexProgramText);
}

GLuint lightingFragmentProgram(GLuint& name) {
    return cachedArbProgram(name, GL_FRAGMENT_PROGRAM_ARB, kLightingFragmentProgramText);
}

const std::string& lastProgramLog() {
    return state().log;
}

int writeTextAsCString(const char* name, const char* text, int length, std::FILE* file) {
    if (file == nullptr || name == nullptr) return -1;
    std::fprintf(file, "char *%s = \"\\\n", name);
    for (int i = 0; i < length && text != nullptr; ++i) {
        const char ch = text[i];
        if (ch == '\n') {
            std::fputs("\\n\\\n", file);
        } else if (ch == '"') {
            std::fputs("\\\"", file);
        } else {
            std::fputc(ch, file);
        }
    }
    std::fputs("\" ;\n", file);
    return 0;
}
