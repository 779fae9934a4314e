// The movie output of a render to file: the frames go into "<target>@" beside the movie's name
// through the platform's movie writer, and the finished movie is renamed over the target in one
// step. A movie that fails leaves the target as it was (no file, or the one before).

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/a_path.h"
#include "core/user_messages.h"
#include "document/project_file.h"
#include "document/render_output.h"
#include "document/render_to_file.h"
#include "materials/pixel_compositing.h"
#include "materials/raster_image.h"
#include "platform/movie/movie_writer.h"

namespace {

using platform::movie::CompressionSettings;

std::string format(const char* pattern, const std::string& a, const std::string& b = {}) {
    char text[APath::kBufferSize + 512];
    std::snprintf(text, sizeof text, pattern, a.c_str(), b.c_str());
    return text;
}

// Whether the target can be written, without leaving a file there when there was none.
bool targetWritable(const std::string& target) {
    const bool existed = access(target.c_str(), F_OK) == 0;
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    ::close(fd);
    if (!existed) ::unlink(target.c_str());
    return true;
}

class MovieOutput : public RenderOutput {
  public:
    MovieOutput(std::string target, const CompressionSettings& settings)
        : target_(std::move(target)), temporary_(target_ + "@"), settings_(settings) {}
    ~MovieOutput() override {
        // A movie not put in place (a failed frame): its temporary file goes.
        if (!finished_) ::unlink(temporary_.c_str());
    }

    int open(int width, int height) {
        if (writer_.open(temporary_, width, height, settings_) == 0) return 0;
        ::unlink(temporary_.c_str());
        showMessage(format("\rUnable to write to temporary file:\r  %s\r\rPlease try again.",
                           temporary_)
                        .c_str());
        return -1;
    }

    std::string displayName(int /*frame*/) const override {
        return fileNameOfPath(target_.c_str()).c_str();
    }
    bool keepsAlpha() const override { return settings_.depth == 32; }
    bool failureEndsRender() const override { return true; }
    std::string logName() const override { return target_; }

    // The render's pixels are multiplied by alpha; the writer takes straight alpha.
    int writeFrame(const RasterImage& image, int /*frame*/) override {
        const int width = image.getWidth();
        const int height = image.getHeight();
        rgba_.resize(size_t(width) * height * 4);
        row_.resize(size_t(width) * 4);
        for (int y = 0; y < height; ++y) {
            image.readRow(y, row_.data());
            uint8_t* out = &rgba_[size_t(y) * width * 4];
            for (int x = 0; x < width; ++x) {
                const float* p = &row_[size_t(x) * 4];
                const float a = p[3];
                const float scale = a > 0.0f && a < 1.0f ? 1.0f / a : 1.0f;
                for (int c = 0; c < 3; ++c)
                    out[x * 4 + c] = displayByte(p[c] * scale);
                out[x * 4 + 3] = displayByte(a);
            }
        }
        if (writer_.addFrame(rgba_.data(), size_t(width) * 4) == 0) return 0;
        return failed();
    }

    int finish() override {
        if (writer_.finish() != 0) return failed();
        if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
            showMessage(format("\rUnable to write to:\r  %s\r\rPlease try again.",
                               fileNameOfPath(target_.c_str()).c_str())
                            .c_str());
            return -1;
        }
        finished_ = true;
        return 0;
    }

  private:
    // A write that failed (a full disk shows here): the movie is abandoned and the user told why.
    int failed() {
        showMessage(format("\rUnable to write the movie:\r  %s\r\r%s", target_, writer_.error())
                        .c_str());
        return -1;
    }

    std::string target_;
    std::string temporary_;
    CompressionSettings settings_;
    platform::movie::MovieWriter writer_;
    std::vector<uint8_t> rgba_;
    std::vector<float> row_;
    bool finished_ = false;
};

}  // namespace

std::unique_ptr<RenderOutput> makeMovieOutput(const char* outputPath, int batch, int width,
                                              int height, const uint8_t* settings,
                                              int settingsSize, int& result) {
    result = -1;
    if (!platform::movie::available()) {
        showMessage("\rQuickTime is not installed on this computer. Unable to proceed.");
        return nullptr;
    }
    // Settings that are missing or not ours give the writer's defaults.
    CompressionSettings chosen;
    if (settings && settingsSize > 0) {
        const auto read = CompressionSettings::fromBytes(settings, size_t(settingsSize));
        if (read && read->isValid()) chosen = *read;
    }
    const std::string target = movieTargetPath(outputPath, batch);
    if (!targetWritable(target)) {
        showMessage(format("\rUnable to write to:\r  %s\r\rPlease try again.",
                           fileNameOfPath(target.c_str()).c_str())
                        .c_str());
        return nullptr;
    }
    auto movie = std::make_unique<MovieOutput>(target, chosen);
    if (movie->open(width, height) != 0) return nullptr;
    result = 0;
    return movie;
}
