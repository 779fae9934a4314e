// The fixture comes first: it asks the OpenGL headers for the entry-point prototypes.
#include "tests/render/render_gl_fixture.h"

#include "render/gl/gl_programs.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "render/gl/gl_entry_points.h"
#include "render/gl/gl_offscreen_buffer.h"
#include "render/view_render_params.h"

namespace gl = platform::gl;

namespace {

constexpr int kSize = 8;

class SurfaceProgram : public RenderGL {
  protected:
    void SetUp() override {
        RenderGL::SetUp();
        if (HasFatalFailure()) return;
        makeSharedContextCurrent(0);
        target = std::make_unique<GLOffscreenBuffer>(nullptr, openGLSetup().sharedContext2.get(),
                                                     openGLSetup().sharedDC2, kSize, kSize, 16,
                                                     false, false, GLBufferContent::scenes);
        ASSERT_TRUE(target->hasPbuffer());
    }
    void TearDown() override {
        target.reset();
        RenderGL::TearDown();
    }

    GLint location(const char* name) {
        return glGetUniformLocation(static_cast<GLuint>(surfaceProgramHandle()), name);
    }
    void setFloat(const char* name, float v) { glUniform1f(location(name), v); }
    void setInt(const char* name, int v) { glUniform1i(location(name), v); }
    void setVec3(const char* name, float x, float y, float z) {
        glUniform3f(location(name), x, y, z);
    }
    void setIdentity(const char* name) {
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        glUniformMatrix4fv(location(name), 1, GL_FALSE, identity);
    }

    // One quad over the whole target, facing +z, shaded by the surface program with the
    // uniforms a case sets; returns the colour of a pixel near the middle.
    std::array<float, 4> shade(const std::function<void()>& setUniforms) {
        target->beginDraw(true);
        useSurfaceProgram(false);
        setIdentity("modelview_matrix");
        setIdentity("normal_matrix");
        setVec3("camera_position", kSize / 2.0f, kSize / 2.0f, 100.0f);
        // Uniforms keep their values between draws: every case starts from the same ones.
        setFloat("color_amount", 1.0f);
        setInt("lighting_amount", 0);
        setFloat("object_visibility", 1.0f);
        for (const char* amount : {"opacity_amount", "opacity_amount2"})
            setFloat(amount, 1.0f);
        for (const char* amount :
             {"specular_amount", "specular_texture_amount", "bump_amount", "reflection_amount",
              "specular_amount2", "specular_texture_amount2", "bump_amount2", "reflection_amount2",
              "fresnel_falloff_end", "fresnel_falloff_tightness", "shadFocal"}) {
            setFloat(amount, 0.0f);
        }
        setFloat("fresnel_falloff_start", -1.0f);
        setInt("shad_light_index", 0);
        const GLint off[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
        glUniform1iv(location("light_types"), 8, off);
        setUniforms();
        glNormal3f(0, 0, 1);
        glBegin(GL_QUADS);
        glTexCoord2f(0.5f, 0.5f);
        glVertex2f(0, 0);
        glVertex2f(kSize, 0);
        glVertex2f(kSize, kSize);
        glVertex2f(0, kSize);
        glEnd();
        releaseSurfaceProgram();
        target->endDraw();
        makeSharedContextCurrent(0);
        target->bindAsTexture();
        const std::vector<float> texels = rectangleTexels(kSize, kSize);
        target->releaseTexImage();
        return texelAt(texels, kSize, kSize / 2, kSize / 2);
    }

    // Texture units are state of the context that draws: the target's own.
    void bindUnit(int unit, GLenum target2D, GLuint texture) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(target2D, texture);
        glActiveTexture(GL_TEXTURE0);
    }

    std::unique_ptr<GLOffscreenBuffer> target;
};

TEST_F(SurfaceProgram, BuildsOnceBindsTheNineSamplersAndIsShared) {
    useContext2();
    useSurfaceProgram(false);
    const GLhandleARB program = surfaceProgramHandle();
    ASSERT_NE(program, 0u) << lastProgramLog();
    EXPECT_NE(surfaceVertexShaderHandle(), 0u);
    EXPECT_NE(surfaceFragmentShaderHandle(), 0u);
    GLint current = 0, linked = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    EXPECT_EQ(static_cast<GLhandleARB>(current), program);
    EXPECT_EQ(linked, GL_TRUE);
    const char* samplers[] = {"color_texture",      "specular_texture", "bump_texture",
                              "reflection_texture", "shadow_map",       "color_texture2",
                              "specular_texture2",  "bump_texture2",    "reflection_texture2"};
    for (int unit = 0; unit < 9; ++unit) {
        GLint value = -1;
        glGetUniformiv(program, glGetUniformLocation(program, samplers[unit]), &value);
        EXPECT_EQ(value, unit) << samplers[unit];
    }
    releaseSurfaceProgram();
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);

    // Another context of the share group uses the same program.
    ASSERT_TRUE(makeSharedContextCurrent(1));
    useSurfaceProgram(false);
    EXPECT_EQ(surfaceProgramHandle(), program);
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLhandleARB>(current), program);
    releaseSurfaceProgram();

    // The switches are the block's: a draft block with draft shaders on, a final block with
    // final shaders off.
    ViewRenderParams draft;
    draft.glShading.FinalGLShaders = false;
    ViewRenderParams final = draft;
    final.finalQuality = 1;
    EXPECT_TRUE(isShaderShadingEnabled(draft));
    EXPECT_FALSE(isShaderShadingEnabled(final));
}

TEST_F(SurfaceProgram, ShadesTheCasesTheRendererRelies) {
    useContext2();
    const GLuint colour = solidTexture({204, 102, 51, 128});
    const GLuint opaque = solidTexture({204, 102, 51, 255});
    const GLuint second = solidTexture({0, 255, 0, 255});
    const GLuint depthZero = [] {
        GLuint name = 0;
        const float depth = 0.0f;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                     &depth);
        return name;
    }();
    glFlush();
    const float alpha = 128 / 255.0f;

    // Directional shadow map over the target; one tap of weight 1 (filter size 0).
    auto directionalShadow = [&](float offset) {
        return [=, this] {
            bindUnit(4, GL_TEXTURE_2D, depthZero);
            setInt("shad_light_index", 1);
            setFloat("shad_darkness", 0.2f);
            setFloat("shadLx", 0.0f);
            setFloat("shadLy", 0.0f);
            setFloat("shadDx", kSize);
            setFloat("shadDy", kSize);
            setFloat("shadDepth", 1.0f);
            setFloat("shadOffset", offset);
            setInt("shadFilterSize", 0);
            setInt("shadFilterSize2", 0);
            setInt("shadFilterSize2p1", 1);
            setIdentity("shad_matrix");
            setFloat("color_amount", 0.5f);
        };
    };

    struct Case {
        const char* name;
        std::function<void()> uniforms;
        std::array<float, 4> expected;
    };
    const Case cases[] = {
        // Unlit: the premultiplied texture colour times the opacity, un-premultiplied.
        {"unlit",
         [&] {
             bindUnit(0, GL_TEXTURE_2D, colour);
             setInt("lighting_amount", 0);
         },
         {0.8f, 0.4f, 0.2f, alpha}},
        {"unlit, half opacity",
         [&] {
             bindUnit(0, GL_TEXTURE_2D, colour);
             setFloat("opacity_amount", 0.5f);
         },
         {0.8f, 0.4f, 0.2f, alpha * 0.5f}},
        // One directional light of half intensity and an ambient material of 0.2.
        {"lit",
         [&] {
             bindUnit(0, GL_TEXTURE_2D, opaque);
             setInt("lighting_amount", 1);
             const GLint types[8] = {-1, 1, -1, -1, -1, -1, -1, -1};
             glUniform1iv(location("light_types"), 8, types);
             const float direction[4] = {0, 0, 1, 0}, half[4] = {0.5f, 0.5f, 0.5f, 1};
             const float ambient[4] = {0.2f, 0.2f, 0.2f, 1};
             glLightfv(GL_LIGHT1, GL_POSITION, direction);
             glLightfv(GL_LIGHT1, GL_DIFFUSE, half);
             glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
         },
         {0.56f, 0.28f, 0.14f, 1.0f}},
        // Shadow-only material: colour amount 0.5 under a shadow of 0.2 gives alpha 0.9.
        {"shadow-only, occluded", directionalShadow(-1.0f), {0, 0, 0, 0.9f}},
        {"shadow-only, lit", directionalShadow(1.0f), {0, 0, 0, 0.5f}},
        // A spot-light tap at light depth 0 maps with the focal length undivided.
        {"shadow-only, spot at depth 0",
         [&] {
             directionalShadow(-2.0f)();
             setFloat("shadFocal", 0.05f);
             setFloat("shadNear", 1.0f);
             setFloat("shadFar", 3.0f);
             setFloat("shadDepth", 2.0f);
         },
         {0, 0, 0, 0.9f}},
        // Fresnel start -1: one layer, the second material's texture is never seen...
        {"one layer",
         [&] {
             bindUnit(0, GL_TEXTURE_2D, opaque);
             bindUnit(5, GL_TEXTURE_2D, second);
             setFloat("opacity_amount2", 1.0f);
         },
         {0.8f, 0.4f, 0.2f, 1.0f}},
        // ...while seen edge-on with a falloff from 0 to 1 the second layer takes over.
        {"fresnel blend at 90 degrees",
         [&] {
             bindUnit(0, GL_TEXTURE_2D, opaque);
             bindUnit(5, GL_TEXTURE_2D, second);
             setFloat("opacity_amount2", 1.0f);
             setFloat("fresnel_falloff_start", 0.0f);
             setFloat("fresnel_falloff_end", 1.0f);
             setVec3("camera_position", 1.0e6f, kSize / 2.0f, 0.0f);
         },
         {0.0f, 1.0f, 0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::array<float, 4> pixel = shade(c.uniforms);
        EXPECT_RGBA_NEAR(pixel, c.expected, 2.5e-3f);
    }
    useContext2();
    GLuint names[] = {colour, opaque, second, depthZero};
    glDeleteTextures(4, names);
}

TEST_F(SurfaceProgram, AFailedCompileClearsTheFlagAndShadingFallsBack) {
    useContext2();
    const GLhandleARB bad =
        compileShaderObject(GL_FRAGMENT_SHADER_ARB, "void main() { gl_FragColor = nothing; }");
    EXPECT_EQ(bad, 0u);
    EXPECT_FALSE(isGLSLUsable());
    EXPECT_NE(lastProgramLog().find("did not compile"), std::string::npos) << lastProgramLog();

    // Nothing is built or made current while the flag is clear.
    useSurfaceProgram(false);
    EXPECT_EQ(getSurfaceProgram(), 0u);
    EXPECT_EQ(surfaceVertexShader(false), 0u);
    ViewRenderParams finalQuality;
    finalQuality.finalQuality = 1;
    EXPECT_FALSE(isShaderShadingEnabled(finalQuality));
    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);

    // The tool shelf's shader switch turns it back on.
    setGLSLUsable(true);
    useSurfaceProgram(false);
    EXPECT_NE(surfaceProgramHandle(), 0u);
    EXPECT_TRUE(isGLSLUsable());
    EXPECT_NE(compileShaderObject(GL_VERTEX_SHADER_ARB, kSurfaceVertexShaderText), 0u);
}

TEST_F(SurfaceProgram, RebuildAttachesNewShadersAndTheNextUseLinksThem) {
    useContext2();
    useSurfaceProgram(false);
    const GLhandleARB program = surfaceProgramHandle();
    releaseSurfaceProgram();

    useSurfaceProgram(true);
    EXPECT_EQ(surfaceProgramHandle(), program);
    GLuint attached[4] = {0, 0, 0, 0};
    GLsizei count = 0;
    glGetAttachedShaders(program, 4, &count, attached);
    ASSERT_EQ(count, 2);
    for (int i = 0; i < count; ++i) {
        EXPECT_TRUE(attached[i] == surfaceVertexShaderHandle() ||
                    attached[i] == surfaceFragmentShaderHandle());
    }
    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);  // a rebuild does not make it current

    // The next use draws with the new shaders.
    const GLuint colour = solidTexture({204, 102, 51, 255});
    glFlush();
    const std::array<float, 4> pixel = shade([&] {
        bindUnit(0, GL_TEXTURE_2D, colour);
        setInt("lighting_amount", 0);
    });
    EXPECT_RGBA_NEAR(pixel, (std::array<float, 4>{0.8f, 0.4f, 0.2f, 1.0f}), 2.5e-3f);
    useContext2();
    glDeleteTextures(1, &colour);
}

TEST_F(RenderGL, MissingShaderEntryPointsClearTheFlagInsteadOfCrashing) {
    gl::makeCurrent(nullptr, nullptr);
    shutdownOpenGL();
    gl::Faults faults;
    faults.missingProcs = {"glCreateShaderObjectARB", "glGenProgramsARB"};
    gl::ScopedFaults missing(faults);
    initOpenGL();
    ASSERT_TRUE(makeSharedContextCurrent(1));
    useSurfaceProgram(false);
    EXPECT_FALSE(isGLSLUsable());
    EXPECT_EQ(surfaceVertexShaderHandle(), 0u);
    EXPECT_EQ(buildArbProgram(GL_FRAGMENT_PROGRAM_ARB, kScaleProgramText), 0u);
}

TEST_F(RenderGL, EveryArbProgramAssemblesAndABadOneGivesZero) {
    useContext2();
    struct Text {
        GLenum target;
        const char* text;
    };
    const Text texts[] = {
        {GL_FRAGMENT_PROGRAM_ARB, kAddProgramText},
        {GL_FRAGMENT_PROGRAM_ARB, kScaleProgramText},
        {GL_FRAGMENT_PROGRAM_ARB, kBackgroundProgramText},
        {GL_FRAGMENT_PROGRAM_ARB, kOverProgramText},
        {GL_VERTEX_PROGRAM_ARB, kLightingVertexProgramText},
        {GL_FRAGMENT_PROGRAM_ARB, kLightingFragmentProgramText},
    };
    for (const Text& t : texts) {
        const GLuint name = buildArbProgram(t.target, t.text);
        EXPECT_NE(name, 0u) << lastProgramLog();
        glEntryPoints().deleteProgramsARB(1, &name);
    }
    GLuint vertex = 0, fragment = 0;
    EXPECT_NE(lightingVertexProgram(vertex), 0u);
    EXPECT_EQ(lightingVertexProgram(vertex), vertex);  // built once
    EXPECT_NE(lightingFragmentProgram(fragment), 0u);
    glEntryPoints().deleteProgramsARB(1, &vertex);
    glEntryPoints().deleteProgramsARB(1, &fragment);

    EXPECT_EQ(
        buildArbProgram(GL_FRAGMENT_PROGRAM_ARB, "!!ARBfp1.0\nMOV result.color, nowhere;\nEND\n"),
        0u);
    EXPECT_NE(lastProgramLog().find("rejected"), std::string::npos);
}

TEST(ProgramTexts, WrittenAsACStringDefinition) {
    struct Case {
        const char* text;
        int length;
        const char* expected;
    };
    const Case cases[] = {
        {"a\"b\nc", 5, "char *kText = \"\\\na\\\"b\\n\\\nc\" ;\n"},
        {"ignored", 0, "char *kText = \"\\\n\" ;\n"},
    };
    for (const Case& c : cases) {
        std::FILE* file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(writeTextAsCString("kText", c.text, c.length, file), 0);
        std::rewind(file);
        char buffer[256] = {};
        const size_t read = std::fread(buffer, 1, sizeof buffer - 1, file);
        std::fclose(file);
        EXPECT_EQ(std::string(buffer, read), c.expected);
    }
    EXPECT_EQ(writeTextAsCString("kText", "x", 1, nullptr), -1);
}

}  // namespace
