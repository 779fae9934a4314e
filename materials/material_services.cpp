#include "materials/material_services.h"

#include <vector>

#include "core/command_io.h"

namespace {

// The bytes of a thumbnail's data are passed over in pieces of this size.
constexpr int kSkipPiece = 4096;

int skipBytes(CommandIO& io, int64_t n) {
    std::vector<char> piece(kSkipPiece);
    while (n > 0) {
        const int step = n < kSkipPiece ? int(n) : kSkipPiece;
        if (io.readBytes(piece.data(), step) != 0) return -1;
        n -= step;
    }
    return 0;
}

}  // namespace

int MaterialServices::writeThumbnail(CommandIO& /*io*/, const platform::Bitmap& /*picture*/,
                                     bool /*binary*/) {
    return -1;
}

int MaterialServices::readThumbnail(CommandIO& io, platform::Bitmap& /*picture*/, bool binary) {
    int count = 0;
    if (io.readOnOff(count) != 0 || count < 0) return -1;
    if (binary) {
        // Line feeds left over from line ends written as CR LF come before the data: the data is
        // then that many bytes later (fewer than 20 of them; more are data).
        char head[20] = {};
        const int headLength = count < 20 ? count : 20;
        if (io.readBytes(head, headLength) != 0) return -1;
        int feeds = 0;
        while (feeds < headLength && head[feeds] == '\n')
            ++feeds;
        if (feeds >= 20) feeds = 0;
        skipBytes(io, int64_t(count) - headLength + feeds);
        return -1;
    }
    // The digits follow the indentation of their line.
    char c = ' ';
    while (c == ' ' || c == '\t') {
        if (io.readBytes(&c, 1) != 0) return -1;
    }
    skipBytes(io, int64_t(count) - 1);
    return -1;
}
