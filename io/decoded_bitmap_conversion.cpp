#include "io/decoded_bitmap_conversion.h"

#include <FreeImage.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/errors.h"
#include "core/parallel_chunks.h"
#include "materials/pixel_buffer.h"
#include "materials/raster_image.h"

namespace {

// Blocks from this size up are provided ahead of the conversion, and written past the caches.
constexpr size_t kLargeBlock = size_t(4) << 20;

// File bytes to float: b / 255 in double precision, so 255 reads as exactly 1.
constexpr double kFileByteToFloat = 0.00392156862745098;

struct ByteValues {
    float v[256];
    ByteValues() {
        for (int i = 0; i < 256; ++i)
            v[i] = float(i * kFileByteToFloat);
    }
};

const float* byteValues() {
    static const ByteValues table;
    return table.v;
}

// A 16-bit colour field: its shift and its largest value.
struct Field {
    int shift = 0;
    uint32_t max = 0;
    explicit Field(uint32_t mask) {
        if (!mask) return;
        while (!(mask & 1u)) {
            mask >>= 1;
            ++shift;
        }
        max = mask;
    }
    float value(uint32_t pixel) const {
        return max ? float(double((pixel >> shift) & max) / max) : 1.0f;
    }
};

// The palette as float RGBA.
struct FloatPalette {
    float rgba[DecodedBitmap::kPaletteSize][4];
    explicit FloatPalette(const DecodedBitmap& b) {
        const float* byte = byteValues();
        for (int i = 0; i < DecodedBitmap::kPaletteSize; ++i) {
            rgba[i][0] = byte[b.palette[i][2]];
            rgba[i][1] = byte[b.palette[i][1]];
            rgba[i][2] = byte[b.palette[i][0]];
            rgba[i][3] = b.paletteHasAlpha ? byte[b.palette[i][3]] : 1.0f;
        }
    }
};

int paletteIndex(const uint8_t* row, uint32_t x, uint32_t bits) {
    switch (bits) {
        case 1:
            return (row[x >> 3] >> (7 - (x & 7))) & 1;
        case 4:
            return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15;
        default:
            return row[x];
    }
}

bool allAlphaZero(const DecodedBitmap& b, const uint8_t* pixels) {
    for (uint32_t y = 0; y < b.height; ++y) {
        const uint8_t* row = pixels + size_t(y) * b.pitch;
        for (uint32_t x = 0; x < b.width; ++x) {
            if (row[4 * size_t(x) + FI_RGBA_ALPHA] != 0) return false;
        }
    }
    return true;
}

// The rows' forms, each converted by a loop of its own: the common ones (24 bits, 32 bits with
// or without alpha) with no decision inside a pixel, so a 1080p picture converts at the speed
// its pixels can be written.
enum class RowForm {
    kPalette,
    kSixteenBits,
    kColour,             // 24 bits
    kColourPaddedAlpha,  // 32 bits whose fourth bytes are padding
    kColourAlpha,        // 32 bits with alpha
    kPremultiplied,      // 32 bits with alpha, colours multiplied by it
};

RowForm rowFormOf(const DecodedBitmap& b, bool ignoreAlpha, bool premultiplied) {
    switch (b.bitsPerPixel) {
        case 1:
        case 4:
        case 8:
            return RowForm::kPalette;
        case 16:
            return RowForm::kSixteenBits;
        case 24:
            return RowForm::kColour;
        default:
            if (ignoreAlpha) return RowForm::kColourPaddedAlpha;
            return premultiplied ? RowForm::kPremultiplied : RowForm::kColourAlpha;
    }
}

// Blue, green, red (and a fourth byte) to float red, green, blue and the given alpha.
// The pixel goes out in one 16-byte store where the processor has them: four separate stores
// a pixel fill the store queue, and the conversion of a large picture waits on them. A large
// picture's pixels bypass the caches (Streaming): they would not stay there anyway, and the
// stores then need not read each line of memory before writing it.
template <bool Streaming>
inline void colourPixel(const float* byte, const uint8_t* px, float alpha, float* out) {
#if defined(__SSE2__)
    const __m128 pixel = _mm_set_ps(alpha, byte[px[FI_RGBA_BLUE]], byte[px[FI_RGBA_GREEN]],
                                    byte[px[FI_RGBA_RED]]);
    if constexpr (Streaming) {
        _mm_stream_ps(out, pixel);
    } else {
        _mm_storeu_ps(out, pixel);
    }
#else
    out[0] = byte[px[FI_RGBA_RED]];
    out[1] = byte[px[FI_RGBA_GREEN]];
    out[2] = byte[px[FI_RGBA_BLUE]];
    out[3] = alpha;
#endif
}

// Streamed stores are ordered before the row is left, so that whoever reads the pixels next
// (another thread after the loop) sees them.
template <bool Streaming>
inline void finishRow() {
#if defined(__SSE2__)
    if constexpr (Streaming) _mm_sfence();
#endif
}

// Opaque colour of `Step` bytes a pixel; never transparent.
template <int Step, bool Streaming>
bool convertOpaqueRow(const uint8_t* in, uint32_t width, float* out) {
    const float* byte = byteValues();
    for (uint32_t x = 0; x < width; ++x, in += Step, out += 4)
        colourPixel<Streaming>(byte, in, 1.0f, out);
    finishRow<Streaming>();
    return false;
}

// Colour with its alpha byte; transparent when any alpha byte is below 255 (gathered by AND,
// with no decision in the loop).
template <bool Streaming>
bool convertAlphaRow(const uint8_t* in, uint32_t width, float* out) {
    const float* byte = byteValues();
    uint8_t all = 255;
    for (uint32_t x = 0; x < width; ++x, in += 4, out += 4) {
        const uint8_t a = in[FI_RGBA_ALPHA];
        colourPixel<Streaming>(byte, in, byte[a], out);
        all &= a;
    }
    finishRow<Streaming>();
    return all != 255;
}

// Colours multiplied by alpha, divided back (each at most 1).
bool convertPremultipliedRow(const uint8_t* in, uint32_t width, float* out) {
    const float* byte = byteValues();
    bool transparent = false;
    for (uint32_t x = 0; x < width; ++x, in += 4, out += 4) {
        colourPixel<false>(byte, in, byte[in[FI_RGBA_ALPHA]], out);
        if (out[3] > 0.0f && out[3] < 1.0f) {
            for (int i = 0; i < 3; ++i)
                out[i] = std::min(float(double(out[i]) / out[3]), 1.0f);
        }
        if (out[3] < 1.0f) transparent = true;
    }
    return transparent;
}

bool convertPaletteRow(const uint8_t* in, uint32_t width, uint32_t bits,
                       const FloatPalette& palette, float* out) {
    bool transparent = false;
    for (uint32_t x = 0; x < width; ++x, out += 4) {
        std::copy_n(palette.rgba[paletteIndex(in, x, bits)], 4, out);
        if (out[3] < 1.0f) transparent = true;
    }
    return transparent;
}

bool convertSixteenBitRow(const uint8_t* in, uint32_t width, const Field (&fields)[4],
                          float* out) {
    bool transparent = false;
    for (uint32_t x = 0; x < width; ++x, out += 4) {
        const uint32_t v = uint32_t(in[2 * x]) | uint32_t(in[2 * x + 1]) << 8;
        for (int i = 0; i < 4; ++i)
            out[i] = fields[i].value(v);
        if (out[3] < 1.0f) transparent = true;
    }
    return transparent;
}

// Converts one row of the form; true when an alpha below 1 was written.
template <bool Streaming>
bool convertRow(RowForm form, const DecodedBitmap& b, const uint8_t* in,
                const FloatPalette& palette, const Field (&fields)[4], float* out) {
    switch (form) {
        case RowForm::kPalette:
            return convertPaletteRow(in, b.width, b.bitsPerPixel, palette, out);
        case RowForm::kSixteenBits:
            return convertSixteenBitRow(in, b.width, fields, out);
        case RowForm::kColour:
            return convertOpaqueRow<3, Streaming>(in, b.width, out);
        case RowForm::kColourPaddedAlpha:
            return convertOpaqueRow<4, Streaming>(in, b.width, out);
        case RowForm::kColourAlpha:
            return convertAlphaRow<Streaming>(in, b.width, out);
        case RowForm::kPremultiplied:
            return convertPremultipliedRow(in, b.width, out);
    }
    return false;
}

}  // namespace

void preparePixels(RasterImage& image, int width, int height) {
    image.resetPixelsToOverwrite(width, height, RasterImage::kFloatRGBA);
    auto* block = static_cast<uint8_t*>(image.getPixelData());
    const size_t bytes = size_t(width) * size_t(height) * PixelBuffer::kFloatPixelBytes;
    if (!block || bytes < kLargeBlock) return;
    // Whole pages only: the block's first and last pages may hold other data, and are left to be
    // provided when first written.
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t start = (uintptr_t(block) + page - 1) & ~(page - 1);
    const uintptr_t end = (uintptr_t(block) + bytes) & ~(page - 1);
    void* first = reinterpret_cast<void*>(start);
    madvise(first, end - start, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
    if (madvise(first, end - start, MADV_POPULATE_WRITE) == 0) return;
#endif
    // An older system: touching each page has it provided.
    for (uintptr_t at = start; at < end; at += page)
        *reinterpret_cast<volatile uint8_t*>(at) = 0;
}

void convertDecodedBitmap(const DecodedBitmap& b, const uint8_t* pixels,
                          const PixelMeaning& meaning, RasterImage& image) {
    const int width = int(b.width);
    const int height = int(b.height);
    if (image.getWidth() != width || image.getHeight() != height ||
        image.pixelFormat() != RasterImage::kFloatRGBA || !image.getPixelData()) {
        image.resetPixelsToOverwrite(width, height, RasterImage::kFloatRGBA);
    }
    auto* block = static_cast<float*>(image.getPixelData());
    if (!block) throwAllocationFailure();  // a blank image read from a file is never paged

    const bool ignoreAlpha =
        b.bitsPerPixel == 32 && meaning.zeroAlphaIsPadding && allAlphaZero(b, pixels);
    const RowForm form = rowFormOf(b, ignoreAlpha, meaning.premultiplied);
    const FloatPalette palette(b);
    const Field fields[4] = {Field(b.redMask), Field(b.greenMask), Field(b.blueMask),
                             Field(b.alphaMask)};
    // Streamed stores need whole 16-byte pixels, which a block from the allocator gives.
    const bool streaming = size_t(width) * size_t(height) * PixelBuffer::kFloatPixelBytes >=
                               kLargeBlock &&
                           reinterpret_cast<uintptr_t>(block) % 16 == 0;
    const auto rowConverter = streaming ? convertRow<true> : convertRow<false>;
    std::atomic<bool> transparent{false};
    // Rows are independent; large pictures are converted on every core.
    const bool large = int64_t(width) * height > (1 << 16);
    forEachChunk(height, ChunkPlan{16, large ? 0 : height, 0}, [&](int64_t first, int64_t last) {
        bool seen = false;
        for (int y = int(first); y < last; ++y) {
            seen |= rowConverter(form, b, pixels + size_t(y) * b.pitch, palette, fields,
                                 block + size_t(y) * size_t(width) * 4);
        }
        if (seen) transparent.store(true, std::memory_order_relaxed);
    });
    const bool alpha = (b.bitsPerPixel == 32 && !ignoreAlpha) ||
                       (b.bitsPerPixel <= 8 && b.paletteHasAlpha) ||
                       (b.bitsPerPixel == 16 && b.alphaMask != 0);
    image.setHasAlpha(alpha);
    image.setHasTransparency(transparent.load());
}
