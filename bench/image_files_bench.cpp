// Image files: reading PNG and JPEG files of 64 x 64, 1920 x 1080 and 4000 x 3000 pixels (and
// TIFF files, which get a fresh worker each) through the program's loader (header checks, the
// decoder worker, the float conversion) beside libpng's and libjpeg's own decoding of the same
// files to bytes, and the isolation's cost: the same pictures decoded as the decoder's workers
// decode them, in this process, and converted the same way. After the table, each kind's bare
// decoder time over the loader's and over the in-process decoding's, per size (above 1: ours is
// faster).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <jpeglib.h>
#include <png.h>
#include <unistd.h>

#include <FreeImage.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "io/decoded_bitmap_conversion.h"
#include "io/decoder/library_decoder.h"
#include "io/image_files.h"
#include "materials/raster_image.h"
#include "platform/temp_file.h"

namespace {

// A photograph-like picture: soft gradients, a ring, and a little noise, so the files compress
// as real pictures do.
std::unique_ptr<RasterImage> photograph(int width, int height) {
    auto image = std::make_unique<RasterImage>(width, height, RasterImage::kFloatRGBA);
    std::vector<float> row(size_t(width) * 4);
    uint32_t seed = 1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245u + 12345u;
            const float noise = float(int(seed >> 16) % 9 - 4) / 255.0f;
            const double v = 0.5 + 0.25 * std::sin(x * 0.003 + y * 0.002) +
                             0.2 * std::cos(std::hypot(x - width * 0.4, y - height * 0.4) * 0.01);
            float* p = &row[4 * size_t(x)];
            for (int c = 0; c < 3; ++c)
                p[c] = float(v * (0.6 + 0.2 * c)) + noise * float(c + 1);
            p[3] = 1.0f;
        }
        image->writeRow(y, row.data());
    }
    return image;
}

// The pictures, written into a temporary folder: a PNG and a JPEG of each size.
struct Size {
    int width, height;
};
constexpr Size kSizes[] = {{64, 64}, {1920, 1080}, {4000, 3000}};
constexpr int kSizeCount = int(std::size(kSizes));

// Each size is written the first time a benchmark asks for it.
class Files {
  public:
    Files() {
        startImageFiles();
        char pattern[] = "/tmp/tolbrent-image-bench-XXXXXX";
        folder_ = mkdtemp(pattern);
    }
    ~Files() {
        for (int i = 0; i < kSizeCount; ++i) {
            unlink(png_[i].c_str());
            unlink(jpeg_[i].c_str());
            unlink(tiff_[i].c_str());
        }
        rmdir(folder_.c_str());
        stopImageFiles();
    }
    const std::string& png(int size) {
        write(size);
        return png_[size];
    }
    const std::string& jpeg(int size) {
        write(size);
        return jpeg_[size];
    }
    const std::string& tiff(int size) {
        write(size);
        return tiff_[size];
    }

  private:
    void write(int i) {
        if (!png_[i].empty()) return;
        const std::string stem = folder_ + "/photo" + std::to_string(kSizes[i].width);
        png_[i] = stem + ".png";
        jpeg_[i] = stem + ".jpg";
        tiff_[i] = stem + ".tif";
        auto picture = photograph(kSizes[i].width, kSizes[i].height);
        if (picture->saveToFile(png_[i].c_str(), false) != 0 ||
            picture->saveToFile(jpeg_[i].c_str(), false, 90) != 0 ||
            picture->saveToFile(tiff_[i].c_str(), false) != 0) {
            std::fprintf(stderr, "could not write the benchmark's pictures\n");
            std::abort();
        }
    }

    std::string folder_;
    std::string png_[kSizeCount], jpeg_[kSizeCount], tiff_[kSizeCount];
};

Files& files() {
    static Files made;
    return made;
}

// The benchmark's size argument: the picture's index in kSizes and its pixel count.
int sizeIndex(const benchmark::State& state) {
    return int(state.range(0));
}

double pixelsOf(const benchmark::State& state) {
    const Size& size = kSizes[sizeIndex(state)];
    return double(size.width) * size.height;
}

void setPixelCounter(benchmark::State& state) {
    state.counters["Mpixels/s"] = benchmark::Counter(
        pixelsOf(state) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

// ---------------------------------------------------------------------------------------------
// The bare decoders, to bytes

void BM_BareLibpng(benchmark::State& state) {
    const std::string& path = files().png(sizeIndex(state));
    for (auto _ : state) {
        std::vector<png_byte> pixels;  // fresh memory, as every load has
        FILE* file = std::fopen(path.c_str(), "rb");
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_init_io(png, file);
        png_read_info(png, info);
        png_set_expand(png);
        png_set_strip_16(png);
        png_read_update_info(png, info);
        const size_t rowBytes = png_get_rowbytes(png, info);
        const png_uint_32 height = png_get_image_height(png, info);
        pixels.resize(rowBytes * height);
        std::vector<png_bytep> rows(height);
        for (png_uint_32 y = 0; y < height; ++y)
            rows[y] = &pixels[y * rowBytes];
        png_read_image(png, rows.data());
        png_read_end(png, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        benchmark::DoNotOptimize(pixels.data());
    }
    setPixelCounter(state);
}

void BM_BareLibjpeg(benchmark::State& state) {
    const std::string& path = files().jpeg(sizeIndex(state));
    for (auto _ : state) {
        std::vector<JSAMPLE> pixels;  // fresh memory, as every load has
        FILE* file = std::fopen(path.c_str(), "rb");
        jpeg_decompress_struct jpeg;
        jpeg_error_mgr errors;
        jpeg.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&jpeg);
        jpeg_stdio_src(&jpeg, file);
        jpeg_read_header(&jpeg, TRUE);
        jpeg_start_decompress(&jpeg);
        const size_t rowBytes = size_t(jpeg.output_width) * jpeg.output_components;
        pixels.resize(rowBytes * jpeg.output_height);
        while (jpeg.output_scanline < jpeg.output_height) {
            JSAMPROW row = &pixels[jpeg.output_scanline * rowBytes];
            jpeg_read_scanlines(&jpeg, &row, 1);
        }
        jpeg_finish_decompress(&jpeg);
        jpeg_destroy_decompress(&jpeg);
        std::fclose(file);
        benchmark::DoNotOptimize(pixels.data());
    }
    setPixelCounter(state);
}

// ---------------------------------------------------------------------------------------------
// The program's loader, and the same decoding without the decoder worker

void loadThroughLoader(benchmark::State& state, const std::string& path) {
    for (auto _ : state) {
        RasterImage image;
        if (image.loadFromFile(path.c_str()) != 0) state.SkipWithError("the load failed");
        benchmark::DoNotOptimize(image.getPixelData());
    }
    setPixelCounter(state);
}

void loadInThisProcess(benchmark::State& state, const std::string& path, int format) {
    for (auto _ : state) {
        RasterImage image;
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        {
            LibraryDecoding decoding(fd, format);
            if (decoding.report().status != DecodeReport::kDecoded) {
                state.SkipWithError("the decoding failed");
            } else {
                convertDecodedBitmap(decoding.report().bitmap, decoding.pixels(), PixelMeaning(),
                                     image);
            }
        }
        close(fd);
        benchmark::DoNotOptimize(image.getPixelData());
    }
    setPixelCounter(state);
}

// What the float image itself costs, whatever the file: pixels of 16 bytes made and written once
// each, as every load of such a picture must.
void BM_FloatImageAlone(benchmark::State& state) {
    const Size& size = kSizes[sizeIndex(state)];
    const std::vector<float> row(size_t(size.width) * 4, 0.5f);
    for (auto _ : state) {
        RasterImage image(size.width, size.height, RasterImage::kFloatRGBA);
        for (int y = 0; y < size.height; ++y)
            image.writeRow(y, row.data());
        benchmark::DoNotOptimize(image.getPixelData());
    }
    setPixelCounter(state);
}

void BM_LoaderPng(benchmark::State& state) {
    loadThroughLoader(state, files().png(sizeIndex(state)));
}
void BM_LoaderJpeg(benchmark::State& state) {
    loadThroughLoader(state, files().jpeg(sizeIndex(state)));
}
// A kind whose reader is less trusted: every file gets a fresh worker (forked ahead).
void BM_LoaderTiff(benchmark::State& state) {
    loadThroughLoader(state, files().tiff(sizeIndex(state)));
}
void BM_InProcessPng(benchmark::State& state) {
    loadInThisProcess(state, files().png(sizeIndex(state)), FIF_PNG);
}
void BM_InProcessJpeg(benchmark::State& state) {
    loadInThisProcess(state, files().jpeg(sizeIndex(state)), FIF_JPEG);
}

// Arguments: the index in kSizes (64 x 64, 1920 x 1080, 4000 x 3000).
void sizes(benchmark::internal::Benchmark* b) {
    b->DenseRange(0, kSizeCount - 1)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_FloatImageAlone)->Apply(sizes);
// Each file through the loader ("ours") and decoded by the image library in this process
// ("ours_in_process"), beside the bare decoder of its kind ("reference") in the same run.
BENCHMARK(BM_BareLibpng)->Name("Png/reference")->Apply(sizes);
BENCHMARK(BM_LoaderPng)->Name("Png/ours")->Apply(sizes);
BENCHMARK(BM_InProcessPng)->Name("Png/ours_in_process")->Apply(sizes);
BENCHMARK(BM_BareLibjpeg)->Name("Jpeg/reference")->Apply(sizes);
BENCHMARK(BM_LoaderJpeg)->Name("Jpeg/ours")->Apply(sizes);
BENCHMARK(BM_InProcessJpeg)->Name("Jpeg/ours_in_process")->Apply(sizes);
BENCHMARK(BM_LoaderTiff)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return benchratio::runWithRatios(argc, argv);
}
