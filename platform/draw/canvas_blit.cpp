// Pixel transfers of the Canvas: DIB rows onto the device, unscaled and stretched.

#include <algorithm>
#include <cstring>

#include "platform/draw/canvas.h"
#include "platform/draw/canvas_state.h"

namespace platform {

namespace {

// Reads one stored row of a DIB into 32-bit pixels (blue, green, red, 0xFF).
void readRow(const DibView& src, int storedRow, int x0, int x1, uint8_t* out) {
    const uint8_t* row = src.bits + static_cast<size_t>(src.stride()) * storedRow;
    if (src.bitCount == 24 || src.bitCount == 32) {
        const int bpp = src.bitCount / 8;
        const uint8_t* p = row + static_cast<size_t>(x0) * bpp;
        for (int x = x0; x < x1; ++x, p += bpp, out += 4) {
            out[0] = p[0];
            out[1] = p[1];
            out[2] = p[2];
            out[3] = 0xFF;
        }
        return;
    }
    for (int x = x0; x < x1; ++x, out += 4) {
        const uint32_t rgb = src.pixelRgb(x, storedRow);
        out[0] = static_cast<uint8_t>(rgb);
        out[1] = static_cast<uint8_t>(rgb >> 8);
        out[2] = static_cast<uint8_t>(rgb >> 16);
        out[3] = 0xFF;
    }
}

}  // namespace

int Canvas::setDIBits(int xDest, int yDest, int width, int height, int xSrc, int ySrc,
                      int startScan, int numScans, const DibView& source) {
    State& s = *s_;
    if (!s.surface || numScans <= 0 || width <= 0 || height <= 0 || !source.hasDrawableFormat()) {
        return 0;
    }
    const int rows = source.rows();
    if (startScan < 0 || startScan >= rows) return 0;
    const bool topDown = source.topDown();
    int lines = numScans;
    if (!topDown) lines = std::min(lines, rows - startScan);

    // The band of scan lines in source.bits, as a top-down picture of bandRows rows. A
    // bottom-up band starts with scan line startScan at the bottom; a top-down one holds its
    // rows in order from the top.
    const int bandRows = topDown ? std::min(lines, rows) : lines;
    // The band must be there in full; rows beyond what the caller handed over are not read.
    if (source.bits == nullptr ||
        static_cast<uint64_t>(source.stride()) * static_cast<uint64_t>(bandRows) >
            source.bitsSize) {
        return 0;
    }
    // Row of the band where the source rectangle's top lands.
    const int64_t bandTop =
        static_cast<int64_t>(startScan) + lines - (static_cast<int64_t>(ySrc) + height);
    if (bandTop >= bandRows) return topDown ? lines : 0;

    // Source rectangle within the band and the picture's width.
    const int64_t sx0 = std::max<int64_t>(xSrc, 0);
    const int64_t sx1 = std::min<int64_t>(static_cast<int64_t>(xSrc) + width, source.width);
    const int64_t sy0 = std::max<int64_t>(bandTop, 0);
    const int64_t sy1 = std::min<int64_t>(bandTop + height, bandRows);
    if (sx0 >= sx1 || sy0 >= sy1 || s.clipRects.empty()) return lines;

    DrawingCall call(s);
    std::vector<uint8_t> rowPixels(static_cast<size_t>(sx1 - sx0) * 4);
    for (int64_t r = sy0; r < sy1; ++r) {
        const int storedRow = topDown ? static_cast<int>(r) : bandRows - 1 - static_cast<int>(r);
        const int y = s.sy(static_cast<int>(yDest + (r - bandTop)));
        if (y < s.clipBounds.top || y >= s.clipBounds.bottom) continue;
        readRow(source, storedRow, static_cast<int>(sx0), static_cast<int>(sx1), rowPixels.data());
        const int x0 = s.sx(static_cast<int>(xDest + (sx0 - xSrc)));
        const int x1 = x0 + static_cast<int>(sx1 - sx0);
        for (const Rect& c : s.clipRects) {
            if (y < c.top || y >= c.bottom) continue;
            const int a = std::max(x0, c.left);
            const int b = std::min(x1, c.right);
            if (a >= b) continue;
            std::memcpy(s.data + static_cast<size_t>(y) * s.stride + static_cast<size_t>(a) * 4,
                        rowPixels.data() + static_cast<size_t>(a - x0) * 4,
                        static_cast<size_t>(b - a) * 4);
            s.touch(Rect{a, y, b, y + 1});
        }
    }
    return lines;
}

void Canvas::drawBitmap(const DibView& source, const Rect& src, Point dest) {
    // In the band arithmetic of setDIBits, the whole picture as one band puts the top of the
    // source rectangle at picture row src.top for either row order.
    setDIBits(dest.x, dest.y, src.width(), src.height(), src.left, source.rows() - src.bottom, 0,
              source.rows(), source);
}

void Canvas::stretchDIBits(const Rect& dst, const Rect& src, const DibView& source, RasterOp op) {
    State& s = *s_;
    const int dw = dst.width();
    const int dh = dst.height();
    const int sw = src.width();
    const int sh = src.height();
    if (!s.drawable() || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || !source.isValid()) return;
    const int rows = source.rows();
    DrawingCall call(s);

    // Source columns and rows that fall on each device column and row: a block when
    // shrinking, one pixel when enlarging.
    auto block = [](int i, int srcLength, int dstLength, int srcStart) {
        const int64_t a = static_cast<int64_t>(i) * srcLength / dstLength;
        int64_t b = static_cast<int64_t>(i + 1) * srcLength / dstLength;
        if (b <= a) b = a + 1;
        return std::pair<int, int>{static_cast<int>(srcStart + a), static_cast<int>(srcStart + b)};
    };
    // Only the device columns and rows inside the clip are worked out.
    const Rect lc = s.logicalClip();
    const int i0 = std::max(0, lc.left - dst.left);
    const int i1 = std::min(dw, lc.right - dst.left);
    const int j0 = std::max(0, lc.top - dst.top);
    const int j1 = std::min(dh, lc.bottom - dst.top);
    if (i0 >= i1 || j0 >= j1) return;
    std::vector<std::pair<int, int>> columns(i1 - i0);
    for (int i = i0; i < i1; ++i)
        columns[i - i0] = block(i, sw, dw, src.left);
    std::vector<uint8_t> sourceRow(static_cast<size_t>(source.width) * 4);
    std::vector<uint32_t> combined(i1 - i0);
    std::vector<uint8_t> seen(i1 - i0);
    for (int j = j0; j < j1; ++j) {
        const int y = s.sy(dst.top + j);
        const auto [r0, r1] = block(j, sh, dh, src.top);
        std::fill(combined.begin(), combined.end(), 0xFFFFFFFFu);
        std::fill(seen.begin(), seen.end(), 0);
        for (int r = std::max(r0, 0); r < std::min(r1, rows); ++r) {
            const int storedRow = source.topDown() ? r : rows - 1 - r;
            readRow(source, storedRow, 0, source.width, sourceRow.data());
            for (size_t n = 0; n < columns.size(); ++n) {
                const auto [c0, c1] = columns[n];
                for (int c = std::max(c0, 0); c < std::min(c1, source.width); ++c) {
                    uint32_t v;
                    std::memcpy(&v, sourceRow.data() + static_cast<size_t>(c) * 4, 4);
                    combined[n] &= v;
                    seen[n] = 1;
                }
            }
        }
        for (int i = i0; i < i1; ++i) {
            const size_t n = static_cast<size_t>(i - i0);
            const int x = s.sx(dst.left + i);
            if (!seen[n] || !s.inClip(x, y)) continue;
            uint8_t* p = s.data + static_cast<size_t>(y) * s.stride + static_cast<size_t>(x) * 4;
            uint8_t v[4];
            std::memcpy(v, &combined[n], 4);
            if (op == RasterOp::Xor) {
                p[0] ^= v[0];
                p[1] ^= v[1];
                p[2] ^= v[2];
                p[3] = 0xFF;
            } else {
                p[0] = v[0];
                p[1] = v[1];
                p[2] = v[2];
                p[3] = 0xFF;
            }
            s.touch(Rect{x, y, x + 1, y + 1});
        }
    }
}

}  // namespace platform
