#include "core/a_string.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/arrays.h"
#include "core/errors.h"

namespace {
// Numbers are read from at most this many leading characters.
constexpr int kNumberPrefix = 255;

void copyNumberPrefix(const AString& s, char (&buffer)[kNumberPrefix + 1]) {
    int n = s.length() < kNumberPrefix ? s.length() : kNumberPrefix;
    std::memcpy(buffer, s.c_str(), size_t(n));
    buffer[n] = '\0';
}
}  // namespace

AString::AString(const char* text) {
    if (text) assign(text, int(std::strlen(text)));
}

AString::AString(const char* bytes, int length) {
    if (bytes && length > 0) assign(bytes, length);
}

AString::AString(int value) {
    char buffer[16];
    int n = std::snprintf(buffer, sizeof buffer, "%d", value);
    assign(buffer, n);
}

AString::AString(const AString& other) { assign(other.data_, other.length_); }

AString::AString(AString&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      length_(std::exchange(other.length_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

AString::~AString() { std::free(data_); }

AString& AString::operator=(const AString& other) {
    if (this != &other) assign(other.data_, other.length_);
    return *this;
}

AString& AString::operator=(AString&& other) noexcept {
    if (this != &other) {
        std::free(data_);
        data_ = std::exchange(other.data_, nullptr);
        length_ = std::exchange(other.length_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

AString& AString::operator=(const char* text) {
    if (!text) {
        assign(nullptr, 0);
    } else {
        assign(text, int(std::strlen(text)));
    }
    return *this;
}

bool AString::operator==(const AString& other) const {
    return length_ == other.length_ && std::memcmp(c_str(), other.c_str(), size_t(length_)) == 0;
}

bool AString::operator==(const char* text) const {
    size_t n = text ? std::strlen(text) : 0;
    return size_t(length_) == n && std::memcmp(c_str(), text ? text : "", n) == 0;
}

bool operator==(const char* text, const AString& string) { return string == text; }

AString AString::operator+(const AString& other) const {
    AString result;
    result.reserve(length_ + other.length_);
    result.append(data_, length_);
    result.append(other.data_, other.length_);
    return result;
}

AString AString::operator+(const char* text) const { return *this + AString(text); }

AString& AString::operator+=(const AString& other) {
    append(other.data_, other.length_);
    return *this;
}

AString& AString::operator+=(const char* text) {
    if (text) append(text, int(std::strlen(text)));
    return *this;
}

AString& AString::operator+=(char c) {
    append(&c, 1);
    return *this;
}

void AString::append(const char* bytes, int length) {
    if (!bytes || length <= 0) return;
    const int newLength = length_ + length;
    if (newLength + 1 > capacity_) {
        // Copy into the new block before freeing the old one: the bytes may be our own.
        const int capacity = capacityFor(newLength);
        char* block = static_cast<char*>(std::malloc(size_t(capacity)));
        if (!block) throwAllocationFailure();
        if (length_ > 0) std::memcpy(block, data_, size_t(length_));
        std::memcpy(block + length_, bytes, size_t(length));
        std::free(data_);
        data_ = block;
        capacity_ = capacity;
    } else {
        std::memmove(data_ + length_, bytes, size_t(length));
    }
    length_ = newLength;
    data_[length_] = '\0';
}

AString AString::substring(int from, int to) const {
    if (from < 0) from = 0;
    if (to >= length_) to = length_ - 1;
    if (from > to) return AString();
    return AString(data_ + from, to - from + 1);
}

int AString::indexOf(char c, int from) const {
    for (int i = from < 0 ? 0 : from; i < length_; ++i) {
        if (data_[i] == c) return i;
    }
    return -1;
}

int AString::lastIndexOf(char c) const {
    for (int i = length_ - 1; i >= 0; --i) {
        if (data_[i] == c) return i;
    }
    return -1;
}

int AString::toInt() const {
    char buffer[kNumberPrefix + 1];
    copyNumberPrefix(*this, buffer);
    return std::atoi(buffer);
}

double AString::toDouble() const {
    char buffer[kNumberPrefix + 1];
    copyNumberPrefix(*this, buffer);
    return std::atof(buffer);
}

int AString::compareNoCase(const AString& other) const {
    int n = length_ < other.length_ ? length_ : other.length_;
    for (int i = 0; i < n; ++i) {
        int a = std::tolower(static_cast<unsigned char>(data_[i]));
        int b = std::tolower(static_cast<unsigned char>(other.data_[i]));
        if (a != b) return a < b ? -1 : 1;
    }
    if (length_ == other.length_) return 0;
    return length_ < other.length_ ? -1 : 1;
}

int AString::splitAt(const char* text, AStringArray& out, const char* separators) {
    out.removeAll();
    if (!text || !*text) return 0;
    const char* start = text;
    for (const char* p = text;; ++p) {
        if (*p == '\0' || (separators && std::strchr(separators, *p))) {
            out.append(AString(start, int(p - start)));
            if (*p == '\0') break;
            start = p + 1;
        }
    }
    return out.count();
}

int AString::splitWords(const char* line, AStringArray& out) {
    out.removeAll();
    if (!line) return 0;
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
    const char* p = line;
    while (*p) {
        while (*p && isBlank(*p)) ++p;
        const char* start = p;
        while (*p && !isBlank(*p)) ++p;
        if (p > start) out.append(AString(start, int(p - start)));
    }
    return out.count();
}

int AString::capacityFor(int length) { return ((length + 1) / kGrowthStep + 1) * kGrowthStep; }

void AString::reserve(int length) {
    if (length + 1 <= capacity_) return;
    const int capacity = capacityFor(length);
    char* block = static_cast<char*>(std::malloc(size_t(capacity)));
    if (!block) throwAllocationFailure();
    if (data_) std::memcpy(block, data_, size_t(length_) + 1);
    std::free(data_);
    data_ = block;
    capacity_ = capacity;
}

void AString::assign(const char* bytes, int length) {
    if (length <= 0 || !bytes) {
        length_ = 0;
        if (data_) data_[0] = '\0';
        return;
    }
    reserve(length);
    std::memmove(data_, bytes, size_t(length));
    length_ = length;
    data_[length_] = '\0';
}
