#include "document/swatch_file_names.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr char kStandInMark = '~';
constexpr size_t kStandInHashDigits = 16;
// '~' and the digits.
constexpr size_t kStandInSuffixLength = 1 + kStandInHashDigits;

bool cannotStandInFileName(unsigned char c) {
    return c == '/' || c < 32;
}

// FNV-1a over the bytes: stable across runs and builds, which a stored file name needs.
uint64_t swatchNameHash(const char* name) {
    uint64_t hash = 14695981039346656037ull;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(name); *c; ++c) {
        hash ^= *c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// Ends in '~' and sixteen lowercase hex digits, as a stand-in does.
bool hasStandInForm(const char* name, size_t length) {
    if (length < kStandInSuffixLength) return false;
    const char* suffix = name + length - kStandInSuffixLength;
    if (suffix[0] != kStandInMark) return false;
    for (size_t i = 1; i < kStandInSuffixLength; ++i)
        if (!std::strchr("0123456789abcdef", suffix[i]) || suffix[i] == '\0') return false;
    return true;
}

// The most bytes of the text, at most limit, that end on a character boundary (UTF-8: a cut
// never leaves half a letter).
size_t cutOnCharacter(const std::string& text, size_t limit) {
    if (text.size() <= limit) return text.size();
    size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

}  // namespace

bool isPlainSwatchFileName(const char* name, size_t extensionLength) {
    if (!name || !*name || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
        return false;
    const size_t length = std::strlen(name);
    if (length + extensionLength > kMaxSwatchFileName) return false;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(name); *c; ++c)
        if (cannotStandInFileName(*c)) return false;
    return !hasStandInForm(name, length);
}

std::string swatchFileStem(const char* name, size_t extensionLength) {
    if (!name || !*name) return std::string();
    if (isPlainSwatchFileName(name, extensionLength)) return name;
    std::string stem(name);
    for (char& c : stem)
        if (cannotStandInFileName(static_cast<unsigned char>(c))) c = '_';
    const size_t room = kMaxSwatchFileName - extensionLength - kStandInSuffixLength;
    stem.resize(cutOnCharacter(stem, room));
    char suffix[kStandInSuffixLength + 1];
    std::snprintf(suffix, sizeof suffix, "%c%016" PRIx64, kStandInMark, swatchNameHash(name));
    return stem + suffix;
}
