#include "tools/rescomp/dib.h"

namespace rescomp {

namespace {
void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
}  // namespace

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
    uint32_t stride = dibStride(image.width);
    uint32_t imageSize = stride * uint32_t(image.height);
    std::vector<uint8_t> out;
    out.reserve(40 + imageSize);
    put32(out, 40);
    put32(out, uint32_t(image.width));
    put32(out, uint32_t(image.height));
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);  // no compression
    put32(out, imageSize);
    put32(out, 2835);
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    for (int row = image.height - 1; row >= 0; --row) {
        const uint8_t* src = image.rgba.data() + size_t(row) * image.width * 4;
        for (int x = 0; x < image.width; ++x) {
            out.push_back(src[x * 4 + 2]);
            out.push_back(src[x * 4 + 1]);
            out.push_back(src[x * 4 + 0]);
        }
        for (uint32_t pad = uint32_t(image.width) * 3; pad < stride; ++pad)
            out.push_back(0);
    }
    return out;
}

}  // namespace rescomp
