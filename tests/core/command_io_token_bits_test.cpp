// The keyword reader's tokens over a seeded sweep of texts (words, blanks and control bytes, line
// ends, comments with and without their line end, quoted texts with runs of backslashes, quotes
// left open, words longer than any buffer, the end-of-stream token and words that only begin
// like it) served in windows of random sizes and read into buffers of random sizes, none among
// them. Every read is digested bit for bit: its result, the bytes stored, where the token began,
// whether it began a line and where the input stands. A rewrite of the token reading must read
// every text the same.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/command_io.h"
#include "tests/support/bit_digest.h"

namespace {

constexpr int kTokenTexts = 1500;

// A text served in windows whose lengths come from the sweep.
class ChoppedTokenInput : public CommandIO {
  public:
    ChoppedTokenInput(std::string text, std::vector<int> windows)
        : CommandIO(nullptr), text_(std::move(text)), windows_(std::move(windows)) {
        loadWindow();
    }

  protected:
    bool loadWindow() override {
        const auto* bytes = reinterpret_cast<const uint8_t*>(text_.data());
        const size_t size = text_.size();
        if (served_ >= size) {
            setWindow(bytes + size, bytes + size, int64_t(size));
            return false;
        }
        const size_t length = std::min(size - served_, size_t(windows_[next_++ % windows_.size()]));
        setWindow(bytes + served_, bytes + served_ + length, int64_t(served_));
        served_ += length;
        return true;
    }

  private:
    std::string text_;
    std::vector<int> windows_;
    size_t served_ = 0;
    size_t next_ = 0;
};

std::string randomTokenWord(BitSweepRandom& rnd, int length) {
    std::string word;
    for (int i = 0; i < length; ++i) {
        const int pick = rnd.below(40);
        word += pick < 36 ? "abcdefghijklmnopqrstuvwxyz0123456789"[pick] : "*-.\\"[pick - 36];
    }
    return word;
}

std::string randomTokenText(BitSweepRandom& rnd) {
    std::string text;
    const int pieces = rnd.below(40);
    for (int k = 0; k < pieces; ++k) {
        switch (rnd.below(12)) {
            case 0:
            case 1:
                text += " \t\n\r\v\f\x01\x1f"[rnd.below(8)];
                break;
            case 2:
                text += rnd.chance(0.8) ? "\n" : "\r\n";
                break;
            case 3:
                text += "# a comment \"with\" a quote";
                if (rnd.chance(0.9)) text += '\n';
                break;
            case 4: {
                // A quoted text: runs of backslashes before a quote, another byte or the end.
                text += '"';
                const int parts = rnd.below(5);
                for (int p = 0; p < parts; ++p) {
                    text += randomTokenWord(rnd, rnd.below(6));
                    text += std::string(size_t(rnd.below(6)), '\\');
                    if (rnd.chance(0.5)) text += rnd.chance(0.5) ? "\"" : " ";
                }
                if (rnd.chance(0.9)) text += '"';
                break;
            }
            case 5:
                text += randomTokenWord(rnd, 20 + rnd.below(300));
                break;
            case 6:
                text += rnd.chance(0.2) ? CommandIO::kEndOfStream
                                        : std::string("**EndOfStream") + "*x"[rnd.below(2)];
                break;
            case 7:
                text += char(0x80 + rnd.below(128));
                break;
            default:
                text += randomTokenWord(rnd, 1 + rnd.below(12));
                break;
        }
        if (rnd.chance(0.7)) text += ' ';
    }
    return text;
}

}  // namespace

// The digest was taken of the tokens as they were read before the token reading was split into
// its steps, and again when a quote closing a text right after a line end and meeting another
// quote came to continue the text (16 of the sweep's texts hold a line end and two quotes so).
TEST(CommandIOTokenBitsTest, SweepReadsTheRecordedTokens) {
#if !defined(__x86_64__)
    GTEST_SKIP() << "the digest was recorded on x86-64";
#endif
    static const int kBufferSizes[] = {0, 1, 2, 5, 16, 17, 256};
    BitSweepRandom rnd(0x70CE45u);
    BitDigest all;
    int ends = 0, longOnes = 0;
    std::vector<char> buffer(300);
    for (int i = 0; i < kTokenTexts; ++i) {
        const std::string text = randomTokenText(rnd);
        std::vector<int> windows;
        const int windowCount = 1 + rnd.below(4);
        for (int w = 0; w < windowCount; ++w)
            windows.push_back(rnd.chance(0.2) ? 1 << 20 : 1 + rnd.below(40));
        ChoppedTokenInput in(text, windows);
        for (int reads = 0; reads < 1000; ++reads) {
            const int size = kBufferSizes[rnd.below(int(std::size(kBufferSizes)))];
            std::memset(buffer.data(), 0x5A, buffer.size());
            const int got = in.readToken(size ? buffer.data() : nullptr, size);
            all.add(got);
            all.add(buffer.data(), buffer.size());
            all.add(double(in.tokenPosition()));
            all.add(int(in.tokenStartedLine()));
            all.add(double(in.inputPosition()));
            longOnes += got >= 16;
            if (got == -3) {
                ++ends;
                all.add(int(in.hasInput()));
                // The end stays the end.
                ASSERT_EQ(in.readToken(buffer.data(), 8), -3) << "text " << i;
                break;
            }
            ASSERT_TRUE(got >= 0 && got < std::max(size, 1)) << "text " << i;
        }
    }
    EXPECT_EQ(ends, kTokenTexts);
    EXPECT_GT(longOnes, kTokenTexts / 4);
    EXPECT_EQ(all.value(), 0x651c00891cf1c2feull) << "0x" << std::hex << all.value();
}
