#include "core/strings_io.h"

#include <cstring>

namespace {

const uint8_t kLineEnd = '\n';

}  // namespace

StringsIO::StringsIO(CommandEnabler* root, bool presetMode) : CommandIO(root, presetMode) {}

StringsIO::~StringsIO() {
    finishOutput();
}

const char* StringsIO::lineAt(int i, int* length) const {
    const char* text = nullptr;
    if (lines_) {
        text = lines_[i];
        if (text) *length = int(std::strlen(text));
    } else if (strings_ && i < strings_->count()) {
        text = (*strings_)[i].c_str();
        *length = (*strings_)[i].length();
    }
    return text;
}

// Makes the window the rest of line `index` from an offset on (the line end when the offset is
// the line's length).
void StringsIO::showLine(int index, int64_t offsetInLine) {
    lineIndex_ = index;
    int length = 0;
    const char* text = lineAt(index, &length);
    if (!text) {
        setWindow(nullptr, nullptr, lineStartPosition_);
        return;
    }
    if (offsetInLine < length) {
        atLineEnd_ = false;
        const auto* bytes = reinterpret_cast<const uint8_t*>(text);
        setWindow(bytes + offsetInLine, bytes + length, lineStartPosition_ + offsetInLine);
    } else {
        atLineEnd_ = true;
        setWindow(&kLineEnd, &kLineEnd + 1, lineStartPosition_ + length);
    }
}

int StringsIO::attachInputLines(const char* const* lines) {
    if (!lines || !lines[0]) return -1;
    startInput(lines, nullptr);
    return 0;
}

int StringsIO::attachInputStrings(const AStringArray* lines) {
    if (!lines || lines->count() == 0) return -1;
    startInput(nullptr, lines);
    return 0;
}

void StringsIO::startInput(const char* const* lines, const AStringArray* strings) {
    lines_ = lines;
    strings_ = strings;
    lineStartPosition_ = 0;
    showLine(0, 0);
    resetInputState();
}

bool StringsIO::loadWindow() {
    if (!lines_ && !strings_) return false;
    int length = 0;
    if (!lineAt(lineIndex_, &length)) return false;
    if (!atLineEnd_) {
        showLine(lineIndex_, length);  // the line end after the line
        return true;
    }
    // Past the line end: the next non-empty line, or the line end of an empty one.
    lineStartPosition_ += length + 1;
    showLine(lineIndex_ + 1, 0);
    return windowLength() > 0;
}

bool StringsIO::rewindInput(int64_t position) {
    if ((!lines_ && !strings_) || position < 0) return false;
    int index = lineIndex_;
    while (position < lineStartPosition_ && index > 0) {
        --index;
        int length = 0;
        lineAt(index, &length);
        lineStartPosition_ -= length + 1;
    }
    if (position < lineStartPosition_) return false;
    showLine(index, position - lineStartPosition_);
    return true;
}

void StringsIO::attachOutputLines(AStringArray* out) {
    finishOutput();
    output_ = out;
}

void StringsIO::finishOutput() {
    if (output_ && !pending_.isEmpty()) {
        output_->append(pending_);
        pending_ = "";
    }
}

int StringsIO::writeRaw(const char* text, int n) {
    if (!output_) return -1;
    const char* end = text + n;
    while (text < end) {
        const void* nl = std::memchr(text, '\n', size_t(end - text));
        if (!nl) {
            pending_.append(text, int(end - text));
            break;
        }
        const char* lineEnd = static_cast<const char*>(nl);
        pending_.append(text, int(lineEnd - text));
        output_->append(pending_);
        pending_ = "";
        text = lineEnd + 1;
    }
    return 0;
}

int StringsIO::writeBytes(const void* /*bytes*/, int /*n*/) {
    return -1;
}

int StringsIO::readBytes(void* /*buf*/, int /*n*/) {
    return -1;
}
