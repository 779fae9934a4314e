// The memory source and destination managers, and compression and decompression over memory
// with errors returned instead of ending the program.

#include "toolkit/graphics/vq_jpeg_memory.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>

#include <jerror.h>

namespace {

struct MemoryDestination {
    jpeg_destination_mgr pub;
    FILE* outfile;
    unsigned char* memBuffer;
    unsigned int memCapacity;
    unsigned int byteCount;
    JOCTET* buffer;
};

struct MemorySource {
    jpeg_source_mgr pub;
    FILE* infile;
    const unsigned char* memBuffer;
    unsigned int memSize;
    unsigned int memPos;
    JOCTET* buffer;
    boolean startOfFile;
};

// Delivers n bytes of the work buffer to the file and the memory.
void deliver(j_compress_ptr cinfo, MemoryDestination* dest, unsigned int n) {
    if (dest->outfile && std::fwrite(dest->buffer, 1, n, dest->outfile) != n) {
        ERREXIT(cinfo, JERR_FILE_WRITE);
    }
    if (dest->memBuffer) {
        if (dest->memCapacity - dest->byteCount < n) ERREXIT(cinfo, JERR_FILE_WRITE);
        std::memcpy(dest->memBuffer + dest->byteCount, dest->buffer, n);
    }
    dest->byteCount += n;
}

void initDestination(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<MemoryDestination*>(cinfo->dest);
    dest->buffer = static_cast<JOCTET*>((*cinfo->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE, kJpegBlockSize * sizeof(JOCTET)));
    dest->pub.next_output_byte = dest->buffer;
    dest->pub.free_in_buffer = kJpegBlockSize;
}

boolean emptyOutputBuffer(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<MemoryDestination*>(cinfo->dest);
    deliver(cinfo, dest, kJpegBlockSize);
    dest->pub.next_output_byte = dest->buffer;
    dest->pub.free_in_buffer = kJpegBlockSize;
    return TRUE;
}

void termDestination(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<MemoryDestination*>(cinfo->dest);
    auto left = static_cast<unsigned int>(kJpegBlockSize - dest->pub.free_in_buffer);
    if (left > 0) deliver(cinfo, dest, left);
    if (dest->outfile) {
        std::fflush(dest->outfile);
        if (std::ferror(dest->outfile)) ERREXIT(cinfo, JERR_FILE_WRITE);
    }
}

void initSource(j_decompress_ptr cinfo) {
    reinterpret_cast<MemorySource*>(cinfo->src)->startOfFile = TRUE;
}

boolean fillInputBuffer(j_decompress_ptr cinfo) {
    auto* src = reinterpret_cast<MemorySource*>(cinfo->src);
    size_t n = 0;
    if (src->infile) {
        n = std::fread(src->buffer, 1, kJpegBlockSize, src->infile);
    } else if (src->memBuffer) {
        n = std::min<size_t>(kJpegBlockSize, src->memSize - src->memPos);
        std::memcpy(src->buffer, src->memBuffer + src->memPos, n);
        src->memPos += static_cast<unsigned int>(n);
    }
    if (n == 0) {
        if (src->startOfFile) ERREXIT(cinfo, JERR_INPUT_EMPTY);
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        n = 2;
    }
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = n;
    src->startOfFile = FALSE;
    return TRUE;
}

void skipInputData(j_decompress_ptr cinfo, long count) {
    auto* src = reinterpret_cast<MemorySource*>(cinfo->src);
    if (count <= 0) return;
    while (count > static_cast<long>(src->pub.bytes_in_buffer)) {
        count -= static_cast<long>(src->pub.bytes_in_buffer);
        fillInputBuffer(cinfo);
    }
    src->pub.next_input_byte += count;
    src->pub.bytes_in_buffer -= static_cast<size_t>(count);
}

void termSource(j_decompress_ptr) {}

// ---- Errors that return to the caller ----

struct ErrorTrap {
    jpeg_error_mgr pub;
    jmp_buf recovery;
    char message[JMSG_LENGTH_MAX];
};

void errorExit(j_common_ptr cinfo) {
    auto* trap = reinterpret_cast<ErrorTrap*>(cinfo->err);
    if (!trap->message[0]) (*cinfo->err->format_message)(cinfo, trap->message);
    std::longjmp(trap->recovery, 1);
}

// Keeps the first message instead of printing it.
void keepMessage(j_common_ptr cinfo) {
    auto* trap = reinterpret_cast<ErrorTrap*>(cinfo->err);
    if (!trap->message[0]) (*cinfo->err->format_message)(cinfo, trap->message);
}

void installTrap(ErrorTrap& trap) {
    jpeg_std_error(&trap.pub);
    trap.pub.error_exit = errorExit;
    trap.pub.output_message = keepMessage;
    trap.message[0] = '\0';
}

// The steps between setjmp and the end hold no objects with destructors: a longjmp skips none.
bool compressInto(jpeg_compress_struct& cinfo, ErrorTrap& trap, int width, int height,
                  int quality, const std::function<void(int, uint8_t*)>& row, uint8_t* rowBuffer,
                  uint8_t* out, unsigned int capacity, unsigned int& size) {
    if (setjmp(trap.recovery)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    unsigned int* count = nullptr;
    vqJpegMemoryDest(&cinfo, nullptr, out, capacity, &count);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    for (int y = 0; y < height; ++y) {
        row(y, rowBuffer);
        JSAMPROW rows[1] = {rowBuffer};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    size = *count;
    jpeg_destroy_compress(&cinfo);
    return true;
}

bool decompressFrom(jpeg_decompress_struct& cinfo, ErrorTrap& trap, const uint8_t* data,
                    unsigned int size, int width, int height,
                    const std::function<void(int, const uint8_t*)>& row, int& warnings) {
    if (setjmp(trap.recovery)) {
        warnings = static_cast<int>(cinfo.err->num_warnings);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    vqJpegMemorySrc(&cinfo, nullptr, data, size);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    // Only what fills the picture exactly is taken: another size or colour layout would be read
    // outside the picture's rows.
    if (cinfo.output_width != static_cast<JDIMENSION>(width) ||
        cinfo.output_height != static_cast<JDIMENSION>(height) || cinfo.output_components != 3) {
        std::snprintf(trap.message, sizeof trap.message,
                      "the JPEG data is %ux%u with %d components, not %dx%d RGB",
                      cinfo.output_width, cinfo.output_height, cinfo.output_components, width,
                      height);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    JSAMPARRAY buffer = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo),
                                                   JPOOL_IMAGE, cinfo.output_width * 3, 1);
    while (cinfo.output_scanline < cinfo.output_height) {
        int y = static_cast<int>(cinfo.output_scanline);
        jpeg_read_scanlines(&cinfo, buffer, 1);
        row(y, buffer[0]);
    }
    jpeg_finish_decompress(&cinfo);
    warnings = static_cast<int>(cinfo.err->num_warnings);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace

void vqJpegMemoryDest(j_compress_ptr cinfo, FILE* outfile, unsigned char* memBuffer,
                      unsigned int memCapacity, unsigned int** byteCountOut) {
    if (!cinfo->dest) {
        cinfo->dest = static_cast<jpeg_destination_mgr*>((*cinfo->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(MemoryDestination)));
    }
    auto* dest = reinterpret_cast<MemoryDestination*>(cinfo->dest);
    dest->pub.init_destination = initDestination;
    dest->pub.empty_output_buffer = emptyOutputBuffer;
    dest->pub.term_destination = termDestination;
    dest->outfile = outfile;
    dest->memBuffer = memBuffer;
    dest->memCapacity = memCapacity;
    dest->byteCount = 0;
    dest->buffer = nullptr;
    if (byteCountOut) *byteCountOut = &dest->byteCount;
}

void vqJpegMemorySrc(j_decompress_ptr cinfo, FILE* infile, const unsigned char* memBuffer,
                     unsigned int memSize) {
    if (!cinfo->src) {
        auto* src = static_cast<MemorySource*>((*cinfo->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(MemorySource)));
        src->buffer = static_cast<JOCTET*>((*cinfo->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, kJpegBlockSize));
        cinfo->src = &src->pub;
    }
    auto* src = reinterpret_cast<MemorySource*>(cinfo->src);
    src->pub.init_source = initSource;
    src->pub.fill_input_buffer = fillInputBuffer;
    src->pub.skip_input_data = skipInputData;
    src->pub.resync_to_restart = jpeg_resync_to_restart;
    src->pub.term_source = termSource;
    src->infile = infile;
    src->memBuffer = memBuffer;
    src->memSize = memBuffer ? memSize : 0;
    src->memPos = 0;
    src->pub.bytes_in_buffer = 0;
    src->pub.next_input_byte = nullptr;
}

size_t vqJpegWorstCaseSize(int width, int height) {
    auto pad = [](int v) { return (static_cast<size_t>(v) + 15) & ~size_t(15); };
    return pad(width) * pad(height) * 6 + 2048;
}

vqJpegResult vqJpegCompress(int width, int height, int quality,
                            const std::function<void(int y, uint8_t* rgb)>& row,
                            std::vector<uint8_t>& out) {
    vqJpegResult result;
    if (width <= 0 || height <= 0) {
        result.message = "the picture has no size";
        return result;
    }
    out.assign(vqJpegWorstCaseSize(width, height), 0);
    std::vector<uint8_t> rowBuffer(static_cast<size_t>(width) * 3);
    jpeg_compress_struct cinfo{};
    ErrorTrap trap{};
    installTrap(trap);
    cinfo.err = &trap.pub;
    unsigned int size = 0;
    result.ok = compressInto(cinfo, trap, width, height, quality, row, rowBuffer.data(),
                             out.data(), static_cast<unsigned int>(out.size()), size);
    out.resize(result.ok ? size : 0);
    result.message = trap.message;
    return result;
}

vqJpegResult vqJpegDecompress(const uint8_t* data, unsigned int size, int width, int height,
                              const std::function<void(int y, const uint8_t* rgb)>& row) {
    vqJpegResult result;
    jpeg_decompress_struct cinfo{};
    ErrorTrap trap{};
    installTrap(trap);
    cinfo.err = &trap.pub;
    result.ok = decompressFrom(cinfo, trap, data, size, width, height, row, result.warnings);
    result.message = trap.message;
    return result;
}
