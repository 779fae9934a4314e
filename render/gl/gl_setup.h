#pragma once
// The program's OpenGL set-up: the hidden query window, the two shared contexts at the root of
// the one share group of every OpenGL object, the pixel configurations of 8-bit and 16-bit float
// pbuffers, the framebuffer-object probe, the contexts of the toolkit's OpenGL windows and the
// shutdown.
//
// Share group: shared context #1 is the root; context #2 and the windows' context share with
// it, and every off-screen buffer context shares with context #2 (or the context given for it).
// The toolkit's OpenGL windows all draw through handles on one windows' context: drivers compile
// programs per context, not per share group, so a context per window would compile every shader
// and fixed-function program again for each window.
// Everything runs on the UI thread. An operation that switches contexts puts the one that was
// current back before it returns, unless it says otherwise.

#include <memory>
#include <string>

#include "platform/gl/gl_context.h"
#include "platform/gl/gl_display.h"
#include "platform/gl/gl_drawable.h"

class HiddenGLWindow;

struct OpenGLSetup {
    std::unique_ptr<HiddenGLWindow> queryWindow;
    platform::gl::Drawable* queryDC = nullptr;
    std::unique_ptr<platform::gl::Context> sharedContext1;
    platform::gl::Drawable* sharedDC1 = nullptr;
    std::unique_ptr<platform::gl::Context> sharedContext2;
    platform::gl::Drawable* sharedDC2 = nullptr;
    // The rendering context every OpenGL window draws through (each by a handle of its own);
    // made with the first window's context.
    std::unique_ptr<platform::gl::Context> windowContext;

    bool initialised = false;
    bool framebufferObjects = false;  // set by the multipass renderer's set-up from the probe
    bool blit = false;                // GL_EXT_framebuffer_blit present
    // The most samples a multisample buffer may ask for (GL_MAX_SAMPLES); 0 when unknown.
    int maxSamples = 0;
    bool pbuffers = true;             // pixel-format and pbuffer support usable
    bool displayListSharing = true;   // cleared when a bitmap context cannot share

    // The pixel configurations of 8-bit and 16-bit float pbuffers; invalid until chosen.
    platform::gl::Config pbufferFormat8;
    platform::gl::Config pbufferFormat16;

    // What OpenGL offered context #1 at the set-up; all false when it could not be set up.
    platform::gl::Capabilities capabilities;
    // Why OpenGL could not be set up, for a message; "" when it could.
    std::string failure;
};

OpenGLSetup& openGLSetup();

// One-time set-up; callers test openGLSetup().initialised first. Afterwards context #1 exists
// when OpenGL is usable at all; otherwise `failure` says why and every capability flag is clear.
void initOpenGL();

// Creates context #1 (on the query window's drawable) and context #2 (sharing with #1) when
// they are missing.
void createSharedContexts();

// The context of a toolkit OpenGL window: sets OpenGL up when needed, gives the window's
// drawable the window pixel configuration and answers a handle on the windows' context (made
// when missing, sharing with context #1). A window whose drawable took another configuration
// before gets a context of its own in the share group. `dc` becomes the window's drawable; null
// results when no context can be made.
std::unique_ptr<platform::gl::Context> createWindowContext(platform::gl::Drawable* window,
                                                           platform::gl::Drawable*& dc);

// Makes shared context #1 (selector non-zero) or #2 current on its drawable.
bool makeSharedContextCurrent(int selector);

// Deletes the surface program and its shaders, the shared textures, both shared contexts, the
// set-up's handle on the windows' context (the windows still open keep theirs) and the query
// window, and clears the initialised flag, so that a later initOpenGL starts afresh.
// The OpenGL display itself closes when nothing else of it is alive. A second call does nothing.
void shutdownOpenGL();

// Gives a window's (or a bitmap's) drawable the pixel configuration of OpenGL windows: RGBA with
// 8 bits per channel and alpha, and a 32-bit depth buffer (24 bits where there is none deeper).
// False without a drawable or when no configuration fits or another one was set before.
bool setWindowPixelFormat(platform::gl::Drawable* window);
bool setBitmapPixelFormat(platform::gl::Drawable* bitmap);

// Sets the blit flag; true when framebuffer objects can be made in the current context.
bool probeFramebufferSupport();
