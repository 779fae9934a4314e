#include "materials/image_cache.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/member_types.h"
#include "core/scene.h"
#include "core/user_messages.h"
#include "materials/image_file.h"
#include "materials/image_map.h"
#include "materials/material_services.h"
#include "materials/raster_image.h"
#include "platform/bitmap.h"
#include "platform/gl/gl_context.h"

namespace {

constexpr const char* kSupport = "support@tolbrent.org";

// What the lookups of getTexture and getTextureSize share: the file's entry, or the answer when
// the file's state already decides it.
struct Lookup {
    ImageFile* file = nullptr;
    CachedTexture* entry = nullptr;
    bool decided = false;  // `entry` is the answer (null: none)
};

void alert(const char* text) {
    char message[512];
    std::snprintf(message, sizeof message, "\r%s%s", text, kSupport);
    showMessage(message);
}

template <typename T>
bool removeFrom(std::vector<T*>& list, T* item) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (*it == item) {
            list.erase(it);
            return true;
        }
    }
    return false;
}

std::string externalName(int number) {
    return std::string(ImageCache::kExternalMapPrefix) + std::to_string(number);
}

}  // namespace

ImageCache::ImageCache() {
    missingImage_ = imageOfResource(kMissingPictureResource, nullptr);
    if (missingImage_) missingPicture_ = new CachedTexture(missingImage_.get(), false, false);
    setImagePlaceholder(nullptr);
    setLayerMapPlaceholder(nullptr);
}

ImageCache::~ImageCache() {
    underGLGuard(entries_.empty() && externalMaps_.empty(), [this] {
        for (CachedTexture* entry : entries_) {
            if (entry != imagePlaceholder_ && entry != layerMapPlaceholder_ &&
                entry != missingPicture_)
                delete entry;
        }
        for (CachedTexture* entry : externalMaps_) {
            if (entry != imagePlaceholder_ && entry != layerMapPlaceholder_ &&
                entry != missingPicture_)
                delete entry;
        }
    });
    entries_.clear();
    externalMaps_.clear();
    for (CachedTexture** builtIn : {&missingPicture_, &imagePlaceholder_, &layerMapPlaceholder_}) {
        if (!*builtIn) continue;
        (*builtIn)->detachOwner();
        delete *builtIn;
        *builtIn = nullptr;
    }
}

std::unique_ptr<RasterImage> ImageCache::imageOfResource(int resourceId, const char* name) const {
    platform::Bitmap picture;
    if (!Service<MaterialServices>::get().pictureResource(resourceId, picture) || picture.isEmpty())
        return nullptr;
    // Textures keep row 0 at the bottom: fromPicture turns the picture's rows over.
    std::unique_ptr<RasterImage> image = RasterImage::fromPicture(picture);
    if (image && name) image->setFilePath(name);
    return image;
}

void ImageCache::setImagePlaceholder(std::unique_ptr<RasterImage> image) {
    delete imagePlaceholder_;
    imagePlaceholder_ = nullptr;
    if (!image) image = imageOfResource(kImagePlaceholderResource,
                                        externalName(kImagePlaceholderNumber).c_str());
    if (image) imagePlaceholder_ = new CachedTexture(image.release(), false, true);
}

void ImageCache::setLayerMapPlaceholder(std::unique_ptr<RasterImage> image) {
    delete layerMapPlaceholder_;
    layerMapPlaceholder_ = nullptr;
    if (!image) image = imageOfResource(kLayerMapPlaceholderResource,
                                        externalName(kLayerMapPlaceholderNumber).c_str());
    if (image) layerMapPlaceholder_ = new CachedTexture(image.release(), false, true);
}

template <typename Work>
void ImageCache::underGLGuard(bool listEmpty, Work work) {
    MaterialServices& services = Service<MaterialServices>::get();
    if (!listEmpty && services.rendererHasGLContexts()) {
        platform::gl::ScopedCurrent keep;
        services.makeRendererContextCurrent();
        work();
        return;
    }
    work();
}

// ------------------------------------------------------------------------------------ lookups

CachedTexture* ImageCache::findByName(const char* path) const {
    if (!path || !path[0]) return nullptr;
    const std::vector<CachedTexture*>& list = path[0] == '|' ? externalMaps_ : entries_;
    for (CachedTexture* entry : list) {
        if (entry->path() == path) return entry;
    }
    return nullptr;
}

CachedTexture* ImageCache::findExternalMap(int number, bool allowPlaceholder) const {
    const std::string name = externalName(number);
    for (CachedTexture* entry : externalMaps_) {
        if (entry->path() == name.c_str()) return entry;
    }
    return allowPlaceholder ? layerMapPlaceholder_ : nullptr;
}

namespace {

// Steps the two lookups share: no file, a file flagged missing, an external map.
Lookup lookupFile(ImageMap* map, bool allowMissing, CachedTexture* missingPicture,
                  CachedTexture* layerMapPlaceholder,
                  const std::vector<CachedTexture*>& externalMaps) {
    Lookup l;
    l.file = map ? map->getImageFile() : nullptr;
    if (!l.file) {
        l.decided = true;
        return l;
    }
    if (l.file->isMissing()) {
        l.decided = true;
        if (allowMissing && missingPicture) {
            l.file->setCachedTexture(missingPicture);
            l.entry = missingPicture;
        }
        return l;
    }
    l.entry = l.file->getCachedTexture();
    if (!l.entry && l.file->getPath().c_str()[0] == '|') {
        l.decided = true;
        for (CachedTexture* entry : externalMaps) {
            if (entry->path() == l.file->getPath()) {
                entry->setOwner(l.file);
                l.file->setCachedTexture(entry);
                l.entry = entry;
                return l;
            }
        }
        l.file->setCachedTexture(nullptr);
        if (allowMissing && layerMapPlaceholder) {
            l.file->setCachedTexture(layerMapPlaceholder);
            l.entry = layerMapPlaceholder;
        }
    }
    return l;
}

}  // namespace

CachedTexture* ImageCache::getTexture(ImageMap* map, double time, bool allowMissing, bool flush) {
    Lookup l = lookupFile(map, allowMissing, missingPicture_, layerMapPlaceholder_, externalMaps_);
    if (l.decided) return l.entry;
    ImageFile* file = l.file;
    CachedTexture* entry = l.entry;
    if (entry && !entry->isAnimated()) return entry;

    const double t = map->getMovieTime(time);
    if (!entry) entry = findByName(file->getPath().c_str());
    if (entry) {
        if (!(entry->isAnimated() && std::fabs(entry->time() - t) > 0.001)) return entry;
        // A frame of another time: the entry makes way for a new one.
        removeEntry(entry);
        file->setCachedTexture(nullptr);
    }

    if (flush) Service<MaterialServices>::get().flushChangedTextures();
    auto* made = new CachedTexture(file, file->getPath().c_str(), map->getPremultiply());
    if (made->width() < 1) {
        made->setOwner(nullptr);
        delete made;
        file->setMissing(true);
        if (missingPicture_) file->setCachedTexture(missingPicture_);
        return missingPicture_;
    }
    made->setOwner(file);
    file->setCachedTexture(made);
    made->loadFrame(time >= 0.0 ? t : made->duration() * 0.5);
    addEntry(made);
    return made;
}

bool ImageCache::getTextureSize(ImageMap* map, double /*time*/, int& width, int& height,
                                bool allowMissing) {
    Lookup l = lookupFile(map, allowMissing, missingPicture_, layerMapPlaceholder_, externalMaps_);
    ImageFile* file = l.file;
    CachedTexture* entry = l.entry;
    if (!l.decided && !entry) entry = findByName(file->getPath().c_str());
    if (!l.decided && !entry) {
        entry = new CachedTexture(file, file->getPath().c_str(), map->getPremultiply());
        if (entry->width() < 1) {
            entry->setOwner(nullptr);
            delete entry;
            file->setMissing(true);
            entry = missingPicture_;
            if (entry) file->setCachedTexture(entry);
        } else {
            entry->setOwner(file);
            file->setCachedTexture(entry);
            addEntry(entry);
        }
    } else if (!l.decided && entry->owner() != file) {
        // The entry follows the file that asked last.
        if (entry->owner() && !dynamic_cast<CachedTextureOwner*>(entry->owner())) {
            alert("Bug in Image Cache when changing Media ownership! Please alert ");
        } else {
            entry->detachOwner();
            entry->setOwner(file);
            file->setCachedTexture(entry);
        }
    }
    if (!entry) return false;
    width = entry->width();
    height = entry->height();
    return true;
}

// ------------------------------------------------------------------------------------ entries

CachedTexture* ImageCache::entry(int index) const {
    return index >= 0 && index < entryCount() ? entries_[size_t(index)] : nullptr;
}

void ImageCache::addEntry(CachedTexture* entry) {
    if (!entry) return;
    entry->setCache(this);
    entries_.push_back(entry);
}

void ImageCache::destroyEntry(CachedTexture* entry) {
    if (entry == imagePlaceholder_ || entry == layerMapPlaceholder_ || entry == missingPicture_)
        return;
    delete entry;
}

void ImageCache::removeEntry(CachedTexture* entry) {
    if (!entry || entry == imagePlaceholder_) return;
    underGLGuard(entries_.empty(), [&] {
        // An entry the list does not hold (a built-in one, an external map) is not this
        // operation's to delete.
        if (removeFrom(entries_, entry)) destroyEntry(entry);
    });
}

void ImageCache::removeEntryOfOwner(SceneMember* owner) {
    for (CachedTexture* entry : entries_) {
        if (entry->owner() == owner) {
            removeEntry(entry);
            return;
        }
    }
}

bool ImageCache::removeFirstEntry() {
    if (entries_.empty()) return false;
    removeEntry(entries_.front());
    return true;
}

void ImageCache::clearEntries(bool forgetTextures) {
    underGLGuard(entries_.empty(), [&] {
        std::vector<CachedTexture*> kept;
        for (CachedTexture* entry : entries_) {
            if (entry == imagePlaceholder_) {
                kept.push_back(entry);
                continue;
            }
            if (forgetTextures) entry->forgetTexture();
            destroyEntry(entry);
        }
        entries_ = std::move(kept);
    });
}

// ------------------------------------------------------------------------------ external maps

void ImageCache::detachExternal(CachedTexture* entry, const char* alertText) {
    if (!entry->detachOwner()) alert(alertText);
}

void ImageCache::clearExternalMaps(bool numberedOnly, bool forgetTextures,
                                   bool includeBackground) {
    underGLGuard(externalMaps_.empty(), [&] {
        for (size_t i = externalMaps_.size(); i-- > 0;) {
            CachedTexture* entry = externalMaps_[i];
            const char* name = entry->path().c_str();
            bool keep = entry == layerMapPlaceholder_;
            if (numberedOnly && std::strlen(name) > 7 && !(name[7] >= '0' && name[7] <= '9'))
                keep = true;
            if (!includeBackground && std::strcmp(name, kBackgroundMediaName) == 0) keep = true;
            detachExternal(entry, "Bug in Cache ExternalClear! Please alert ");
            if (keep) continue;
            if (forgetTextures) entry->forgetTexture();
            destroyEntry(entry);
            externalMaps_.erase(externalMaps_.begin() + std::ptrdiff_t(i));
        }
    });
}

namespace {

// The document scene's image map of the external name, with its image file.
ImageMap* externalImageMap(const char* name) {
    Scene* scene = Service<MaterialServices>::get().documentScene();
    return scene && name ? dynamic_cast<ImageMap*>(scene->findMember(kMemberTypeImageMap, name))
                         : nullptr;
}

void linkExternal(CachedTexture* entry, ImageMap* map) {
    ImageFile* file = map ? map->getImageFile() : nullptr;
    if (!file) return;
    entry->setOwner(file);
    file->setCachedTexture(entry);
}

}  // namespace

CachedTexture* ImageCache::addExternalTexture(const char* name, GLuint texture, int width,
                                              int height, double time) {
    auto* entry = new CachedTexture(texture, width, height, true, false);
    entry->setPath(name);
    entry->setTime(time);
    entry->setCache(this);
    ImageMap* map = externalImageMap(name);
    if (map) map->setPermanent(true);
    linkExternal(entry, map);
    externalMaps_.push_back(entry);
    return entry;
}

CachedTexture* ImageCache::addExternalImage(RasterImage* image, double time, bool owns) {
    if (!image) return nullptr;
    auto* entry = new CachedTexture(image, true, owns);
    entry->setPath(image->name());
    entry->setTime(time);
    entry->setCache(this);
    linkExternal(entry, externalImageMap(image->name()));
    externalMaps_.push_back(entry);
    return entry;
}

CachedTexture* ImageCache::addExternalImage(std::unique_ptr<RasterImage> image, double time,
                                            bool owns) {
    RasterImage* raw = owns ? image.release() : image.get();
    return addExternalImage(raw, time, owns);
}

void ImageCache::removeExternalMap(const char* name) {
    if (!name) return;
    underGLGuard(externalMaps_.empty(), [&] {
        for (size_t i = externalMaps_.size(); i-- > 0;) {
            CachedTexture* entry = externalMaps_[i];
            if (std::strcmp(entry->path().c_str(), name) != 0) continue;
            detachExternal(entry, "Bug! Please alert ");
            if (entry != layerMapPlaceholder_) destroyEntry(entry);
            externalMaps_.erase(externalMaps_.begin() + std::ptrdiff_t(i));
            return;
        }
    });
}

// ------------------------------------------------------------------------------------ releasing

void ImageCache::releaseMaterialTextures(bool forgetTextures, bool includeBackground) {
    clearExternalMaps(false, forgetTextures, includeBackground);
    Scene* scene = Service<MaterialServices>::get().documentScene();
    if (!scene) return;
    for (int i = 0; i < scene->getMemberCount(kMemberTypeMaterial); ++i) {
        if (auto* owner = dynamic_cast<CachedTextureOwner*>(scene->getMember(kMemberTypeMaterial, i)))
            owner->releaseBakedTextures(*this);
    }
}

void ImageCache::releaseGLTextures() {
    underGLGuard(entries_.empty() && externalMaps_.empty(), [&] {
        for (size_t i = externalMaps_.size(); i-- > 0;) {
            CachedTexture* entry = externalMaps_[i];
            if (entry->texture() == 0) continue;
            entry->releaseTexture();
            if (!entry->hasImage() && !entry->hasSampler()) {
                entry->detachOwner();
                destroyEntry(entry);
                externalMaps_.erase(externalMaps_.begin() + std::ptrdiff_t(i));
            }
        }
        for (CachedTexture* entry : entries_)
            entry->releaseTexture();
        if (imagePlaceholder_) imagePlaceholder_->releaseTexture();
        if (layerMapPlaceholder_) layerMapPlaceholder_->releaseTexture();
    });
}

void ImageCache::describe(AString& out) {
    char line[64];
    std::snprintf(line, sizeof line, "Cache Size: %d\r", entryCount());
    out += line;
    for (CachedTexture* entry : entries_) {
        const RasterImage* image = entry->getImage(true);
        if (image) {
            out += image->name();
            std::snprintf(line, sizeof line, " (%dx%d)\r", image->getWidth(), image->getHeight());
            out += line;
        } else {
            out += "<image>";
        }
    }
}
