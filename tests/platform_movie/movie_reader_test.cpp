#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/movie/movie_reader.h"
#include "platform/movie/movie_writer.h"
#include "tests/platform_movie/movie_test_frames.h"
#include "tests/support/test_folders.h"

namespace movie_reader_test {

using platform::movie::CompressionSettings;
using platform::movie::fourCC;
using platform::movie::MovieReader;
using platform::movie::MovieWriter;
namespace frames = movie_test_frames;

constexpr int kFfmpegFrames = 8;

bool haveFfmpeg() { return std::system("ffmpeg -version >/dev/null 2>&1") == 0; }

// Movies made by the ffmpeg program from our test frames, read by our reader: the lossless codecs
// give the frames back exactly, also past frames stored as differences (a key frame every 3).
TEST(MovieReaderOtherWriters, ReadsMoviesMadeByFfmpeg) {
    if (!haveFfmpeg()) GTEST_SKIP() << "the ffmpeg program is not installed: nothing to read";
    TestFolders folders;
    const int width = 40, height = 30;
    const std::string raw = folders.path("frames.rgba");
    {
        std::ofstream out(raw, std::ios::binary);
        for (int i = 0; i < kFfmpegFrames; ++i) {
            const auto rgba = frames::frame(width, height, i);
            out.write(reinterpret_cast<const char*>(rgba.data()), std::streamsize(rgba.size()));
        }
    }
    struct Case {
        const char* name;
        const char* codec;  // ffmpeg's options
        bool alpha;
    };
    const Case cases[] = {
        {"png.mov", "-c:v png -pix_fmt rgba", true},
        {"rle.mov", "-c:v qtrle -pix_fmt rgb24 -g 3", false},
        {"png-in.mp4", "-c:v png -pix_fmt rgba -f mp4", true},
    };
    for (const Case& c : cases) {
        const std::string path = folders.path(c.name);
        const std::string command = "ffmpeg -v error -y -f rawvideo -pix_fmt rgba -s 40x30 -r 25 -i '" +
                                    raw + "' " + c.codec + " '" + path + "' </dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        MovieReader reader;
        ASSERT_EQ(reader.open(path), 0) << reader.error();
        EXPECT_EQ(reader.width(), width);
        EXPECT_EQ(reader.height(), height);
        EXPECT_EQ(reader.frameCount(), kFfmpegFrames);
        EXPECT_NEAR(reader.framesPerSecond(), 25.0, 1e-9);
        EXPECT_NEAR(reader.duration(), kFfmpegFrames / 25.0, 1e-9);
        for (int index : {kFfmpegFrames - 1, 1, 5, 0, 7}) {
            std::vector<uint8_t> rgba;
            ASSERT_EQ(reader.readFrame(index, rgba), 0) << c.name << ": " << reader.error();
            const auto written = frames::frame(width, height, index);
            EXPECT_EQ(rgba, c.alpha ? written : frames::opaque(written)) << c.name << " frame " << index;
        }
    }
}

// Files that are not movies, or movies cut short or damaged, fail with -1 and a reason, never
// with a crash or a hang; whatever frames can still be read are of the movie's size.
TEST(MovieReaderDamage, BrokenFilesFailCleanly) {
    TestFolders folders;
    const std::string path = folders.path("good.mov");
    {
        CompressionSettings settings;
        settings.keyFrameRate = 4;
        MovieWriter writer;
        ASSERT_EQ(writer.open(path, 24, 16, settings), 0) << writer.error();
        for (int i = 0; i < 6; ++i) {
            const auto rgba = frames::frame(24, 16, i);
            ASSERT_EQ(writer.addFrame(rgba.data(), 24 * 4), 0) << writer.error();
        }
        ASSERT_EQ(writer.finish(), 0) << writer.error();
    }
    std::string good;
    {
        std::ifstream in(path, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(good.size(), 200u);

    MovieReader reader;
    EXPECT_EQ(reader.open(folders.path("missing.mov")), -1);
    EXPECT_NE(reader.error().find("No such file or directory"), std::string::npos) << reader.error();
    std::vector<uint8_t> rgba;
    EXPECT_EQ(reader.readFrame(0, rgba), -1);  // nothing open

    struct Damage {
        const char* what;
        std::string bytes;
        const char* reason = "";  // what the failure to open must name, when it must fail
    };
    std::string scrambled = good;
    for (size_t i = 40; i < scrambled.size(); i += 7) scrambled[i] = char(scrambled[i] ^ 0x5A);
    // The frames' bytes spoiled, the index that finds them intact: the decoder meets the damage.
    const size_t moov = good.find("moov");
    ASSERT_NE(moov, std::string::npos);
    std::string badFrames = good;
    for (size_t i = 48; i + 8 < moov; i += 3) badFrames[i] = char(badFrames[i] * 7 + 1);
    int framesOpened = 0;
    const Damage damages[] = {
        {"empty", ""},
        {"text", "this is not a movie\n"},
        // The library's own word for it reaches the text, beside the bare error code's.
        {"first half", good.substr(0, good.size() / 2), "moov atom not found"},
        {"without its last bytes", good.substr(0, good.size() - 24)},
        {"scrambled", scrambled},
        {"frames spoiled", badFrames},
    };
    for (const Damage& d : damages) {
        const std::string damaged = folders.path("damaged.mov");
        std::ofstream(damaged, std::ios::binary | std::ios::trunc) << d.bytes;
        const int opened = reader.open(damaged);
        if (*d.reason != '\0') {
            EXPECT_EQ(opened, -1) << d.what;
            EXPECT_NE(reader.error().find(d.reason), std::string::npos) << reader.error();
        }
        if (opened != 0) {
            EXPECT_NE(reader.error().find(damaged), std::string::npos) << reader.error();
            continue;
        }
        framesOpened += reader.frameCount();
        for (int index = 0; index < reader.frameCount(); ++index) {
            if (reader.readFrame(index, rgba) == 0)
                EXPECT_EQ(rgba.size(), size_t(reader.width()) * size_t(reader.height()) * 4) << d.what;
            else
                EXPECT_FALSE(reader.error().empty()) << d.what;
        }
    }
    EXPECT_GE(framesOpened, 6);  // the spoiled frames were decoded, not only refused files
}

}  // namespace movie_reader_test
