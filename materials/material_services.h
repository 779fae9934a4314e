#pragma once
// What the materials subsystem asks of the layers above it: the program's bitmap resources, the
// scene time, the document scene and its image cache, the renderer's shared OpenGL context, the
// picture thumbnails of keyword text, the colour and image choosers, the movie timing dialog,
// movie decoding, and for the shading the scene's lights, two preferences, the
// ray caster and the render's cancel flag.
//
// One interface for the whole boundary, reached through Service<MaterialServices> (core/services.h):
// the bodies below are what the subsystem does while nothing is installed.

#include <cstdint>
#include <memory>

#include "core/services.h"

class AString;
class CommandIO;
class ImageCache;
class ImageMap;
class ShadingLight;
struct ShaderDialogRequest;
struct TracedRay;
class MovieSource;
class Scene;
class vqWindow;

namespace platform {
class Bitmap;
}

class MaterialServices {
  public:
    virtual ~MaterialServices() = default;

    // ---------------------------------------------------------------- resources and time
    // A bitmap resource of the program as a 24-bit picture, rows counted from the top. False when
    // there is no such resource: none without resources.
    virtual bool pictureResource(int /*resourceId*/, platform::Bitmap& /*picture*/) { return false; }
    // The program-wide scene time in seconds (current frame over the frame rate). 0.
    virtual double sceneTimeSeconds() { return 0.0; }

    // ---------------------------------------------------------------- the document
    // The document scene: where image shaders make their image maps and where external maps are
    // looked up. None.
    virtual Scene* documentScene() { return nullptr; }
    // The scene manager's image cache. None: pictures are then not sampled.
    virtual ImageCache* imageCache() { return nullptr; }
    // Removes from the image cache the entries of changed image files and of materials with
    // texture maps (asked before a new entry is loaded with the flush flag). Nothing.
    virtual void flushChangedTextures() {}

    // ---------------------------------------------------------------- OpenGL
    // Whether the renderer's OpenGL contexts exist. False: deletions run in the current context.
    virtual bool rendererHasGLContexts() { return false; }
    // Makes the renderer's first shared context current; true when it did. False.
    virtual bool makeRendererContextCurrent() { return false; }

    // ---------------------------------------------------------------- thumbnails
    // Writes a picture's thumbnail lines ("ThumbnailSize", then its data under "JPEGThumbnail" or,
    // with binary, "JPEGBinaryThumbnail"). 0, or -1 when nothing was written: -1 without a
    // thumbnail codec, so that pictures are left out of the text rather than written unreadable.
    virtual int writeThumbnail(CommandIO& io, const platform::Bitmap& picture, bool binary);
    // Reads a thumbnail's data (its kind line already read) into the picture, which has the size
    // of its "ThumbnailSize" line. 0, or non-zero when it was not read. Without a codec the
    // counted data is passed over (so the lines after it read as they should) and the answer is
    // -1.
    virtual int readThumbnail(CommandIO& io, platform::Bitmap& picture, bool binary);
    // The picture of an image file at the size (a 24-bit thumbnail). False when it cannot be
    // made: none without the toolkit.
    virtual bool loadPictureFromImageFile(const char* /*path*/, int /*width*/, int /*height*/,
                                          platform::Bitmap& /*picture*/) {
        return false;
    }

    // ---------------------------------------------------------------- dialogs
    // The colour chooser over the owner (null: none), starting at the 8-bit colour; true with the
    // chosen 8-bit colour when the user accepted. False: cancelled.
    virtual bool chooseColor(vqWindow* /*owner*/, const uint8_t /*initial*/[3],
                             uint8_t /*chosen*/[3]) {
        return false;
    }
    // The image chooser over the owner with the title and line prefix, starting at the path; true
    // with the chosen path when the user chose one. False: cancelled.
    virtual bool chooseImageFile(vqWindow* /*owner*/, const char* /*title*/,
                                 const char* /*prefix*/, const char* /*start*/, AString& /*chosen*/) {
        return false;
    }
    // The modal movie timing dialog ("Movie Options") of the map at the document's frame rate.
    // Nothing.
    virtual void openMovieOptions(vqWindow* /*owner*/, ImageMap& /*map*/) {}
    // The generated shader settings dialog over the request's entries, run modally
    // (materials/shader_param.h); on OK the entries hold the controls' values. True when closed
    // with OK; false: cancelled, or no dialog without the toolkit.
    virtual bool runShaderDialog(const ShaderDialogRequest& /*request*/) { return false; }

    // ---------------------------------------------------------------- shading
    // The lights of the scene that are visible with all their ancestors, in list order. None.
    virtual int shadingLightCount(Scene* /*scene*/) { return 0; }
    virtual const ShadingLight* shadingLight(Scene* /*scene*/, int /*index*/) { return nullptr; }
    // The "MaxShadowBounces" and "ReflectivityBlendingStyle" preferences: 2 and 6 (Add).
    virtual int maxShadowBounces() { return 2; }
    virtual int reflectivityBlendingStyle() { return 6; }
    // Draft OpenGL shaders are in use (the preference with the shader support). False.
    virtual bool draftGLShaders() { return false; }
    // Casts the ray into the scene up to the distance (0: no limit), filling its hit fields; true
    // on a hit. The caster refuses rays deeper than the renderer's bounce limit. No hit.
    virtual bool castRay(TracedRay& /*ray*/, Scene* /*scene*/, double /*maxDistance*/) {
        return false;
    }
    // Reports progress (none) to the render in progress; true when the user cancelled. False.
    virtual bool pollCancelled() { return false; }

    // ---------------------------------------------------------------- movies
    // Opens the file as a movie when it is one (and not a still picture). Null: no movie layer,
    // every file is "not a movie".
    virtual std::unique_ptr<MovieSource> openMovie(const char* /*path*/) { return nullptr; }
};

// A movie opened by the movie layer: its frame size, length and frames as 32-bit pixels.
class MovieSource {
  public:
    virtual ~MovieSource() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Time units per second, and the length of the first video track in those units.
    virtual int32_t timeScale() const = 0;
    virtual int64_t durationUnits() const = 0;
    // True when the movie has a video sample after time 0.
    virtual bool hasMoreThanOneFrame() const = 0;
    // Draws the frame at the time (in the movie's units) into width x height pixels of four
    // bytes A, R, G, B, rows from the top. False when the frame cannot be had.
    virtual bool drawFrame(int64_t timeUnits, uint8_t* argbPixels) = 0;
};
