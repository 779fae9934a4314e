#include "materials/image_file_codec.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "materials/raster_image.h"

namespace {

std::vector<const ImageFileCodec*>& codecs() {
    static std::vector<const ImageFileCodec*> list;
    return list;
}

thread_local char lastError[512] = "";

bool isMovieName(const char* path) {
    const size_t n = std::strlen(path);
    if (n <= 4) return false;
    const char* end = path + n - 4;
    return std::strcmp(end, ".mov") == 0 || std::strcmp(end, ".MOV") == 0 ||
           std::strcmp(end, ".Mov") == 0;
}

}  // namespace

void registerImageFileCodec(const ImageFileCodec* codec) {
    if (!codec) return;
    auto& list = codecs();
    if (std::find(list.begin(), list.end(), codec) == list.end()) list.push_back(codec);
}

void unregisterImageFileCodec(const ImageFileCodec* codec) {
    auto& list = codecs();
    list.erase(std::remove(list.begin(), list.end(), codec), list.end());
}

bool canReadImageFile(const char* path) {
    if (!path || !path[0]) return false;
    if (isMovieName(path)) return true;
    for (const ImageFileCodec* codec : codecs()) {
        if (codec->canRead(path)) return true;
    }
    return false;
}

int readImageFile(RasterImage& image, const char* path) {
    setImageFileError("");
    if (!path || !path[0]) {
        image.releasePixels();
        setImageFileError("no file name");
        return -1;
    }
    for (const ImageFileCodec* codec : codecs()) {
        if (codec->canRead(path)) return codec->read(image, path);
    }
    image.releasePixels();
    if (codecs().empty()) {
        setImageFileError("no image-file reader is registered");
    } else {
        char text[400];
        std::snprintf(text, sizeof text, "'%.300s' is not an image file this program can read",
                      path);
        setImageFileError(text);
    }
    return -1;
}

int writeImageFile(const RasterImage& image, const char* path, bool withAlpha) {
    setImageFileError("");
    if (!path || !path[0]) {
        setImageFileError("no file name");
        return -1;
    }
    for (const ImageFileCodec* codec : codecs()) {
        if (codec->canWrite(path)) return codec->write(image, path, withAlpha);
    }
    setImageFileError(codecs().empty() ? "no image-file writer is registered"
                                       : "no writer for this kind of image file");
    return -1;
}

const char* imageFileError() {
    return lastError;
}

void setImageFileError(const char* text) {
    std::snprintf(lastError, sizeof lastError, "%s", text ? text : "");
}
