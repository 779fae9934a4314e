// libFuzzer target for the compact outline form of character profiles ("ip", "cc", "c" and "p"
// lines in a "ProfileT" block): any input is read into a profile, which must then write out and
// read back to as many composites; written again, read and written once more, the text must stay
// byte for byte; and the outline must flatten through the ports to usable points.
// The reader's bounds on what counts in the input may allocate are the point: run it with a
// memory limit, e.g.
//   build/fuzz/fuzz/fuzz_compact_outline -rss_limit_mb=2048 -timeout=10 \
//       -dict=fuzz/compact_outline.dict corpus/

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/global_mem_block.h"
#include "core/member_types.h"
#include "core/mem_cmd_io.h"
#include "core/scene_x.h"
#include "profiles/input_profile2.h"
#include "profiles/profile_geometry.h"
#include "text/profile_t.h"

namespace {

// The root of the read: its "begin ProfileT" hands the block to the profile.
class Loader : public CommandEnabler {
  public:
    explicit Loader(ProfileT* profile) : profile_(profile) {
        registerCommand(
            this, "begin", +[](CommandIO& io, Loader& loader) {
                char name[256];
                const int r = io.readToken(name, sizeof name);
                if (r < 0) return r;
                if (std::string(name) != "ProfileT") return -1;
                return io.pushTarget(loader.profile_);
            });
    }
    int writeCommands(CommandIO&) override { return 0; }
    CommandTable* getCommandTable() override { return classCommandTable<Loader>(); }
    const char* getClassName() override { return "Loader"; }

  private:
    ProfileT* profile_;
};

void readForgiving(ProfileT& profile, const void* data, size_t size) {
    Loader loader(&profile);
    MemCmdIO io(&loader);
    io.setInputBytes(data, int64_t(size));
    for (size_t commands = 0;; ++commands) {
        if (commands > size + 2) std::abort();  // every command consumes input
        const int result = io.runOneCommand();
        if (result == -3 || io.isBroken()) break;
    }
}

std::string written(ProfileT& profile) {
    GlobalMemBlock block;
    MemCmdIO io(nullptr);
    io.setOutputBlock(&block);
    if (writeBlock(&profile, io) != 0) std::abort();
    return std::string(static_cast<const char*>(block.data()), size_t(io.outputEnd()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SceneX scene;
    ProfileT read(&scene, nullptr, nullptr, 0);
    readForgiving(read, data, size);
    const std::string once = written(read);

    // The input may leave its block open (its outline then not normalised as a closed block's
    // is), so the fixed point is the second writing: reading it back writes it again unchanged.
    ProfileT again(&scene, nullptr, nullptr, 0);
    readForgiving(again, once.data(), once.size());
    if (again.getOutline()->getCompositeCount() != read.getOutline()->getCompositeCount()) {
        std::abort();
    }
    const std::string twice = written(again);
    ProfileT third(&scene, nullptr, nullptr, 0);
    readForgiving(third, twice.data(), twice.size());
    if (written(third) != twice) std::abort();

    for (int quality : {kQualityPreview2D, kQualityPreview, kQualityRender}) {
        if (const ProfileGeometry* flat = read.getFlattenedProfile(quality)) {
            for (int i = 0; i < flat->getPointCount(); ++i) {
                const Vector2* p = flat->getPoint(i);
                if (!p || !(std::abs((*p)[0]) <= 1e100) || !(std::abs((*p)[1]) <= 1e100)) {
                    std::abort();
                }
            }
        }
    }
    return 0;
}
