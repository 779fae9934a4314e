#pragma once
// ImageMap: what a texture refers to (member type 6). It names an image file, maps texture space
// onto the picture through a domain (the part of texture space the picture covers), and says how
// scene time maps to movie time. The image shader holds a map by name and samples it; the image
// cache loads the file's picture and asks the map for the movie time.
//
// Block "ImageMap": "name", "imageFile" with the file's member name (only while it names a
// member), "startTime", "holdFirstFrame", "holdLastFrame", "loop"; older files may also hold
// "domain" (umin, vmin, umax, vmax), "translate", "rotate" and "scale", which are read and never
// written. After "end" a reference that names no member is emptied.

#include <memory>

#include "core/matrix4.h"
#include "core/name_ref.h"
#include "core/scene_member.h"
#include "core/transform.h"

class ImageFile;

namespace platform {
class Bitmap;
}
class RasterImage;

class ImageMap : public SceneMember {
  public:
    static constexpr const char* kClassName = "ImageMap";
    static constexpr const char* kUnnamed = "unnamed";
    // Time codes: the time of the frame already loaded, and the middle of the movie.
    static constexpr double kTimeLoadedFrame = -10.0;
    static constexpr double kTimeMiddle = -2.0;

    // A new member: the reference "unnamed", domain (0, 1, 0, 1), movie timing start 0, hold the
    // first frame, loop.
    ImageMap(Scene* scene, const char* name);
    // A copy in the same scene under the name: every field, the reference shared.
    ImageMap(Scene* scene, const char* name, const ImageMap& source);
    // A copy into a scene under the copy mode, the image file bound in the target scene.
    ImageMap(Scene* scene, const ImageMap& source, int copyMode);
    ~ImageMap() override = default;

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override { return classCommandTable<ImageMap>(); }
    const char* getClassName() override { return kClassName; }
    // Marks the map and its image file.
    void markInUse() override;

    // ---------------------------------------------------------------- the image file
    // The member the reference names, or null.
    ImageFile* getImageFile() const;
    // The image file's path, or null without one.
    const char* getImagePath() const;
    // The reference names the name in the scene's table (entered when absent); null empties it.
    void setImageFile(const char* name);
    const NameRef& getImageFileRef() const { return imageFile_; }
    // Points the map at a path: a still picture shares the scene's image file of that path when
    // there is one; otherwise (and always for a movie) a new image file "ImageFile" made unique.
    void setImagePath(const char* path);
    platform::Bitmap* getThumbnail() const;
    void setThumbnail(std::unique_ptr<platform::Bitmap> picture);

    // ---------------------------------------------------------------- copies
    // Domain, scales and transform from the other; also its movie timing; and its image file, a
    // member of this scene of that name (taking the other's settings) or a copy made here.
    void updateFrom(const ImageMap& other);
    // Domain, scales and transform from the other, and its image file: the member of that name
    // in this scene, or a copy made here.
    void bindLike(const ImageMap& other);

    // ---------------------------------------------------------------- time
    // The movie time of a scene time (see the .cpp); the time itself without an image file or a
    // cache entry. -1 means no frame.
    double getMovieTime(double time) const;

    // ---------------------------------------------------------------- sampling
    // 0 and 0, then the image cache's size of the picture at the scene time.
    void getImageSize(int& width, int& height, bool allowMissing);
    // The picture at the scene time (loaded when needed), or null.
    RasterImage* getImage();
    // The filtered colour over the footprint through the picture's sampler, the domain applied:
    // 0 with found set, or -1 with (0, 0, 0, 1) without a picture.
    int sampleFootprint(double ua, double va, double ub, double vb, double time, bool& found,
                        float rgba[4]);
    // One channel of it (TextureSampler::selectChannel); 1 and -1 when the sample failed.
    int sampleFootprintChannel(double ua, double va, double ub, double vb, int channel,
                               double time, bool& found, float& out);
    // The picture's pixel at (u, v) in the unit square, without the domain; -1 outside (found
    // clear). Without a loaded picture, sampleFootprint over the point.
    int samplePoint(double u, double v, double time, bool& found, float rgba[4]);
    int samplePointChannel(double u, double v, int channel, double time, bool& found, float& out);

    // ---------------------------------------------------------------- settings
    // umin, umax, vmin, vmax.
    const double* getDomain() const { return domain_; }
    // Sets the domain and recomputes the scales.
    void setDomain(double umin, double umax, double vmin, double vmax);
    double getUScale() const { return uScale_; }
    double getVScale() const { return vScale_; }
    const Transform& getTransform() const { return transform_; }
    bool getPremultiply() const { return premultiply_; }
    void setPremultiply(bool on) { premultiply_ = on; }
    double getStartTime() const { return startTime_; }
    void setStartTime(double t) { startTime_ = t; }
    bool getHoldFirstFrame() const { return holdFirstFrame_; }
    void setHoldFirstFrame(bool on) { holdFirstFrame_ = on; }
    bool getHoldLastFrame() const { return holdLastFrame_; }
    void setHoldLastFrame(bool on) { holdLastFrame_ = on; }
    bool getLoop() const { return loop_; }
    void setLoop(bool on) { loop_ = on; }

  private:
    void registerCommands();
    void copySettings(const ImageMap& source);
    void copyPlacement(const ImageMap& source);

    static int readImageFile(CommandIO& io, ImageMap& map);
    static int writeImageFile(CommandIO& io, ImageMap& map, const char* keyword);
    static int readDomain(CommandIO& io, ImageMap& map);
    // "translate", "rotate" and "scale" of older files: three numbers into the transform.
    template <void (Transform::*Set)(const Vector3&)>
    static int readPlacement(CommandIO& io, ImageMap& map);
    static int readEnd(CommandIO& io, ImageMap& map);

    NameRef imageFile_;
    double domain_[4] = {0.0, 1.0, 0.0, 1.0};
    double uScale_ = 1.0;
    double vScale_ = 1.0;
    Transform transform_{"trs", "xyz"};
    Matrix4 matrix_;
    bool premultiply_ = false;
    double startTime_ = 0.0;
    bool holdFirstFrame_ = true;
    bool holdLastFrame_ = false;
    bool loop_ = true;
};

// The scene's image maps in order.
int getImageMapCount(const Scene& scene);
ImageMap* getImageMap(const Scene& scene, int index);
// The scene's image map whose image file has the path, or null.
ImageMap* findImageMapByFile(const Scene& scene, const char* path);
