#include "render/gl/gl_frame_state.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

#include "render/view_render_params.h"

namespace {

constexpr float kLuminanceRed = 0.37333333f;
constexpr float kLuminanceGreen = 0.32f;
constexpr float kLuminanceBlue = 0.30666667f;

constexpr float kLightenDark = 0.05f;
constexpr float kDarkenLight = -0.03f;

// True when the blank-separated list holds the word.
bool listsWord(const char* list, const char* word) {
    const size_t length = std::strlen(word);
    for (const char* at = list; at != nullptr && (at = std::strstr(at, word)) != nullptr;
         at += length) {
        const bool starts = at == list || at[-1] == ' ';
        if (starts && (at[length] == ' ' || at[length] == '\0')) return true;
    }
    return false;
}

// The clip-volume hint exists only with its extension; elsewhere asking for it is an error that
// would be left for the next error check to find. Every context comes from the one driver, so
// the answer is taken once, from the first context that gives one.
bool hasClipVolumeHint() {
    static int known = -1;
    if (known < 0) {
        const char* names = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        if (names == nullptr) return false;
        known = listsWord(names, "GL_EXT_clip_volume_hint") ? 1 : 0;
    }
    return known == 1;
}

ColorF frameClearColor(const ViewRenderParams& params) {
    if (!params.composeIntoOutput) return {0, 0, 0, 0};
    return params.profileEditDisplay ? shiftClearColor(params.clearColor) : params.clearColor;
}

}  // namespace

float colorLuminance(const ColorF& color) {
    return kLuminanceRed * color[0] + kLuminanceGreen * color[1] + kLuminanceBlue * color[2];
}

ColorF shiftClearColor(const ColorF& color) {
    const float step = colorLuminance(color) < 0.5f ? kLightenDark : kDarkenLight;
    return {color[0] + step, color[1] + step, color[2] + step, color[3]};
}

void beginFrameGL(Scene* /*scene*/, const ViewRenderParams& params) {
    const ColorF clear = frameClearColor(params);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthRange(0.0, 1.0);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Both faces are drawn and lit: extruded text is seen from behind as often as from the front.
    glDisable(GL_CULL_FACE);
    glShadeModel(GL_SMOOTH);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    const GLfloat whiteAmbient[4] = {1, 1, 1, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, whiteAmbient);
    if (hasClipVolumeHint()) glHint(GL_CLIP_VOLUME_CLIPPING_HINT_EXT, GL_FASTEST);
    glDisable(GL_TEXTURE_RECTANGLE);
}

void disableTextureTargets() {
    glDisable(GL_TEXTURE_1D);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_RECTANGLE);
}

ScopedViewGLState::ScopedViewGLState() {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    GLint mode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    matrixMode_ = mode;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
}

ScopedViewGLState::~ScopedViewGLState() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(static_cast<GLenum>(matrixMode_));
    glPopClientAttrib();
    glPopAttrib();
}
