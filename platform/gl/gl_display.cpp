#include "platform/gl/gl_display.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/gl/gl_context.h"
#include "platform/gl/gl_internal.h"

namespace platform::gl {

namespace {

// True when the blank-separated list holds the name as a whole word.
bool hasWord(const char* list, const char* name) {
    if (list == nullptr) return false;
    const size_t length = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += length) {
        const bool startsWord = p == list || p[-1] == ' ';
        const bool endsWord = p[length] == '\0' || p[length] == ' ';
        if (startsWord && endsWord) return true;
    }
    return false;
}

const char* eglErrorName(EGLint code) {
    switch (code) {
        case EGL_SUCCESS:
            return "EGL_SUCCESS";
        case EGL_NOT_INITIALIZED:
            return "EGL_NOT_INITIALIZED";
        case EGL_BAD_ACCESS:
            return "EGL_BAD_ACCESS";
        case EGL_BAD_ALLOC:
            return "EGL_BAD_ALLOC";
        case EGL_BAD_ATTRIBUTE:
            return "EGL_BAD_ATTRIBUTE";
        case EGL_BAD_CONFIG:
            return "EGL_BAD_CONFIG";
        case EGL_BAD_CONTEXT:
            return "EGL_BAD_CONTEXT";
        case EGL_BAD_CURRENT_SURFACE:
            return "EGL_BAD_CURRENT_SURFACE";
        case EGL_BAD_DISPLAY:
            return "EGL_BAD_DISPLAY";
        case EGL_BAD_MATCH:
            return "EGL_BAD_MATCH";
        case EGL_BAD_NATIVE_PIXMAP:
            return "EGL_BAD_NATIVE_PIXMAP";
        case EGL_BAD_NATIVE_WINDOW:
            return "EGL_BAD_NATIVE_WINDOW";
        case EGL_BAD_PARAMETER:
            return "EGL_BAD_PARAMETER";
        case EGL_BAD_SURFACE:
            return "EGL_BAD_SURFACE";
        case EGL_CONTEXT_LOST:
            return "EGL_CONTEXT_LOST";
        default:
            return "unknown EGL error";
    }
}

EGLint configAttribute(EGLDisplay display, EGLConfig config, EGLint attribute) {
    EGLint value = 0;
    eglGetConfigAttrib(display, config, attribute, &value);
    return value;
}

}  // namespace

DisplayState& displayState() {
    static DisplayState state;
    return state;
}

void fail(const std::string& what) {
    displayState().lastError = "OpenGL: " + what;
}

void failEgl(const std::string& what) {
    const EGLint code = eglGetError();
    char text[32];
    std::snprintf(text, sizeof text, " (0x%04X)", static_cast<unsigned>(code));
    fail(what + " failed: " + eglErrorName(code) + text);
}

bool ensureDisplay() {
    DisplayState& state = displayState();
    if (state.faults.noDisplay) {
        fail("no EGL display: the surfaceless platform is not available");
        return false;
    }
    if (state.open) return true;

    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!hasWord(clientExtensions, "EGL_MESA_platform_surfaceless") ||
        getPlatformDisplay == nullptr) {
        fail("no EGL display: the surfaceless platform is not available");
        return false;
    }
    EGLDisplay display =
        getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        failEgl("no EGL display: eglGetPlatformDisplayEXT");
        return false;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        failEgl("no EGL display: eglInitialize");
        return false;
    }
    if (!eglBindAPI(EGL_OPENGL_API)) {
        failEgl("desktop OpenGL is not offered: eglBindAPI");
        eglTerminate(display);
        return false;
    }
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    if (!hasWord(extensions, "EGL_KHR_surfaceless_context")) {
        fail("the EGL display cannot make a context current without a surface");
        eglTerminate(display);
        return false;
    }
    state.display = display;
    state.configlessContexts = hasWord(extensions, "EGL_KHR_no_config_context");
    state.floatConfigs = hasWord(extensions, "EGL_EXT_pixel_format_float");
    state.open = true;
    return true;
}

bool openDisplay() {
    return ensureDisplay();
}

bool isDisplayOpen() {
    return displayState().open;
}

bool closeDisplay() {
    DisplayState& state = displayState();
    if (!state.open) return true;
    if (!state.contexts.empty() || !state.drawables.empty()) {
        fail("the display is still in use by " + std::to_string(state.contexts.size()) +
             " contexts and " + std::to_string(state.drawables.size()) + " drawables");
        return false;
    }
    releaseCurrentBinding();
    eglTerminate(state.display);
    eglReleaseThread();
    state.display = EGL_NO_DISPLAY;
    state.open = false;
    return true;
}

const std::string& lastError() {
    return displayState().lastError;
}

int liveContextCount() {
    return static_cast<int>(displayState().contexts.size());
}

int liveDrawableCount() {
    return static_cast<int>(displayState().drawables.size());
}

std::string driverDescription() {
    if (!ensureDisplay()) return "";
    std::string text = "EGL ";
    const char* vendor = eglQueryString(displayState().display, EGL_VENDOR);
    const char* version = eglQueryString(displayState().display, EGL_VERSION);
    text += version ? version : "?";
    text += " (";
    text += vendor ? vendor : "?";
    text += ")";
    if (currentContext() != nullptr) {
        const auto* glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        text += ", OpenGL ";
        text += glVersion ? glVersion : "?";
        text += " on ";
        text += renderer ? renderer : "?";
    }
    return text;
}

Capabilities capabilities() {
    Capabilities caps;
    if (!ensureDisplay()) return caps;
    // Pbuffers are the display's own: they exist when their configurations do.
    const std::string keptError = lastError();
    ConfigRequest fixed;
    caps.pbuffers = chooseConfig(fixed).valid();
    ConfigRequest half;
    half.redBits = half.greenBits = half.blueBits = half.alphaBits = 16;
    half.floatComponents = true;
    caps.floatPbuffers = caps.pbuffers && chooseConfig(half).valid();
    displayState().lastError = keptError;  // a missing capability is not a failure here

    if (currentContext() == nullptr) return caps;
    const auto* names = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    auto has = [names](const char* name) { return hasWord(names, name); };
    caps.framebufferObjects = has("GL_EXT_framebuffer_object");
    caps.framebufferBlit = has("GL_EXT_framebuffer_blit");
    caps.framebufferMultisample = has("GL_EXT_framebuffer_multisample");
    caps.rectangleTextures = has("GL_NV_texture_rectangle") || has("GL_ARB_texture_rectangle");
    caps.floatTextures = has("GL_ARB_texture_float");
    caps.multitexture = has("GL_ARB_multitexture");
    caps.assemblyPrograms = has("GL_ARB_vertex_program") && has("GL_ARB_fragment_program");
    caps.shaderObjects = has("GL_ARB_shader_objects") && has("GL_ARB_vertex_shader") &&
                         has("GL_ARB_fragment_shader");
    return caps;
}

void* procAddress(const char* name) {
    if (name == nullptr || !ensureDisplay()) return nullptr;
    const auto& missing = displayState().faults.missingProcs;
    if (std::find(missing.begin(), missing.end(), name) != missing.end()) return nullptr;
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

Config Config::fromHandle(void* handle) {
    Config config;
    if (handle == nullptr || !displayState().open) return config;
    EGLDisplay display = displayState().display;
    auto egl = static_cast<EGLConfig>(handle);
    config.handle_ = handle;
    config.id_ = configAttribute(display, egl, EGL_CONFIG_ID);
    config.red_ = configAttribute(display, egl, EGL_RED_SIZE);
    config.green_ = configAttribute(display, egl, EGL_GREEN_SIZE);
    config.blue_ = configAttribute(display, egl, EGL_BLUE_SIZE);
    config.alpha_ = configAttribute(display, egl, EGL_ALPHA_SIZE);
    config.depth_ = configAttribute(display, egl, EGL_DEPTH_SIZE);
    config.float_ = displayState().floatConfigs &&
                    configAttribute(display, egl, EGL_COLOR_COMPONENT_TYPE_EXT) ==
                        EGL_COLOR_COMPONENT_TYPE_FLOAT_EXT;
    return config;
}

Config chooseConfig(const ConfigRequest& request) {
    if (!ensureDisplay()) return {};
    DisplayState& state = displayState();
    if (state.faults.noConfigs || (request.floatComponents && state.faults.noFloatConfigs)) {
        fail("no pixel configuration matches the request");
        return {};
    }
    if (request.floatComponents && !state.floatConfigs) {
        fail("the display has no floating-point pixel configurations");
        return {};
    }
    std::vector<EGLint> attributes = {
        EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,   EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
        EGL_RED_SIZE,     request.redBits,   EGL_GREEN_SIZE,      request.greenBits,
        EGL_BLUE_SIZE,    request.blueBits,  EGL_ALPHA_SIZE,      request.alphaBits,
        EGL_DEPTH_SIZE,   request.depthBits, EGL_STENCIL_SIZE,    request.stencilBits,
    };
    if (state.floatConfigs) {
        attributes.push_back(EGL_COLOR_COMPONENT_TYPE_EXT);
        attributes.push_back(request.floatComponents ? EGL_COLOR_COMPONENT_TYPE_FLOAT_EXT
                                                     : EGL_COLOR_COMPONENT_TYPE_FIXED_EXT);
    }
    attributes.push_back(EGL_NONE);

    EGLint count = 0;
    if (!eglChooseConfig(state.display, attributes.data(), nullptr, 0, &count)) {
        failEgl("eglChooseConfig");
        return {};
    }
    if (count <= 0) {
        fail("no pixel configuration matches the request");
        return {};
    }
    std::vector<EGLConfig> configs(static_cast<size_t>(count));
    eglChooseConfig(state.display, attributes.data(), configs.data(), count, &count);
    configs.resize(static_cast<size_t>(count));

    // EGL lists deeper colour first; the platform's own choice preferred the asked sizes, and
    // single-sampled configurations.
    auto exact = [&](EGLConfig c) {
        return configAttribute(state.display, c, EGL_RED_SIZE) == request.redBits &&
               configAttribute(state.display, c, EGL_GREEN_SIZE) == request.greenBits &&
               configAttribute(state.display, c, EGL_BLUE_SIZE) == request.blueBits &&
               configAttribute(state.display, c, EGL_ALPHA_SIZE) == request.alphaBits &&
               configAttribute(state.display, c, EGL_SAMPLES) == 0;
    };
    auto single = [&](EGLConfig c) { return configAttribute(state.display, c, EGL_SAMPLES) == 0; };
    auto found = std::find_if(configs.begin(), configs.end(), exact);
    if (found == configs.end()) found = std::find_if(configs.begin(), configs.end(), single);
    if (found == configs.end()) found = configs.begin();
    return Config::fromHandle(*found);
}

ScopedFaults::ScopedFaults(const Faults& faults) : previous_(displayState().faults) {
    displayState().faults = faults;
}

ScopedFaults::~ScopedFaults() {
    displayState().faults = previous_;
}

}  // namespace platform::gl
