#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/movie/movie_reader.h"
#include "platform/movie/movie_writer.h"
#include "tests/platform_movie/movie_test_frames.h"
#include "tests/support/test_folders.h"

namespace movie_writer_test {

using platform::movie::CompressionSettings;
using platform::movie::fourCC;
using platform::movie::MovieReader;
using platform::movie::MovieWriter;
namespace frames = movie_test_frames;

bool contains(const std::string& text, const std::string& wanted) {
    return text.find(wanted) != std::string::npos;
}

// Frames no codec can shrink, so that the writer's buffer fills after a few of them.
std::vector<uint8_t> noiseFrame(int width, int height, uint32_t seed) {
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    for (uint8_t& byte : rgba) {
        seed = seed * 1664525u + 1013904223u;
        byte = uint8_t(seed >> 24);
    }
    return rgba;
}

// A start frame after the end frame renders nothing, and the movie must still be a movie.
TEST(MovieWriterEmpty, NoFramesFinishIntoAnEmptyMovie) {
    TestFolders folders;
    const std::string path = folders.path("empty.mov");
    MovieWriter writer;
    ASSERT_EQ(writer.open(path, 64, 48, CompressionSettings{}), 0) << writer.error();
    EXPECT_EQ(writer.finish(), 0) << writer.error();
    EXPECT_EQ(writer.frameCount(), 0);

    MovieReader reader;
    ASSERT_EQ(reader.open(path), 0) << reader.error();
    EXPECT_EQ(reader.width(), 64);
    EXPECT_EQ(reader.height(), 48);
    EXPECT_EQ(reader.frameCount(), 0);
    EXPECT_EQ(reader.duration(), 0.0);
    EXPECT_EQ(reader.framesPerSecond(), 0.0);
    std::vector<uint8_t> rgba;
    EXPECT_EQ(reader.readFrame(0, rgba), -1);

    if (!frames::haveProbe()) GTEST_SKIP() << "ffprobe is not installed: the check by another reader is skipped";
    const auto fields = frames::probe(path);
    ASSERT_FALSE(fields.empty()) << "ffprobe could not read the empty movie";
    EXPECT_EQ(fields.at("width"), "64");
    EXPECT_EQ(fields.at("codec_tag_string"), "rle ");
    const std::string frameCount = fields.at("nb_read_frames");
    EXPECT_TRUE(frameCount == "0" || frameCount == "N/A") << frameCount;
}

TEST(MovieWriterFiles, UnwritablePlacesFailWithTheSystemsReason) {
    TestFolders folders;
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {folders.path("no/such/folder/out.mov"), "No such file or directory"},
        {folders.root(), "Is a directory"},
    };
    for (const Case& c : cases) {
        MovieWriter writer;
        EXPECT_EQ(writer.open(c.path, 32, 32, CompressionSettings{}), -1) << c.path;
        EXPECT_TRUE(contains(writer.error(), c.path)) << writer.error();
        EXPECT_TRUE(contains(writer.error(), c.reason)) << writer.error();
        // Nothing is open: frames and finishing are refused, and the first reason stays.
        const auto rgba = frames::frame(32, 32, 0);
        EXPECT_EQ(writer.addFrame(rgba.data(), 32 * 4), -1);
        EXPECT_EQ(writer.finish(), -1);
        EXPECT_TRUE(contains(writer.error(), c.reason)) << writer.error();
    }
}

// Files may grow only to `bytes` while it lives: writes beyond fail with EFBIG as they would with
// ENOSPC on a full disk, at a point the test chooses, and without needing a disk to fill.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = signal(SIGXFSZ, SIG_IGN);  // the error, not the signal, is wanted
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

struct FullDiskResult {
    int failedAt = -1;  // the frame whose addFrame() failed, kFrames for finish(), -1 for none
    std::string error;
};

constexpr int kFullDiskFrames = 12;

// Writes noise frames of the size until a call fails.
FullDiskResult writeUntilFull(const std::string& path, int size) {
    CompressionSettings png;
    png.codec = fourCC('p', 'n', 'g', ' ');
    png.depth = 32;
    MovieWriter writer;
    FullDiskResult outcome;
    if (writer.open(path, size, size, png) != 0) return {-2, writer.error()};
    for (int i = 0; i < kFullDiskFrames; ++i) {
        const auto rgba = noiseFrame(size, size, uint32_t(i) + 1);
        if (writer.addFrame(rgba.data(), size_t(size) * 4) != 0) {
            outcome = {i, writer.error()};
            break;
        }
    }
    if (outcome.failedAt < 0 && writer.finish() != 0) outcome = {kFullDiskFrames, writer.error()};
    // Once failed, the movie stays abandoned: nothing more is written or claimed finished.
    if (outcome.failedAt >= 0) {
        const auto rgba = noiseFrame(size, size, 99);
        EXPECT_EQ(writer.addFrame(rgba.data(), size_t(size) * 4), -1);
        EXPECT_EQ(writer.finish(), -1);
    }
    return outcome;
}

// A full disk: -1 with the system's reason at the first call that cannot write, and no hang.
TEST(MovieWriterFiles, FullDiskFailsClearly) {
    struct stat info {};
    if (stat("/dev/full", &info) == 0) {
        // Nothing fits: the container's header goes with the first frame, which fails.
        const FullDiskResult full = writeUntilFull("/dev/full", 8);
        EXPECT_EQ(full.failedAt, 0);
        EXPECT_TRUE(contains(full.error, "No space left on device")) << full.error;
    }

    // Room for a few frames: the failure comes in the middle of the movie (96 x 96 noise frames
    // of 36 KB against 100 KB) or, for small frames that fit, when the movie is finished.
    TestFolders folders;
    struct Case {
        int size;
        int firstFailure, lastFailure;
    };
    for (const Case& c : {Case{96, 1, kFullDiskFrames - 1}, Case{8, kFullDiskFrames, kFullDiskFrames}}) {
        const std::string path = folders.path("limited" + std::to_string(c.size) + ".mov");
        FullDiskResult limited;
        {
            FileSizeLimit limit(c.size == 96 ? 100 * 1024 : 1024);
            limited = writeUntilFull(path, c.size);
        }
        EXPECT_GE(limited.failedAt, c.firstFailure) << c.size;
        EXPECT_LE(limited.failedAt, c.lastFailure) << c.size;
        EXPECT_TRUE(contains(limited.error, "File too large")) << limited.error;
        EXPECT_TRUE(contains(limited.error, path)) << limited.error;
    }
}

TEST(MovieWriterInput, BadSizesSettingsAndFramesAreRefused) {
    TestFolders folders;
    const std::string path = folders.path("bad.mov");
    struct Case {
        const char* what;
        int width, height;
        CompressionSettings settings;
        const char* reason;
    };
    CompressionSettings unknownCodec;
    unknownCodec.codec = fourCC('a', 'v', 'c', '1');
    CompressionSettings noRate;
    noRate.frameRate = 0;
    CompressionSettings proRes;
    proRes.codec = fourCC('a', 'p', 'c', 'n');
    const Case cases[] = {
        {"zero width", 0, 48, {}, "0 x 48"},
        {"zero height", 64, 0, {}, "64 x 0"},
        {"negative", -2, 48, {}, "-2 x 48"},
        {"huge", 1 << 20, 1 << 20, {}, "1048576 x 1048576"},
        {"unknown codec", 64, 48, unknownCodec, "settings are not valid"},
        {"no rate", 64, 48, noRate, "settings are not valid"},
        {"ProRes one pixel wide", 1, 48, proRes, "ProRes 422 needs frames at least 2 pixels wide"},
    };
    for (const Case& c : cases) {
        MovieWriter writer;
        EXPECT_EQ(writer.open(path, c.width, c.height, c.settings), -1) << c.what;
        EXPECT_TRUE(contains(writer.error(), c.reason)) << c.what << ": " << writer.error();
    }

    // Frames that are not there or whose rows are shorter than the movie's width.
    MovieWriter writer;
    ASSERT_EQ(writer.open(path, 16, 8, CompressionSettings{}), 0) << writer.error();
    const auto rgba = frames::frame(16, 8, 0);
    EXPECT_EQ(writer.addFrame(nullptr, 16 * 4), -1);
    EXPECT_EQ(writer.addFrame(rgba.data(), 15 * 4), -1);
    EXPECT_TRUE(contains(writer.error(), "16 x 8 RGBA")) << writer.error();
    // A second movie while one is open is refused; the open one goes on unharmed.
    EXPECT_EQ(writer.open(folders.path("other.mov"), 16, 8, CompressionSettings{}), -1);
    EXPECT_EQ(writer.addFrame(rgba.data(), 16 * 4), 0) << writer.error();
    EXPECT_EQ(writer.finish(), 0) << writer.error();
    EXPECT_EQ(writer.frameCount(), 1);
    EXPECT_EQ(writer.finish(), -1);  // finished once
    EXPECT_FALSE(TestFolders::exists(folders.path("other.mov")));
}

// Tiny and odd frame sizes keep their size and their colour in every codec: halved colour
// resolution is where the libraries go wrong at the right edge.
TEST(MovieWriterSizes, TinyAndOddFramesKeepTheirColour) {
    TestFolders folders;
    const std::string path = folders.path("tiny.mov");
    const uint8_t colour[4] = {200, 100, 50, 255};
    for (const auto& codec : platform::movie::movieCodecs()) {
        const int narrowest = codec.code == fourCC('a', 'p', 'c', 'n') ? 2 : 1;
        for (const auto& [width, height] : {std::pair{1, 1}, {1, 5}, {2, 1}, {3, 1}, {5, 3}, {7, 2}}) {
            if (width < narrowest) continue;
            std::vector<uint8_t> rgba;
            for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), colour, colour + 4);
            CompressionSettings settings;
            settings.codec = codec.code;
            MovieWriter writer;
            ASSERT_EQ(writer.open(path, width, height, settings), 0) << writer.error();
            ASSERT_EQ(writer.addFrame(rgba.data(), size_t(width) * 4), 0) << writer.error();
            ASSERT_EQ(writer.finish(), 0) << writer.error();
            MovieReader reader;
            std::vector<uint8_t> read;
            ASSERT_EQ(reader.open(path), 0) << reader.error();
            EXPECT_EQ(reader.width(), width);
            EXPECT_EQ(reader.height(), height);
            ASSERT_EQ(reader.readFrame(0, read), 0) << reader.error();
            EXPECT_LE(frames::difference(read, rgba).largest, codec.lossless ? 0 : 3)
                << codec.name << " " << width << " x " << height;
        }
    }
}

TEST(MovieWriterInput, NothingIsWrittenWhenMoviesAreUnavailable) {
    TestFolders folders;
    const std::string path = folders.path("off.mov");
    platform::movie::setAvailableForTesting(false);
    EXPECT_FALSE(platform::movie::available());
    MovieWriter writer;
    EXPECT_EQ(writer.open(path, 16, 16, CompressionSettings{}), -1);
    EXPECT_FALSE(writer.error().empty());
    EXPECT_FALSE(TestFolders::exists(path));
    platform::movie::setAvailableForTesting(std::nullopt);
    EXPECT_TRUE(platform::movie::available());  // this machine has the libraries
    for (const auto& codec : platform::movie::movieCodecs())
        EXPECT_TRUE(platform::movie::codecAvailable(codec.code)) << codec.name;
    EXPECT_FALSE(platform::movie::codecAvailable(fourCC('a', 'v', 'c', '1')));
    EXPECT_EQ(writer.open(path, 16, 16, CompressionSettings{}), 0) << writer.error();
}

// A writer dropped before finish() closes its file without hanging or crashing; what is left
// is not a finished movie, and the caller (who wrote under a temporary name) throws it away.
TEST(MovieWriterInput, AbandonedMovieIsClosedNotFinished) {
    TestFolders folders;
    const std::string path = folders.path("abandoned.mov");
    {
        MovieWriter writer;
        ASSERT_EQ(writer.open(path, 16, 16, CompressionSettings{}), 0) << writer.error();
        const auto rgba = frames::frame(16, 16, 3);
        ASSERT_EQ(writer.addFrame(rgba.data(), 16 * 4), 0) << writer.error();
    }
    EXPECT_TRUE(TestFolders::exists(path));
    MovieReader reader;
    EXPECT_EQ(reader.open(path), -1);
    EXPECT_TRUE(contains(reader.error(), path)) << reader.error();
}

// Quality moves Photo-JPEG's error: the best quality is much closer to the frame than the worst.
TEST(MovieWriterQuality, PhotoJpegQualityChangesTheError) {
    TestFolders folders;
    double meanError[2] = {0, 0};
    const int qualities[2] = {0, 1023};
    for (int i = 0; i < 2; ++i) {
        CompressionSettings settings;
        settings.codec = fourCC('j', 'p', 'e', 'g');
        settings.quality = qualities[i];
        const std::string path = folders.path("q" + std::to_string(qualities[i]) + ".mov");
        MovieWriter writer;
        ASSERT_EQ(writer.open(path, 64, 48, settings), 0) << writer.error();
        const auto rgba = frames::frame(64, 48, 2);
        ASSERT_EQ(writer.addFrame(rgba.data(), 64 * 4), 0) << writer.error();
        ASSERT_EQ(writer.finish(), 0) << writer.error();
        MovieReader reader;
        std::vector<uint8_t> read;
        ASSERT_EQ(reader.open(path), 0) << reader.error();
        ASSERT_EQ(reader.readFrame(0, read), 0) << reader.error();
        meanError[i] = frames::difference(read, frames::opaque(rgba)).mean;
    }
    EXPECT_GT(meanError[0], 2 * meanError[1]) << meanError[0] << " vs " << meanError[1];
}

}  // namespace movie_writer_test
