#pragma once
// ImageFile: one picture or movie file of a scene (member type 7): its path, a small thumbnail for
// the interface, and a flag saying the file could not be found or read. Several image maps may
// share one image file; the image cache keeps the file's loaded picture in an entry linked here.
//
// A path beginning with "|" names an external map of the image cache (a picture made by the
// program, not a file). The thumbnail is a 24-bit picture of 37 x 32 pixels; a file that cannot
// be opened shows the shared placeholder (bitmap resource 1080) and is flagged missing, so it is
// not opened again on every check until it is found.
//
// Block "ImageFile": "name", "image" with the path in quotes, then the thumbnail when there is one
// ("ThumbnailSize" and its data, through the thumbnail service of material_services.h); "end".

#include <memory>

#include "core/a_path.h"
#include "core/ptr_array.h"
#include "core/scene_member.h"
#include "materials/cached_texture.h"

namespace platform {
class Bitmap;
}

class ImageFile : public SceneMember, public CachedTextureOwner {
  public:
    static constexpr const char* kClassName = "ImageFile";
    static constexpr int kThumbnailWidth = 37;
    static constexpr int kThumbnailHeight = 32;
    static constexpr int kPlaceholderResource = 1080;
    // A "ThumbnailSize" beyond this on either side is refused.
    static constexpr int kMaxThumbnailSide = 4096;

    // A new member of the scene: empty path, no thumbnail, not missing, no cache entry.
    ImageFile(Scene* scene, const char* name);
    // A copy of the source in the scene under the name: its path, missing flag and a copy of its
    // thumbnail.
    ImageFile(Scene* scene, const char* name, const ImageFile& source);
    // The same, named by the member copy of the mode (SceneMember).
    ImageFile(Scene* scene, const ImageFile& source, int copyMode);
    // Detaches and removes the cache entry linked to the file, deletes the thumbnail, and leaves
    // the scene.
    ~ImageFile() override;

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override { return classCommandTable<ImageFile>(); }
    const char* getClassName() override { return kClassName; }

    // Takes the other's missing flag, path and a copy of its thumbnail (none when it has none).
    void assign(const ImageFile& other);

    const APath& getPath() const { return path_; }
    // The path becomes the text, unchanged.
    void setPath(const char* text);
    bool pathEquals(const ImageFile& other) const { return path_ == other.path_; }

    // The thumbnail, or null.
    platform::Bitmap* getThumbnail() const { return thumbnail_.get(); }
    // The old thumbnail is deleted; a picture with a positive size and pixels is kept, anything
    // else leaves the file without one.
    void setThumbnail(std::unique_ptr<platform::Bitmap> picture);
    void setThumbnailCopy(const platform::Bitmap* picture);
    // There is a thumbnail, the shared placeholder exists, and both have the same size and
    // pixels.
    bool isPlaceholderThumbnail() const;
    // The shared placeholder thumbnail (loaded once from its resource), or null when the
    // resource is not there.
    static const platform::Bitmap* placeholderThumbnail();

    bool isMissing() const { return missing_; }
    void setMissing(bool on) { missing_ = on; }

    // The linked entry; null once that entry is gone.
    CachedTexture* getCachedTexture() const {
        return cachedTextureAlive_.expired() ? nullptr : cachedTexture_;
    }
    // Links the file to an image cache entry (the cache calls it), or unlinks it (null).
    void setCachedTexture(CachedTexture* entry);
    void forgetCachedTexture(CachedTexture* entry) override;

    // Called when a file cannot be found: with its file name, its path (which the callback may
    // change) and the thumbnail slot, in which it must leave a picture when it returns 0; -3
    // cancels.
    using LocateCallback = int (*)(const char* fileName, APath& path,
                                   std::unique_ptr<platform::Bitmap>& thumbnail, void* argument);
    // Checks the file: one that cannot be opened gets the placeholder and the missing flag (or,
    // when the callback finds it, its new path and picture); one that can be opened replaces a
    // placeholder thumbnail by its own picture. Nothing for a file already flagged missing or an
    // external map. 0, or -3 when the callback cancelled.
    int refreshThumbnail(LocateCallback locate, bool* changed, void* argument);

  private:
    void registerCommands();
    // A thumbnail of the file at the path; null when none can be made.
    static std::unique_ptr<platform::Bitmap> pictureOfFile(const char* path);

    static int readImage(CommandIO& io, ImageFile& file);
    static int writeImage(CommandIO& io, ImageFile& file, const char* keyword);
    static int readThumbnailSize(CommandIO& io, ImageFile& file);
    static int writeThumbnail(CommandIO& io, ImageFile& file, const char* keyword);
    static int readThumbnailData(CommandIO& io, ImageFile& file, bool binary);

    APath path_;
    std::unique_ptr<platform::Bitmap> thumbnail_;
    bool missing_ = false;
    CachedTexture* cachedTexture_ = nullptr;
    std::weak_ptr<const int> cachedTextureAlive_;
};

// The scene's image files in order.
int getImageFileCount(const Scene& scene);
ImageFile* getImageFile(const Scene& scene, int index);
