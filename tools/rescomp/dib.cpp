#include "tools/rescomp/dib.h"

#include "platform/dib.h"

namespace rescomp {

std::vector<uint8_t> packDib(const Image& image, const std::string& fileName) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != size_t(image.width) * image.height * 4) {
        throw ResourceError(fileName + ": the image has no pixels");
    }
    for (size_t i = 3; i < image.rgba.size(); i += 4) {
        if (image.rgba[i] != 255) {
            throw ResourceError(fileName + ": a bitmap must be opaque (pixel " +
                                std::to_string(i / 4 % image.width) + ", " +
                                std::to_string(i / 4 / image.width) + " is not)");
        }
    }
    const size_t stride = size_t(platform::dibStride(image.width, 24));
    if (stride == 0) throw ResourceError(fileName + ": the image is too wide");
    platform::DibHeader header;
    header.width = image.width;
    header.height = image.height;  // positive: bottom-up rows
    header.sizeImage = uint32_t(stride * size_t(image.height));
    header.xPelsPerMeter = header.yPelsPerMeter = 2835;  // 72 dots an inch

    std::vector<uint8_t> out(platform::DibHeader::Size + header.sizeImage, 0);
    header.write(out.data());
    uint8_t* row = out.data() + platform::DibHeader::Size;
    for (int y = image.height - 1; y >= 0; --y, row += stride) {
        const uint8_t* src = image.rgba.data() + size_t(y) * image.width * 4;
        for (int x = 0; x < image.width; ++x) {
            row[x * 3 + 0] = src[x * 4 + 2];
            row[x * 3 + 1] = src[x * 4 + 1];
            row[x * 3 + 2] = src[x * 4 + 0];
        }
    }
    return out;
}

}  // namespace rescomp
