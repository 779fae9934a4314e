#pragma once
// Frames and files for the movie tests: small RGBA frames that differ from frame to frame
// (smooth enough that lossy codecs keep them close), a comparison within a tolerance, and the
// file-level checks made with the ffprobe program, independently of our reader.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace movie_test_frames {

// Frame `index` of a test animation (frames up to 64 x 48): gradients that shift with the index,
// a partly transparent alpha ramp, row padding beyond the pixels when `stride` asks for it (filled with junk that
// must not reach the movie).
inline std::vector<uint8_t> frame(int width, int height, int index, size_t stride = 0) {
    if (stride == 0) stride = size_t(width) * 4;
    std::vector<uint8_t> rgba(stride * size_t(height), 0xA5);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgba[size_t(y) * stride + size_t(x) * 4];
            p[0] = uint8_t(std::min(40 + x * 2 + index * 8, 255));
            p[1] = uint8_t(std::min(30 + y * 3 + index * 5, 255));
            p[2] = uint8_t(std::max(220 - x - y - index * 4, 0));
            p[3] = uint8_t(std::max(255 - x - y - index * 3, 0));
        }
    }
    return rgba;
}

// The frame as a movie without alpha keeps it: opaque.
inline std::vector<uint8_t> opaque(std::vector<uint8_t> rgba) {
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return rgba;
}

struct Difference {
    int largest = 0;
    double mean = 0;
};

inline Difference difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    Difference d;
    if (a.size() != b.size() || a.empty()) return {256, 256};
    long total = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const int delta = std::abs(int(a[i]) - int(b[i]));
        total += delta;
        if (delta > d.largest) d.largest = delta;
    }
    d.mean = double(total) / double(a.size());
    return d;
}

// ffprobe's view of a movie's video stream (key=value lines of its default writer), with the
// frames counted by decoding them; empty when ffprobe is missing or fails.
inline std::map<std::string, std::string> probe(const std::string& path) {
    std::map<std::string, std::string> fields;
    const std::string command =
        "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
        "stream=codec_tag_string,width,height,r_frame_rate,avg_frame_rate,duration,nb_frames,"
        "nb_read_frames -of default=noprint_wrappers=1 '" + path + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return fields;
    std::array<char, 256> line{};
    while (fgets(line.data(), int(line.size()), pipe) != nullptr) {
        std::string text(line.data());
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        const size_t equals = text.find('=');
        if (equals != std::string::npos) fields[text.substr(0, equals)] = text.substr(equals + 1);
    }
    if (pclose(pipe) != 0) fields.clear();
    return fields;
}

// Looked for once per test program: each look starts the program.
inline bool haveProbe() {
    static const bool found = std::system("ffprobe -version >/dev/null 2>&1") == 0;
    return found;
}

}  // namespace movie_test_frames
