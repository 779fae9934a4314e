#pragma once
// The toolkit's side of the program: the real-time sliders preference, read from the scene
// manager's preferences when it is asked (on without them), and the OpenGL windows' contexts
// from the renderer's set-up, in the share group of every other OpenGL object of the program;
// the picture wells ask the image reader whether it opens a file.

#include "app/services/app_managers.h"
#include "toolkit/window/vq_shell_services.h"

class AppShellServices : public vqShellServices {
  public:
    // Without the managers' record: the defaults' sliders.
    AppShellServices() = default;
    explicit AppShellServices(const AppManagers& managers) : managers_(&managers) {}

    bool realtimeSliders() override;
    // Image files as the image codecs read them: the picture chooser's wells and previews.
    bool canReadImageFile(const char* path) override;
    bool loadPictureFromImageFile(const char* path, int width, int height,
                                  vqPicture& picture) override;
    std::unique_ptr<platform::gl::Context> createGLWindowContext(vqWindow* window,
                                                                 platform::gl::Drawable* surface,
                                                                 platform::gl::Drawable*& dc,
                                                                 std::string& whyNot) override;

  private:
    const AppManagers* managers_ = nullptr;
};
