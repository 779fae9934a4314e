#pragma once
// The OpenGL state a drawing step could leave changed, read in one go, so that a test compares
// the state after the step with the state before it: the matrix mode and the three matrices, the
// attribute stack depths, the enables a drawing step touches, blending, depth, alpha test, the
// current colour, line and polygon state, and the bound textures.

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

struct GLStateSnapshot {
    std::vector<double> values;
    std::vector<std::string> names;

    static GLStateSnapshot take() {
        GLStateSnapshot s;
        auto integer = [&s](GLenum what, const char* name) {
            GLint v = 0;
            glGetIntegerv(what, &v);
            s.add(name, v);
        };
        auto floats = [&s](GLenum what, int count, const char* name) {
            std::array<GLfloat, 16> v{};
            glGetFloatv(what, v.data());
            for (int i = 0; i < count; ++i) s.add(name + std::string("[") + std::to_string(i) + "]", v[size_t(i)]);
        };
        const struct {
            GLenum cap;
            const char* name;
        } enables[] = {
            {GL_BLEND, "blend"},           {GL_DEPTH_TEST, "depth test"},
            {GL_ALPHA_TEST, "alpha test"}, {GL_LIGHTING, "lighting"},
            {GL_TEXTURE_1D, "texture 1D"}, {GL_TEXTURE_2D, "texture 2D"},
            {GL_TEXTURE_RECTANGLE, "texture rectangle"}, {GL_LINE_STIPPLE, "line stipple"},
            {GL_CULL_FACE, "cull face"},   {GL_LIGHT0, "light 0"},
            {GL_COLOR_MATERIAL, "colour material"},
        };
        for (const auto& e : enables) s.add(e.name, glIsEnabled(e.cap));
        integer(GL_MATRIX_MODE, "matrix mode");
        integer(GL_ATTRIB_STACK_DEPTH, "attribute stack");
        integer(GL_MODELVIEW_STACK_DEPTH, "model-view stack");
        integer(GL_PROJECTION_STACK_DEPTH, "projection stack");
        integer(GL_BLEND_SRC_RGB, "blend source");
        integer(GL_BLEND_DST_RGB, "blend destination");
        integer(GL_BLEND_SRC_ALPHA, "blend source alpha");
        integer(GL_BLEND_DST_ALPHA, "blend destination alpha");
        integer(GL_DEPTH_WRITEMASK, "depth writes");
        integer(GL_DEPTH_FUNC, "depth function");
        integer(GL_ALPHA_TEST_FUNC, "alpha function");
        integer(GL_TEXTURE_BINDING_2D, "2D texture");
        integer(GL_LINE_STIPPLE_PATTERN, "stipple pattern");
        integer(GL_SHADE_MODEL, "shade model");
        integer(GL_UNPACK_ALIGNMENT, "unpack alignment");
        floats(GL_CURRENT_COLOR, 4, "colour");
        floats(GL_LINE_WIDTH, 1, "line width");
        floats(GL_POINT_SIZE, 1, "point size");
        floats(GL_MODELVIEW_MATRIX, 16, "model-view");
        floats(GL_PROJECTION_MATRIX, 16, "projection");
        floats(GL_TEXTURE_MATRIX, 16, "texture matrix");
        floats(GL_VIEWPORT, 4, "viewport");
        return s;
    }

    void add(const std::string& name, double value) {
        names.push_back(name);
        values.push_back(value);
    }
};

// The names of the state values that differ.
inline ::testing::AssertionResult sameGLState(const GLStateSnapshot& before,
                                              const GLStateSnapshot& after) {
    std::string changed;
    for (size_t i = 0; i < before.values.size(); ++i)
        if (before.values[i] != after.values[i])
            changed += " " + before.names[i] + " (" + std::to_string(before.values[i]) + " -> " +
                       std::to_string(after.values[i]) + ")";
    if (changed.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "changed:" << changed;
}

// A state to start a step from that differs from the defaults in what overlays set, so that a
// step which sets a value instead of putting it back shows.
inline void setUnusualGLState() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.25f);
    glEnable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);
    glBlendFunc(GL_ONE, GL_ZERO);
    glDepthMask(GL_TRUE);
    glLineWidth(2);
    glColor4f(0.1f, 0.2f, 0.3f, 0.4f);
    glMatrixMode(GL_TEXTURE);
    glMatrixMode(GL_MODELVIEW);
    glTranslated(0, 0, 0.5);
}
