#include "text/postscript_tokens.h"

#include <climits>

namespace tolbrent {

namespace {

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

// Digits of the base from `i` on, held at `limit`; `i` ends after the last digit.
long digitsValue(std::string_view token, size_t& i, int base, long limit) {
    long value = 0;
    for (; i < token.size() && digitValue(token[i]) < base; ++i) {
        value = value * base + digitValue(token[i]);
        if (value > limit) value = limit;
    }
    return value;
}

}  // namespace

bool PostScriptTokens::next(std::string_view& token) {
    for (;;) {
        while (p_ < end_ && isBlank(*p_))
            ++p_;
        if (p_ >= end_ || *p_ != '%') break;
        while (p_ < end_ && *p_ != '\r' && *p_ != '\n')
            ++p_;
    }
    const uint8_t* start = p_;
    if (p_ < end_) {
        const uint8_t c = *p_++;
        if (c == '(') {
            int depth = 1;
            while (p_ < end_ && depth > 0) {
                const uint8_t s = *p_++;
                if (s == '\\' && p_ < end_) {
                    ++p_;
                } else if (s == '(') {
                    ++depth;
                } else if (s == ')') {
                    --depth;
                }
            }
        } else if (c == '<' || c == '>') {
            if (p_ < end_ && *p_ == c) {
                ++p_;  // "<<" or ">>"
            } else if (c == '<') {
                while (p_ < end_ && *p_ != '>')
                    ++p_;
                if (p_ < end_) ++p_;
            }
        } else if (c == '[' || c == ']' || c == '{' || c == '}' || c == ')') {
            // stands alone
        } else {
            if (c == '/' && p_ < end_ && *p_ == '/') ++p_;  // an immediately evaluated name
            while (p_ < end_ && !isBlank(*p_) && !isDelimiter(*p_))
                ++p_;
        }
    }
    token = std::string_view(reinterpret_cast<const char*>(start), size_t(p_ - start));
    return !token.empty();
}

bool PostScriptTokens::takeBytes(size_t n, const uint8_t*& out) {
    if (p_ >= end_) return false;
    ++p_;
    if (size_t(end_ - p_) < n) return false;
    out = p_;
    p_ += n;
    return true;
}

int postScriptInteger(std::string_view token) {
    size_t i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == '-' || token[i] == '+')) negative = token[i++] == '-';
    const long limit = negative ? -long(INT_MIN) : long(INT_MAX);
    long value = digitsValue(token, i, 10, limit);
    if (i < token.size() && token[i] == '#' && !negative && value >= 2 && value <= 36) {
        ++i;
        value = digitsValue(token, i, int(value), limit);
    }
    return int(negative ? -value : value);
}

}  // namespace tolbrent
