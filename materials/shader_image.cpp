#include "materials/shader_image.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/a_string.h"
#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "core/output_port.h"
#include "core/scene.h"
#include "core/user_messages.h"
#include "materials/image_cache.h"
#include "materials/image_file.h"
#include "materials/image_file_codec.h"
#include "materials/image_map.h"
#include "materials/material_services.h"
#include "materials/pixel_compositing.h"
#include "materials/raster_image.h"
#include "materials/texture_sampler.h"

namespace {

// The entry of the map's picture as it is (no frame loaded for a time).
CachedTexture* currentEntry(ImageMap* map) {
    ImageCache* cache = Service<MaterialServices>::get().imageCache();
    return cache && map ? cache->getTexture(map, ImageMap::kTimeLoadedFrame, true, false) : nullptr;
}

}  // namespace

ShaderImage::ShaderImage() : Shader(kKindImage) {
    registerOncePerClass(this, &ShaderImage::registerCommands);
}

void ShaderImage::registerCommands() {
    Shader::registerCommands();
    registerCommand(this, "image", &ShaderImage::readImage, &ShaderImage::writeImage);
}

int ShaderImage::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

int ShaderImage::readImage(CommandIO& io, ShaderImage& shader) {
    char text[APath::kBufferSize];
    if (io.readToken(text, sizeof text) < 0) return -1;
    shader.imagePath_.setPath(text, true);
    return 0;
}

int ShaderImage::writeImage(CommandIO& io, ShaderImage& shader, const char* keyword) {
    return writeField(io, keyword, shader.imagePath_.c_str());
}

void ShaderImage::resetToDefaults() {
    setKind(kKindImage);
    imagePath_ = "";
    imageMap_.clear();
}

ImageMap* ShaderImage::getImageMap() const {
    if (imageMap_.isEmpty()) return nullptr;
    imageMap_.resolve();
    return dynamic_cast<ImageMap*>(static_cast<SceneMember*>(imageMap_.getValue()));
}

void ShaderImage::setImagePath(const char* path) {
    imagePath_.setPlain(path ? path : "");
    imageMap_.clear();
}

void ShaderImage::setImageMap(const NameRef& ref) {
    imageMap_ = ref;
    if (ImageMap* map = getImageMap())
        if (const char* path = map->getImagePath()) imagePath_.setPlain(path);
}

void ShaderImage::createMap(Scene* scene) {
    if (imagePath_.isEmpty() || !scene) {
        imageMap_.clear();
        return;
    }
    Scene* document = Service<MaterialServices>::get().documentScene();
    char name[Scene::kNameBufferSize];
    makeUniqueSceneName(document ? document : scene, "ImageMap.1", name);
    auto* map = new ImageMap(scene, name);
    map->setImagePath(imagePath_.c_str());
    map->setThumbnail(nullptr);
    imageMap_.set(scene->getNameTable(), map->getName());
}

Shader& ShaderImage::assign(const Shader& other) {
    Shader::assign(other);
    const auto* image = dynamic_cast<const ShaderImage*>(&other);
    if (!image || image == this) return *this;
    imagePath_ = image->imagePath_;
    ImageMap* mine = getImageMap();
    ImageMap* theirs = image->getImageMap();
    if (mine && theirs && mine->getScene() == theirs->getScene())
        imageMap_ = image->imageMap_;
    else
        imageMap_.clear();
    return *this;
}

bool ShaderImage::equalsSettings(const Shader& other) const {
    const auto* image = dynamic_cast<const ShaderImage*>(&other);
    return image && equalsBase(other) && imagePath_ == image->imagePath_;
}

std::unique_ptr<Shader> ShaderImage::clone() const {
    auto copy = std::make_unique<ShaderImage>();
    copy->Shader::assign(*this);
    copy->imagePath_ = imagePath_;
    copy->imageMap_ = imageMap_;
    return copy;
}

const char* ShaderImage::getHelpText() const {
    char file[APath::kBufferSize];
    imagePath_.getFileName(file, sizeof file);
    helpText_ = file[0] ? std::string(file) + "\rDouble-click to choose a different image"
                        : std::string("Double-click to choose an image");
    return helpText_.c_str();
}

bool ShaderImage::isMovieName(const char* path) {
    const size_t n = path ? std::strlen(path) : 0;
    if (n < 4 || path[n - 4] != '.') return false;
    char ext[4];
    for (int i = 0; i < 3; ++i)
        ext[i] = char(std::tolower(static_cast<unsigned char>(path[n - 3 + i])));
    ext[3] = '\0';
    return std::strcmp(ext, "mov") == 0 || std::strcmp(ext, "avi") == 0;
}

bool ShaderImage::openEditor(vqWindow* caller, int, int word1, int word2) {
    MaterialServices& services = Service<MaterialServices>::get();
    char file[APath::kBufferSize];
    imagePath_.getFileName(file, sizeof file);
    if (!word1 && !word2 && getImageMap() && isMovieName(file)) {
        services.openMovieOptions(caller, *getImageMap());
        return true;
    }
    // A cancelled choice changed nothing: the caller must not show or announce a change.
    AString chosen;
    if (!services.chooseImageFile(caller, "Select An Image", "Image Selected: ", imagePath_.c_str(),
                                  chosen) ||
        chosen.length() == 0)
        return false;
    if (!canReadImageFile(chosen.c_str())) {
        showMessage("\rUnable to open this image.\r\rPlease select another image.");
        return false;
    }
    imagePath_.setPlain(chosen.c_str());
    Scene* document = services.documentScene();
    createMap(document);
    if (ImageCache* cache = services.imageCache())
        cache->getTexture(getImageMap(), ImageMap::kTimeMiddle, true, false);
    return true;
}

double ShaderImage::getAspect() const {
    CachedTexture* entry = currentEntry(getImageMap());
    if (!entry || entry->height() == 0) return 1.0;
    return double(entry->width()) / double(entry->height());
}

bool ShaderImage::hasTransparency() const {
    CachedTexture* entry = currentEntry(getImageMap());
    if (!entry) return false;
    if (RasterImage* image = entry->getImage(true)) return image->hasAlpha();
    TextureSampler* sampler = entry->hasSampler() ? entry->getSampler() : nullptr;
    return sampler ? sampler->hasAlpha() : true;
}

double ShaderImage::getTimeValue() const {
    CachedTexture* entry = currentEntry(getImageMap());
    return entry ? entry->time() : 0.0;
}

void ShaderImage::getResolution(int& width, int& height) const {
    if (ImageMap* map = getImageMap()) map->getImageSize(width, height, true);
}

void ShaderImage::evaluate(float out[4], bool grayscale, double ua, double va, double ub, double vb,
                           double time, bool pointSample, int, int) const {
    out[0] = out[1] = out[2] = out[3] = 0.0f;
    ImageMap* map = getImageMap();
    if (!map) {
        // The renderers' parallel loops run with the ports frozen and bind nothing: their
        // preparation evaluated every shader once before them, which bound those it could.
        if (arePortsFrozen()) return;
        const_cast<ShaderImage*>(this)->createMap(Service<MaterialServices>::get().documentScene());
        map = getImageMap();
        if (!map) return;
    }
    bool found = false;
    if (grayscale) {
        float g = 0.0f;
        if (pointSample)
            map->samplePointChannel(ua, va, 4, time, found, g);
        else
            map->sampleFootprintChannel(ua, va, ub, vb, 4, time, found, g);
        if (!found) return;
        out[0] = out[1] = out[2] = g;
        out[3] = 1.0f;
        return;
    }
    if (pointSample) {
        if (map->samplePoint(ua, va, time, found, out) != 0 || !found)
            out[0] = out[1] = out[2] = out[3] = 0.0f;
        return;
    }
    if (map->sampleFootprint(ua, va, ub, vb, time, found, out) != 0 || !found) {
        out[0] = out[1] = out[2] = out[3] = 0.0f;
        return;
    }
    unpremultiply(out);
}

bool ShaderImage::isImageMissing() const {
    ImageMap* map = getImageMap();
    ImageFile* file = map ? map->getImageFile() : nullptr;
    return file && file->isMissing();
}

void ShaderImage::collectMissingImages(PtrArray<ImageFile*>& list) const {
    ImageMap* map = getImageMap();
    ImageFile* file = map ? map->getImageFile() : nullptr;
    if (file && file->isMissing()) list.append(file);
}

void ShaderImage::markSourceInUse() {
    if (ImageMap* map = getImageMap()) map->markInUse();
}

void ShaderImage::relinkImage(Scene* scene) {
    ImageMap* map = getImageMap();
    if (map && map->getImagePath() && map->getScene() == scene) {
        imagePath_.setPlain(map->getImagePath());
        return;
    }
    if (!scene) return;
    if (ImageMap* found = findImageMapByFile(*scene, imagePath_.c_str())) {
        imageMap_.set(scene->getNameTable(), found->getName());
        return;
    }
    createMap(scene);
}

void ShaderImage::moveToScene(Scene* target, Scene* source, int copyMode) {
    ImageMap* inSource = source ? findImageMapByFile(*source, imagePath_.c_str()) : nullptr;
    ImageMap* inTarget = target ? findImageMapByFile(*target, imagePath_.c_str()) : nullptr;
    if (!inSource || !target) {
        imageMap_.clear();
        return;
    }
    auto bind = [&](ImageMap* map) {
        imageMap_.set(map->getScene()->getNameTable(), map->getName());
    };
    if (copyMode == kCopySnapshot) return bind(inSource);
    if (copyMode == kCopyDuplicate || !inTarget)
        return bind(new ImageMap(target, *inSource, copyMode));
    if (copyMode == kCopyUpdate) {
        if (target == source) return bind(inSource);
        inTarget->updateFrom(*inSource);
    }
    bind(inTarget);
}
