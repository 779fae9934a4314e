#include "materials/resource_images.h"

#include <vector>

#include "materials/material_services.h"
#include "materials/raster_image.h"
#include "materials/shader_layer_map.h"
#include "platform/bitmap.h"

int loadPictureImage(int resourceId, const char* name, std::unique_ptr<RasterImage>& out) {
    platform::Bitmap picture;
    if (!Service<MaterialServices>::get().pictureResource(resourceId, picture)) return -1;
    const int width = picture.width(), height = picture.height();
    if (width <= 0 || height <= 0) return -1;
    auto image = std::make_unique<RasterImage>(width, height, RasterImage::kFloatRGBA);
    image->setFilePath(name);
    std::vector<float> row(4 * size_t(width));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The picture's pixels are blue, green, red; its row 0 is the top.
            const uint8_t* in = picture.pixelAddress(x, height - 1 - y);
            float* p = &row[4 * size_t(x)];
            p[0] = in[2] / 255.0f;
            p[1] = in[1] / 255.0f;
            p[2] = in[0] / 255.0f;
            p[3] = 1.0f;
        }
        image->writeRow(y, row.data());
    }
    out = std::move(image);
    return 0;
}

int makeProxyLayerMapImage(std::unique_ptr<RasterImage>& out) {
    loadPictureImage(ShaderLayerMap::kPlaceholderResource, "ProxyLayerMap", out);
    return 0;
}
