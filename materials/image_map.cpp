#include "materials/image_map.h"

#include <cmath>
#include <cstring>

#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/file_names.h"
#include "core/keyword_fields.h"
#include "core/scene.h"
#include "materials/image_cache.h"
#include "materials/image_file.h"
#include "materials/material_services.h"
#include "materials/raster_image.h"
#include "materials/texture_sampler.h"

namespace {

NameHashTable* namesOf(Scene* scene) {
    return scene ? scene->getNameTable() : nullptr;
}

ImageFile* findImageFile(Scene* scene, const char* name) {
    return scene ? dynamic_cast<ImageFile*>(scene->findMember(kMemberTypeImageFile, name))
                 : nullptr;
}

}  // namespace

ImageMap::ImageMap(Scene* scene, const char* name) : SceneMember(scene, kMemberTypeImageMap, name) {
    registerOncePerClass(this, &ImageMap::registerCommands);
    imageFile_.set(namesOf(scene), kUnnamed);
}

ImageMap::ImageMap(Scene* scene, const char* name, const ImageMap& source)
    : SceneMember(scene, name, source) {
    registerOncePerClass(this, &ImageMap::registerCommands);
    copySettings(source);
    imageFile_ = source.imageFile_;
}

ImageMap::ImageMap(Scene* scene, const ImageMap& source, int copyMode)
    : SceneMember(scene, source, copyMode) {
    registerOncePerClass(this, &ImageMap::registerCommands);
    copySettings(source);
    ImageFile* sourceFile = source.getImageFile();
    if (copyMode == kCopySnapshot) {
        imageFile_ = source.imageFile_;
        return;
    }
    if (!sourceFile) {
        imageFile_.set(namesOf(scene), kUnnamed);
        return;
    }
    ImageFile* found = findImageFile(scene, sourceFile->getName());
    if (!found) {
        auto* copy = new ImageFile(scene, *sourceFile, 0);
        imageFile_.set(namesOf(scene), copy->getName());
        return;
    }
    if (scene == source.getScene()) {
        imageFile_ = source.imageFile_;
        return;
    }
    if (copyMode != kCopyDuplicate && found->pathEquals(*sourceFile) &&
        !hasMovieExtension(sourceFile->getPath().c_str())) {
        found->assign(*sourceFile);
        imageFile_.set(namesOf(scene), found->getName());
        return;
    }
    char name[Scene::kNameBufferSize];
    makeUniqueSceneName(scene, "ImageFile", name);
    auto* copy = new ImageFile(scene, name, *sourceFile);
    imageFile_.set(namesOf(scene), copy->getName());
}

void ImageMap::copyPlacement(const ImageMap& source) {
    std::memcpy(domain_, source.domain_, sizeof domain_);
    uScale_ = source.uScale_;
    vScale_ = source.vScale_;
    transform_ = source.transform_;
}

void ImageMap::copySettings(const ImageMap& source) {
    copyPlacement(source);
    matrix_ = source.matrix_;
    premultiply_ = source.premultiply_;
    startTime_ = source.startTime_;
    holdFirstFrame_ = source.holdFirstFrame_;
    holdLastFrame_ = source.holdLastFrame_;
    loop_ = source.loop_;
}

// ------------------------------------------------------------------------------ keyword lines

template <void (Transform::*Set)(const Vector3&)>
int ImageMap::readPlacement(CommandIO& io, ImageMap& map) {
    Vector3 v;
    if (io.readVector3(v) != 0) return -1;
    (map.transform_.*Set)(v);
    return 0;
}

void ImageMap::registerCommands() {
    SceneMember::registerCommands();
    registerCommand(this, "imageFile", &ImageMap::readImageFile, &ImageMap::writeImageFile);
    registerField<&ImageMap::startTime_>(this, "startTime");
    registerFlag<&ImageMap::holdFirstFrame_>(this, "holdFirstFrame");
    registerFlag<&ImageMap::holdLastFrame_>(this, "holdLastFrame");
    registerFlag<&ImageMap::loop_>(this, "loop");
    registerCommand(this, "domain", &ImageMap::readDomain);
    registerCommand(this, "translate", &ImageMap::readPlacement<&Transform::setTranslate>);
    registerCommand(this, "rotate", &ImageMap::readPlacement<&Transform::setRotate>);
    registerCommand(this, "scale", &ImageMap::readPlacement<&Transform::setScale>);
    registerCommand(this, "end", &ImageMap::readEnd);
}

int ImageMap::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

int ImageMap::readImageFile(CommandIO& io, ImageMap& map) {
    char name[257];
    if (io.readToken(name, sizeof name) < 0) return -1;
    map.setImageFile(name);
    return 0;
}

int ImageMap::writeImageFile(CommandIO& io, ImageMap& map, const char* keyword) {
    const ImageFile* file = map.getImageFile();
    if (!file) return 0;
    return writeField(io, keyword, map.imageFile_.getName());
}

int ImageMap::readDomain(CommandIO& io, ImageMap& map) {
    double umin = 0, vmin = 0, umax = 0, vmax = 0;
    if (io.readDouble(umin) != 0 || io.readDouble(vmin) != 0 || io.readDouble(umax) != 0 ||
        io.readDouble(vmax) != 0)
        return -1;
    map.setDomain(umin, umax, vmin, vmax);
    return 0;
}

int ImageMap::readEnd(CommandIO& io, ImageMap& map) {
    const int result = readBlockEnd(io, map);
    if (result == 0 && !map.getImageFile()) map.imageFile_.clear();
    return result;
}

void ImageMap::setDomain(double umin, double umax, double vmin, double vmax) {
    domain_[0] = umin;
    domain_[1] = umax;
    domain_[2] = vmin;
    domain_[3] = vmax;
    uScale_ = 1.0 / (umax - umin);
    vScale_ = 1.0 / (vmax - vmin);
}

// ---------------------------------------------------------------------------------- the file

ImageFile* ImageMap::getImageFile() const {
    return dynamic_cast<ImageFile*>(static_cast<SceneMember*>(imageFile_.getValue()));
}

const char* ImageMap::getImagePath() const {
    const ImageFile* file = getImageFile();
    return file ? file->getPath().c_str() : nullptr;
}

void ImageMap::setImageFile(const char* name) {
    if (name) {
        imageFile_.set(namesOf(getScene()), name);
    } else {
        imageFile_.clear();
    }
}

void ImageMap::setImagePath(const char* path) {
    if (!path) return;
    ImageFile* current = getImageFile();
    if (current && current->getPath() == path) return;
    Scene* scene = getScene();
    if (!hasMovieExtension(path) && scene) {
        for (int i = 0; i < getImageFileCount(*scene); ++i) {
            ImageFile* file = ::getImageFile(*scene, i);
            if (file && file->getPath() == path) {
                imageFile_.set(namesOf(scene), file->getName());
                return;
            }
        }
    }
    // Movies are never shared between maps: each has its own frame time.
    char name[Scene::kNameBufferSize];
    makeUniqueSceneName(scene, "ImageFile", name);
    auto* file = new ImageFile(scene, name);
    file->setPath(path);
    imageFile_.set(namesOf(scene), file->getName());
}

platform::Bitmap* ImageMap::getThumbnail() const {
    const ImageFile* file = getImageFile();
    return file ? file->getThumbnail() : nullptr;
}

void ImageMap::setThumbnail(std::unique_ptr<platform::Bitmap> picture) {
    if (ImageFile* file = getImageFile()) file->setThumbnail(std::move(picture));
}

void ImageMap::markInUse() {
    SceneMember::markInUse();
    if (ImageFile* file = getImageFile()) file->markInUse();
}

// ------------------------------------------------------------------------------------- copies

void ImageMap::updateFrom(const ImageMap& other) {
    copyPlacement(other);
    startTime_ = other.startTime_;
    holdFirstFrame_ = other.holdFirstFrame_;
    holdLastFrame_ = other.holdLastFrame_;
    loop_ = other.loop_;
    ImageFile* otherFile = other.getImageFile();
    Scene* scene = getScene();
    if (!otherFile) {
        imageFile_.set(namesOf(scene), kUnnamed);
        return;
    }
    if (ImageFile* found = findImageFile(scene, otherFile->getName())) {
        if (scene == other.getScene()) {
            imageFile_ = other.imageFile_;
            return;
        }
        found->assign(*otherFile);
        imageFile_.set(namesOf(scene), found->getName());
        return;
    }
    auto* copy = new ImageFile(scene, *otherFile, 0);
    imageFile_.set(namesOf(scene), copy->getName());
}

void ImageMap::bindLike(const ImageMap& other) {
    copyPlacement(other);
    ImageFile* otherFile = other.getImageFile();
    Scene* scene = getScene();
    if (!otherFile) {
        imageFile_.set(namesOf(scene), kUnnamed);
        return;
    }
    if (findImageFile(scene, otherFile->getName())) {
        imageFile_.set(namesOf(scene), otherFile->getName());
        return;
    }
    auto* copy = new ImageFile(scene, *otherFile, 1);
    imageFile_.set(namesOf(scene), copy->getName());
}

// --------------------------------------------------------------------------------------- time

double ImageMap::getMovieTime(double t) const {
    const ImageFile* file = getImageFile();
    const CachedTexture* entry = file ? file->getCachedTexture() : nullptr;
    if (!entry) return t;
    if (startTime_ < 0.0 || t == kTimeLoadedFrame) return entry->time();
    const double d = entry->duration();
    if (t == kTimeMiddle) return d * 0.5;
    double x = t - startTime_;
    if (std::fabs(x) < 0.001) x = 0.0;
    if (d == 0.0) return 0.0;
    // Whole turns taken off at once: a late time on a short movie must not count them one by one.
    if (loop_ && x >= d) x = std::fmod(x, d);
    if (x < 0.0) return holdFirstFrame_ ? 0.0 : -1.0;
    if (x >= d) return holdLastFrame_ ? d : -1.0;
    return x;
}

// ----------------------------------------------------------------------------------- sampling

void ImageMap::getImageSize(int& width, int& height, bool allowMissing) {
    width = height = 0;
    if (ImageCache* cache = Service<MaterialServices>::get().imageCache())
        cache->getTextureSize(this, Service<MaterialServices>::get().sceneTimeSeconds(), width,
                              height, allowMissing);
}

RasterImage* ImageMap::getImage() {
    ImageCache* cache = Service<MaterialServices>::get().imageCache();
    if (!cache) return nullptr;
    CachedTexture* entry =
        cache->getTexture(this, Service<MaterialServices>::get().sceneTimeSeconds(), true, true);
    return entry ? entry->getImage(true) : nullptr;
}

int ImageMap::sampleFootprint(double ua, double va, double ub, double vb, double time, bool& found,
                              float rgba[4]) {
    found = false;
    ImageCache* cache = Service<MaterialServices>::get().imageCache();
    CachedTexture* entry = cache ? cache->getTexture(this, time, true, true) : nullptr;
    TextureSampler* sampler = entry ? entry->getSampler() : nullptr;
    if (sampler && sampler->getWidth() >= 1 && sampler->getHeight() >= 1) {
        int w = 0, h = 0;
        if (sampler->getSize(&w, &h) != 0) return -1;
        found = true;
        const float wm = float(w - 1), hm = float(h - 1);
        const double u0 = (ua - domain_[0]) * uScale_, u1 = (ub - domain_[0]) * uScale_;
        const double v0 = (va - domain_[2]) * vScale_, v1 = (vb - domain_[2]) * vScale_;
        sampler->sample(u0 * wm, v0 * hm, u1 * wm, v1 * hm, rgba);
        return 0;
    }
    rgba[0] = rgba[1] = rgba[2] = 0.0f;
    rgba[3] = 1.0f;
    return -1;
}

int ImageMap::sampleFootprintChannel(double ua, double va, double ub, double vb, int channel,
                                     double time, bool& found, float& out) {
    float rgba[4];
    ImageCache* cache = Service<MaterialServices>::get().imageCache();
    if (sampleFootprint(ua, va, ub, vb, time, found, rgba) != 0 || !cache) {
        out = 1.0f;
        return -1;
    }
    CachedTexture* entry = cache->getTexture(this, time, true, true);
    TextureSampler* sampler = entry ? entry->getSampler() : nullptr;
    if (!sampler || sampler->selectChannel(rgba, channel, &out) != 0) {
        out = 1.0f;
        return -1;
    }
    return 0;
}

int ImageMap::samplePoint(double u, double v, double time, bool& found, float rgba[4]) {
    found = false;
    ImageCache* cache = Service<MaterialServices>::get().imageCache();
    CachedTexture* entry = cache ? cache->getTexture(this, time, true, false) : nullptr;
    const RasterImage* picture = entry ? entry->getImage(false) : nullptr;
    if (!picture) return sampleFootprint(u, v, u, v, time, found, rgba);
    if (!(0.0 <= u && u <= 1.0 && 0.0 <= v && v <= 1.0)) return -1;
    const int x = int((picture->getWidth() - 1) * u);
    const int y = int((picture->getHeight() - 1) * v);
    picture->getPixel(x, y, rgba);
    found = true;
    return 0;
}

int ImageMap::samplePointChannel(double u, double v, int channel, double time, bool& found,
                                 float& out) {
    float rgba[4];
    ImageCache* cache = Service<MaterialServices>::get().imageCache();
    if (samplePoint(u, v, time, found, rgba) != 0 || !cache) {
        out = 1.0f;
        return -1;
    }
    CachedTexture* entry = cache->getTexture(this, time, true, false);
    TextureSampler* sampler = entry ? entry->getSampler() : nullptr;
    if (!sampler || sampler->selectChannel(rgba, channel, &out) != 0) {
        out = 1.0f;
        return -1;
    }
    return 0;
}

// ------------------------------------------------------------------------------- scene lookups

int getImageMapCount(const Scene& scene) {
    return scene.getMemberCount(kMemberTypeImageMap);
}

ImageMap* getImageMap(const Scene& scene, int index) {
    return dynamic_cast<ImageMap*>(scene.getMember(kMemberTypeImageMap, index));
}

ImageMap* findImageMapByFile(const Scene& scene, const char* path) {
    if (!path) return nullptr;
    for (int i = 0; i < getImageMapCount(scene); ++i) {
        ImageMap* map = getImageMap(scene, i);
        const char* mapPath = map ? map->getImagePath() : nullptr;
        if (mapPath && std::strcmp(mapPath, path) == 0) return map;
    }
    return nullptr;
}
