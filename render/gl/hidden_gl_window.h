#pragma once
// HiddenGLWindow: a window that is never shown, made only to give OpenGL contexts a drawable to
// be current on (the query window of the OpenGL set-up).
//
// On the OpenGL layer every drawable is off-screen, so the window is its drawable: a 100 x 100
// window drawable with the window pixel configuration. It is always made here (owned), never
// borrowed from a view: a borrowed drawable would be left dangling once its view closed.

#include <memory>
#include <string>

#include "platform/gl/gl_drawable.h"

class HiddenGLWindow {
  public:
    explicit HiddenGLWindow(const char* title);
    ~HiddenGLWindow();
    HiddenGLWindow(const HiddenGLWindow&) = delete;
    HiddenGLWindow& operator=(const HiddenGLWindow&) = delete;

    // The drawable contexts are made current on; null once released or when the window has
    // no pixel configuration.
    platform::gl::Drawable* getDC() const { return dc_; }
    platform::gl::Drawable* getWindow() const { return window_.get(); }
    const std::string& title() const { return title_; }
    bool isOwned() const { return owned_; }

    // Gives the drawable back (the window stays).
    void releaseDC() { dc_ = nullptr; }
    // Releases the drawable and destroys the window, counting it in the toolkit's counter.
    void destroy();

    static constexpr int kWidth = 100;
    static constexpr int kHeight = 100;

  private:
    bool owned_ = true;
    std::string title_;
    std::unique_ptr<platform::gl::Drawable> window_;
    platform::gl::Drawable* dc_ = nullptr;
};
