#include "text/font_data.h"

#include <cstdio>
#include <cstring>

namespace tolbrent {

int readFontFile(const char* path, ByteArray& out) {
    out.removeAll();
    if (!path || !*path) return -1;
    FILE* file = std::fopen(path, "rb");
    if (!file) return -1;
    int result = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        long size = std::ftell(file);
        if (size >= 0 && size_t(size) <= kMaxFontFileSize && std::fseek(file, 0, SEEK_SET) == 0) {
            out.setCount(int(size));
            if (size == 0 || std::fread(out.data(), 1, size_t(size), file) == size_t(size)) {
                result = 0;
            }
        }
    }
    std::fclose(file);
    if (result != 0) out.removeAll();
    return result;
}

bool ByteCursor::read(void* out, size_t n) {
    if (!has(n)) return fail();
    if (n) std::memcpy(out, data_ + pos_, n);
    pos_ += n;
    return true;
}

}  // namespace tolbrent
