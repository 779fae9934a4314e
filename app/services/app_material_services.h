#pragma once
// The materials' side of the application: pictures come from the program's bitmap resources,
// their thumbnails go through the toolkit's JPEG thumbnails, colours through the platform's
// chooser and image files through the toolkit's file dialog; the document, its image cache, the
// shadow bounces and the reflectivity blending are the scene manager's and its preferences' (the
// defaults without them); the shading's lights, rays and cancel poll are the renderer's. The
// movie timing dialog is not in the program: a movie's editor opens nothing. The procedural
// shaders' editors run the generated shader settings dialog.

#include "app/services/app_managers.h"
#include "platform/rgb.h"
#include "render/render_service_bindings.h"

class AppMaterialServices : public RenderMaterialServices {
  public:
    explicit AppMaterialServices(const AppManagers& managers) : managers_(managers) {}

    bool pictureResource(int resourceId, platform::Bitmap& picture) override;
    int writeThumbnail(CommandIO& io, const platform::Bitmap& picture, bool binary) override;
    int readThumbnail(CommandIO& io, platform::Bitmap& picture, bool binary) override;
    // Through the image codecs, whose reading the decoder program confines.
    bool loadPictureFromImageFile(const char* path, int width, int height,
                                  platform::Bitmap& picture) override;
    // The platform's colour chooser, its custom colours kept for the program's run.
    bool chooseColor(vqWindow* owner, const uint8_t initial[3], uint8_t chosen[3]) override;
    // The toolkit's image file dialog (image files, and movies when they can be read).
    bool chooseImageFile(vqWindow* owner, const char* title, const char* prefix,
                         const char* start, AString& chosen) override;
    // The generated shader settings dialog (app/dialogs/orvik_shader_dialog.h).
    bool runShaderDialog(const ShaderDialogRequest& request) override;
    // The track manager's scene time (app/app_animation_bindings.cpp).
    double sceneTimeSeconds() override;
    // The application scene manager's document and image cache (none without one).
    Scene* documentScene() override;
    ImageCache* imageCache() override;
    // The preferences' shadow bounces and the scene manager's reflectivity blending (the
    // defaults without them). Both change only on the interface thread between renders.
    int maxShadowBounces() override;
    int reflectivityBlendingStyle() override;

  private:
    const AppManagers& managers_;
    platform::Rgb customColors_[16] = {
        {255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255},
        {255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255},
        {255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255},
        {255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255}};
};
