// libFuzzer target for FACT files: any input is imported (a file that opens is never refused),
// checked, written again and read back (fuzz/model_reader_fuzz.h). Run e.g.
//   build/fuzz/fuzz/fuzz_fact -rss_limit_mb=2048 -timeout=10 -dict=fuzz/fact.dict corpus/ fuzz/seeds/fact

#include "fuzz/model_reader_fuzz.h"
#include "io/fact_export.h"
#include "io/fact_import.h"

namespace {

int writeFact(const char* path, PtrArray<Object*> objects) {
    return writeFactFile(path, std::move(objects), kQualityRender);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    model_reader_fuzz::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return model_reader_fuzz::run(data, size, ".fac", &importFactFile, &writeFact, false);
}
