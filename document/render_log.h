#pragma once
// The render log of a render to file, and the duration texts shown in the render window's title.
//
// A log names the output (the movie, or the image sequence as "name_####.ext"), the batch's total
// time, the fastest, slowest and average frame when frames were rendered, then one line per
// frame in render order. It lives beside the output: the output name with its extension replaced
// by "log".

#include <cstdint>
#include <string>
#include <vector>

// A duration in milliseconds as the program shows it: "" for 0; "H hours, M minutes, S seconds
// (T seconds)" from one hour; "M minutes, S seconds (T seconds)" from one minute; "S seconds"
// above 5 seconds; else "S.mmm seconds". T is the whole duration in seconds.
std::string formatDuration(uint32_t milliseconds);

// The fastest and slowest frames (the first with the strictly smallest and strictly largest time,
// frame numbers truncated) and the average time (the 32-bit sum over the count, truncated).
struct RenderStatistics {
    uint32_t fastestTime = 0;
    int fastestFrame = 0;
    uint32_t slowestTime = 0;
    int slowestFrame = 0;
    uint32_t averageTime = 0;
};
// The statistics of parallel lists of frame numbers and times; all zero for empty lists.
RenderStatistics computeRenderStatistics(const std::vector<double>& frames,
                                         const std::vector<uint32_t>& times);

// The frames of one batch: their numbers and render times in milliseconds, in render order.
struct RenderedFrames {
    std::vector<double> frames;
    std::vector<uint32_t> times;
    void add(double frame, uint32_t milliseconds) {
        frames.push_back(frame);
        times.push_back(milliseconds);
    }
};

// The log's whole text ("\n" line ends).
std::string renderLogText(const char* outputName, uint32_t elapsedMs, const RenderedFrames& done);
// The log's path: the output name with its extension (what follows a dot among the last five
// characters of a name longer than four) replaced by "log", or ".log" appended when it has none,
// when the name is four characters or fewer, or when the output is itself named "*.log".
std::string renderLogPath(const char* outputName);
// The length-prefixed copy of a text that movie file calls take: one count byte, then the
// characters, no terminator. A count byte cannot hold more: longer texts keep their first 255
// characters, so the count always matches what follows it.
std::string toPascalString(const char* text);

// Writes the log beside the output, replacing an older one in one step. 0; -1 after showing
// "Error writing render log:\r<output name>".
int writeRenderLog(const char* outputName, uint32_t elapsedMs, const RenderedFrames& done);
