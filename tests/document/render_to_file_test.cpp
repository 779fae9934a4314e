// Rendering a render-queue item to image sequences: the files of every kind the image library
// writes, read back through the program's reader and with libpng and libjpeg directly; batches,
// stops, what the render tells as it goes, the render log and the names.

#include <jpeglib.h>
#include <png.h>

#include "tests/support/address_sanitized.h"
#if TOLBRENT_ADDRESS_SANITIZED
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/file_kind.h"
#include "core/progress.h"
#include "document/render_log.h"
#include "document/render_output.h"
#include "document/render_to_file.h"
#include "io/image_file_writer.h"
#include "materials/image_file_codec.h"
#include "tests/document/render_to_file_fixture.h"

namespace render_to_file_test {

std::string textOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> frameNames(const std::string& stem, int count, const char* extension) {
    std::vector<std::string> names;
    char name[256];
    for (int f = 0; f < count; ++f) {
        std::snprintf(name, sizeof name, "%s_%04d%s", stem.c_str(), f, extension);
        names.push_back(name);
    }
    return names;
}

// libpng's own reading of an 8-bit RGBA file.
std::vector<uint8_t> readPngDirectly(const std::string& path, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    width = int(image.width);
    height = int(image.height);
    return pixels;
}

// libjpeg's own reading of a JPEG file as RGB.
std::vector<uint8_t> readJpegDirectly(const std::string& path, int& width, int& height) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return {};
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    width = int(info.output_width);
    height = int(info.output_height);
    std::vector<uint8_t> pixels(size_t(width) * height * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = &pixels[size_t(info.output_scanline) * width * 3];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return pixels;
}

class RenderToFileTest : public RenderToFileFixture {};

// Every image kind a render writes, with what the image library here can write of it.
struct SequenceKind {
    int kind;
    const char* extension;
};
constexpr SequenceKind kSequenceKinds[] = {
    {kFileKindTarga, ".tga"}, {kFileKindJpeg, ".jpg"}, {kFileKindBmp, ".bmp"},
    {kFileKindPng, ".png"},   {kFileKindTiff, ".tif"}, {kFileKindJpeg2000, ".jp2"},
    {kFileKindPhotoshop, ".psd"},
};

// The image library's Photoshop writer keeps a block of every file it writes (576 bytes) and never
// frees it; the leak check passes over what is allocated while such files are written. The other
// kinds run the same render code under the check.
class LibraryLeaksPassedOver {
  public:
    explicit LibraryLeaksPassedOver(bool on) : on_(on) {
#if TOLBRENT_ADDRESS_SANITIZED
        if (on_) __lsan_disable();
#endif
    }
    ~LibraryLeaksPassedOver() {
#if TOLBRENT_ADDRESS_SANITIZED
        if (on_) __lsan_enable();
#endif
    }
    LibraryLeaksPassedOver(const LibraryLeaksPassedOver&) = delete;
    LibraryLeaksPassedOver& operator=(const LibraryLeaksPassedOver&) = delete;

  private:
    bool on_;
};

class RenderToFileKindTest : public RenderToFileFixture,
                             public ::testing::WithParamInterface<SequenceKind> {};

TEST_P(RenderToFileKindTest, TenFramesReadBackWithTheBallMovingAcross) {
    const SequenceKind k = GetParam();
    const std::string probe = folders.path(std::string("probe") + k.extension);
    if (!canWriteImageFileName(probe.c_str()))
        GTEST_SKIP() << "the image library here cannot write " << k.extension << " files";
    const std::string project = saveBallProject();
    const std::string stem = "shot";
    {
        LibraryLeaksPassedOver photoshop(k.kind == kFileKindPhotoshop);
        EXPECT_EQ(manager->renderItemToFile(item(project, k.kind, stem), nullptr), 0);
    }
    // Ten whole files and nothing beside them (no temporary file left over).
    const std::vector<std::string> names = frameNames(stem, 10, k.extension);
    ASSERT_EQ(filesStartingWith(stem), names);

    double centres[2] = {-1, -1};
    for (int i = 0; i < 2; ++i) {
        RasterImage read;
        const std::string path = folders.path(names[size_t(i) * 9]);
        ASSERT_EQ(readImageFile(read, path.c_str()), 0) << imageFileError();
        ASSERT_EQ(read.getWidth(), kWidth);
        ASSERT_EQ(read.getHeight(), kHeight);
        centres[i] = ballCentre(bytesOf(read, true), kWidth, kHeight, 4);
    }
    // The ball starts left of the middle and ends right of it.
    EXPECT_GT(centres[0], 0.0);
    EXPECT_LT(centres[0], 0.35);
    EXPECT_GT(centres[1], 0.65);
}

INSTANTIATE_TEST_SUITE_P(EveryImageKind, RenderToFileKindTest, ::testing::ValuesIn(kSequenceKinds),
                         [](const ::testing::TestParamInfo<SequenceKind>& info) {
                             return std::string(info.param.extension + 1);
                         });

TEST_F(RenderToFileTest, PngAndJpegFramesReadTheSameThroughTheirOwnLibraries) {
    const std::string project = saveBallProject(framesTo(3));
    ASSERT_EQ(manager->renderItemToFile(item(project, kFileKindPng, "p"), nullptr), 0);
    ASSERT_EQ(manager->renderItemToFile(item(project, kFileKindJpeg, "j"), nullptr), 0);
    for (int i = 0; i < 2; ++i) {
        const int frame = i * 3;
        int w = 0, h = 0;
        const std::vector<uint8_t> png = readPngDirectly(folders.path(frameNames("p", 4, ".png")[frame]), w, h);
        ASSERT_EQ(w, kWidth);
        ASSERT_EQ(h, kHeight);
        // The ball: left of the middle at frame 0, right of it at frame 3.
        const double centre = ballCentre(png, w, h, 4);
        EXPECT_GT(centre, i == 0 ? 0.0 : 0.65);
        EXPECT_LT(centre, i == 0 ? 0.35 : 1.0);
        // The PNG is the picture told for the render window, byte for byte.
        ASSERT_EQ(app.shown.size(), 8u);
        EXPECT_EQ(png, bytesOf(*app.shown[size_t(frame)], false));

        const std::vector<uint8_t> jpeg =
            readJpegDirectly(folders.path(frameNames("j", 4, ".jpg")[frame]), w, h);
        ASSERT_EQ(w, kWidth);
        ASSERT_EQ(h, kHeight);
        EXPECT_NEAR(ballCentre(jpeg, w, h, 3), ballCentre(png, kWidth, kHeight, 4), 0.05);
        // The JPEG is the same picture within its compression's error.
        double error = 0.0;
        for (size_t p = 0; p < size_t(w) * h; ++p)
            for (int c = 0; c < 3; ++c)
                error += std::abs(int(jpeg[p * 3 + c]) - int(png[p * 4 + c]));
        EXPECT_LT(error / (double(w) * h * 3), 6.0);
    }
}

TEST_F(RenderToFileTest, EachBatchWritesItsOwnNamesAndTitles) {
    const std::string project = saveBallProject(framesTo(1, {"A", "B", "C"}));
    RenderItemUnit all = item(project, kFileKindPng, "b");
    EXPECT_EQ(manager->renderItemToFile(all, nullptr), 0);
    EXPECT_EQ(filesStartingWith("b_"),
              (std::vector<std::string>{"b_1_0000.png", "b_1_0001.png", "b_2_0000.png",
                                        "b_2_0001.png", "b_3_0000.png", "b_3_0001.png"}));
    EXPECT_EQ(manager->textVariableBatchNumber, 3);
    // Each batch is a render of its own, told to its end.
    EXPECT_EQ(app.beginsAndEnds(), (std::vector<std::string>{"began", "ended", "began", "ended",
                                                             "began", "ended"}));
    ASSERT_EQ(app.titles.size(), 6u);
    EXPECT_EQ(app.titles[2].rfind("b_2_0000.png - Text Batch 2 of 3 - Frame 0 of 1 - ", 0), 0u)
        << app.titles[2];
    EXPECT_NE(app.titles[2].find(" (press ESCAPE to abort)"), std::string::npos);

    RenderItemUnit one = item(project, kFileKindPng, "o");
    one.VariableIndex = 2;
    app.titles.clear();
    EXPECT_EQ(manager->renderItemToFile(one, nullptr), 0);
    EXPECT_EQ(filesStartingWith("o_"), (std::vector<std::string>{"o_2_0000.png", "o_2_0001.png"}));
    ASSERT_EQ(app.titles.size(), 2u);
    EXPECT_EQ(app.titles[1].rfind("o_2_0001.png - Text Batch 2 - Frame 1 of 1 - ", 0), 0u)
        << app.titles[1];
}

// What a render tells, in order: its start (the frames' size, whether alpha is shown, the
// background behind), each frame as it is ready, counted from 1, with its picture, and its end;
// it runs (isRenderingOutput) exactly from the start to the end.
TEST_F(RenderToFileTest, ARenderTellsItsStartEachFrameAndItsEndInOrder) {
    struct Case {
        const char* name;
        bool alphaMask;
    };
    for (const Case& c : {Case{"flat", false}, Case{"alpha", true}}) {
        SCOPED_TRACE(c.name);
        app.reset();
        ProjectOptions options = framesTo(2);
        options.alphaMask = c.alphaMask;
        const std::string project = saveBallProject(options);
        std::vector<bool> runningAtFrames;
        app.onFrame = [&](int) {
            runningAtFrames.push_back(manager->renderProgress().isRenderingOutput());
        };
        EXPECT_FALSE(manager->renderProgress().isRenderingOutput());
        ASSERT_EQ(manager->renderItemToFile(item(project, kFileKindPng, c.name), nullptr), 0);

        EXPECT_EQ(app.told, (std::vector<std::string>{"began", "frame 1 of 3", "frame 2 of 3",
                                                      "frame 3 of 3", "ended"}));
        EXPECT_EQ(runningAtFrames, (std::vector<bool>{true, true, true}));
        EXPECT_FALSE(manager->renderProgress().isRenderingOutput());
        ASSERT_EQ(app.starts.size(), 1u);
        const RenderStart& start = app.starts[0];
        EXPECT_EQ(start.width, kWidth);
        EXPECT_EQ(start.height, kHeight);
        EXPECT_EQ(start.showAlpha, c.alphaMask);
        EXPECT_EQ(std::vector<float>(start.background, start.background + 4),
                  (std::vector<float>{0.1f, 0.2f, 0.7f, 1.0f}));
        EXPECT_FALSE(start.windowStays);
        EXPECT_TRUE(start.numberedName.empty());
        // Each frame told is the one written under its number.
        const std::vector<std::string> names = frameNames(c.name, 3, ".png");
        ASSERT_EQ(app.shown.size(), 3u);
        for (size_t f = 0; f < names.size(); ++f) {
            int w = 0, h = 0;
            EXPECT_EQ(readPngDirectly(folders.path(names[f]), w, h), bytesOf(*app.shown[f], false))
                << names[f];
        }
    }
}

// With nobody listening (no interface at all) the render writes the same frames as one that is
// watched.
TEST_F(RenderToFileTest, ARenderNobodyHearsWritesTheSameFrames) {
    const std::string project = saveBallProject(framesTo(2));
    manager->renderProgress().stopListening(app);
    ASSERT_EQ(manager->renderItemToFile(item(project, kFileKindPng, "unheard"), nullptr), 0);
    EXPECT_TRUE(app.told.empty());
    manager->renderProgress().listen(app);
    ASSERT_EQ(manager->renderItemToFile(item(project, kFileKindPng, "heard"), nullptr), 0);
    EXPECT_EQ(app.shown.size(), 3u);

    const std::vector<std::string> unheard = frameNames("unheard", 3, ".png");
    const std::vector<std::string> heard = frameNames("heard", 3, ".png");
    for (size_t f = 0; f < heard.size(); ++f) {
        int w = 0, h = 0;
        const std::vector<uint8_t> pixels = readPngDirectly(folders.path(unheard[f]), w, h);
        ASSERT_FALSE(pixels.empty()) << unheard[f];
        EXPECT_EQ(pixels, readPngDirectly(folders.path(heard[f]), w, h)) << heard[f];
    }
}

// The ways a render stops: each leaves the frames written so far whole, returns -3 and starts
// no further batch.
TEST_F(RenderToFileTest, StopsEndTheRenderAfterTheBatchUnderWay) {
    const std::string project = saveBallProject(framesTo(3, {"A", "B", "C"}));
    struct Case {
        const char* name;
        std::function<void(uint8_t& keep)> stop;
        int framesOfBatch2;  // the queue's flag is read after the frame shown is written
    };
    const Case cases[] = {
        {"queue", [](uint8_t& keep) { keep = 0; }, 2},
        {"cancel", [](uint8_t&) { setCancelState(true, kCancelByUser); }, 1},
        {"closed", [](uint8_t&) { setCancelState(true, kCancelRenderWindowClosed); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.reset();
        uint8_t keep = 1;
        // Frames 0 to 3 of batch 1, then frames 0 and 1 of batch 2: the user stops there.
        app.onFrame = [&](int frames) {
            if (frames == 6) c.stop(keep);
        };
        EXPECT_EQ(manager->renderItemToFile(item(project, kFileKindPng, c.name), &keep), -3);
        const std::string stem = c.name;
        std::vector<std::string> expected = {stem + "_1_0000.png", stem + "_1_0001.png",
                                             stem + "_1_0002.png", stem + "_1_0003.png",
                                             stem + "_2_0000.png"};
        if (c.framesOfBatch2 == 2) expected.push_back(stem + "_2_0001.png");
        EXPECT_EQ(filesStartingWith(stem + "_"), expected);
        EXPECT_EQ(app.beginsAndEnds(),
                  (std::vector<std::string>{"began", "ended", "began", "stopped"}));
        setCancelState(false, 0);
    }
}

TEST_F(RenderToFileTest, EscapeStopsTheRender) {
    const std::string project = saveBallProject(framesTo(3));
    messages.escapeAfter = 0;
    EXPECT_EQ(manager->renderItemToFile(item(project, kFileKindPng, "esc"), nullptr), -3);
    EXPECT_TRUE(filesStartingWith("esc").empty());
    // Told as begun and stopped before its first frame, and no longer running.
    EXPECT_EQ(app.told, (std::vector<std::string>{"began", "stopped"}));
    EXPECT_FALSE(manager->renderProgress().isRenderingOutput());
}

TEST_F(RenderToFileTest, FailuresReturnTheirCodesAndWriteNothing) {
    const std::string project = saveBallProject(framesTo(1));
    // A project that cannot be opened: -3 before anything is rendered.
    EXPECT_EQ(manager->renderItemToFile(item(folders.path("missing.vqa"), kFileKindPng, "m"),
                                        nullptr),
              -3);
    EXPECT_EQ(app.renders(), 0);
    EXPECT_TRUE(filesStartingWith("m_").empty());
    // Frames whose folder does not exist: the writer's failure is the result.
    EXPECT_EQ(manager->renderItemToFile(item(project, kFileKindPng, "no/such/folder/f"), nullptr),
              -1);
    EXPECT_EQ(app.currentPath, project);
}

TEST_F(RenderToFileTest, TheLogNamesTheSequenceAndEveryFrame) {
    const std::string project = saveBallProject(framesTo(2));
    app.preferences().saveRenderLogs = false;
    EXPECT_EQ(manager->renderItemToFile(item(project, kFileKindTarga, "quiet"), nullptr), 0);
    EXPECT_FALSE(TestFolders::exists(folders.path("quiet_####.log"))) << "logs are a preference";

    app.preferences().saveRenderLogs = true;  // a preference the project carries too
    EXPECT_EQ(manager->renderItemToFile(item(project, kFileKindTarga, "log"), nullptr), 0);
    const std::string log = textOf(folders.path("log_####.log"));
    std::istringstream lines(log);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "*** Output File: " + folders.path("log_####.tga"));
    EXPECT_NE(log.find("\n** Total Render Time: "), std::string::npos);
    EXPECT_NE(log.find("\n* Fastest Frame: "), std::string::npos);
    EXPECT_NE(log.find("\n* Per Frame Average: "), std::string::npos);
    for (const char* frame : {"\nFrame 0 - ", "\nFrame 1 - ", "\nFrame 2 - "})
        EXPECT_NE(log.find(frame), std::string::npos) << frame;
}

TEST_F(RenderToFileTest, AnEmptyFrameRangeRendersNothingAndLogsTwoLines) {
    const std::string project = saveBallProject(framesTo(1));
    // The work area, from 5 back to 2: nothing to render.
    manager->openProject(project.c_str(), {});
    AnimGlobals* globals = getAnimGlobals(manager->getDocumentScene());
    globals->setWorkFrameEnd(2);
    globals->setWorkFrameStart(5);
    manager->getRenderer().params.renderWhat = 1;
    ASSERT_EQ(manager->saveProjectToPath(project.c_str(), false), 0);
    app.preferences().saveRenderLogs = true;
    EXPECT_EQ(manager->renderItemToFile(item(project, kFileKindPng, "none"), nullptr), 0);
    // No frame, yet the log of the sequence its frames would have made.
    EXPECT_EQ(filesStartingWith("none"), std::vector<std::string>{"none_####.log"});
    const std::string log = textOf(folders.path("none_####.log"));
    EXPECT_EQ(log.rfind("*** Output File: " + folders.path("none_####.png") +
                            "\n\n** Total Render Time: ",
                        0),
              0u)
        << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 4) << log;
    EXPECT_EQ(app.told, (std::vector<std::string>{"began", "ended"}));
}

// A frame with edge pixels of partial alpha, as the renderers leave it (colours multiplied by
// alpha), written as each kind with alpha and read back: the files hold straight colour, so a
// title keyed over video keeps the brightness of its edges; libpng's own reading agrees.
TEST(RenderToFileAlpha, KindsWithAlphaStoreStraightColourOfTheFrameInMemory) {
    ImageFilesRunning running;
    TestFolders folders;
    struct Straight {
        float r, g, b, a;
    };
    const Straight pixels[] = {{0.8f, 0.4f, 0.2f, 1.0f}, {0.8f, 0.4f, 0.2f, 0.5f},
                               {1.0f, 1.0f, 1.0f, 0.25f}, {0.6f, 0.9f, 0.3f, 0.75f},
                               {0.0f, 0.0f, 0.0f, 0.0f}, {0.2f, 0.6f, 1.0f, 0.1f}};
    constexpr int kCount = int(std::size(pixels));
    RasterImage frame(kCount, 1, RasterImage::kFloatRGBA);
    for (int x = 0; x < kCount; ++x) {
        const Straight& p = pixels[x];
        const float premultiplied[4] = {p.r * p.a, p.g * p.a, p.b * p.a, p.a};
        frame.setPixel(x, 0, premultiplied);
    }
    const float background[4] = {0, 0, 0, 1};
    for (const int kind : {kFileKindPng, kFileKindTiff, kFileKindTarga}) {
        SCOPED_TRACE(kind);
        const std::string stem = folders.path("edge");
        std::unique_ptr<RenderOutput> output = makeImageSequenceOutput(stem.c_str(), 0, kind, background);
        ASSERT_EQ(output->writeFrame(frame, 0), 0) << imageFileError();
        const std::string path = sequenceFramePath(stem.c_str(), 0, 0, kind);
        RasterImage read;
        ASSERT_EQ(readImageFile(read, path.c_str()), 0) << imageFileError();
        ASSERT_EQ(read.getWidth(), kCount);
        for (int x = 0; x < kCount; ++x) {
            const Straight& p = pixels[x];
            float got[4];
            read.getPixel(x, 0, got);
            EXPECT_NEAR(got[3], p.a, 1.0f / 255) << x;
            if (p.a == 0.0f) continue;  // no colour to keep
            // One byte step of the file's colour, widened by the division by alpha of the frame's
            // own byte rounding.
            const float tolerance = 1.0f / 255 + 0.5f / 255 / p.a;
            EXPECT_NEAR(got[0], p.r, tolerance) << x;
            EXPECT_NEAR(got[1], p.g, tolerance) << x;
            EXPECT_NEAR(got[2], p.b, tolerance) << x;
        }
        if (kind == kFileKindPng) {
            int w = 0, h = 0;
            const std::vector<uint8_t> png = readPngDirectly(path, w, h);
            ASSERT_EQ(w, kCount);
            EXPECT_NEAR(png[1 * 4 + 0], 204, 1) << "half-covered edge at its full brightness";
            EXPECT_NEAR(png[1 * 4 + 3], 128, 1);
        }
    }
}

// ------------------------------------------------------------------------------ names and texts

TEST(RenderToFileNames, MovieAndSequenceNames) {
    struct Case {
        const char* output;
        int batch;
        const char* movie;
    };
    const Case cases[] = {
        {"/o/shot", 0, "/o/shot.mov"},          {"/o/shot", 2, "/o/shot_2.mov"},
        {"/o/shot.mov", 0, "/o/shot.mov"},      {"/o/movie.MOV", 0, "/o/movie.MOV.mov"},
        {"/o.mov/a", 0, "/o.mov/a.mov"},        {"mov", 0, "mov.mov"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(movieTargetPath(c.output, c.batch), c.movie) << c.output;
    EXPECT_EQ(sequenceFramePath("/o/shot", 0, 12, kFileKindTarga), "/o/shot_0012.tga");
    EXPECT_EQ(sequenceFramePath("/o/shot", 3, 7, kFileKindTiff), "/o/shot_3_0007.tif");
    EXPECT_EQ(sequenceFramePath("/o/v1.2", 0, 0, kFileKindPng), "/o/v1.2_0000.png");
    EXPECT_EQ(sequenceDisplayName("/o/shot", 0, -1, kFileKindTarga), "shot_0000.tga");
    EXPECT_EQ(sequenceDisplayName("/o/shot", 2, 12, kFileKindPng), "shot_2_0012.png");
}

TEST(RenderToFileNames, WindowTitles) {
    RenderTitle t;
    t.displayName = "a.mov";
    t.frameIndex = 3;
    t.frameSpan = 9;
    t.milliseconds = 0;
    EXPECT_EQ(renderWindowTitle(t), "a.mov - Frame 3 of 9 -  (press ESCAPE to abort)");
    t.batch = 2;
    t.lastBatch = 2;
    t.milliseconds = 6000;
    EXPECT_EQ(renderWindowTitle(t),
              "a.mov - Text Batch 2 - Frame 3 of 9 - 6 seconds (press ESCAPE to abort)");
    t.severalBatches = true;
    t.lastBatch = 3;
    EXPECT_EQ(renderWindowTitle(t),
              "a.mov - Text Batch 2 of 3 - Frame 3 of 9 - 6 seconds (press ESCAPE to abort)");
    t.displayName = std::string(400, 'n');
    EXPECT_EQ(renderWindowTitle(t).size(), 255u);
}

TEST(RenderLog, DurationTexts) {
    const std::pair<uint32_t, const char*> cases[] = {
        {0, ""},
        {1, "0.001 seconds"},
        {7, "0.007 seconds"},
        {999, "0.999 seconds"},
        {1000, "1.000 seconds"},
        {5999, "5.999 seconds"},
        {6000, "6 seconds"},
        {59999, "59 seconds"},
        {60000, "1 minutes, 0 seconds (60 seconds)"},
        {61000, "1 minutes, 1 seconds (61 seconds)"},
        {3599999, "59 minutes, 59 seconds (3599 seconds)"},
        {3600000, "1 hours, 0 minutes, 0 seconds (3600 seconds)"},
        {3723500, "1 hours, 2 minutes, 3 seconds (3723 seconds)"},
        {360000000, "100 hours, 0 minutes, 0 seconds (360000 seconds)"},
        {4294967295u, "1193 hours, 2 minutes, 47 seconds (4294967 seconds)"},
    };
    for (const auto& [ms, text] : cases)
        EXPECT_EQ(formatDuration(ms), text) << ms;
}

TEST(RenderLog, StatisticsTakeTheFirstExtremesAndATruncatedWrappingAverage) {
    struct Case {
        const char* name;
        std::vector<double> frames;
        std::vector<uint32_t> times;
        RenderStatistics expected;  // fastest time and frame, slowest time and frame, average
    };
    const Case cases[] = {
        {"one frame", {7.9}, {250}, {250, 7, 250, 7, 250}},
        {"equal frames keep the earliest", {3, 4, 5}, {40, 40, 40}, {40, 3, 40, 3, 40}},
        {"an outlier", {1, 2, 3, 4}, {100, 100, 900, 100}, {100, 1, 900, 3, 300}},
        {"a truncated average", {0, 1, 2}, {100, 100, 101}, {100, 0, 101, 2, 100}},
        {"ties after a change", {10.9, 11, 12, 13, 14}, {300, 100, 500, 100, 500},
         {100, 11, 500, 12, 300}},
        {"negative frames truncate toward zero", {-2.5, -1.5}, {5, 6}, {5, -2, 6, -1, 5}},
        // The sum is kept in 32 bits, as the stored statistics always were.
        {"a wrapping sum", {1, 2}, {4294967295u, 3}, {3, 2, 4294967295u, 1, 1}},
        {"no frames", {}, {}, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const RenderStatistics s = computeRenderStatistics(c.frames, c.times);
        EXPECT_EQ(s.fastestTime, c.expected.fastestTime) << c.name;
        EXPECT_EQ(s.fastestFrame, c.expected.fastestFrame) << c.name;
        EXPECT_EQ(s.slowestTime, c.expected.slowestTime) << c.name;
        EXPECT_EQ(s.slowestFrame, c.expected.slowestFrame) << c.name;
        EXPECT_EQ(s.averageTime, c.expected.averageTime) << c.name;
    }
}

TEST(RenderLog, LogPathsNeverTakeTheOutputsOwnName) {
    const std::pair<const char*, const char*> paths[] = {
        {"/o/shot_####.png", "/o/shot_####.log"},
        {"/o/shot.mov", "/o/shot.log"},
        {"/o/shot.tiff", "/o/shot.log"},
        {"/o/shot.", "/o/shot.log"},
        {"/o/a.b.c", "/o/a.b.log"},
        {"/o/shot", "/o/shot.log"},
        {"/o.d/shot", "/o.d/shot.log"},
        {"/o/a.toolong", "/o/a.toolong.log"},
        {"/o/a.mo", "/o/a.mo.log"},  // four characters: no extension to replace
        {"a.mo", "a.mo.log"},
        {"/o/take.log", "/o/take.log.log"},
    };
    for (const auto& [output, log] : paths)
        EXPECT_EQ(renderLogPath(output), log) << output;
}

TEST(RenderLog, TheLogTextLineByLine) {
    RenderedFrames done;
    done.add(12, 1500);
    done.add(1.5, 0);
    done.add(1234567, 6000);
    done.add(13, 1500);
    const std::string longName = "/o/" + std::string(256, 'n') + ".mov";
    EXPECT_EQ(renderLogText(longName.c_str(), 61000, done),
              "*** Output File: " + longName + "\n\n"
              "** Total Render Time: 1 minutes, 1 seconds (61 seconds)\n\n"
              "* Fastest Frame: 1 \n\n"
              "* Slowest Frame: 1234567 6 seconds\n\n"
              "* Per Frame Average: 2.250 seconds\n\n"
              "Frame 12 - 1.500 seconds\n"
              "Frame 1.5 - \n"
              "Frame 1.23457e+06 - 6 seconds\n"
              "Frame 13 - 1.500 seconds\n");
    EXPECT_EQ(renderLogText("/o/a.mov", 0, RenderedFrames{}),
              "*** Output File: /o/a.mov\n\n** Total Render Time: \n\n");
}

TEST(RenderLog, PascalStringsCountTheirCharacters) {
    EXPECT_EQ(toPascalString("Movie 1"), std::string("\x07Movie 1"));
    EXPECT_EQ(toPascalString(""), std::string(1, '\0'));
    const std::string longest(255, 'a');
    EXPECT_EQ(toPascalString(longest.c_str()), "\xff" + longest);
    // A count byte cannot say 300: the copy stops where the count can follow it.
    EXPECT_EQ(toPascalString(std::string(300, 'b').c_str()), "\xff" + std::string(255, 'b'));
}

}  // namespace render_to_file_test
