// libFuzzer target for LWO model files: any input is imported, checked, written again and read
// back (fuzz/model_reader_fuzz.h): the same faces must come back, every member under a name of its
// own. Run e.g.
//   build/fuzz/fuzz/fuzz_lwo -rss_limit_mb=2048 -timeout=10 corpus/ fuzz/seeds/lwo

#include "fuzz/model_reader_fuzz.h"
#include "io/lwo_export.h"
#include "io/lwo_import.h"

namespace {

int writeLwo(const char* path, PtrArray<Object*> objects) {
    return writeLwoFile(path, std::move(objects), 40.0, true, kQualityRender);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    model_reader_fuzz::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return model_reader_fuzz::run(data, size, ".lwo", &importLwoFile, &writeLwo, false);
}
