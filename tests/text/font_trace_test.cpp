// The font readers' trace switch: the installed sink decides, and a pause keeps one step of one
// thread out of it.

#include "text/font_trace.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

struct FontTraceCollector : tolbrent::FontTraceSink {
    bool on = true;
    std::string text;
    bool wantsTrace() override { return on; }
    void write(const char* piece) override { text += piece; }
};

TEST(FontTrace, TheSinkSwitchesTheTraceAndAPauseHoldsOnlyItsOwnThread) {
    EXPECT_FALSE(tolbrent::isFontTraceEnabled());  // nothing installed: off
    FontTraceCollector sink;
    ScopedService<tolbrent::FontTraceSink> installed(sink);
    EXPECT_TRUE(tolbrent::isFontTraceEnabled());
    {
        const tolbrent::FontTracePause outer;
        {
            const tolbrent::FontTracePause inner;
            fontTrace("hidden %d", 1);
        }
        fontTrace("hidden %d", 2);  // the outer step is still paused
        bool otherThreadTraces = false;
        std::thread other([&] { otherThreadTraces = tolbrent::isFontTraceEnabled(); });
        other.join();
        EXPECT_TRUE(otherThreadTraces);
    }
    fontTrace("shown %d", 3);
    EXPECT_EQ(sink.text, "shown 3");
    sink.on = false;
    fontTrace("off");
    EXPECT_EQ(sink.text, "shown 3");
}

}  // namespace
