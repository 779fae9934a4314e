#pragma once
// CachedTexture: one entry of the image cache. It pairs a picture (a RasterImage read from a file,
// a movie frame, or an image the program made) with what is made from it: its OpenGL texture with
// mipmaps, its summed-area sampler, and for a movie the open movie that renders its frames.
//
// Life of a picture: opened (load), frame loaded (loadFrame), sampler made and an owned picture
// dropped (getSampler: the sampler holds all it needs), texture made (getTextureName), texture
// released and made again on next use, entry deleted. An entry that does not own its picture
// (the missing picture, images handed in by the program) never deletes it.
//
// Movies open through the movie layer (MaterialServices::openMovie); while none is installed
// every file is "not a movie" and is read as a still picture.
//
// Threads: one at a time (the interface thread, or the render loop before it fans out); once the
// sampler exists it may be read by parallel loops. Textures are made in the current OpenGL context.

#include <GL/gl.h>

#include <cstdint>
#include <memory>

#include "core/a_path.h"

class CachedTexture;
class ImageCache;
class MovieSource;
class RasterImage;
class SceneMember;
class TextureSampler;

namespace platform::gl {
class Context;
class Drawable;
}  // namespace platform::gl

// A member that refers to cache entries: an image file, or a material with baked textures.
class CachedTextureOwner {
  public:
    virtual ~CachedTextureOwner() = default;
    // The entry no longer serves the owner (it is deleted or changes hands): forget it.
    virtual void forgetCachedTexture(CachedTexture* entry) = 0;
    // Removes the owner's baked textures from the cache and clears their slots (materials).
    virtual void releaseBakedTextures(ImageCache& /*cache*/) {}
};

class CachedTexture {
  public:
    // Over an image: path, size and alpha flag from it; time = the scene time. With owns the
    // entry deletes the image.
    CachedTexture(RasterImage* image, bool dynamic, bool owns);
    // Over an existing texture (not deleted unless owned); time = the scene time.
    CachedTexture(GLuint texture, int width, int height, bool dynamic, bool owns);
    // Opens the image file's path for the file (its owner), premultiplied when asked.
    CachedTexture(SceneMember* imageFile, const char* path, bool premultiply);
    // Opens the path.
    CachedTexture(const char* path, bool owns);
    // Detaches from the owner, closes the movie, deletes what it owns (the texture in the context
    // it was made in while that lives, else in the current one).
    ~CachedTexture();
    CachedTexture(const CachedTexture&) = delete;
    CachedTexture& operator=(const CachedTexture&) = delete;

    // Opens the source: a movie when the movie layer takes it, else a picture (width -1 when it
    // cannot be read).
    void load(const char* path);
    // Loads the frame at the time (negative: the middle of the movie). 0, or -1 when the entry
    // has no size. Still pictures already loaded are left as they are.
    int loadFrame(double time);
    // The picture; with load, a missing one is loaded first (the middle frame).
    RasterImage* getImage(bool load);
    // The sampler, made on first use; an owned picture is then dropped. Null without a picture.
    TextureSampler* getSampler();
    // The texture, made on first use in the current context (the picture read again for it when
    // the sampler has taken its place). 0 without a picture or a context.
    GLuint getTextureName();
    // The texture name; a non-zero name also sets the size.
    void setTexture(GLuint texture, int width, int height);
    // Deletes the texture (in its context while that lives) and forgets it.
    void releaseTexture();
    // Forgets the texture without deleting it (its context is gone).
    void forgetTexture() { texture_ = 0; }

    // Dynamic, or a movie longer than one frame.
    bool isAnimated() const { return dynamic_ || duration_ > 0.0; }
    bool hasMoreThanOneFrame() const;

    const APath& path() const { return path_; }
    // The name the entry is found by (external maps are named by their reserved name).
    void setPath(const char* path) { path_ = path ? path : ""; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool hasAlphaChannel() const { return alphaChannel_; }
    double duration() const { return duration_; }
    int32_t timeScale() const { return timeScale_; }
    // The time of the loaded frame.
    double time() const { return time_; }
    void setTime(double time) { time_ = time; }
    bool isDynamic() const { return dynamic_; }
    bool ownsContents() const { return owns_; }
    GLuint texture() const { return texture_; }
    bool hasImage() const { return image_ != nullptr; }
    bool hasSampler() const { return sampler_ != nullptr; }
    bool isMovie() const { return movie_ != nullptr; }

    SceneMember* owner() const { return owner_; }
    void setOwner(SceneMember* owner) { owner_ = owner; }
    // Tells the owner the entry no longer serves it and clears the owner. False when the owner is
    // of a kind that keeps no entries (an internal error of the caller).
    bool detachOwner();

    // Alive while the entry is: members that link to an entry they do not own (a file shown the
    // missing picture) hold it, so that a link never outlives its entry.
    std::weak_ptr<const int> lifeToken() const { return alive_; }

    // The cache holding the entry (set when it is added), or null.
    ImageCache* cache() const { return cache_; }
    void setCache(ImageCache* cache) { cache_ = cache; }

  private:
    void deleteContents();

    APath path_;
    std::unique_ptr<MovieSource> movie_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    bool alphaChannel_ = false;
    bool premultiply_ = false;
    int32_t timeScale_ = 0;
    double duration_ = 0.0;
    bool owns_ = true;
    RasterImage* image_ = nullptr;
    TextureSampler* sampler_ = nullptr;
    GLuint texture_ = 0;
    bool madeTexture_ = false;  // texture_ was generated by the entry
    platform::gl::Context* glContext_ = nullptr;
    platform::gl::Drawable* glDrawable_ = nullptr;
    double time_ = -10000.0;
    bool dynamic_ = false;
    SceneMember* owner_ = nullptr;
    ImageCache* cache_ = nullptr;
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};
