// Rendering a render-queue item to a movie: the movie checked by ffprobe and decoded against the
// image sequence of the same frames; the stored settings; a movie stopped part-way; and the
// failures (no movie support, a target that cannot be written, a full disk), none of which leaves
// a file under the movie's name.

#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/file_kind.h"
#include "core/progress.h"
#include "materials/image_file_codec.h"
#include "platform/movie/compression_settings.h"
#include "platform/movie/movie_availability.h"
#include "platform/movie/movie_reader.h"
#include "tests/document/render_to_file_fixture.h"
#include "tests/platform_movie/movie_test_frames.h"

namespace render_to_file_movie_test {

using namespace render_to_file_test;
using platform::movie::CompressionSettings;
using platform::movie::fourCC;
using platform::movie::MovieReader;

class RenderToMovieTest : public RenderToFileFixture {
  protected:
    RenderItemUnit movieItem(const std::string& project, const std::string& output,
                             const CompressionSettings* settings = nullptr) {
        RenderItemUnit unit = item(project, kFileKindQuickTime, output);
        if (settings) {
            const std::vector<uint8_t> bytes = settings->toBytes();
            unit.setOutputChunk(bytes.data(), int(bytes.size()));
        }
        return unit;
    }
    // The PNG frame as the program reads it, 8-bit RGBA top row first.
    std::vector<uint8_t> pngFrame(const std::string& name) {
        RasterImage read;
        EXPECT_EQ(readImageFile(read, folders.path(name).c_str()), 0) << imageFileError();
        return read.hasPixels() ? bytesOf(read, true) : std::vector<uint8_t>{};
    }
};

// The stored settings' codec and rate reach the movie; its first and last frames are the image
// sequence's (exactly for the lossless codecs, within the codec's error for Photo-JPEG).
struct MovieCase {
    const char* name;
    uint32_t codec;
    int32_t frameRate;  // 16.16
    const char* probedRate;
    int frames;
    int largestDifference;  // Photo-JPEG's colour subsampling blurs the ball's red edge
    double meanDifference;
};
const MovieCase kMovieCases[] = {
    {"Defaults", 0, 0, "30/1", 10, 0, 0.0},  // no settings stored: the writer's defaults
    {"Png25", fourCC('p', 'n', 'g', ' '), 25 << 16, "25/1", 3, 0, 0.0},
    {"PhotoJpeg2997", fourCC('j', 'p', 'e', 'g'), 1964114, "2997/100", 3, 192, 4.0},
};

class RenderToMovieCaseTest : public RenderToMovieTest,
                              public ::testing::WithParamInterface<MovieCase> {};

TEST_P(RenderToMovieCaseTest, TheMovieHoldsTheSequencesFrames) {
    const MovieCase& c = GetParam();
    const std::string project = saveBallProject(framesTo(c.frames - 1));
    ASSERT_EQ(manager->renderItemToFile(item(project, kFileKindPng, "seq"), nullptr), 0);
    CompressionSettings settings;
    settings.codec = c.codec;
    settings.frameRate = c.frameRate;
    ASSERT_EQ(manager->renderItemToFile(movieItem(project, "clip", c.codec ? &settings : nullptr),
                                        nullptr),
              0);
    // The movie alone under its name: its temporary file is gone.
    ASSERT_EQ(filesStartingWith("clip"), std::vector<std::string>{"clip.mov"});
    const std::string movie = folders.path("clip.mov");

    MovieReader reader;
    ASSERT_EQ(reader.open(movie), 0) << reader.error();
    EXPECT_EQ(reader.width(), kWidth);
    EXPECT_EQ(reader.height(), kHeight);
    EXPECT_EQ(reader.frameCount(), c.frames);
    for (int frame : {0, c.frames - 1}) {
        std::vector<uint8_t> decoded;
        ASSERT_EQ(reader.readFrame(frame, decoded), 0) << reader.error();
        char name[32];
        std::snprintf(name, sizeof name, "seq_%04d.png", frame);
        const auto d = movie_test_frames::difference(decoded, pngFrame(name));
        EXPECT_LE(d.largest, c.largestDifference) << "frame " << frame;
        EXPECT_LE(d.mean, c.meanDifference) << "frame " << frame;
    }

    if (!movie_test_frames::haveProbe()) {
        std::printf("ffprobe is not installed: the check by another reader is skipped\n");
        return;
    }
    const auto fields = movie_test_frames::probe(movie);
    ASSERT_FALSE(fields.empty()) << "ffprobe could not read the movie";
    EXPECT_EQ(fields.at("width"), std::to_string(kWidth));
    EXPECT_EQ(fields.at("height"), std::to_string(kHeight));
    EXPECT_EQ(fields.at("r_frame_rate"), c.probedRate);
    EXPECT_EQ(fields.at("nb_read_frames"), std::to_string(c.frames));
    const CompressionSettings used = c.codec ? settings : CompressionSettings{};
    EXPECT_NEAR(std::stod(fields.at("duration")), c.frames * 100.0 / used.timeScale(), 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Codecs, RenderToMovieCaseTest, ::testing::ValuesIn(kMovieCases),
                         [](const ::testing::TestParamInfo<MovieCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(RenderToMovieTest, NamesLogAndAStopKeepAWholeMovie) {
    app.preferences().saveRenderLogs = true;
    const std::string project = saveBallProject(framesTo(3, {"A", "B"}));
    // Batch 1 whole; batch 2 stopped by Escape after its first frame was written.
    app.onFrame = [&](int frames) {
        if (frames == 6) setCancelState(true, kCancelByUser);
    };
    EXPECT_EQ(manager->renderItemToFile(movieItem(project, "take.mov"), nullptr), -3);
    EXPECT_EQ(filesStartingWith("take"),
              (std::vector<std::string>{"take.mov_1.log", "take.mov_1.mov", "take.mov_2.log",
                                        "take.mov_2.mov"}))
        << "a name ending in .mov gets no second one only without batches";
    MovieReader first, second;
    ASSERT_EQ(first.open(folders.path("take.mov_1.mov")), 0);
    EXPECT_EQ(first.frameCount(), 4);
    ASSERT_EQ(second.open(folders.path("take.mov_2.mov")), 0);
    EXPECT_EQ(second.frameCount(), 1);
    setCancelState(false, 0);
}

TEST_F(RenderToMovieTest, AnEmptyRangeGivesAMovieWithoutFramesAndATwoLineLog) {
    app.preferences().saveRenderLogs = true;
    const std::string project = saveBallProject(framesTo(1));
    manager->openProject(project.c_str(), {});
    getAnimGlobals(manager->getDocumentScene())->setFrameStart(5);
    getAnimGlobals(manager->getDocumentScene())->setFrameEnd(2);
    ASSERT_EQ(manager->saveProjectToPath(project.c_str(), false), 0);
    EXPECT_EQ(manager->renderItemToFile(movieItem(project, "empty.mov"), nullptr), 0);
    EXPECT_EQ(filesStartingWith("empty"), (std::vector<std::string>{"empty.log", "empty.mov"}));
    const std::string log = TestFolders::readFile(folders.path("empty.log"));
    EXPECT_EQ(log.rfind("*** Output File: " + folders.path("empty.mov") +
                            "\n\n** Total Render Time: ",
                        0),
              0u)
        << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 4);
}

// A movie without alpha shows the project's background colour behind the ball, also when the
// project keeps the alpha mask for its pictures; a movie of depth 32 keeps the alpha.
TEST_F(RenderToMovieTest, AMovieWithoutAlphaIsFlattenedOnTheBackground) {
    ProjectOptions options = framesTo(1);
    options.alphaMask = true;
    const std::string project = saveBallProject(options);
    CompressionSettings deep;
    deep.depth = 32;
    ASSERT_EQ(manager->renderItemToFile(movieItem(project, "flat"), nullptr), 0);
    ASSERT_EQ(manager->renderItemToFile(movieItem(project, "deep", &deep), nullptr), 0);
    struct Expected {
        const char* movie;
        uint8_t corner[4];
    };
    // Background (0.1, 0.2, 0.7) as the image writer makes bytes of it; transparent black.
    const Expected cases[] = {{"flat.mov", {25, 51, 178, 255}}, {"deep.mov", {0, 0, 0, 0}}};
    for (const Expected& e : cases) {
        MovieReader reader;
        ASSERT_EQ(reader.open(folders.path(e.movie)), 0) << e.movie;
        std::vector<uint8_t> frame;
        ASSERT_EQ(reader.readFrame(0, frame), 0) << e.movie;
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(frame[size_t(c)], e.corner[c], 1) << e.movie << " channel " << c;
    }
}

// The failures before a frame is rendered: the message, -1, and no file under the movie's name
// (a file that was there stays as it was).
TEST_F(RenderToMovieTest, MoviesThatCannotBeWrittenFailClearly) {
    const std::string project = saveBallProject(framesTo(1));

    platform::movie::setAvailableForTesting(false);
    EXPECT_EQ(manager->renderItemToFile(movieItem(project, "none"), nullptr), -1);
    platform::movie::setAvailableForTesting(std::nullopt);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0],
              "\rQuickTime is not installed on this computer. Unable to proceed.");
    EXPECT_TRUE(filesStartingWith("none").empty());

    std::filesystem::create_directory(folders.path("folder.mov"));
    EXPECT_EQ(manager->renderItemToFile(movieItem(project, "folder"), nullptr), -1);
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[1], "\rUnable to write to:\r  folder.mov\r\rPlease try again.");
    EXPECT_TRUE(std::filesystem::is_directory(folders.path("folder.mov")));

    // Settings that are not ours are passed over for the defaults.
    RenderItemUnit foreign = movieItem(project, "foreign");
    const uint8_t bytes[] = {'s', 'e', 'a', 'n', 0, 0, 0, 12, 1, 2, 3, 4};
    foreign.setOutputChunk(bytes, int(sizeof bytes));
    EXPECT_EQ(manager->renderItemToFile(foreign, nullptr), 0);
    EXPECT_EQ(filesStartingWith("foreign"), std::vector<std::string>{"foreign.mov"});
    EXPECT_EQ(app.beginsAndEnds(), (std::vector<std::string>{"began", "ended"}));
}

// A disk that fills while frames are written: a small file system of its own when this process
// may mount one, else a file-size limit that makes writes past it fail the same way.
class FullDisk {
  public:
    explicit FullDisk(const std::string& folder) : folder_(folder) {
        std::filesystem::create_directories(folder);
        if (mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=8k,mode=0777") == 0) {
            mounted_ = true;
            return;
        }
        signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit small = saved_;
        small.rlim_cur = 8 * 1024;
        limited_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FullDisk() {
        if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
        if (limited_) setrlimit(RLIMIT_FSIZE, &saved_);
    }
    bool ready() const { return mounted_ || limited_; }
    bool mounted() const { return mounted_; }

  private:
    std::string folder_;
    bool mounted_ = false;
    bool limited_ = false;
    rlimit saved_{};
};

TEST_F(RenderToMovieTest, AFullDiskFailsClearlyAndLeavesNoMovie) {
    const std::string project = saveBallProject();
    const std::string disk = folders.path("disk");
    std::vector<std::string> left;
    {
        FullDisk full(disk);
        if (!full.ready()) GTEST_SKIP() << "neither a small file system nor a file-size limit";
        std::printf("full disk: %s\n", full.mounted() ? "tmpfs of 8 KB" : "file-size limit");
        // Lossless frames of the whole picture do not fit in 8 KB.
        CompressionSettings settings;
        settings.codec = fourCC('p', 'n', 'g', ' ');
        RenderItemUnit movie = movieItem(project, "disk/full", &settings);
        EXPECT_EQ(manager->renderItemToFile(movie, nullptr), -1);
        for (const auto& entry : std::filesystem::directory_iterator(disk))
            left.push_back(entry.path().filename().string());
    }
    EXPECT_TRUE(left.empty()) << left.front();
    ASSERT_FALSE(messages.messages.empty());
    EXPECT_EQ(messages.messages.back().rfind("\rUnable to write the movie:\r  " + disk + "/full.mov",
                                             0),
              0u)
        << messages.messages.back();
    // The render was told ended (stopped at a write, or whole when the movie failed as it was
    // finished) and the document is still there to render again.
    ASSERT_EQ(app.beginsAndEnds().size(), 2u);
    EXPECT_EQ(app.beginsAndEnds()[0], "began");
    EXPECT_NE(manager->getDocumentScene(), nullptr);
}

}  // namespace render_to_file_movie_test
