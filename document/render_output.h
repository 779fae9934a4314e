#pragma once
// Where a render to file puts its frames: a movie (written beside its name as "<name>@", put in
// place when finished) or an image sequence (one file per frame, each written beside its name and
// renamed into place by the image writer). Either way a failed write leaves no half-written file
// under a final name.

#include <cstdint>
#include <memory>
#include <string>

class RasterImage;

class RenderOutput {
  public:
    virtual ~RenderOutput() = default;
    // The name the render window shows for the frame (-1: before the first frame).
    virtual std::string displayName(int frame) const = 0;
    // Whether the frames keep their alpha (a movie of depth 32; a sequence always, its kinds
    // without alpha flatten each frame themselves).
    virtual bool keepsAlpha() const = 0;
    // Writes one frame (top row first, colours multiplied by alpha): 0, or the failure's code.
    virtual int writeFrame(const RasterImage& image, int frame) = 0;
    // True when a failed frame ends the render at once (a movie), false when the render goes on
    // (a sequence: its last frame's result is the render's).
    virtual bool failureEndsRender() const = 0;
    // After the last frame (also after a stop): a movie finished and put in place. 0, or -1
    // with the message shown.
    virtual int finish() = 0;
    // The output as the render log names it: the movie, or the sequence as "name_####.ext"
    // (the name its frames have, or would have had when none was written).
    virtual std::string logName() const = 0;
};

// Writes one rendered picture (top row first, colours multiplied by alpha, as the renderers make
// them) to the path in the file kind: kinds that keep alpha (core/file_kind.h) get the picture with
// its colours divided by alpha again, as their readers expect straight colour beside alpha; the
// other kinds get it flattened over the background colour (R, G, B), without alpha. The image
// writer puts the file in place whole or not at all. 0, or -1 (imageFileError tells why).
int writeRenderedImage(const RasterImage& image, const char* path, int kind,
                       const float (&background)[4]);

// An image sequence of the kind (core/file_kind.h) under the output path; frames of kinds
// without alpha are flattened over the background colour (R, G, B).
std::unique_ptr<RenderOutput> makeImageSequenceOutput(const char* outputPath, int batch, int kind,
                                                      const float (&background)[4]);

// A movie under the output path for the batch (movieTargetPath), of frames width x height, with
// the stored compression settings (none or unreadable: the writer's defaults). Null with
// `result` -1 after the message when the movie cannot be written (no movie support, the target
// or the temporary file not writable).
std::unique_ptr<RenderOutput> makeMovieOutput(const char* outputPath, int batch, int width,
                                              int height, const uint8_t* settings,
                                              int settingsSize, int& result);
