#pragma once
// Reading the frames of a movie file as RGBA pixels with FFmpeg's libraries: any container and
// codec the libraries read, not only the movies MovieWriter writes. Frames are counted from 0 in
// the order they are shown; reading them in order decodes each once, reading backwards or
// skipping ahead seeks to the nearest key frame before the one asked for.

#include <memory>
#include <string>
#include <vector>

namespace platform::movie {

class MovieReader {  // used by tests now, by movie textures later
  public:
    MovieReader();
    ~MovieReader();
    MovieReader(const MovieReader&) = delete;
    MovieReader& operator=(const MovieReader&) = delete;

    int open(const std::string& path);  // 0 or -1
    int width() const;
    int height() const;
    int frameCount() const;
    double framesPerSecond() const;  // 0 when the movie has no frames or does not say
    double duration() const;         // seconds
    // Decodes frame `index` (0-based) into 8-bit RGBA, top row first. 0 or -1.
    int readFrame(int index, std::vector<uint8_t>& rgba);
    const std::string& error() const;

  private:
    struct Session;
    int fail(const std::string& what, int code);
    int fail(const std::string& what);
    int seekBefore(int index);
    int decodeNext();
    int convert(std::vector<uint8_t>& rgba);

    std::unique_ptr<Session> session_;
    std::string error_;
};

}  // namespace platform::movie
