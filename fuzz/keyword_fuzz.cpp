// libFuzzer target for the keyword reader: any input is read through the memory and line-array
// streams into the test classes; what was read must write out, read back to the same objects and
// write again byte for byte. Crashes, leaks, overruns and endless reads are the fuzzer's to find.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/mem_cmd_io.h"
#include "core/strings_io.h"
#include "tests/support/keyword_test_objects.h"

namespace {

void readForgiving(CommandIO& io, size_t size) {
    for (size_t commands = 0;; ++commands) {
        if (commands > size + 2) std::abort();  // every command consumes input
        int result = io.runOneCommand();
        if (result == -3 || io.isBroken()) break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KwHolder read;
    {
        MemCmdIO io(&read);
        io.setInputBytes(data, int64_t(size));
        readForgiving(io, size);
    }
    std::string once = writeHolder(read);
    KwHolder again;
    {
        MemCmdIO io(&again);
        io.setInputBytes(once.data(), int64_t(once.size()));
        if (runCommands(io, 0) != 0 || io.firstError()[0] != '\0') std::abort();
    }
    if (again.nodes.count() != read.nodes.count()) std::abort();
    for (int i = 0; i < read.nodes.count(); ++i) {
        if (!again.nodes[i]->sameAs(*read.nodes[i])) std::abort();
    }
    if (writeHolder(again) != once) std::abort();

    // The same bytes as text lines.
    AStringArray lines;
    size_t start = 0;
    const char* text = reinterpret_cast<const char*>(data);
    while (start <= size) {
        size_t end = start;
        while (end < size && text[end] != '\n')
            ++end;
        lines.append(AString(text + start, int(end - start)));
        start = end + 1;
    }
    KwHolder fromLines;
    StringsIO strings(&fromLines);
    if (strings.attachInputStrings(&lines) == 0) readForgiving(strings, size + 1);
    return 0;
}
