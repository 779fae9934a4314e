#pragma once
// Writing one QuickTime movie (.mov) frame by frame with FFmpeg's libraries: the frames are
// converted from RGBA to the codec's pixel format, compressed and stored in a single video track
// whose time scale follows the settings' frame rate, each frame lasting 100 time units.
//
// The writer writes wherever it is told; a caller that must never leave a half-written movie
// under its final name writes to a temporary name and renames after finish().
//
// A movie with no frames finishes into a valid movie file with an empty video track. Odd frame
// sizes are kept as they are (the encoders pad their blocks inside): every codec takes any size
// from 1 x 1 up, except ProRes 422, whose frames must be at least 2 pixels wide (open() refuses
// narrower ones).

#include "platform/movie/compression_settings.h"
#include "platform/movie/movie_availability.h"

#include <memory>
#include <string>

struct AVCodec;

namespace platform::movie {

class MovieWriter {  // one movie; not copyable
  public:
    MovieWriter();
    ~MovieWriter();  // an unfinished movie is abandoned: its file closed, not renamed
    MovieWriter(const MovieWriter&) = delete;
    MovieWriter& operator=(const MovieWriter&) = delete;

    // Opens the file (any path; the caller writes to a temporary name and renames). 0, or -1 with error().
    int open(const std::string& path, int width, int height, const CompressionSettings& settings);
    // One frame: 8-bit RGBA (straight alpha), `stride` bytes per row, top row first. 0 or -1.
    int addFrame(const uint8_t* rgba, size_t stride);
    // Flushes the encoder and writes the container's index. 0 or -1 (a full disk shows here).
    int finish();
    int frameCount() const;
    const std::string& error() const;

  private:
    struct Session;
    struct Encoding;
    static Encoding encodingFor(uint32_t code, int depth);
    int fail(const std::string& what, int code);
    int fail(const std::string& what);
    int startEncoder(const CompressionSettings& settings, const AVCodec& encoder, const Encoding& encoding);
    int startTrack(const CompressionSettings& settings);
    int startConversion(const Encoding& encoding);
    int writeHeader(bool empty);
    int writePackets();
    void close();

    std::unique_ptr<Session> session_;
    int frameCount_ = 0;
    std::string error_;
};

}  // namespace platform::movie
