// libFuzzer target for the Type 1 reader on its own. The input is a Type 1 font whose private
// part stands in the clear after the line holding "eexec" (fuzz/font_seeds.py makes such seeds
// from installed fonts): the target encrypts it as the format does before the reader sees it, so
// that mutations reach the private dictionary's tokens rather than scrambling the cipher. Inputs
// without "eexec" are read as they are. See font_fuzz_checks.h for what must hold.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "font_fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> file(data, data + size);
    static const char kMark[] = "eexec";
    auto mark = std::search(file.begin(), file.end(), kMark, kMark + 5);
    if (mark != file.end()) {
        auto start = std::find(mark, file.end(), uint8_t('\n'));
        if (start != file.end()) ++start;
        uint16_t key = 55665;
        for (auto it = start; it != file.end(); ++it) {
            const uint8_t cipher = uint8_t(*it ^ (key >> 8));
            key = uint16_t((uint32_t(cipher) + key) * 52845u + 22719u);
            *it = cipher;
        }
    }
    tolbrent::Font font(true, tolbrent::kFontFileType1, "", file.data(), file.size(), nullptr);
    checkFontRead(font);
    return 0;
}
