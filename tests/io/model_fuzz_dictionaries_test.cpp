// The fuzz targets' dictionaries parse as libFuzzer reads them: a line is empty, a comment, or an
// optional name and '=' before a quoted entry whose only escapes are \\, \" and \xHH. libFuzzer
// refuses a whole dictionary over one other escape, and the target never starts.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/test_folders.h"

namespace model_fuzz_dictionaries_test {

// Why the line is not an entry libFuzzer takes; empty when it is one (or blank, or a comment).
std::string dictionaryLineFault(const std::string& line) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] == '#') return {};
    const size_t quote = line.find('"', i);
    if (quote == std::string::npos) return "no quoted entry";
    if (quote != i && line[quote - 1] != '=') return "a name without '='";
    size_t at = quote + 1;
    for (; at < line.size() && line[at] != '"'; ++at) {
        if (line[at] != '\\') continue;
        const char next = at + 1 < line.size() ? line[at + 1] : '\0';
        if (next == '\\' || next == '"') {
            ++at;
        } else if (next == 'x' && at + 3 < line.size() && std::isxdigit(uint8_t(line[at + 2])) &&
                   std::isxdigit(uint8_t(line[at + 3]))) {
            at += 3;
        } else {
            return std::string("the escape \\") + next;
        }
    }
    if (at >= line.size()) return "an entry without its closing quote";
    if (line.find_first_not_of(" \t\r", at + 1) != std::string::npos) return "text after the entry";
    return {};
}

TEST(ModelFuzzDictionaries, EveryLineIsAnEntryLibFuzzerTakes) {
    EXPECT_EQ(dictionaryLineFault("\"  0\\x0D\\x0A\""), "");
    EXPECT_EQ(dictionaryLineFault("kw=\"a\\\\b\\\"\""), "");
    EXPECT_EQ(dictionaryLineFault("\"  0\\r\\n\""), "the escape \\r");
    const std::filesystem::path folder = std::filesystem::path(testDataFolder()) / "../../fuzz";
    int dictionaries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".dict") continue;
        ++dictionaries;
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number)
            EXPECT_EQ(dictionaryLineFault(line), "") << entry.path().filename() << ":" << number;
    }
    EXPECT_GE(dictionaries, 5);
}

}  // namespace model_fuzz_dictionaries_test
