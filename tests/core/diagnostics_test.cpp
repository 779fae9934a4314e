#include "core/diagnostics.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

TEST(Diagnostics, NotesAreFormattedWholeWhateverTheirLength) {
    const std::string longWord(600, 'w');
    const struct {
        const char* name;
        std::string expected;
        void (*say)(const std::string& word);
    } cases[] = {
        {"plain", "bad link\n", [](const std::string&) { diagnostic("bad link\n"); }},
        {"numbers", "quadrangulating to 4 sides (-2, 0.5)\n",
         [](const std::string&) {
             diagnostic("quadrangulating to %d sides (%d, %g)\n", 4, -2, 0.5);
         }},
        // Longer than the formatting's first buffer: formatted again in full, not cut short.
        {"long", "file '" + longWord + "': unknown\n",
         [](const std::string& word) { diagnostic("file '%s': unknown\n", word.c_str()); }},
        {"empty", "", [](const std::string&) { diagnostic("%s", ""); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DiagnosticsRecorder said;
        c.say(longWord);
        EXPECT_EQ(said.text(), c.expected);
    }
}

TEST(Diagnostics, RecordersNestAndPutBackWhatWasInstalled) {
    EXPECT_FALSE(Service<DiagnosticsSink>::isInstalled());
    {
        DiagnosticsRecorder outer;
        diagnostic("one\n");
        {
            DiagnosticsRecorder inner;
            diagnostic("two\n");
            EXPECT_EQ(inner.text(), "two\n");
        }
        diagnostic("three\n");
        EXPECT_EQ(outer.text(), "one\nthree\n");
        EXPECT_EQ(&Service<DiagnosticsSink>::get(), &outer);
    }
    EXPECT_FALSE(Service<DiagnosticsSink>::isInstalled());
}

TEST(Diagnostics, NotesFromManyThreadsStayWhole) {
    // Library loops say notes from OpenMP workers: each note arrives in one piece.
    DiagnosticsRecorder said;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i)
                diagnostic("thread %d note %03d\n", t, i);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    const std::string text = said.text();
    int lines = 0;
    for (size_t start = 0; start < text.size(); ++lines) {
        const size_t end = text.find('\n', start);
        ASSERT_NE(end, std::string::npos);
        const std::string line = text.substr(start, end - start);
        EXPECT_EQ(line.size(), std::string("thread 0 note 000").size()) << line;
        EXPECT_EQ(line.rfind("thread ", 0), 0u) << line;
        start = end + 1;
    }
    EXPECT_EQ(lines, 4 * 200);
}

}  // namespace
