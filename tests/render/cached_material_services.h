#pragma once
// The renderer's material services with an image cache for the channel textures the OpenGL
// renderer builds, as the document's services hand out the document's cache.

#include "materials/image_cache.h"
#include "render/render_service_bindings.h"

namespace rendertest {

class CachedMaterialServices : public RenderMaterialServices {
  public:
    explicit CachedMaterialServices(ImageCache* cache) : cache_(cache) {}
    ImageCache* imageCache() override { return cache_; }

  private:
    ImageCache* cache_;
};

}  // namespace rendertest
