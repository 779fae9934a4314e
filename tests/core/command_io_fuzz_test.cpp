// Damaged input for the keyword reader: a valid file is mutated at random (fixed seeds, so every
// run reads the same inputs) and read through the memory, line-array and file streams. The reader
// must end every read (no crash, no endless loop, no overrun under the sanitizers), and what it
// read must write out as a file that reads back to the same objects and writes again byte for
// byte.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/a_file_io.h"
#include "core/mem_cmd_io.h"
#include "core/strings_io.h"
#include "tests/support/keyword_test_objects.h"
#include "tests/support/test_folders.h"

namespace {

constexpr int kIterations = 2000;

KwNode* sampleNode(std::mt19937& random, int depth) {
    auto* node = new KwNode;
    node->name = ("node " + std::to_string(random() % 1000) + " \"q\" \\").c_str();
    node->value = double(int(random() % 20000) - 10000) / 7.0;
    node->flag = int(random() % 2);
    node->count = int(random() % 100);
    node->position = {1.0 / 3, -2.5, double(random() % 9)};
    node->seed = uint32_t(random());
    for (int i = 0; i < int(random() % 12); ++i)
        node->blob.append(uint8_t(random()));
    for (int i = 0; i < int(random() % 6); ++i)
        node->hex.append(uint8_t(random()));
    for (int i = 0; i < int(random() % 3); ++i) {
        node->items.append(new KwItem(int(random() % 5)));
        node->items[i]->weight = double(random() % 100) / 8;
    }
    if (depth < 3) {
        for (int i = 0; i < int(random() % 3); ++i)
            node->children.append(sampleNode(random, depth + 1));
    }
    return node;
}

std::string sampleText() {
    std::mt19937 random(7);
    KwHolder holder;
    holder.version = 6;
    for (int i = 0; i < 4; ++i)
        holder.nodes.append(sampleNode(random, 0));
    return "# sample\n" + writeHolder(holder);
}

// Text pieces that reach the reader's special cases.
const char* const kSnippets[] = {
    "begin KwNode\n",
    "end KwNode\n",
    "begin KwItem 3\n",
    "end KwItem\n",
    "begin Unknown\n",
    "end Unknown\n",
    "\"",
    "\\",
    "\\\"",
    "#",
    "**EndOfStream**",
    "blob 99999\n",
    "blob -4\n",
    "hex 40\n",
    "hex 7\n",
    "value 1e999\n",
    "value nan\n",
    "count 99999999999999\n",
    "fail\n",
    "seed -1\n",
    "flag on\n",
    "position 1 2\n",
    "\n",
    " ",
    "\r\n",
    "mystery 1 2 3\n",
    "name \"unclosed\n",
    "end\n",
    "begin\n",
    "color 1e40 -1e40 nan inf\n",
};

std::string mutate(const std::string& text, std::mt19937& random) {
    std::string out = text;
    int mutations = 1 + int(random() % 8);
    for (int m = 0; m < mutations; ++m) {
        size_t at = out.empty() ? 0 : random() % (out.size() + 1);
        switch (random() % 7) {
            case 0:  // flip a byte
                if (!out.empty()) out[at % out.size()] = char(random());
                break;
            case 1:  // insert a snippet
                out.insert(at, kSnippets[random() % (sizeof kSnippets / sizeof *kSnippets)]);
                break;
            case 2: {  // delete a range
                size_t length = random() % 40;
                if (at < out.size()) out.erase(at, length);
                break;
            }
            case 3: {  // duplicate a range
                size_t length = random() % 200;
                if (at < out.size()) out.insert(at, out.substr(at, length));
                break;
            }
            case 4:  // truncate
                out.resize(at);
                break;
            case 5: {  // insert random bytes
                std::string bytes(random() % 16, '\0');
                for (char& c : bytes)
                    c = char(random());
                out.insert(at, bytes);
                break;
            }
            default:  // a very long token
                out.insert(at, std::string(300 + random() % 3000, 'k'));
                break;
        }
    }
    return out;
}

// Reads the whole input, going on after failures as a forgiving reader would; the number of
// commands that failed or left a message. Every command consumes input, so the number of commands
// is bounded by the input's size.
int readAll(CommandIO& io, size_t inputSize, std::mt19937& random) {
    int commands = 0;
    int troubled = 0;
    char token[8];
    for (;;) {
        if (random() % 8 == 0) io.peekToken(token, sizeof token);
        int result = io.runOneCommand();
        ++commands;
        if ((result != 0 && result != -3) || io.hasError()) ++troubled;
        EXPECT_LE(size_t(commands), inputSize + 2);
        if (result == -3 || io.isBroken() || size_t(commands) > inputSize + 2) break;
    }
    return troubled;
}

TEST(CommandIOFuzz, MutatedFilesReadSafelyAndWhatIsReadRoundTrips) {
    const std::string sample = sampleText();
    ASSERT_GT(sample.size(), 1000u);
    TestFolders folders;
    std::string path = folders.root() + "/mutated.txt";
    int damagedReads = 0;
    int nodesRead = 0;

    for (int seed = 1; seed <= kIterations; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random{uint32_t(seed)};
        std::string input = mutate(sample, random);

        // Memory stream.
        KwHolder read;
        {
            MemCmdIO io(&read);
            io.setInputBytes(input.data(), int64_t(input.size()));
            if (readAll(io, input.size(), random) > 0) ++damagedReads;
        }
        nodesRead += read.nodes.count();

        // What was read writes a file that reads back exactly.
        std::string once = writeHolder(read);
        KwHolder again;
        MemCmdIO io(&again);
        io.setInputBytes(once.data(), int64_t(once.size()));
        EXPECT_EQ(runCommands(io, 0), 0);
        EXPECT_STREQ(io.firstError(), "");
        ASSERT_EQ(again.nodes.count(), read.nodes.count());
        for (int i = 0; i < read.nodes.count(); ++i) {
            EXPECT_TRUE(again.nodes[i]->sameAs(*read.nodes[i])) << "node " << i;
        }
        EXPECT_EQ(writeHolder(again), once);

        // The same damaged input as text lines, and every tenth through a file.
        AStringArray lines;
        size_t start = 0;
        while (start <= input.size()) {
            size_t end = input.find('\n', start);
            if (end == std::string::npos) end = input.size();
            lines.append(AString(input.data() + start, int(end - start)));
            start = end + 1;
        }
        KwHolder fromLines;
        StringsIO strings(&fromLines);
        if (strings.attachInputStrings(&lines) == 0) readAll(strings, input.size() + 1, random);

        if (seed % 10 == 0) {
            std::ofstream(path, std::ios::binary | std::ios::trunc) << input;
            KwHolder fromFile;
            AFileIO file(&fromFile);
            ASSERT_EQ(file.openInputFile(APath(path.c_str())), 0);
            readAll(file, input.size(), random);
            EXPECT_EQ(writeHolder(fromFile), once);  // files read like memory
        }
    }
    // The mutations do damage, and reading still keeps most of the file.
    EXPECT_GT(damagedReads, kIterations / 2);
    EXPECT_GT(nodesRead, 2 * kIterations);
    std::printf("%d of %d mutated inputs reported damage; %d top-level nodes read\n", damagedReads,
                kIterations, nodesRead);
}

}  // namespace
