#include "materials/image_file_codec.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "materials/raster_image.h"

namespace {

std::vector<const ImageFileCodec*>& codecs() {
    static std::vector<const ImageFileCodec*> list;
    return list;
}

thread_local std::string lastError;

// "'<path>': <why>", the whole path however long.
std::string aboutFile(const char* path, const char* why) {
    return "'" + std::string(path) + "': " + why;
}

// A reason to refuse the name before any codec sees it; null when it is usable.
const char* unusableName(const char* path) {
    if (!path || !path[0]) return "no file name";
    if (std::strlen(path) > kLongestImageFilePath) return "the file name is too long";
    return nullptr;
}

// Runs a codec's read or write; an exception it raises becomes a failure with a reason.
template <typename Call>
int guarded(const char* path, Call call) {
    try {
        return call();
    } catch (const std::bad_alloc&) {
        setImageFileError(aboutFile(path, "not enough memory").c_str());
    } catch (const std::exception& e) {
        setImageFileError(aboutFile(path, e.what()).c_str());
    }
    return -1;
}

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
    if (unusableName(path)) return false;
    if (isMovieName(path)) return true;
    for (const ImageFileCodec* codec : codecs()) {
        if (codec->canRead(path)) return true;
    }
    return false;
}

int readImageFile(RasterImage& image, const char* path) {
    setImageFileError("");
    if (const char* why = unusableName(path)) {
        image.releasePixels();
        setImageFileError(why);
        return -1;
    }
    for (const ImageFileCodec* codec : codecs()) {
        if (codec->canRead(path)) {
            const int result = guarded(path, [&] { return codec->read(image, path); });
            if (result != 0) image.releasePixels();
            return result;
        }
    }
    image.releasePixels();
    if (codecs().empty()) {
        setImageFileError("no image-file reader is registered");
    } else {
        setImageFileError(
            ("'" + std::string(path) + "' is not an image file this program can read").c_str());
    }
    return -1;
}

int writeImageFile(const RasterImage& image, const char* path, bool withAlpha, int quality) {
    setImageFileError("");
    if (const char* why = unusableName(path)) {
        setImageFileError(why);
        return -1;
    }
    for (const ImageFileCodec* codec : codecs()) {
        if (codec->canWrite(path)) {
            return guarded(path, [&] { return codec->write(image, path, withAlpha, quality); });
        }
    }
    setImageFileError(codecs().empty() ? "no image-file writer is registered"
                                       : "no writer for this kind of image file");
    return -1;
}

const char* imageFileError() {
    return lastError.c_str();
}

void setImageFileError(const char* text) {
    // The text may be the error itself (imageFileError() handed back): copied before assigned.
    lastError = std::string(text ? text : "");
}
