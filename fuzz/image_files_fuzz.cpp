// libFuzzer target for reading image files as the program does: our signature and header
// readers in this process, the image library in a decoder worker under its limits, the
// answer checked and converted here. The first byte of an input picks the file name's extension
// (some formats are known only by it); the rest is the file.
//
// A load must end in a picture or in a refusal with a reason; anything else, and any fault in
// this process, is the fuzzer's to find. The decoder's own crashes are refusals by design.
// Run, for example (seeds made by make_image_seeds.py, and the tests' fixtures; one command line):
//   build/fuzz/fuzz/fuzz_image_files -rss_limit_mb=2048 -timeout=30 -max_len=65536
//       corpus/ fuzz/image_seeds tests/data/images 2>fuzz.log

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "io/image_files.h"
#include "materials/image_file_codec.h"
#include "materials/raster_image.h"

namespace {

std::string folder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startImageFiles();
    // A smaller budget than a desktop's, so the fuzzer spends its time on many files.
    ImageFileLimits limits;
    limits.memoryBudget = int64_t(256) << 20;
    limits.seconds = 10;
    setImageFileLimits(limits);
    char pattern[] = "/tmp/tolbrent-image-fuzz-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    folder = pattern;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* const kExtensions[] = {"png", "jpg", "bmp", "tga", "tif", "psd",
                                              "pcx", "ico", "gif", "jp2", "pcd", "wbmp",
                                              "cut", "g3",  "sgi", "dat"};
    if (size == 0) return 0;
    const std::string path =
        folder + "/input." + kExtensions[data[0] % (sizeof kExtensions / sizeof *kExtensions)];
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
    }
    (void)canReadImageFile(path.c_str());
    RasterImage image;
    if (image.loadFromFile(path.c_str()) == 0) {
        if (image.getWidth() <= 0 || image.getHeight() <= 0) std::abort();
        float pixel[4];
        image.getPixel(image.getWidth() - 1, image.getHeight() - 1, pixel);
    } else if (image.hasPixels() || imageFileError()[0] == '\0') {
        std::abort();
    }
    unlink(path.c_str());
    return 0;
}
