// The image-sequence output of a render to file (the movie output: render_movie_output.cpp).

#include "document/render_output.h"

#include "core/a_path.h"
#include "core/file_kind.h"
#include "document/render_to_file.h"
#include "materials/image_file_codec.h"
#include "materials/raster_image.h"

int writeRenderedImage(const RasterImage& image, const char* path, int kind,
                       const float (&background)[4]) {
    if (fileKindHasAlpha(kind)) {
        RasterImage straight(image, RasterImage::kFloatRGBA);
        straight.unpremultiplyAlpha();
        return writeImageFile(straight, path, true, 100);
    }
    const float opaque[4] = {background[0], background[1], background[2], 1.0f};
    const std::unique_ptr<RasterImage> flat = image.flattenOver(opaque, false);
    return writeImageFile(*flat, path, false, 100);
}

namespace {

class ImageSequenceOutput : public RenderOutput {
  public:
    ImageSequenceOutput(const char* outputPath, int batch, int kind, const float (&background)[4])
        : outputPath_(outputPath),
          batch_(batch),
          kind_(kind),
          background_{background[0], background[1], background[2], 1.0f} {}

    std::string displayName(int frame) const override {
        return sequenceDisplayName(outputPath_.c_str(), batch_, frame, kind_);
    }
    bool keepsAlpha() const override { return true; }
    bool failureEndsRender() const override { return false; }
    int finish() override { return 0; }

    int writeFrame(const RasterImage& image, int frame) override {
        lastPath_ = sequenceFramePath(outputPath_.c_str(), batch_, frame, kind_);
        return writeRenderedImage(image, lastPath_.c_str(), kind_, background_);
    }

    // The sequence's name: the last frame written with "####" for its number. Before any frame
    // the name its frames would have had, so a render of no frames still leaves its log.
    std::string logName() const override {
        const std::string last = lastPath_.empty()
                                     ? sequenceFramePath(outputPath_.c_str(), batch_, 0, kind_)
                                     : lastPath_;
        APath name(last.c_str());
        name.overwriteBeforeExtension("####");
        return name.c_str();
    }

  private:
    std::string outputPath_;
    int batch_;
    int kind_;
    float background_[4];
    std::string lastPath_;
};

}  // namespace

std::unique_ptr<RenderOutput> makeImageSequenceOutput(const char* outputPath, int batch, int kind,
                                                      const float (&background)[4]) {
    return std::make_unique<ImageSequenceOutput>(outputPath, batch, kind, background);
}
