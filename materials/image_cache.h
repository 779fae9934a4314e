#pragma once
// ImageCache: every picture a material, image map, layer map or preview shows, loaded once and
// kept with its OpenGL texture and sampler. One per application, owned by the scene manager and
// reached through MaterialServices::imageCache; it owns every entry (CachedTexture).
//
// Entries are found through the scene's image files (each remembers its entry), by source path,
// or, for external maps (pictures the program makes: "|ExtMap" and a number, "|ExtMap" and
// "BGMedia" for the background media), by that reserved name. Three built-in entries: the missing
// picture shown for files that cannot be read (bitmap resource 20824), and the placeholders shown
// where an external image (365, named "|ExtMap54321") or a layer map (339, "|ExtMap12345") has
// nothing yet.
//
// Textures are deleted in the context that shares them: while the renderer's OpenGL contexts exist,
// deletions run with its first shared context current and the previous binding put back after
// (the GL guard); otherwise in the current context.
//
// Threads: one at a time (the interface thread and the render loop); samplers the cache made may
// be read by parallel loops once they exist.

#include <memory>
#include <vector>

#include "core/a_string.h"
#include "materials/cached_texture.h"

class ImageMap;
class RasterImage;
class Scene;

class ImageCache {
  public:
    static constexpr int kMissingPictureResource = 20824;
    static constexpr int kImagePlaceholderResource = 365;
    static constexpr int kLayerMapPlaceholderResource = 339;
    static constexpr int kImagePlaceholderNumber = 54321;
    static constexpr int kLayerMapPlaceholderNumber = 12345;
    static constexpr const char* kExternalMapPrefix = "|ExtMap";
    static constexpr const char* kBackgroundMediaName = "|ExtMapBGMedia";

    // Empty lists, the missing picture (flipped to bottom-up rows; not owned by its entry) and
    // the two placeholders from their resources.
    ImageCache();
    // Deletes every entry, then the three built-in entries.
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // ---------------------------------------------------------------- built-in entries
    // Replaces the placeholder by an entry over the image (owned), or over a new image of the
    // resource when null.
    void setImagePlaceholder(std::unique_ptr<RasterImage> image);
    void setLayerMapPlaceholder(std::unique_ptr<RasterImage> image);
    CachedTexture* missingPicture() const { return missingPicture_; }
    CachedTexture* imagePlaceholder() const { return imagePlaceholder_; }
    CachedTexture* layerMapPlaceholder() const { return layerMapPlaceholder_; }

    // ---------------------------------------------------------------- lookups
    // The entry of the map's picture at the time (seconds or a time code): loaded once per file
    // and time; the missing picture (allowMissing) for a file that cannot be read, which is then
    // flagged missing and not read again; flush first asks the scene manager to drop changed
    // textures before a new entry is loaded. Null without a map, image file or entry.
    CachedTexture* getTexture(ImageMap* map, double time, bool allowMissing, bool flush);
    // The size of the map's picture, its entry made (without loading a frame) when it has none.
    // False when there is no picture.
    bool getTextureSize(ImageMap* map, double time, int& width, int& height, bool allowMissing);
    // The entry whose path is the text exactly: among the external maps for a text beginning with
    // "|", else among the entries. Null for an empty or null text.
    CachedTexture* findByName(const char* path) const;
    // The external map "|ExtMap<number>"; else the layer-map placeholder when allowed.
    CachedTexture* findExternalMap(int number, bool allowPlaceholder) const;

    // ---------------------------------------------------------------- entries
    // Appends an entry (owned from now on); null is ignored.
    void addEntry(CachedTexture* entry);
    // Removes and deletes an entry of the list (never the image placeholder, and nothing for an
    // entry the list does not hold).
    void removeEntry(CachedTexture* entry);
    // Removes and deletes the first entry the member owns.
    void removeEntryOfOwner(SceneMember* owner);
    // Removes the first entry; false when there is none.
    bool removeFirstEntry();
    // Deletes every entry but the image placeholder; with forgetTextures the textures are not
    // deleted (their context is already gone).
    void clearEntries(bool forgetTextures);
    int entryCount() const { return int(entries_.size()); }
    CachedTexture* entry(int index) const;

    // ---------------------------------------------------------------- external maps
    // Deletes the external maps (with numberedOnly only "|ExtMap<digit>..." ones; the layer-map
    // placeholder always kept, the background media unless includeBackground), each detached
    // from its owner first.
    void clearExternalMaps(bool numberedOnly, bool forgetTextures, bool includeBackground);
    // A dynamic entry over an existing texture under the name: the document scene's image map of
    // that name is made permanent and its image file linked to the entry.
    CachedTexture* addExternalTexture(const char* name, GLuint texture, int width, int height,
                                      double time);
    // The same for an image (named by the image's name); the map is not made permanent.
    CachedTexture* addExternalImage(std::unique_ptr<RasterImage> image, double time, bool owns);
    CachedTexture* addExternalImage(RasterImage* image, double time, bool owns);
    // The last external map of that name, detached, deleted (unless it is the layer-map
    // placeholder) and removed.
    void removeExternalMap(const char* name);
    int externalMapCount() const { return int(externalMaps_.size()); }

    // ---------------------------------------------------------------- releasing
    // clearExternalMaps (all), then every material of the document scene drops its baked
    // textures (CachedTextureOwner::releaseBakedTextures).
    void releaseMaterialTextures(bool forgetTextures, bool includeBackground);
    // Deletes the OpenGL texture of every entry (external maps left with nothing are deleted);
    // the missing picture keeps its texture.
    void releaseGLTextures();

    // "Cache Size: <n>\r" and a line per entry: the picture's name and size, or "<image>".
    void describe(AString& out);

  private:
    // The work of the GL guard: runs `work` with the renderer's context current when the list
    // concerned is not empty and the renderer's contexts exist.
    template <typename Work>
    void underGLGuard(bool listEmpty, Work work);
    std::unique_ptr<RasterImage> imageOfResource(int resourceId, const char* name) const;
    void detachExternal(CachedTexture* entry, const char* alertText);
    // Deletes an entry the list held.
    void destroyEntry(CachedTexture* entry);

    std::vector<CachedTexture*> entries_;
    std::vector<CachedTexture*> externalMaps_;
    std::unique_ptr<RasterImage> missingImage_;
    CachedTexture* missingPicture_ = nullptr;
    CachedTexture* imagePlaceholder_ = nullptr;
    CachedTexture* layerMapPlaceholder_ = nullptr;
};
