#pragma once
// Images made from the program's bitmap resources: a float RGBA image whose row 0 is the
// bitmap's bottom row, as the renderers' textures keep their rows.

#include <memory>

class RasterImage;

// The bitmap resource as an image named (and with the path) `name`, each byte over 255: 0. -1,
// and `out` left as it was, when the resource holds no bitmap or an empty one.
int loadPictureImage(int resourceId, const char* name, std::unique_ptr<RasterImage>& out);
// The stand-in picture of the layer-map shader (resource 339, "ProxyLayerMap"). Always 0: a
// missing resource leaves the shader without one.
int makeProxyLayerMapImage(std::unique_ptr<RasterImage>& out);
