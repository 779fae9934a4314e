#include "text/font_data.h"

#include <cstring>

#include "core/a_file.h"

namespace tolbrent {

int readFontFile(const char* path, ByteArray& out) {
    out.removeAll();
    // A path the file layer would have to cut could name another file: refuse it.
    if (!path || !*path || std::strlen(path) > size_t(APath::kMaxLength)) return -1;
    AFile file(path);
    if (file.openRead() != 0) return -1;
    const int64_t size = file.getSize();
    if (size < 0 || uint64_t(size) > kMaxFontFileSize) return -1;
    out.setCount(int(size));
    // A whole-file read goes past the file's buffer straight into the array.
    if (size > 0 && file.read(out.data(), int(size)) != int(size)) {
        out.removeAll();
        return -1;
    }
    return 0;
}

bool ByteCursor::read(void* out, size_t n) {
    if (!has(n)) return fail();
    if (n) std::memcpy(out, data_ + pos_, n);
    pos_ += n;
    return true;
}

}  // namespace tolbrent
