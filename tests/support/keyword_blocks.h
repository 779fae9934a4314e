#pragma once
// Keyword blocks in tests: an object written as its block, and keyword text read the way a
// tolerant loader reads it (every command run, failures counted, messages kept).

#include <string>

#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/global_mem_block.h"
#include "core/mem_cmd_io.h"

// The object written as its "begin"/"end" block.
inline std::string blockText(CommandEnabler& object) {
    GlobalMemBlock block;
    MemCmdIO io(nullptr);
    io.setOutputBlock(&block);
    writeBlock(&object, io);
    return std::string(static_cast<const char*>(block.data()), size_t(io.outputEnd()));
}

// A top-level target whose "begin" hands the block of one class to a given object (or to a
// factory's new object, for scenes).
class BlockLoader : public CommandEnabler {
  public:
    explicit BlockLoader(CommandEnabler* target) : target_(target) {
        registerOncePerClass(this, &BlockLoader::registerKeywords);
    }
    int writeCommands(CommandIO&) override { return 0; }
    CommandTable* getCommandTable() override { return classCommandTable<BlockLoader>(); }
    const char* getClassName() override { return "BlockLoader"; }

  private:
    void registerKeywords() {
        registerCommand(
            this, "begin", +[](CommandIO& io, BlockLoader& loader) {
                char name[256];
                int r = io.readToken(name, sizeof name);
                if (r < 0) return r;
                if (std::string(name) != loader.target_->getClassName()) return -1;
                return io.pushTarget(loader.target_);
            });
    }

    CommandEnabler* target_;
};

// The outcome of reading keyword text as a tolerant loader does: every command is run until the
// input ends, a failing command is counted and the run goes on with the next line.
struct LoadResult {
    int failures = 0;
    std::string firstError;  // the first message any command left
    std::string errors;      // every command's message, one a line
    int finalDepth = 0;      // the reader's target depth at the end
};

inline LoadResult loadText(const std::string& text, CommandEnabler& root) {
    LoadResult out;
    MemCmdIO io(&root);
    io.setInputBytes(text.data(), int64_t(text.size()));
    for (int guard = 0; io.hasInput() && guard < 100000; ++guard) {
        const int r = io.runOneCommand();
        if (io.hasError()) {
            if (out.firstError.empty()) out.firstError = io.errorText();
            out.errors += io.errorText();
            out.errors += '\n';
        }
        if (r == -3) break;
        if (r != 0) ++out.failures;
    }
    out.finalDepth = io.targetDepth();
    return out;
}

// Reads one block of the object's class into it.
inline LoadResult readBlockInto(const std::string& text, CommandEnabler& object) {
    BlockLoader loader(&object);
    return loadText(text, loader);
}

// The lines of a block after its "begin" line, run into the object as a reader that has already
// handed the block to it runs them, up to the block's "end"; the number of lines that failed.
inline int readBlockLines(const std::string& lines, CommandEnabler& object) {
    MemCmdIO io(nullptr);
    io.setInputBytes(lines.data(), int64_t(lines.size()));
    io.pushTarget(&object);
    int failures = 0;
    while (io.hasInput() && io.targetDepth() > 0) {
        const int result = io.runOneCommand();
        if (result == -3) break;
        if (result != 0) ++failures;
    }
    return failures;
}

// A block's lines after its "begin" line.
inline std::string blockLines(const std::string& block) {
    return block.substr(block.find('\n') + 1);
}
