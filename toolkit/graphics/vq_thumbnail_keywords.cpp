// The thumbnail keywords' handlers.

#include "toolkit/graphics/vq_thumbnail_keywords.h"

#include <new>

namespace {

// The largest thumbnail a file may ask for; larger sizes are damage.
constexpr int kMaxThumbnailSide = 16384;
constexpr int64_t kMaxThumbnailPixels = int64_t(1) << 26;

}  // namespace

int readThumbnailSize(CommandIO& io, std::unique_ptr<vqPicture>& picture) {
    int width = 0;
    int height = 0;
    if (io.readOnOff(width) != 0 || io.readOnOff(height) != 0) return -1;
    picture.reset();
    if (width <= 0 || height <= 0 || width > kMaxThumbnailSide || height > kMaxThumbnailSide ||
        int64_t(width) * height > kMaxThumbnailPixels) {
        io.recordError("Thumbnail error: %dx%d is not a thumbnail size.", width, height);
        return 0;  // the data lines that follow find no picture and are passed over
    }
    picture = std::make_unique<vqPicture>(width, height, 24);
    return 0;
}

int readThumbnailData(CommandIO& io, std::unique_ptr<vqPicture>& picture, bool binary) {
    if (!picture) return 0;
    if (picture->readThumbnail(io, binary) != 0) picture.reset();
    return 0;
}

int writeThumbnailLines(CommandIO& io, const std::unique_ptr<vqPicture>& picture) {
    if (!picture) return 0;
    return picture->writeThumbnail(io, !io.thumbnailsAsText());
}
