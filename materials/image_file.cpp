#include "materials/image_file.h"

#include <cstring>

#include "core/a_file.h"
#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "core/scene.h"
#include "materials/image_cache.h"
#include "materials/material_services.h"
#include "platform/bitmap.h"

namespace {

// A path read longer than a path holds is refused rather than cut to another file's name: one
// byte more than a path holds tells it.
constexpr int kPathReadSize = APath::kBufferSize + 1;

std::unique_ptr<platform::Bitmap> copyOf(const platform::Bitmap* picture) {
    if (!picture) return nullptr;
    return std::make_unique<platform::Bitmap>(*picture);
}

bool holdsPixels(const platform::Bitmap* picture) {
    return picture && picture->width() > 0 && picture->height() > 0 && picture->byteCount() > 0;
}

}  // namespace

ImageFile::ImageFile(Scene* scene, const char* name)
    : SceneMember(scene, kMemberTypeImageFile, name) {
    registerOncePerClass(this, &ImageFile::registerCommands);
}

ImageFile::ImageFile(Scene* scene, const char* name, const ImageFile& source)
    : SceneMember(scene, name, source) {
    registerOncePerClass(this, &ImageFile::registerCommands);
    path_ = source.path_;
    missing_ = source.missing_;
    setThumbnailCopy(source.thumbnail_.get());
}

ImageFile::ImageFile(Scene* scene, const ImageFile& source, int copyMode)
    : SceneMember(scene, source, copyMode) {
    registerOncePerClass(this, &ImageFile::registerCommands);
    path_ = source.path_;
    missing_ = source.missing_;
    setThumbnailCopy(source.thumbnail_.get());
}

ImageFile::~ImageFile() {
    if (CachedTexture* entry = getCachedTexture()) {
        setCachedTexture(nullptr);
        if (entry->owner() == this) entry->setOwner(nullptr);
        ImageCache* cache = entry->cache() ? entry->cache() : Service<MaterialServices>::get().imageCache();
        if (cache) cache->removeEntry(entry);
    }
}

void ImageFile::setCachedTexture(CachedTexture* entry) {
    cachedTexture_ = entry;
    cachedTextureAlive_ = entry ? entry->lifeToken() : std::weak_ptr<const int>();
}

void ImageFile::forgetCachedTexture(CachedTexture* entry) {
    if (cachedTexture_ == entry) setCachedTexture(nullptr);
}

void ImageFile::registerCommands() {
    SceneMember::registerCommands();
    registerCommand(this, "image", &ImageFile::readImage, &ImageFile::writeImage);
    registerCommand(this, "ThumbnailSize", &ImageFile::readThumbnailSize,
                    &ImageFile::writeThumbnail);
    registerCommand(
        this, "JPEGThumbnail",
        +[](CommandIO& io, ImageFile& file) { return readThumbnailData(io, file, false); });
    registerCommand(
        this, "JPEGBinaryThumbnail",
        +[](CommandIO& io, ImageFile& file) { return readThumbnailData(io, file, true); });
    registerCommand(this, "end", &readBlockEnd);
}

int ImageFile::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

// ------------------------------------------------------------------------------ keyword lines

int ImageFile::readImage(CommandIO& io, ImageFile& file) {
    char text[kPathReadSize];
    const int length = io.readToken(text, sizeof text);
    if (length < 0) return -1;
    if (length > APath::kMaxLength) {
        io.recordError("The picture path of %s is longer than %d bytes and was not kept",
                       file.getName(), APath::kMaxLength);
        return -1;
    }
    file.path_.setPath(text, true);
    return 0;
}

int ImageFile::writeImage(CommandIO& io, ImageFile& file, const char* keyword) {
    return writeField(io, keyword, file.path_.c_str());
}

int ImageFile::readThumbnailSize(CommandIO& io, ImageFile& file) {
    int width = 0, height = 0;
    // Unreadable sizes leave the thumbnail as it was; the line itself succeeds.
    if (io.readOnOff(width) != 0 || io.readOnOff(height) != 0) return 0;
    if (width > kMaxThumbnailSide || height > kMaxThumbnailSide) {
        io.recordError("A thumbnail of %d x %d pixels is refused", width, height);
        file.thumbnail_.reset();
        return -1;
    }
    if (width <= 0 || height <= 0) {
        file.thumbnail_.reset();
        return 0;
    }
    file.setThumbnail(std::make_unique<platform::Bitmap>(width, height, 24, true));
    return 0;
}

int ImageFile::writeThumbnail(CommandIO& io, ImageFile& file, const char* /*keyword*/) {
    if (!file.thumbnail_) return 0;
    // A picture the thumbnail service cannot write is left out of the text.
    Service<MaterialServices>::get().writeThumbnail(io, *file.thumbnail_, !io.thumbnailsAsText());
    return 0;
}

int ImageFile::readThumbnailData(CommandIO& io, ImageFile& file, bool binary) {
    if (!file.thumbnail_) return 0;
    if (Service<MaterialServices>::get().readThumbnail(io, *file.thumbnail_, binary) != 0)
        file.thumbnail_.reset();
    return 0;
}

// ------------------------------------------------------------------------------------ settings

void ImageFile::assign(const ImageFile& other) {
    if (this == &other) return;
    missing_ = other.missing_;
    path_ = other.path_;
    setThumbnailCopy(other.thumbnail_.get());
}

void ImageFile::setPath(const char* text) {
    path_ = text ? text : "";
}

void ImageFile::setThumbnail(std::unique_ptr<platform::Bitmap> picture) {
    thumbnail_.reset();
    if (holdsPixels(picture.get())) thumbnail_ = std::move(picture);
}

void ImageFile::setThumbnailCopy(const platform::Bitmap* picture) {
    thumbnail_.reset();
    if (holdsPixels(picture)) thumbnail_ = copyOf(picture);
}

const platform::Bitmap* ImageFile::placeholderThumbnail() {
    static std::unique_ptr<platform::Bitmap> placeholder;
    if (!placeholder) {
        // Loaded once it exists; until then every call asks again.
        auto picture = std::make_unique<platform::Bitmap>();
        if (Service<MaterialServices>::get().pictureResource(kPlaceholderResource, *picture) &&
            holdsPixels(picture.get()))
            placeholder = std::move(picture);
    }
    return placeholder.get();
}

bool ImageFile::isPlaceholderThumbnail() const {
    const platform::Bitmap* placeholder = placeholderThumbnail();
    if (!thumbnail_ || !placeholder) return false;
    if (thumbnail_->width() != placeholder->width() ||
        thumbnail_->height() != placeholder->height())
        return false;
    for (int y = 0; y < thumbnail_->height(); ++y) {
        for (int x = 0; x < thumbnail_->width(); ++x) {
            if (!(thumbnail_->pixel(x, y) == placeholder->pixel(x, y))) return false;
        }
    }
    return true;
}

std::unique_ptr<platform::Bitmap> ImageFile::pictureOfFile(const char* path) {
    auto picture = std::make_unique<platform::Bitmap>();
    if (!Service<MaterialServices>::get().loadPictureFromImageFile(path, kThumbnailWidth, kThumbnailHeight,
                                                     *picture) ||
        !holdsPixels(picture.get()))
        return nullptr;
    return picture;
}

int ImageFile::refreshThumbnail(LocateCallback locate, bool* changed, void* argument) {
    if (missing_ || path_.c_str()[0] == '|') return 0;
    AFile file(path_);
    if (file.openRead() != 0) {
        if (changed) *changed = true;
        thumbnail_.reset();
        int answer = -1;
        if (locate) {
            char fileName[APath::kBufferSize];
            path_.getFileName(fileName, sizeof fileName);
            std::unique_ptr<platform::Bitmap> found;
            answer = locate(fileName, path_, found, argument);
            if (answer == 0) {
                if (!holdsPixels(found.get())) found = pictureOfFile(path_.c_str());
                setThumbnail(std::move(found));
                missing_ = false;
                setCachedTexture(nullptr);
                return 0;
            }
        }
        setThumbnailCopy(placeholderThumbnail());
        missing_ = true;
        return answer == -3 ? -3 : 0;
    }
    if (!thumbnail_ || !isPlaceholderThumbnail()) return 0;
    missing_ = false;
    setCachedTexture(nullptr);
    setThumbnail(pictureOfFile(path_.c_str()));
    return 0;
}

// ------------------------------------------------------------------------------- scene lookups

int getImageFileCount(const Scene& scene) {
    return scene.getMemberCount(kMemberTypeImageFile);
}

ImageFile* getImageFile(const Scene& scene, int index) {
    return dynamic_cast<ImageFile*>(scene.getMember(kMemberTypeImageFile, index));
}
