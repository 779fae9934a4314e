// Rendering in the running program, driven as a user drives it: the title project (ten frames of
// 160 x 120 at 10 frames per second) rendered through File > Render Movie (Ctrl+M) into a
// numbered PNG sequence and into a movie, the file named in the save chooser, and a render
// stopped by Escape held down; the frame window's caption tells how each ended, the render window
// having closed. The files are checked whole (every PNG ends with its end chunk, the movie is probed by ffprobe): no
// half-written file is ever left.
// Render Frame (Ctrl+R) and File > Save Picture: the saved PNG is the picture this process's own
// scene manager renders of the same frame of the same project, and Save Picture still reaches the
// render window after the file choosers of Save Scene As and of its own.

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <regex>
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

// A rectangle of a picture, right and bottom exclusive.
struct PixelBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const PixelBox&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PixelBox& box) {
    return out << box.left << "," << box.top << " " << box.width() << "x" << box.height();
}

// The smallest box holding every pixel inside `within` in which two pictures of one size differ;
// empty when none does.
PixelBox differingBox(const refpictures::Picture& a, const refpictures::Picture& b,
                      const PixelBox& within) {
    PixelBox box{within.right, within.bottom, within.left, within.top};
    for (int y = std::max(0, within.top); y < std::min(a.height, within.bottom); ++y)
        for (int x = std::max(0, within.left); x < std::min(a.width, within.right); ++x) {
            const size_t at = (size_t(y) * a.width + x) * 4;
            if (std::equal(&a.rgba[at], &a.rgba[at] + 4, &b.rgba[at])) continue;
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                   std::max(box.bottom, y + 1)};
        }
    return box.left < box.right ? box : PixelBox{};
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

    // The frame window's picture once it has stopped changing (three looks alike), and unlike
    // `unlike` when one is given; empty when it did not settle so.
    refpictures::Picture settledFrame(const refpictures::Picture* unlike) {
        // Named, not bound: a lambda below captures them.
        const std::pair<int, int> size = screen.sizeOf(frame);
        const int width = size.first, height = size.second;
        refpictures::Picture last;
        int sameLooks = 0;
        const bool settled = programtest::programWaitFor(
            [&] {
                refpictures::Picture now = screen.grab(frame, 0, 0, width, height);
                const bool changed = !unlike || now.rgba != unlike->rgba;
                sameLooks = changed && !now.rgba.empty() && now.rgba == last.rgba ? sameLooks + 1 : 0;
                last = std::move(now);
                return sameLooks >= 3;
            },
            20000);
        return settled ? last : refpictures::Picture{};
    }
    // The frame window's caption once it reads `expected` (waiting for it); what it read last
    // otherwise.
    std::string frameCaptionOnce(const std::string& expected) {
        std::string caption;
        programtest::programWaitFor(
            [&] {
                for (const auto& [window, title] : screen.windowsOf(program.pid))
                    if (window == frame) caption = title;
                return caption == expected;
            },
            10000);
        return caption;
    }
    // Ctrl+R, and the frame window's picture once the render window has come.
    refpictures::Picture renderFrame(const refpictures::Picture& before) {
        EXPECT_TRUE(gestures().keys({"ctrl+r"}));
        return settledFrame(&before);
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
    // The render window has closed: the frame window's caption says the movie is done.
    const std::string sequenceDone = "Tolbrent - Movie done: frames_####.png";
    EXPECT_EQ(frameCaptionOnce(sequenceDone), sequenceDone);

    // A movie of the same frames at the project's rate.
    const std::string movies = folders.path("movies");
    ASSERT_EQ(::mkdir(movies.c_str(), 0755), 0);
    ASSERT_TRUE(renderMovieTo(movies + "/clip.mov"));
    ASSERT_EQ(filesAfterTheRender(movies, 1), std::vector<std::string>{"clip.mov"});
    const std::string movieDone = "Tolbrent - Movie done: clip.mov";
    EXPECT_EQ(frameCaptionOnce(movieDone), movieDone);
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
    const std::string stoppedNote = "Tolbrent - Movie stopped after " +
                                    std::to_string(kept.size()) + " of 10 frames: held_####.png";
    EXPECT_EQ(frameCaptionOnce(stoppedNote), stoppedNote);
}

TEST_F(RenderToFileDisplayTest, RenderFrameThenSavePictureWritesTheRenderedFrame) {
    const std::string project = folders.path("Title.vqa");
    const std::string projectBefore = TestFolders::readFile(project);
    ASSERT_FALSE(projectBefore.empty());

    // Ctrl+R renders the current frame into a render window inside the frame window; it is in
    // front, with the keyboard, once the frame window's picture has changed and settled.
    const refpictures::Picture before = settledFrame(nullptr);
    ASSERT_FALSE(renderFrame(before).rgba.empty()) << "no render window came";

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

// The keyboard comes back to the render window after every file chooser: Save Scene As saves the
// project through one, and Save Picture, which acts on the render window holding the keyboard
// (it is greyed otherwise), still reaches the window then, and again after its own chooser.
TEST_F(RenderToFileDisplayTest, SavePictureReachesTheRenderWindowAfterEachChooser) {
    const refpictures::Picture before = settledFrame(nullptr);
    ASSERT_FALSE(renderFrame(before).rgba.empty()) << "no render window came";

    // File > Save Scene As (the sixth item from the top).
    const std::string copy = folders.path("Copy.vqa");
    ASSERT_TRUE(gestures().chooseMenuItemByKeys(kFileMenuX, kMenuBarY, 6));
    ASSERT_TRUE(programtest::typePathIntoChooser(screen, program.pid, "alt+n", copy));
    // The project is written beside its name and put in place whole: a project file, as the
    // one it was opened from begins.
    const std::string opening = TestFolders::readFile(folders.path("Title.vqa")).substr(0, 64);
    ASSERT_FALSE(opening.empty());
    ASSERT_TRUE(programtest::programWaitFor(
        [&] { return TestFolders::readFile(copy).rfind(opening, 0) == 0; }, 10000))
        << "the project was not saved as " << copy;

    ASSERT_EQ(::mkdir(folders.path("pictures").c_str(), 0755), 0);
    for (const char* name : {"first.png", "second.png"}) {
        const std::string saved = folders.path("pictures/") + name;
        ASSERT_TRUE(gestures().pickMenuItem(kFileMenuX, kMenuBarY, kSavePictureX, kSavePictureY));
        ASSERT_TRUE(programtest::typePathIntoChooser(screen, program.pid, "alt+n", saved))
            << "Save Picture did not reach the render window before " << name;
        ASSERT_TRUE(programtest::programWaitFor(
            [&] { return wholePngSize(saved) == std::make_pair(kFrameWidth, kFrameHeight); },
            10000))
            << "no whole picture at " << saved;
    }
}

// Render windows as a user meets them. Each Render Frame opens its window centred by the screen
// size, so that a second one of the same size covers the first exactly; it is in front of the
// workspace, and stays there when the project is saved with Ctrl+S; Save Picture proposes the
// window's caption as the picture's name.
TEST_F(RenderToFileDisplayTest, RenderWindowsOpenCentredStayInFrontAndProposeTheirCaption) {
    const auto [frameWidth, frameHeight] = screen.sizeOf(frame);
    // Where a render window may be: the middle of the frame, away from the workspace's caption
    // (drawn again as it loses the keyboard).
    const PixelBox middle{frameWidth / 2 - 300, frameHeight / 2 - 200, frameWidth / 2 + 300,
                          frameHeight / 2 + 250};
    const refpictures::Picture workspace = settledFrame(nullptr);
    ASSERT_FALSE(workspace.rgba.empty()) << "the frame window did not settle";

    const refpictures::Picture first = renderFrame(workspace);
    ASSERT_FALSE(first.rgba.empty()) << "no render window came";
    const PixelBox window = differingBox(workspace, first, middle);
    // The picture inside the frame the document windows have: a 4-pixel border round a 20-pixel
    // caption and the client area.
    EXPECT_EQ(window.width(), kFrameWidth + 8) << window;
    EXPECT_EQ(window.height(), kFrameHeight + 28) << window;
    // Centred by the screen's size at the size of the frame it shows; the document area begins
    // below the menu bar.
    const auto [displayWidth, displayHeight] = screen.screenSize();
    EXPECT_EQ(window.left, (displayWidth - kFrameWidth) / 2) << window;
    const int documentAreaTop = window.top - (displayHeight - kFrameHeight) / 2;
    EXPECT_GT(documentAreaTop, 0) << window;
    EXPECT_LT(documentAreaTop, 60) << window;

    // The second window stands exactly over the first: only the caption's text differs.
    const refpictures::Picture second = renderFrame(first);
    ASSERT_FALSE(second.rgba.empty()) << "no second render window came";
    EXPECT_EQ(differingBox(workspace, second, middle), window);
    const PixelBox changed = differingBox(first, second, middle);
    EXPECT_GE(changed.top, window.top) << changed;
    EXPECT_LE(changed.bottom, window.top + 24) << changed;

    // Ctrl+S writes the project (a new file put in place of the old one) and leaves the render
    // window in front.
    const std::string project = folders.path("Title.vqa");
    struct stat was {};
    ASSERT_EQ(::stat(project.c_str(), &was), 0);
    ASSERT_TRUE(gestures().keys({"ctrl+s"}));
    ASSERT_TRUE(programtest::programWaitFor(
        [&] {
            struct stat now {};
            return ::stat(project.c_str(), &now) == 0 && now.st_ino != was.st_ino;
        },
        10000))
        << "the project was not saved";
    const refpictures::Picture saved = settledFrame(nullptr);
    EXPECT_EQ(differingBox(second, saved, window), PixelBox{})
        << "the render window did not stay in front";

    // Save Picture proposes the caption: the project's name, the window's number and the
    // render's time. Kept as proposed, it names the PNG.
    const std::string pictures = folders.path("pictures");
    ASSERT_EQ(::mkdir(pictures.c_str(), 0755), 0);
    ASSERT_TRUE(gestures().pickMenuItem(kFileMenuX, kMenuBarY, kSavePictureX, kSavePictureY));
    ASSERT_TRUE(programtest::saveProposedNameInto(screen, program.pid, pictures));
    std::vector<std::string> written;
    ASSERT_TRUE(programtest::programWaitFor(
        [&] {
            written = filesIn(pictures);
            return written.size() == 1 && wholePngSize(pictures + "/" + written[0]) ==
                                              std::make_pair(kFrameWidth, kFrameHeight);
        },
        10000))
        << "no whole picture in " << pictures;
    // The name of the project as the workspace window's caption shows it.
    EXPECT_TRUE(std::regex_match(written[0],
                                 std::regex(R"(Title\.vqa - Render 2 - [0-9.]+ seconds\.png)")))
        << written[0];
    // The window is retitled with the picture's name, and stays in front.
    PixelBox client = window;
    client.top += 24;
    EXPECT_EQ(differingBox(saved, settledFrame(nullptr), client), PixelBox{})
        << "the render window did not stay in front after Save Picture";
}

}  // namespace render_to_file_display_test
