// libFuzzer target for C4D files: any input is imported (a header the reader refuses is allowed),
// checked, written again and read back (fuzz/model_reader_fuzz.h). Run e.g.
//   build/fuzz/fuzz/fuzz_c4d -rss_limit_mb=2048 -timeout=10 -dict=fuzz/c4d.dict corpus/ fuzz/seeds/c4d

#include "fuzz/model_reader_fuzz.h"
#include "io/c4d_export.h"
#include "io/c4d_import.h"

namespace {

int writeC4D(const char* path, PtrArray<Object*> objects) {
    return exportC4DFile(path, std::move(objects), 40.0, kQualityRender);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    model_reader_fuzz::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return model_reader_fuzz::run(data, size, ".c4d", &importC4DFile, &writeC4D, true);
}
