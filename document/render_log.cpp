#include "document/render_log.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/a_path.h"
#include "core/user_messages.h"
#include "platform/temp_file.h"
#include "platform/write_all.h"

std::string formatDuration(uint32_t milliseconds) {
    if (milliseconds == 0) return {};
    const unsigned long total = milliseconds / 1000;
    const int hours = int(total / 3600);
    const int minutes = int(total % 3600 / 60);
    const int seconds = int(total % 60);
    char text[128];
    if (hours > 0) {
        std::snprintf(text, sizeof text, "%d hours, %d minutes, %d seconds (%lu seconds)", hours,
                      minutes, seconds, total);
    } else if (minutes > 0) {
        std::snprintf(text, sizeof text, "%d minutes, %d seconds (%lu seconds)", minutes, seconds,
                      total);
    } else if (seconds > 5) {
        std::snprintf(text, sizeof text, "%d seconds", seconds);
    } else {
        std::snprintf(text, sizeof text, "%d.%03d seconds", seconds, int(milliseconds % 1000));
    }
    return text;
}

RenderStatistics computeRenderStatistics(const std::vector<double>& frames,
                                         const std::vector<uint32_t>& times) {
    RenderStatistics s;
    const size_t count = std::min(frames.size(), times.size());
    if (count == 0) return s;
    s.fastestTime = s.slowestTime = times[0];
    s.fastestFrame = s.slowestFrame = int(frames[0]);
    uint32_t sum = 0;  // wraps as the stored 32-bit sum does
    for (size_t i = 0; i < count; ++i) {
        sum += times[i];
        if (times[i] < s.fastestTime) {
            s.fastestTime = times[i];
            s.fastestFrame = int(frames[i]);
        }
        if (times[i] > s.slowestTime) {
            s.slowestTime = times[i];
            s.slowestFrame = int(frames[i]);
        }
    }
    s.averageTime = sum / uint32_t(count);
    return s;
}

namespace {

void appendFormatted(std::string& out, const char* format, const char* text) {
    char line[64];
    const int length = std::snprintf(line, sizeof line, format, text);
    // Output names and durations may be longer than the buffer: build those lines in full.
    if (length >= int(sizeof line)) {
        std::string big(size_t(length) + 1, '\0');
        std::snprintf(big.data(), big.size(), format, text);
        big.pop_back();
        out += big;
        return;
    }
    out.append(line, size_t(length));
}

void appendFrameLine(std::string& out, const char* label, int frame, uint32_t time) {
    char line[256];
    std::snprintf(line, sizeof line, "* %s: %d %s\n\n", label, frame,
                  formatDuration(time).c_str());
    out += line;
}

}  // namespace

std::string renderLogText(const char* outputName, uint32_t elapsedMs, const RenderedFrames& done) {
    std::string out;
    appendFormatted(out, "*** Output File: %s\n\n", outputName);
    appendFormatted(out, "** Total Render Time: %s\n\n", formatDuration(elapsedMs).c_str());
    if (!done.times.empty()) {
        const RenderStatistics s = computeRenderStatistics(done.frames, done.times);
        appendFrameLine(out, "Fastest Frame", s.fastestFrame, s.fastestTime);
        appendFrameLine(out, "Slowest Frame", s.slowestFrame, s.slowestTime);
        appendFormatted(out, "* Per Frame Average: %s\n\n", formatDuration(s.averageTime).c_str());
    }
    for (size_t i = 0; i < done.frames.size() && i < done.times.size(); ++i) {
        char line[256];
        std::snprintf(line, sizeof line, "Frame %g - %s\n", done.frames[i],
                      formatDuration(done.times[i]).c_str());
        out += line;
    }
    return out;
}

std::string renderLogPath(const char* outputName) {
    APath path(outputName);
    path.setExtension("log");  // leaves names of four characters or fewer as they are
    std::string log = path.c_str();
    // A short name, or an output already named "x.log", would make the log replace the output.
    if (log == outputName) log += ".log";
    return log;
}

std::string toPascalString(const char* text) {
    const size_t length = std::min<size_t>(std::strlen(text), 255);
    std::string counted(1, char(uint8_t(length)));
    counted.append(text, length);
    return counted;
}

int writeRenderLog(const char* outputName, uint32_t elapsedMs, const RenderedFrames& done) {
    const std::string text = renderLogText(outputName, elapsedMs, done);
    const std::string path = renderLogPath(outputName);
    platform::TempFile file = platform::TempFile::beside(path, ".render-log-");
    if (file.isValid() && platform::writeAll(file.fd(), text.data(), text.size()) &&
        file.replace(path) == 0) {
        return 0;
    }
    showMessage((std::string("Error writing render log:\r") + outputName).c_str());
    return -1;
}
