// libFuzzer target for swatch files: the first byte picks the kind (material, object style, light,
// lighting style), the rest is the file, read the way the library reads one: the record's lines
// into a reader of a scratch scene, the member its scene block brought in bound to it. A swatch
// that holds its member must then write out, read back without a message into a second reader,
// and write its member's scene block again byte for byte (the thumbnail lines aside: a picture
// may be encoded anew). Run e.g.
//   build/fuzz/fuzz/fuzz_swatch -rss_limit_mb=2048 -timeout=10 -dict=fuzz/swatch.dict corpus/
//       fuzz/seeds/swatch

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/startup.h"
#include "core/global_mem_block.h"
#include "core/mem_cmd_io.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "core/services.h"
#include "core/user_messages.h"
#include "document/swatch_style.h"

namespace {

// Messages are counted, never shown: there is no window.
class CountedMessages : public UserMessages {
  public:
    void showMessage(const char*, vqWindow*) override { ++shown; }
    int askQuestion(const char*, const char*, const char*, vqWindow*) override { return 2; }
    int shown = 0;
};

struct Kind {
    SwatchKind kind;
    int memberType;  // -1: a lighting style, which holds a scene of its own
};
constexpr Kind kKinds[] = {{SwatchKind::material, kMemberTypeMaterial},
                           {SwatchKind::objectStyle, kMemberTypeObjectXStyle},
                           {SwatchKind::light, kMemberTypeLight},
                           {SwatchKind::lightingStyle, -1}};

std::unique_ptr<OrvikStyle> makeReader(SwatchKind kind, SceneX& scratch) {
    switch (kind) {
        case SwatchKind::material: return std::make_unique<OrvikMaterialStyle>(&scratch);
        case SwatchKind::objectStyle: return std::make_unique<OrvikObjectStyle>(&scratch);
        case SwatchKind::light: return std::make_unique<OrvikLightStyle>(&scratch);
        case SwatchKind::lightingStyle: return std::make_unique<OrvikLightingStyle>(&scratch, nullptr);
    }
    return nullptr;
}

// The lines read into the reader one command at a time as the library reads a file; false at the
// first command that fails. Then the first member of the kind's type the file brought in is the
// swatch's. True when the swatch holds its member.
bool readSwatch(const void* bytes, size_t size, const Kind& kind, SceneX& scratch,
                OrvikStyle& reader, bool& failed) {
    const int before = kind.memberType >= 0 ? scratch.getMemberCount(kind.memberType) : 0;
    MemCmdIO io(&reader);
    io.setInputBytes(bytes, int64_t(size));
    failed = false;
    for (size_t commands = 0; io.hasInput() && io.targetDepth() >= 1; ++commands) {
        if (commands > size + 2) std::abort();  // every command consumes input
        const int result = io.runOneCommand();
        if (result == -3) break;
        if (result != 0) {
            failed = true;
            return false;
        }
    }
    if (kind.memberType < 0)
        return static_cast<OrvikLightingStyle&>(reader).getStyleScene() != nullptr;
    SceneMember* member = scratch.getMember(kind.memberType, before);
    if (!member) return false;
    if (!reader.getMember())
        reader.setMemberRef(NameRef(scratch.getNameTable(), member->getName()), nullptr);
    return reader.getMember() != nullptr;
}

std::string written(OrvikStyle& swatch) {
    GlobalMemBlock block;
    MemCmdIO io(nullptr);
    io.setOutputBlock(&block);
    if (swatch.writeCommands(io) != 0) std::abort();
    return std::string(static_cast<const char*>(block.data()), size_t(io.outputEnd()));
}

// The written text from its scene block on: what the member is.
std::string memberPart(const std::string& text) {
    const size_t at = text.find("begin SceneX");
    return at == std::string::npos ? std::string() : text.substr(at);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static StartedProgram program;
    static CountedMessages messages;
    static ScopedService<UserMessages> installed{messages};
    if (size == 0) return 0;
    const Kind& kind = kKinds[data[0] % 4];
    std::string first;
    {
        SceneX scratch("Swatch");
        std::unique_ptr<OrvikStyle> reader = makeReader(kind.kind, scratch);
        bool failed = false;
        if (!readSwatch(data + 1, size - 1, kind, scratch, *reader, failed)) return 0;
        first = written(*reader);
    }
    SceneX scratch("Swatch");
    std::unique_ptr<OrvikStyle> reader = makeReader(kind.kind, scratch);
    messages.shown = 0;
    bool failed = false;
    if (!readSwatch(first.data(), first.size(), kind, scratch, *reader, failed) || failed ||
        messages.shown != 0) {
        std::fprintf(stderr, "the written swatch does not read back:\n%.2000s\n", first.c_str());
        std::abort();
    }
    const std::string second = memberPart(written(*reader));
    const std::string once = memberPart(first);
    if (second != once) {
        // The line that differs: the thumbnail before the scene block is binary.
        size_t at = 0;
        while (at < once.size() && at < second.size() && once[at] == second[at])
            ++at;
        const size_t line = once.rfind('\n', at) == std::string::npos ? 0 : once.rfind('\n', at) + 1;
        std::fprintf(stderr, "written again, the member differs at byte %zu:\n  first:  %.200s\n"
                     "  second: %.200s\n", at, once.c_str() + line,
                     second.c_str() + std::min(line, second.size()));
        std::abort();
    }
    return 0;
}
