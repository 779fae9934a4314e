// The image-sequence output of a render to file (the movie output: render_movie_output.cpp).

#include "document/render_output.h"

#include "core/a_path.h"
#include "core/file_kind.h"
#include "document/render_to_file.h"
#include "materials/image_file_codec.h"
#include "materials/raster_image.h"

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

    // Kinds that keep alpha store straight colour beside it (PNG, TIFF and Targa readers all
    // take it so), and the render's colours are multiplied by alpha: they get a copy with the
    // colours divided by alpha again, as a movie's frames do. The other kinds get a copy
    // flattened over the project's background colour. The writer puts each file in place whole
    // or not at all.
    int writeFrame(const RasterImage& image, int frame) override {
        lastPath_ = sequenceFramePath(outputPath_.c_str(), batch_, frame, kind_);
        if (fileKindHasAlpha(kind_)) {
            RasterImage straight(image, RasterImage::kFloatRGBA);
            straight.unpremultiplyAlpha();
            return writeImageFile(straight, lastPath_.c_str(), true, 100);
        }
        const std::unique_ptr<RasterImage> flat = image.flattenOver(background_, false);
        return writeImageFile(*flat, lastPath_.c_str(), false, 100);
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
