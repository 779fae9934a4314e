// The fixture comes first: it asks the OpenGL headers for the entry-point prototypes.
#include "tests/render/render_gl_fixture.h"

#include "render/gl/gl_offscreen_buffer.h"

#include <memory>

#include "render/gl/gl_entry_points.h"
#include "render/view_render_params.h"

namespace gl = platform::gl;

namespace {

constexpr int kWidth = 8;
constexpr int kHeight = 8;

struct BufferMode {
    const char* name;
    bool framebuffer;  // render parameters asking for framebuffer objects
    int antiAliasLevel;
    bool blit;  // the blit extension taken as present
    int bits;
    bool primary;
    GLBufferContent content = GLBufferContent::scenes;
};

const BufferMode kModes[] = {
    {"8-bit pbuffer", false, 3, true, 8, false},
    {"float pbuffer", false, 3, true, 16, false},
    {"8-bit primary framebuffer", true, 1, false, 8, true},
    {"float framebuffer", true, 1, false, 16, false},
    {"8-bit primary multisample framebuffer", true, 3, true, 8, true},
    {"float multisample framebuffer", true, 5, true, 16, false},
    // A sum of passes or a composite: one sample a pixel whatever the level.
    {"float framebuffer of whole quads", true, 5, true, 16, false, GLBufferContent::wholeQuads},
    {"8-bit framebuffer of whole quads", true, 3, true, 8, false, GLBufferContent::wholeQuads},
};

class OffscreenBuffers : public RenderGL {
  protected:
    // A buffer as the multipass renderer makes them: sharing with context #2, which is current.
    std::unique_ptr<GLOffscreenBuffer> makeBuffer(const BufferMode& mode) {
        openGLSetup().framebufferObjects = true;
        openGLSetup().blit = mode.blit;
        params.useFramebufferObjects = mode.framebuffer;
        params.antiAliasLevel = mode.antiAliasLevel;
        makeSharedContextCurrent(0);
        const OpenGLSetup& setup = openGLSetup();
        return std::make_unique<GLOffscreenBuffer>(&params, setup.sharedContext2.get(),
                                                   setup.sharedDC2, kWidth, kHeight, mode.bits,
                                                   false, mode.primary, mode.content);
    }

    // Draws with a full-target quad whose rectangle texture coordinates are pixels.
    static void drawQuad(int width, int height) {
        const GLEntryPoints& e = glEntryPoints();
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        const float corners[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
        glBegin(GL_QUADS);
        for (const auto& corner : corners) {
            e.multiTexCoord2fARB(GL_TEXTURE0_ARB, corner[0], corner[1]);
            e.multiTexCoord2fARB(GL_TEXTURE1_ARB, corner[0], corner[1]);
            e.multiTexCoord2fARB(GL_TEXTURE2_ARB, corner[0] / w, corner[1] / h);
            glVertex2f(corner[0], corner[1]);
        }
        glEnd();
    }

    ViewRenderParams params;
};

TEST_F(OffscreenBuffers, EveryModeRendersAndBindsExactPixels) {
    for (const BufferMode& mode : kModes) {
        SCOPED_TRACE(mode.name);
        auto buffer = makeBuffer(mode);
        EXPECT_EQ(buffer->isFramebufferMode(), mode.framebuffer);
        EXPECT_EQ(buffer->hasPbuffer(), !mode.framebuffer);
        EXPECT_EQ(buffer->hasFramebuffer(), mode.framebuffer);
        const bool multisample =
            mode.framebuffer && mode.blit && mode.content == GLBufferContent::scenes;
        EXPECT_EQ(buffer->getMultisampleFramebuffer() != 0, multisample);
        EXPECT_EQ(buffer->getMultisampleColorbuffer() != 0, multisample);
        EXPECT_EQ(buffer->getRequestedSamples(), multisample ? mode.antiAliasLevel - 1 : 0);
        // Own contexts: pbuffers and primary framebuffers; the others draw in context #2.
        EXPECT_EQ(buffer->getContext() != nullptr, !mode.framebuffer || mode.primary);
        if (buffer->getMultisampleColorbuffer() != 0) {
            GLint samples = 0;
            glGetNamedRenderbufferParameteriv(buffer->getMultisampleColorbuffer(),
                                              GL_RENDERBUFFER_SAMPLES, &samples);
            EXPECT_GE(samples, mode.antiAliasLevel - 1);
        }

        // A clearing begin leaves transparent black.
        makeSharedContextCurrent(0);
        buffer->beginDraw(true);
        buffer->endDraw();
        makeSharedContextCurrent(0);
        buffer->bindAsTexture();
        for (float v : rectangleTexels(kWidth, kHeight))
            ASSERT_EQ(v, 0.0f);
        buffer->releaseTexImage();

        // A cleared colour and a triangle over the lower-left half.
        const bool isFloat = mode.bits > 8;
        const std::array<float, 4> clear =
            isFloat ? std::array<float, 4>{2.5f, 0.5f, 0.25f, 1.0f}
                    : std::array<float, 4>{51 / 255.0f, 102 / 255.0f, 153 / 255.0f, 1.0f};
        const std::array<float, 4> triangle =
            isFloat ? std::array<float, 4>{0.25f, 0.75f, 0.125f, 1.0f}
                    : std::array<float, 4>{1.0f, 0.0f, 204 / 255.0f, 153 / 255.0f};
        buffer->beginDraw(false);
        clearAndTriangle(kWidth, kHeight, clear, triangle);
        buffer->endDraw();
        makeSharedContextCurrent(0);
        buffer->bindAsTexture();
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_RECTANGLE, &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), buffer->getColorTexture());
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_RECTANGLE));
        const std::vector<float> texels = rectangleTexels(kWidth, kHeight);
        const float tolerance = isFloat ? 0.0f : 0.5f / 255.0f;
        EXPECT_RGBA_NEAR(texelAt(texels, kWidth, 1, 1), triangle, tolerance);
        EXPECT_RGBA_NEAR(texelAt(texels, kWidth, kWidth - 1, kHeight - 1), clear, tolerance);
        buffer->releaseTexImage();
        if (mode.framebuffer) glEntryPoints().bindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        buffer.reset();
    }
}

TEST_F(OffscreenBuffers, PbufferEndDrawPutsTheFormerContextBack) {
    auto buffer = makeBuffer(kModes[1]);
    auto window = gl::Drawable::createWindow(4, 4);
    gl::Drawable* dc = nullptr;
    auto context = createWindowContext(window.get(), dc);
    ASSERT_TRUE(gl::makeCurrent(dc, context.get()));
    buffer->beginDraw(true);
    EXPECT_EQ(gl::currentContext(), buffer->getContext());
    EXPECT_EQ(gl::currentDrawable(), buffer->getDC());
    buffer->endDraw();
    EXPECT_EQ(gl::currentContext(), context.get());
    EXPECT_EQ(gl::currentDrawable(), window.get());
    EXPECT_TRUE(buffer->needsFlush);
    buffer->bindAsTexture();
    EXPECT_FALSE(buffer->needsFlush);
    EXPECT_EQ(gl::currentContext(), context.get());
    buffer.reset();
    context.reset();
}

// A drawing begun as a whole quad goes into the resolved colour: its end resolves nothing over
// it, though the multisample framebuffer still holds the scene drawn before.
TEST_F(OffscreenBuffers, AWholeQuadDrawingIsNotResolvedOverByTheSamples) {
    auto buffer = makeBuffer(kModes[5]);  // float multisample framebuffer
    ASSERT_NE(buffer->getMultisampleFramebuffer(), 0u);
    const std::array<float, 4> scene{0.25f, 0.5f, 0.75f, 1.0f};
    const std::array<float, 4> quad{0.75f, 0.125f, 0.0f, 0.5f};
    buffer->beginDraw(true);
    clearAndTriangle(kWidth, kHeight, scene, scene);
    buffer->endDraw();
    buffer->beginWholeQuadDraw(false);
    clearAndTriangle(kWidth, kHeight, quad, quad);
    buffer->endDraw();
    makeSharedContextCurrent(0);
    buffer->bindAsTexture();
    const std::vector<float> texels = rectangleTexels(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) EXPECT_RGBA_NEAR(texelAt(texels, kWidth, x, y), quad, 0.0f);
    buffer->releaseTexImage();
    glEntryPoints().bindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);

    // A scene drawn afterwards is resolved as before.
    buffer->beginDraw(false);
    clearAndTriangle(kWidth, kHeight, scene, scene);
    buffer->endDraw();
    makeSharedContextCurrent(0);
    buffer->bindAsTexture();
    EXPECT_RGBA_NEAR(texelAt(rectangleTexels(kWidth, kHeight), kWidth, 2, 3), scene, 0.0f);
    buffer->releaseTexImage();
    glEntryPoints().bindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
}

TEST_F(OffscreenBuffers, DeletionFreesTheObjectsAndTheOwnContextButNotAnAdoptedOne) {
    const int contextsBefore = gl::liveContextCount();
    {
        auto buffer = makeBuffer(kModes[4]);  // primary multisample framebuffer
        EXPECT_EQ(gl::liveContextCount(), contextsBefore + 1);
    }
    EXPECT_EQ(gl::liveContextCount(), contextsBefore);
    {
        auto buffer = makeBuffer(kModes[3]);  // framebuffer in context #2
        const GLuint texture = buffer->getColorTexture(), framebuffer = buffer->getFramebuffer();
        ASSERT_TRUE(glIsTexture(texture));
        buffer.reset();
        EXPECT_FALSE(glIsTexture(texture));
        EXPECT_FALSE(glIsFramebuffer(framebuffer));
    }
    {
        // An adopted context draws into the pbuffer and survives the buffer.
        makeSharedContextCurrent(0);
        gl::Context* shared2 = openGLSetup().sharedContext2.get();
        GLOffscreenBuffer buffer(nullptr, shared2, openGLSetup().sharedDC2, 4, 4, 16, true, false,
                                 GLBufferContent::scenes);
        EXPECT_EQ(buffer.getContext(), shared2);
        EXPECT_TRUE(buffer.isAdopted());
        ASSERT_TRUE(buffer.hasPbuffer());
        buffer.beginDraw(false);
        clearAndTriangle(4, 4, {3, 3, 3, 3}, {3, 3, 3, 3});
        buffer.endDraw();
    }
    EXPECT_EQ(gl::liveContextCount(), contextsBefore);
    EXPECT_TRUE(makeSharedContextCurrent(0));
}

// The buffer programs, each used for one draw between float buffers.
TEST_F(OffscreenBuffers, ArbProgramsScaleAddAndCompositeKeepingValuesAboveOne) {
    for (const BufferMode& mode : {kModes[1], kModes[3]}) {
        SCOPED_TRACE(mode.name);
        const GLEntryPoints& e = glEntryPoints();
        auto top = makeBuffer(mode);
        auto bottom = makeBuffer(mode);
        auto target = makeBuffer(mode);
        top->beginDraw(false);
        clearAndTriangle(kWidth, kHeight, {0.25f, 0, 0, 0.5f}, {0.25f, 0, 0, 0.5f});
        top->endDraw();
        bottom->beginDraw(false);
        clearAndTriangle(kWidth, kHeight, {0, 0.5f, 0, 1}, {0, 0.5f, 0, 1});
        bottom->endDraw();
        makeSharedContextCurrent(0);
        const GLuint blue = solidTexture({0, 0, 255, 255});

        struct Use {
            const char* name;
            GLuint (GLOffscreenBuffer::*program)();
            std::array<float, 4> parameter;
            std::array<float, 4> expected;
        };
        const Use uses[] = {
            // top x 3: values above 1 stay
            {"scale", &GLOffscreenBuffer::scaleProgram, {3, 3, 3, 3}, {0.75f, 0, 0, 1.5f}},
            {"add", &GLOffscreenBuffer::addProgram, {0, 0, 0, 0}, {0.25f, 0.5f, 0, 1.5f}},
            {"over", &GLOffscreenBuffer::overProgram, {0, 0, 0, 0}, {0.25f, 0.25f, 0, 1.0f}},
            // top + blue x 0.5 x (1 - 0.5)
            {"background",
             &GLOffscreenBuffer::backgroundProgram,
             {0.5f, 0.5f, 0.5f, 0.5f},
             {0.25f, 0, 0.25f, 0.75f}},
        };
        for (const Use& use : uses) {
            SCOPED_TRACE(use.name);
            target->beginDraw(true);
            const GLuint program = ((*target).*use.program)();
            ASSERT_NE(program, 0u) << lastProgramLog();
            glEnable(GL_FRAGMENT_PROGRAM_ARB);
            e.bindProgramARB(GL_FRAGMENT_PROGRAM_ARB, program);
            e.programLocalParameter4fARB(GL_FRAGMENT_PROGRAM_ARB, 0, use.parameter[0],
                                         use.parameter[1], use.parameter[2], use.parameter[3]);
            e.activeTextureARB(GL_TEXTURE2_ARB);
            glBindTexture(GL_TEXTURE_2D, blue);
            e.activeTextureARB(GL_TEXTURE1_ARB);
            bottom->bindAsTexture();
            e.activeTextureARB(GL_TEXTURE0_ARB);
            top->bindAsTexture();
            drawQuad(kWidth, kHeight);
            glDisable(GL_FRAGMENT_PROGRAM_ARB);
            target->endDraw();
            makeSharedContextCurrent(0);
            target->bindAsTexture();
            const std::vector<float> texels = rectangleTexels(kWidth, kHeight);
            EXPECT_RGBA_NEAR(texelAt(texels, kWidth, 3, 5), use.expected, 0.0f);
            target->releaseTexImage();
            top->releaseTexImage();
            bottom->releaseTexImage();
        }
        // Built once and kept by name in the buffer.
        EXPECT_EQ(target->scaleProgram(), target->scaleProgram());
        if (mode.framebuffer) e.bindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        glDeleteTextures(1, &blue);
        top.reset();
        bottom.reset();
        target.reset();
    }
}

}  // namespace
