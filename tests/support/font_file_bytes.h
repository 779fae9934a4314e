#pragma once
// Whole font files as bytes, for tests and benchmarks that read fonts from memory or write fonts
// they made. Kept apart from installed_test_fonts.h, which needs the test programs' pinned font
// configuration and their data folder, so that benchmarks can use it too.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testfonts {

// The file's bytes; empty when it cannot be read.
inline std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace testfonts
