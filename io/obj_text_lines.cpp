#include "io/obj_text_lines.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <utility>

#include "core/a_file_reader.h"
#include "core/a_path.h"

namespace {

bool endsObjLine(uint8_t c) {
    return c == '\n' || c == '\r';
}

// The text after one leading '+', which the text conversions accept and from_chars does not.
std::string_view withoutPlus(std::string_view word) {
    if (!word.empty() && word[0] == '+' && (word.size() == 1 || word[1] != '-'))
        word.remove_prefix(1);
    return word;
}

}  // namespace

ObjTextLines::ObjTextLines(const char* path)
    : reader_(std::make_unique<AFileReader>(APath(path ? path : ""))) {}

ObjTextLines::~ObjTextLines() = default;

bool ObjTextLines::isOpen() const {
    return reader_->isOpen();
}

bool ObjTextLines::readRawLine() {
    line_.clear();
    tooLong_ = false;
    bool any = false;
    for (;;) {
        int64_t length = 0;
        const uint8_t* bytes = reader_->window(&length);
        if (!bytes) return any;
        if (std::exchange(afterCr_, false) && bytes[0] == '\n') {
            reader_->skip(1);
            continue;
        }
        any = true;
        const uint8_t* end = std::find_if(bytes, bytes + length, endsObjLine);
        const size_t taken = size_t(end - bytes);
        if (!tooLong_ && line_.size() + taken <= kMaxLineBytes) {
            line_.append(reinterpret_cast<const char*>(bytes), taken);
        } else {
            tooLong_ = true;
            line_.clear();
        }
        peakLineBytes_ = std::max(peakLineBytes_, line_.capacity());
        if (end == bytes + length) {
            reader_->skip(length);
            continue;
        }
        // A CR LF pair is one line end; a lone CR or LF is one too.
        reader_->skip(int64_t(taken) + 1);
        afterCr_ = *end == '\r';
        return true;
    }
}

bool ObjTextLines::nextLine(std::vector<std::string_view>& words) {
    words.clear();
    while (readRawLine()) {
        ++lineNumber_;
        if (tooLong_) return true;
        splitWords(line_, words);
        if (!words.empty()) return true;
    }
    return false;
}

void ObjTextLines::splitWords(std::string_view line, std::vector<std::string_view>& words) {
    words.clear();
    size_t i = 0;
    const size_t n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const size_t start = i;
        while (i < n && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
}

int ObjTextLines::wordToInt(std::string_view word) {
    word = withoutPlus(word);
    long long value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error == std::errc::result_out_of_range) return word[0] == '-' ? INT_MIN : INT_MAX;
    if (error != std::errc()) return 0;
    (void)end;
    return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

double ObjTextLines::wordToDouble(std::string_view word) {
    word = withoutPlus(word);
    double value = 0.0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Beyond the double range, or so small it reads as zero.
        const bool negative = word[0] == '-';
        const char* e = static_cast<const char*>(std::memchr(word.data(), 'e', word.size()));
        if (!e) e = static_cast<const char*>(std::memchr(word.data(), 'E', word.size()));
        const bool tiny = e && e + 1 < word.data() + word.size() && e[1] == '-';
        if (tiny) return negative ? -0.0 : 0.0;
        return negative ? -HUGE_VAL : HUGE_VAL;
    }
    if (error != std::errc()) return 0.0;
    (void)end;
    return value;
}
