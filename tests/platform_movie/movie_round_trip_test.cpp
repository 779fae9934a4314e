#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/movie/movie_reader.h"
#include "platform/movie/movie_writer.h"
#include "tests/platform_movie/movie_test_frames.h"
#include "tests/support/test_folders.h"

namespace movie_round_trip_test {

using platform::movie::CompressionSettings;
using platform::movie::fourCC;
using platform::movie::MovieReader;
using platform::movie::MovieWriter;
namespace frames = movie_test_frames;

constexpr int kRoundTripFrames = 10;

struct RoundTripCase {
    const char* name;
    uint32_t codec;
    int depth;
    int frameRate;  // 16.16
    int keyFrameRate;
    int width, height;
    const char* rate;  // the rate as a fraction, as ffprobe gives it
    int largestDifference;  // per channel, against the written frame
    double meanDifference;
};

// Odd sizes and a key frame every few frames (the Animation codec then stores differences)
// are among the cases; 29.97 frames per second (1964114 in 16.16) give a time scale of 2997.
const RoundTripCase kRoundTripCases[] = {
    {"Animation24", fourCC('r', 'l', 'e', ' '), 24, 30 << 16, 0, 64, 48, "30/1", 0, 0},
    {"Animation32Keys", fourCC('r', 'l', 'e', ' '), 32, 1964114, 4, 64, 48, "2997/100", 0, 0},
    {"AnimationOdd", fourCC('r', 'l', 'e', ' '), 32, 25 << 16, 3, 33, 17, "25/1", 0, 0},
    {"Png32", fourCC('p', 'n', 'g', ' '), 32, 1964114, 0, 64, 48, "2997/100", 0, 0},
    {"Png24Odd", fourCC('p', 'n', 'g', ' '), 24, 12 << 16, 0, 31, 21, "12/1", 0, 0},
    {"PhotoJpeg", fourCC('j', 'p', 'e', 'g'), 24, 24 << 16, 0, 64, 48, "24/1", 48, 4.0},
    {"PhotoJpegOdd", fourCC('j', 'p', 'e', 'g'), 24, 30 << 16, 0, 35, 19, "30/1", 48, 4.0},
    {"ProRes", fourCC('a', 'p', 'c', 'n'), 24, 1964114, 0, 64, 48, "2997/100", 24, 1.5},
    {"ProResOdd", fourCC('a', 'p', 'c', 'n'), 24, 15 << 16, 0, 35, 19, "15/1", 24, 1.5},
};

class MovieRoundTrip : public testing::TestWithParam<RoundTripCase> {
  protected:
    // Writes the test animation; the path of the finished movie.
    std::string writeMovie() {
        const RoundTripCase& c = GetParam();
        settings_.codec = c.codec;
        settings_.depth = c.depth;
        settings_.frameRate = c.frameRate;
        settings_.keyFrameRate = c.keyFrameRate;
        const std::string path = folders_.path(std::string(c.name) + ".mov");
        MovieWriter writer;
        EXPECT_EQ(writer.open(path, c.width, c.height, settings_), 0) << writer.error();
        const size_t stride = size_t(c.width) * 4 + 12;  // rows padded, as a DIB's may be
        for (int i = 0; i < kRoundTripFrames; ++i) {
            const auto rgba = frames::frame(c.width, c.height, i, stride);
            EXPECT_EQ(writer.addFrame(rgba.data(), stride), 0) << writer.error();
        }
        EXPECT_EQ(writer.frameCount(), kRoundTripFrames);
        EXPECT_EQ(writer.finish(), 0) << writer.error();
        return path;
    }

    // The frame as the movie should give it back: unpadded, opaque unless alpha is kept.
    std::vector<uint8_t> expectedFrame(int index) const {
        const RoundTripCase& c = GetParam();
        auto rgba = frames::frame(c.width, c.height, index);
        return c.depth == 32 && platform::movie::findMovieCodec(c.codec)->keepsAlpha
                   ? rgba
                   : frames::opaque(rgba);
    }

    TestFolders folders_;
    CompressionSettings settings_;
};

TEST_P(MovieRoundTrip, ReaderGivesBackTheFrames) {
    const RoundTripCase& c = GetParam();
    const std::string path = writeMovie();
    MovieReader reader;
    ASSERT_EQ(reader.open(path), 0) << reader.error();
    EXPECT_EQ(reader.width(), c.width);
    EXPECT_EQ(reader.height(), c.height);
    EXPECT_EQ(reader.frameCount(), kRoundTripFrames);
    const double fps = settings_.timeScale() / 100.0;
    EXPECT_NEAR(reader.framesPerSecond(), fps, 1e-6);
    EXPECT_NEAR(reader.duration(), kRoundTripFrames / fps, 1e-6);

    // Last first, then back to the start and into the middle: the reader seeks both ways.
    for (int index : {kRoundTripFrames - 1, 0, 5, 6}) {
        std::vector<uint8_t> rgba;
        ASSERT_EQ(reader.readFrame(index, rgba), 0) << reader.error();
        const frames::Difference d = frames::difference(rgba, expectedFrame(index));
        EXPECT_LE(d.largest, c.largestDifference) << "frame " << index;
        EXPECT_LE(d.mean, c.meanDifference) << "frame " << index;
    }
    // The frames really differ, so the right one was read.
    const frames::Difference firstToLast = frames::difference(expectedFrame(0), expectedFrame(9));
    EXPECT_GT(firstToLast.mean, 10.0);

    std::vector<uint8_t> rgba;
    EXPECT_EQ(reader.readFrame(kRoundTripFrames, rgba), -1);
    EXPECT_NE(reader.error().find("no frame 10"), std::string::npos) << reader.error();
}

// The same movies checked by another program, in a suite of its own (each check starts ffprobe).
class MovieProbe : public MovieRoundTrip {};

TEST_P(MovieProbe, FfprobeSeesTheMovie) {
    if (!frames::haveProbe()) GTEST_SKIP() << "ffprobe is not installed: the check by another reader is skipped";
    const RoundTripCase& c = GetParam();
    const auto fields = frames::probe(writeMovie());
    ASSERT_FALSE(fields.empty()) << "ffprobe could not read the movie";
    const uint32_t code = c.codec;
    const std::string tag = {char(code >> 24), char(code >> 16), char(code >> 8), char(code)};
    EXPECT_EQ(fields.at("codec_tag_string"), tag);
    EXPECT_EQ(fields.at("width"), std::to_string(c.width));
    EXPECT_EQ(fields.at("height"), std::to_string(c.height));
    EXPECT_EQ(fields.at("r_frame_rate"), c.rate);
    EXPECT_EQ(fields.at("avg_frame_rate"), c.rate);
    EXPECT_EQ(fields.at("nb_frames"), std::to_string(kRoundTripFrames));
    EXPECT_EQ(fields.at("nb_read_frames"), std::to_string(kRoundTripFrames));
    EXPECT_NEAR(std::stod(fields.at("duration")), kRoundTripFrames * 100.0 / settings_.timeScale(), 1e-5);
}

std::string caseName(const testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Codecs, MovieRoundTrip, testing::ValuesIn(kRoundTripCases), caseName);
INSTANTIATE_TEST_SUITE_P(Codecs, MovieProbe, testing::ValuesIn(kRoundTripCases), caseName);

}  // namespace movie_round_trip_test
