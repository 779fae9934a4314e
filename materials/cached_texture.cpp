#include "materials/cached_texture.h"

#include <cmath>
#include <new>
#include <vector>

#include "core/scene_member.h"
#include "materials/image_cache.h"
#include "materials/material_services.h"
#include "materials/raster_image.h"
#include "materials/texture_gl.h"
#include "materials/texture_sampler.h"
#include "platform/gl/gl_context.h"

CachedTexture::CachedTexture(RasterImage* image, bool dynamic, bool owns)
    : owns_(owns), image_(image), dynamic_(dynamic) {
    if (image) {
        path_ = image->path();
        width_ = image->getWidth();
        height_ = image->getHeight();
        alphaChannel_ = image->hasAlpha();
    }
    time_ = Service<MaterialServices>::get().sceneTimeSeconds();
}

CachedTexture::CachedTexture(GLuint texture, int width, int height, bool dynamic, bool owns)
    : width_(width), height_(height), owns_(owns), texture_(texture), dynamic_(dynamic) {
    time_ = Service<MaterialServices>::get().sceneTimeSeconds();
}

CachedTexture::CachedTexture(SceneMember* imageFile, const char* path, bool premultiply)
    : premultiply_(premultiply), owner_(imageFile) {
    load(path);
}

CachedTexture::CachedTexture(const char* path, bool owns) : owns_(owns) {
    load(path);
}

CachedTexture::~CachedTexture() {
    detachOwner();
    movie_.reset();
    deleteContents();
}

void CachedTexture::deleteContents() {
    // The sampler and a texture the entry made are always its own; the picture and a texture it
    // was handed only when it owns them. An owned picture given to the sampler is gone already.
    delete sampler_;
    if (owns_) delete image_;
    if (owns_ || madeTexture_) releaseTexture();
    sampler_ = nullptr;
    image_ = nullptr;
    texture_ = 0;
}

bool CachedTexture::detachOwner() {
    SceneMember* owner = owner_;
    owner_ = nullptr;
    if (!owner) return true;
    auto* keeper = dynamic_cast<CachedTextureOwner*>(owner);
    if (!keeper) return false;
    keeper->forgetCachedTexture(this);
    return true;
}

// --------------------------------------------------------------------------------- loading

void CachedTexture::load(const char* path) {
    path_ = path ? path : "";
    if (path_.isEmpty()) return;
    if (std::unique_ptr<MovieSource> movie = Service<MaterialServices>::get().openMovie(path_.c_str())) {
        width_ = movie->width();
        height_ = movie->height();
        timeScale_ = movie->timeScale();
        alphaChannel_ = true;
        duration_ = timeScale_ > 0 ? double(movie->durationUnits()) / timeScale_ : 0.0;
        if (!movie->hasMoreThanOneFrame()) duration_ = 0.0;
        movie_ = std::move(movie);
        return;
    }
    // A picture too large for this machine is refused by the reading like any unreadable one: the
    // scene shows the missing picture in its place.
    std::unique_ptr<RasterImage> picture = RasterImage::fromFile(path_.c_str(), premultiply_);
    if (!picture || !picture->hasPixels()) {
        width_ = height_ = -1;
        return;
    }
    width_ = picture->getWidth();
    height_ = picture->getHeight();
    alphaChannel_ = picture->hasAlpha();
    image_ = picture.release();
}

bool CachedTexture::hasMoreThanOneFrame() const {
    return movie_ && movie_->hasMoreThanOneFrame();
}

int CachedTexture::loadFrame(double time) {
    if (time < 0.0) time = duration_ * 0.5;
    time_ = time;
    if (!image_ && time >= 0.0 && texture_ != 0) return 0;
    if (!dynamic_ && duration_ <= 0.0 && image_) return 0;
    // Only a movie has frames to draw; any other picture stays as it is.
    if (!movie_) return width_ > 0 && height_ > 0 ? 0 : -1;
    if (sampler_ && !image_) return 0;
    if (sampler_) {
        delete sampler_;
    } else if (owns_) {
        delete image_;
    }
    if (texture_ != 0) releaseTexture();
    image_ = nullptr;
    sampler_ = nullptr;
    texture_ = 0;
    if (width_ <= 0 || height_ <= 0) return -1;

    std::vector<uint8_t> argb(size_t(width_) * height_ * 4);
    if (!movie_->drawFrame(int64_t(std::trunc(time * timeScale_)), argb.data())) return 0;
    auto frame = std::make_unique<RasterImage>(width_, height_, RasterImage::kFloatRGBA);
    frame->setHasAlpha(alphaChannel_);
    std::vector<float> row(size_t(width_) * 4);
    bool transparent = false;
    for (int r = 0; r < height_; ++r) {
        const uint8_t* p = &argb[size_t(r) * width_ * 4];
        for (int x = 0; x < width_; ++x, p += 4) {
            float* q = &row[size_t(x) * 4];
            q[0] = p[1] * 0.003921569f;
            q[1] = p[2] * 0.003921569f;
            q[2] = p[3] * 0.003921569f;
            q[3] = p[0] * 0.003921569f;
            if (q[3] < 1.0f) transparent = true;
        }
        // Movie rows come from the top; pictures keep row 0 at the bottom.
        frame->writeRow(height_ - 1 - r, row.data());
    }
    frame->setHasTransparency(transparent);
    if (premultiply_) frame->premultiplyAlpha();
    image_ = frame.release();
    return 0;
}

RasterImage* CachedTexture::getImage(bool load) {
    if (!image_ && load) loadFrame(-2.0);
    return image_;
}

TextureSampler* CachedTexture::getSampler() {
    if (!sampler_) {
        if (!image_) return nullptr;
        sampler_ = new TextureSampler(image_, nullptr, false, false);
        width_ = sampler_->getWidth();
        height_ = sampler_->getHeight();
        if (owns_) {
            delete image_;
            image_ = nullptr;
        }
    }
    return sampler_;
}

// --------------------------------------------------------------------------------- textures

GLuint CachedTexture::getTextureName() {
    if (texture_ != 0) return texture_;
    if (!platform::gl::currentContext()) return 0;
    std::unique_ptr<RasterImage> reread;
    const RasterImage* picture = image_;
    if (!picture && path_.c_str()[0] != '|' && !path_.isEmpty() && !movie_) {
        // The sampler took the picture's place: it is read again for the texture.
        reread = RasterImage::fromFile(path_.c_str(), premultiply_);
        picture = reread.get();
    }
    if (!picture || !picture->hasPixels()) return 0;
    glContext_ = platform::gl::currentContext();
    glDrawable_ = platform::gl::currentDrawable();
    textureGenNames(1, &texture_);
    madeTexture_ = true;
    textureUploadImage(texture_, picture);
    return texture_;
}

void CachedTexture::setTexture(GLuint texture, int width, int height) {
    texture_ = texture;
    madeTexture_ = false;
    if (texture != 0) {
        width_ = width;
        height_ = height;
    }
}

void CachedTexture::releaseTexture() {
    if (texture_ == 0) return;
    if (glContext_ && platform::gl::isLive(glContext_) &&
        (!glDrawable_ || platform::gl::isLive(glDrawable_))) {
        // Deleted where it was made: another share group's texture of the same name is spared.
        platform::gl::ScopedCurrent keep;
        if (platform::gl::makeCurrent(glDrawable_, glContext_)) textureDeleteNames(1, &texture_);
    } else if (platform::gl::currentContext()) {
        textureDeleteNames(1, &texture_);
    }
    texture_ = 0;
}
