// The frame's base OpenGL state: the clear colour (shifted in the profile-editing display,
// transparent when not composing), the cleared depth, and the state every frame starts from.

// The fixture comes first: it asks the OpenGL headers for the entry-point prototypes.
#include "tests/render/render_gl_fixture.h"

#include "render/gl/gl_frame_state.h"

#include <cstring>

#include "render/gl/gl_entry_points.h"
#include "render/view_render_params.h"
#include "tests/render/gl_frame_target.h"
#include "tests/support/gl_driver_pin.h"

namespace {

[[maybe_unused]] auto* const kGLFrameStateDriverPin =
    ::testing::AddGlobalTestEnvironment(new test_support::GLDriverPin);

constexpr float kFrameByte = 1.0f / 255.0f;

class GLFrameState : public RenderGL {};

TEST(ClearColourShift, LightensDarkAndDarkensLightColoursWithoutClamping) {
    struct Case {
        ColorF colour, shifted;
    };
    const Case cases[] = {
        {{0.2f, 0.2f, 0.2f, 1}, {0.25f, 0.25f, 0.25f, 1}},
        {{0.9f, 0.9f, 0.9f, 1}, {0.87f, 0.87f, 0.87f, 1}},
        // Red weighs 0.3733: dark, and lightened past 1.
        {{1, 0, 0, 0.5f}, {1.05f, 0.05f, 0.05f, 0.5f}},
        // Green and blue weigh 0.6267: light, and darkened below 0.
        {{0, 1, 1, 0}, {-0.03f, 0.97f, 0.97f, 0}},
    };
    for (const Case& c : cases) {
        const ColorF shifted = shiftClearColor(c.colour);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(shifted[i], c.shifted[i]) << "channel " << i;
    }
    EXPECT_FLOAT_EQ(colorLuminance({1, 1, 1, 0}), 1.0f);
    EXPECT_FLOAT_EQ(colorLuminance({0, 0, 1, 1}), 0.30666667f);
}

TEST_F(GLFrameState, FrameClearsWithTheClearColourOfTheDisplay) {
    useContext2();
    GLFrameTarget target(8, 8);
    ASSERT_TRUE(target.isComplete());
    struct Case {
        const char* label;
        ColorF clear;
        bool profileEdit, compose;
        std::array<float, 4> expected;
    };
    const Case cases[] = {
        {"plain", {0.2f, 0.6f, 0.4f, 1}, false, true, {0.2f, 0.6f, 0.4f, 1}},
        {"profile edit, dark", {0.2f, 0.2f, 0.2f, 1}, true, true, {0.25f, 0.25f, 0.25f, 1}},
        {"profile edit, light", {0.9f, 0.9f, 0.9f, 1}, true, true, {0.87f, 0.87f, 0.87f, 1}},
        {"not composing", {0.2f, 0.6f, 0.4f, 1}, true, false, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ViewRenderParams params;
        params.clearColor = c.clear;
        params.profileEditDisplay = c.profileEdit;
        params.composeIntoOutput = c.compose;
        glClearColor(1, 0, 1, 0.5f);
        glClear(GL_COLOR_BUFFER_BIT);
        beginFrameGL(nullptr, params);
        EXPECT_RGBA_NEAR(target.pixel(0, 0), c.expected, kFrameByte);
        EXPECT_RGBA_NEAR(target.pixel(7, 7), c.expected, kFrameByte);
    }
}

TEST_F(GLFrameState, FrameStartsFromItsBaseState) {
    useContext2();
    GLFrameTarget target(8, 8);
    ASSERT_TRUE(target.isComplete());
    // Everything the frame sets, set otherwise first.
    glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_GREATER);
    glDepthRange(0.25, 0.75);
    glClearDepth(0.5);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_CULL_FACE);
    glShadeModel(GL_FLAT);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
    const GLfloat grey[4] = {0.2f, 0.2f, 0.2f, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, grey);
    glEnable(GL_TEXTURE_RECTANGLE);
    clearGLErrors();

    beginFrameGL(nullptr, ViewRenderParams());

    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLint value = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &value);
    EXPECT_EQ(value, GL_LEQUAL);
    GLdouble range[2] = {-1, -1}, clearDepth = -1;
    glGetDoublev(GL_DEPTH_RANGE, range);
    EXPECT_EQ(range[0], 0.0);
    EXPECT_EQ(range[1], 1.0);
    glGetDoublev(GL_DEPTH_CLEAR_VALUE, &clearDepth);
    EXPECT_EQ(clearDepth, 1.0);
    EXPECT_EQ(target.depth(0, 0), 1.0f);  // cleared with the new value
    EXPECT_EQ(target.depth(7, 7), 1.0f);
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    glGetIntegerv(GL_SHADE_MODEL, &value);
    EXPECT_EQ(value, GL_SMOOTH);
    glGetIntegerv(GL_PERSPECTIVE_CORRECTION_HINT, &value);
    EXPECT_EQ(value, GL_NICEST);
    glGetIntegerv(GL_LIGHT_MODEL_TWO_SIDE, &value);
    EXPECT_EQ(value, GL_TRUE);
    GLfloat ambient[4] = {0, 0, 0, 0};
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient);
    EXPECT_RGBA_NEAR(ambient, (std::array<float, 4>{1, 1, 1, 1}), 0.0f);
    // The clip-volume hint is asked for only where the driver has it (this one has not: the
    // frame must not leave the error of asking behind).
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (std::strstr(extensions, "GL_EXT_clip_volume_hint ") != nullptr) {
        glGetIntegerv(GL_CLIP_VOLUME_CLIPPING_HINT_EXT, &value);
        EXPECT_EQ(value, GL_FASTEST);
    }
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_RECTANGLE));
}

}  // namespace
