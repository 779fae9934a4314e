// Rendering in the running program, driven as a user drives it: the title project (ten frames of
// 160 x 120 at 10 frames per second) rendered through File > Render Movie (Ctrl+M) into a
// numbered PNG sequence and into a movie, the file named in the save chooser, and a render
// stopped by Escape held down. The files are checked whole (every PNG ends with its end chunk, the movie is probed by ffprobe): no
// half-written file is ever left.
// Render Frame (Ctrl+R) and File > Save Picture: the saved PNG is the picture this process's own
// scene manager renders of the same frame of the same project.

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "animation/orvik_track_manager.h"
#include "document/project_file.h"
#include "materials/image_file_codec.h"
#include "materials/pixel_compositing.h"
#include "materials/raster_image.h"
#include "profiles/animated_profile_frame.h"
#include "render/render_setups.h"
// Xlib, which the display headers bring (before this file in a unity batch, too), defines Status
// as a macro; the render queue's items have an enum of that name.
#pragma push_macro("Status")
#undef Status
#include "tests/document/render_to_file_fixture.h"
#pragma pop_macro("Status")
#include "tests/display/display_fixture.h"
#include "tests/display/program_chooser.h"
#include "tests/display/program_gestures.h"
#include "tests/display/program_process.h"
#include "tests/display/saved_picture.h"
#include "tests/display/title_view_fixture.h"
#include "tests/platform_movie/movie_test_frames.h"
#include "tests/support/reference_pictures.h"
#include "tests/support/test_folders.h"

namespace render_to_file_display_test {

using programtest::kFileMenuX;
using programtest::kMenuBarY;
using programtest::kSavePictureX;
using programtest::kSavePictureY;
using programtest::wholePngSize;

constexpr int kFrameWidth = 160, kFrameHeight = 120;
// The Output tab in the frame window: the Output panel is made when it is first shown, and the
// render commands go to it.
constexpr int kOutputTabX = 169, kOutputTabY = 91;

// The title project with small quick frames: ten of them at 10 per second, the whole range
// rendered without anti-aliasing.
std::string writeSmallTitleProject(TestFolders& folders, std::string& whyNot) {
    const std::string path = titleview::writeTitleProject(folders, whyNot);
    if (path.empty()) return "";
    std::string project = TestFolders::readFile(path);
    const auto replace = [&](const std::string& from, const std::string& to) {
        const size_t at = project.find(from);
        if (at == std::string::npos) {
            whyNot = "the project has no line " + from;
            return false;
        }
        project.replace(at, from.size(), to);
        return true;
    };
    const std::string globals =
        "begin SceneX\n begin AnimGlobals\n  frameStart 0\n  frameEnd 9\n  currFrame 0\n"
        "  workFrameStart 0\n  workFrameEnd 9\n  visibleFrameStart 0\n  visibleFrameEnd 9\n"
        "  framesPerSecond 10\n  displayAsFrames 0\n end AnimGlobals\n";
    if (!replace("RenderSize 640 480", "RenderSize 160 120") ||
        !replace("RenderWhat \"1\"", "RenderWhat \"2\"") ||
        !replace("AntiAliasLevel \"6\"", "AntiAliasLevel \"1\"") ||
        !replace("begin SceneX\n", globals))
        return "";
    TestFolders::writeFile(path, project);
    return path;
}

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* entry = ::readdir(dir))
            if (entry->d_name[0] != '.') names.push_back(entry->d_name);
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A picture as 8-bit RGBA with straight colour, top row first: the colours of a premultiplied
// image divided by alpha; a pixel with no alpha has no colour to keep, and reads as black.
refpictures::Picture straightPicture(const RasterImage& image, bool premultiplied, bool bottomUp) {
    refpictures::Picture picture;
    picture.width = image.getWidth();
    picture.height = image.getHeight();
    std::vector<float> row(size_t(picture.width) * 4);
    for (int y = 0; y < picture.height; ++y) {
        image.readRow(bottomUp ? picture.height - 1 - y : y, row.data());
        for (size_t at = 0; at < row.size(); at += 4) {
            const float alpha = row[at + 3];
            for (size_t c = 0; c < 3; ++c) {
                const float colour = premultiplied && alpha > 0.0f ? row[at + c] / alpha : row[at + c];
                picture.rgba.push_back(displayByte(alpha > 0.0f ? colour : 0.0f));
            }
            picture.rgba.push_back(displayByte(alpha));
        }
    }
    return picture;
}

// The project's current frame as this process renders it, through a scene manager of its own
// and the frame renderer, with the settings the Output panel's Render Frame gives it; an empty
// picture when the project cannot be opened or rendered.
refpictures::Picture currentFrameRenderedHere(const std::string& project) {
    using namespace render_to_file_test;
    ImageFilesRunning imageFiles;
    projecthere::ProjectOpenedHere here(project);
    refpictures::Picture picture;
    if (SceneX* scene = here.scene()) {
        OrvikSceneManager* manager = &here.manager();
        const AnimGlobals* globals = getAnimGlobals(scene);
        const double frame = globals ? globals->getCurrFrame() : 0.0;
        OrvikTrackManager tracks;
        tracks.goToTime(frame, true, false, true);
        setAnimatedProfileFrame(scene, int(frame) - (globals ? globals->getFrameStart() : 0));
        OrvikSceneRenderer& renderer = manager->getRenderer();
        ViewRenderParams params = renderer.params;
        params.cameraName = kMainCameraName;
        render_setups::setupOutputRenderParams(params, int(renderer.params.outputWidth),
                                               int(renderer.params.outputHeight),
                                               renderer.params.pixelAspect);
        int32_t milliseconds = 0;
        // The renderers leave their frames premultiplied.
        if (auto image = renderer.renderFrame(scene, params, &milliseconds))
            picture = straightPicture(*image, true, false);
    }
    return picture;
}

class RenderToFileDisplayTest : public testing::Test {
  protected:
    void SetUp() override {
        SET_UP_PROGRAM_DISPLAY_OR_SKIP(screen);
        std::string whyNot;
        const std::string project = writeSmallTitleProject(folders, whyNot);
        ASSERT_FALSE(project.empty()) << whyNot;
        ASSERT_TRUE(program.start({project}, folders.path("render.stderr")));
        frame = screen.waitForWindow(program.pid, "Tolbrent");
        ASSERT_NE(frame, 0u) << program.errors();
        ASSERT_TRUE(gestures().clickAt(kOutputTabX, kOutputTabY));
    }
    void TearDown() override {
        if (frame == 0 || HasFailure()) return;
        screen.close(frame);
        EXPECT_EQ(program.waitForExit(), 0);
        EXPECT_FALSE(programtest::programHasSanitizerReport(program.errors())) << program.errors();
    }

    programtest::ProgramGestures gestures() { return {screen, program, frame}; }
    // Ctrl+M with the path typed into the save chooser; the render then runs.
    ::testing::AssertionResult renderMovieTo(const std::string& path) {
        return gestures().answerFileDialog({"ctrl+m"}, path, false);
    }
    // The folder's files once the render has ended: the same over several looks, no movie being
    // written, and no render window beside the frame window (Render Movie closes its own).
    std::vector<std::string> filesAfterTheRender(const std::string& folder, size_t atLeast) {
        std::vector<std::string> last;
        int sameLooks = 0;
        programtest::programWaitFor(
            [&] {
                std::vector<std::string> now = filesIn(folder);
                // A movie is written beside its name ("<name>@") until it is finished.
                const bool writing = std::any_of(now.begin(), now.end(), [](const std::string& n) {
                    return n.find('@') != std::string::npos;
                });
                sameLooks = now == last && now.size() >= atLeast && !writing ? sameLooks + 1 : 0;
                last = std::move(now);
                return sameLooks >= 5 && screen.windowsOf(program.pid).size() == 1;
            },
            30000);
        return last;
    }

    TestFolders folders;
    programtest::ProgramScreen screen;
    programtest::ProgramProcess program;
    Window frame = 0;
};

TEST_F(RenderToFileDisplayTest, RenderMovieFromTheFileMenuWritesWholeFiles) {
    // A numbered PNG sequence, one file per frame.
    const std::string sequence = folders.path("sequence");
    ASSERT_EQ(::mkdir(sequence.c_str(), 0755), 0);
    ASSERT_TRUE(renderMovieTo(sequence + "/frames.png"));
    std::vector<std::string> expected;
    for (int f = 0; f <= 9; ++f) {
        char name[32];
        std::snprintf(name, sizeof name, "frames_%04d.png", f);
        expected.push_back(name);
    }
    ASSERT_EQ(filesAfterTheRender(sequence, expected.size()), expected);
    for (const std::string& name : expected)
        EXPECT_EQ(wholePngSize(sequence + "/" + name), std::make_pair(kFrameWidth, kFrameHeight))
            << name;

    // A movie of the same frames at the project's rate.
    const std::string movies = folders.path("movies");
    ASSERT_EQ(::mkdir(movies.c_str(), 0755), 0);
    ASSERT_TRUE(renderMovieTo(movies + "/clip.mov"));
    ASSERT_EQ(filesAfterTheRender(movies, 1), std::vector<std::string>{"clip.mov"});
    if (movie_test_frames::haveProbe()) {
        const auto fields = movie_test_frames::probe(movies + "/clip.mov");
        ASSERT_FALSE(fields.empty()) << "ffprobe could not read the movie";
        EXPECT_EQ(fields.at("width"), std::to_string(kFrameWidth));
        EXPECT_EQ(fields.at("height"), std::to_string(kFrameHeight));
        EXPECT_EQ(fields.at("r_frame_rate"), "10/1");
        EXPECT_EQ(fields.at("nb_read_frames"), "10");
    } else {
        std::printf("ffprobe is not installed: the movie is not probed\n");
    }

    // Escape held as the render starts: whatever was written is whole, under its final name.
    const std::string stopped = folders.path("stopped");
    ASSERT_EQ(::mkdir(stopped.c_str(), 0755), 0);
    ASSERT_TRUE(renderMovieTo(stopped + "/held.png"));
    ASSERT_TRUE(displaytest::xdo({"keydown", "Escape", "sleep", "1", "keyup", "Escape"}));
    const std::vector<std::string> kept = filesAfterTheRender(stopped, 0);
    EXPECT_LT(kept.size(), expected.size()) << "Escape did not stop the render";
    for (size_t i = 0; i < kept.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "held_%04zu.png", i);
        EXPECT_EQ(kept[i], name);
        EXPECT_EQ(wholePngSize(stopped + "/" + kept[i]), std::make_pair(kFrameWidth, kFrameHeight))
            << kept[i];
    }
}

TEST_F(RenderToFileDisplayTest, RenderFrameThenSavePictureWritesTheRenderedFrame) {
    const std::string project = folders.path("Title.vqa");
    const std::string projectBefore = TestFolders::readFile(project);
    ASSERT_FALSE(projectBefore.empty());

    // Ctrl+R renders the current frame into a render window inside the frame window; it is in
    // front, with the keyboard, once the frame window's picture has changed and settled.
    const auto [width, height] = screen.sizeOf(frame);
    const refpictures::Picture before = screen.grab(frame, 0, 0, width, height);
    ASSERT_TRUE(gestures().keys({"ctrl+r"}));
    refpictures::Picture last = before;
    int sameLooks = 0;
    ASSERT_TRUE(programtest::programWaitFor(
        [&] {
            refpictures::Picture now = screen.grab(frame, 0, 0, width, height);
            sameLooks = now.rgba == last.rgba && now.rgba != before.rgba ? sameLooks + 1 : 0;
            last = std::move(now);
            return sameLooks >= 3;
        },
        20000))
        << "no render window came";

    // File > Save Picture, the PNG named in the save chooser.
    const std::string saved = folders.path("pictures/frame.png");
    ASSERT_EQ(::mkdir(folders.path("pictures").c_str(), 0755), 0);
    ASSERT_TRUE(gestures().pickMenuItem(kFileMenuX, kMenuBarY, kSavePictureX, kSavePictureY));
    ASSERT_TRUE(programtest::typePathIntoChooser(screen, program.pid, "alt+n", saved));
    ASSERT_TRUE(programtest::programWaitFor(
        [&] { return wholePngSize(saved) == std::make_pair(kFrameWidth, kFrameHeight); }, 10000))
        << "no whole " << kFrameWidth << " x " << kFrameHeight << " PNG at " << saved;
    EXPECT_EQ(filesIn(folders.path("pictures")), std::vector<std::string>{"frame.png"});

    // The frame renderer's picture of the same frame, rendered here. The project keys its title
    // over transparency: the frame in memory is premultiplied, the file keeps straight colour
    // (as image files do), so both are compared straight, colour and alpha within one step.
    const refpictures::Picture expected = currentFrameRenderedHere(project);
    ASSERT_EQ(expected.width, kFrameWidth);
    ASSERT_EQ(expected.height, kFrameHeight);
    ASSERT_TRUE(titleview::hasDrawn(expected)) << "the frame is one colour";
    render_to_file_test::ImageFilesRunning imageFiles;
    RasterImage read;
    ASSERT_EQ(readImageFile(read, saved.c_str()), 0) << imageFileError();
    EXPECT_TRUE(refpictures::comparePictures(straightPicture(read, false, true), expected,
                                             "saved-frame", {1, 0},
                                             screenshotFolder() + "/render"));

    // Rendering and saving a picture leave the project as it was.
    EXPECT_EQ(TestFolders::readFile(project), projectBefore);
}

}  // namespace render_to_file_display_test
