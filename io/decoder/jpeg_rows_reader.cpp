#include "io/decoder/jpeg_rows_reader.h"

#include <sys/stat.h>

// libjpeg's header needs the C library's FILE and size_t declared before it.
#include <cstdio>
#include <csetjmp>
#include <jpeglib.h>

#include <vector>

#include "io/decoder/descriptor_reads.h"

namespace {

// Files larger than this are left to the library, which reads them in pieces.
constexpr int64_t kMostFileBytes = int64_t(64) << 20;

// Any error or warning ends the decoding here: the file then goes to the library.
struct JpegRowsErrors {
    jpeg_error_mgr manager;
    std::jmp_buf leave;
};

[[noreturn]] void leaveOnError(j_common_ptr jpeg) {
    std::longjmp(reinterpret_cast<JpegRowsErrors*>(jpeg->err)->leave, 1);
}

void leaveOnWarning(j_common_ptr jpeg, int level) {
    if (level < 0) leaveOnError(jpeg);  // trace messages (level >= 0) are no warnings
}

bool readWholeFile(int fd, std::vector<uint8_t>* bytes) {
    struct stat info {};
    if (fstat(fd, &info) != 0 || info.st_size <= 0 || info.st_size > kMostFileBytes) return false;
    bytes->resize(size_t(info.st_size));
    return readAt(fd, 0, bytes->data(), bytes->size()) == bytes->size();
}

// The decoding proper, between setjmp and the errors' longjmp: nothing here owns anything that
// a jump past it would leak (the rows are the sink's, the decompressor is destroyed by the
// caller).
bool decodeRows(jpeg_decompress_struct* jpeg, JpegRowsErrors* errors,
                const std::vector<uint8_t>& file, DecodedBitmap* bitmap, const RowsSink& sink,
                uint8_t** rowsOut) {
    if (setjmp(errors->leave)) return false;
    jpeg_mem_src(jpeg, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(jpeg, TRUE);
    // A file of several scans is absorbed whole before its first row; left to the library, it
    // is read once rather than twice (the library's look at the markers would absorb it too).
    if (jpeg_has_multiple_scans(jpeg) || jpeg->num_components != 3 ||
        (jpeg->jpeg_color_space != JCS_YCbCr && jpeg->jpeg_color_space != JCS_RGB)) {
        return false;
    }
    jpeg->out_color_space = JCS_EXT_BGR;
    jpeg->dct_method = JDCT_ISLOW;
    jpeg->do_fancy_upsampling = TRUE;
    jpeg_start_decompress(jpeg);
    if (jpeg->output_components != 3 || jpeg->output_width == 0 || jpeg->output_height == 0) {
        return false;
    }
    const uint32_t width = jpeg->output_width;
    const uint32_t height = jpeg->output_height;
    const uint32_t pitch = (width * 3 + 3) & ~3u;
    uint8_t* rows = sink(size_t(pitch) * height);
    if (!rows) return false;
    *rowsOut = rows;
    while (jpeg->output_scanline < height) {
        uint8_t* row = rows + size_t(height - 1 - jpeg->output_scanline) * pitch;
        for (uint32_t pad = width * 3; pad < pitch; ++pad)
            row[pad] = 0;
        JSAMPROW out = row;
        if (jpeg_read_scanlines(jpeg, &out, 1) != 1) return false;
    }
    jpeg_finish_decompress(jpeg);
    bitmap->width = width;
    bitmap->height = height;
    bitmap->bitsPerPixel = 24;
    bitmap->pitch = pitch;
    bitmap->imageType = DecodedBitmap::kPlainBitmap;
    return true;
}

}  // namespace

const uint8_t* readJpegRows(int fd, DecodeReport* report, const RowsSink& sink) {
    std::vector<uint8_t> file;
    if (!readWholeFile(fd, &file)) return nullptr;
    jpeg_decompress_struct jpeg{};
    JpegRowsErrors errors{};
    jpeg.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = leaveOnError;
    errors.manager.emit_message = leaveOnWarning;
    jpeg_create_decompress(&jpeg);
    DecodedBitmap bitmap;
    uint8_t* rows = nullptr;
    bool done = false;
    try {
        done = decodeRows(&jpeg, &errors, file, &bitmap, sink, &rows);
    } catch (...) {
        jpeg_destroy_decompress(&jpeg);
        throw;
    }
    jpeg_destroy_decompress(&jpeg);
    if (!done || !bitmap.isConvertible()) return nullptr;
    *report = DecodeReport();
    report->status = DecodeReport::kDecoded;
    report->bitmap = bitmap;
    return rows;
}
