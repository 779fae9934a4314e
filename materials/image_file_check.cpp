#include "materials/image_file_check.h"

#include "core/scene.h"
#include "materials/image_file.h"
#include "platform/bitmap.h"

namespace {

// What an image file hands its locate callback: the scene check's locator and its ask flag.
struct ImageLocatorCall {
    const ImageLocator& locate;
    bool ask;
};

int callImageLocator(const char* fileName, APath& path,
                     std::unique_ptr<platform::Bitmap>& thumbnail, void* argument) {
    const ImageLocatorCall& call = *static_cast<const ImageLocatorCall*>(argument);
    return call.locate(fileName, path, thumbnail, call.ask);
}

}  // namespace

int checkImageFiles(Scene& scene, const ImageLocator& locate, bool* missing, bool ask) {
    if (missing) *missing = false;
    ImageLocatorCall call{locate, ask};
    for (int i = 0; i < getImageFileCount(scene); ++i) {
        ImageFile* file = getImageFile(scene, i);
        if (!file || file->getName()[0] == '|') continue;
        bool unopened = false;
        const int result = file->refreshThumbnail(locate ? callImageLocator : nullptr, &unopened,
                                                  locate ? &call : nullptr);
        if (unopened && missing) *missing = true;
        if (result == -3) return -3;
    }
    return 0;
}
