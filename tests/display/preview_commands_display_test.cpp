// The 3D Preview's shading button, background chooser and Render Test in the program on the X
// display, driven with xdotool over the title project in one view: the shading turns the view's
// drawing over and back, a picture chosen in the chooser's well shows behind the title and a file
// that cannot be read leaves it there, and the Render Test's still matches the frame this process
// renders of the same view.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "animation/anim_globals.h"
#include "animation/orvik_track_manager.h"
#include "app/panels/test_render.h"
#include "app/views/multi_scene_view.h"
#include "document/scene_manager.h"
#include "materials/raster_image.h"
#include "render/render_setups.h"
#include "render/scene_renderer.h"
#include "tests/display/program_chooser.h"
#include "tests/display/title_view_fixture.h"
#include "tests/document/project_opened_here.h"
#include "tests/test_folders.h"

namespace {

using titleview::differingPixels;

// The shelf's shading button and the middle of its background chooser's picture well.
constexpr int kShadingButtonX = 328, kShadingButtonY = 122;
constexpr int kPictureWellX = 400, kPictureWellY = 123;
// The Render Test button at the right of the bottom row, with one view.
constexpr int kRenderTestX = 620, kRenderTestY = 582;
// Around the view, with its edges: the view is the largest area of its background colour in it.
constexpr int kAroundLeft = 20, kAroundTop = 130, kAroundWidth = 680, kAroundHeight = 450;
// The rendered frame and the still agree within this, but for a few edge pixels.
constexpr int kStillChannelTolerance = 24;
constexpr double kStillOffFraction = 0.02;
// The view's camera bar lies over the top rows of the still (the view keeps its whole size).
constexpr int kRowsUnderCameraBar = OrvikMultiSceneView::kMenuBarHeight;

// The share of the picture's pixels with a strong colour (far from grey).
double colouredShare(const refpictures::Picture& p) {
    size_t coloured = 0;
    for (size_t at = 0; at + 3 < p.rgba.size(); at += 4) {
        const int r = p.rgba[at], g = p.rgba[at + 1], b = p.rgba[at + 2];
        if (std::max({r, g, b}) - std::min({r, g, b}) > 40) ++coloured;
    }
    return p.rgba.empty() ? 0.0 : double(coloured) / double(p.rgba.size() / 4);
}

class PreviewCommandsDisplayTest : public titleview::TitleViewDisplayTest {
  protected:
    refpictures::Picture around() {
        return screen.grab(frame, kAroundLeft, kAroundTop, kAroundWidth, kAroundHeight);
    }
};

TEST_F(PreviewCommandsDisplayTest, TheShadingButtonTurnsTheViewsDrawingOverAndBack) {
    const refpictures::Picture shaded = settledView();
    ASSERT_TRUE(clickAt(kShadingButtonX, kShadingButtonY));
    ASSERT_TRUE(changesFrom(shaded)) << "the view kept its shading";
    const refpictures::Picture outlined = settledView();
    ASSERT_TRUE(clickAt(kShadingButtonX, kShadingButtonY));
    EXPECT_TRUE(returnsTo(shaded)) << "the second click did not shade the view again";
    EXPECT_GT(differingPixels(outlined, shaded), titleview::kSceneViewChangedPixels);
}

TEST_F(PreviewCommandsDisplayTest, APictureShowsBehindTheTitleAndOneThatCannotBeReadChangesNothing) {
    const refpictures::Picture plain = settledView();
    const std::string picture = testDataFolder() + "/images/pattern.png";
    ASSERT_TRUE(clickAt(kPictureWellX, kPictureWellY));
    ASSERT_TRUE(programtest::typePathIntoChooser(screen, program.pid, "ctrl+l", picture));
    ASSERT_TRUE(changesFrom(plain)) << "the picture did not show";
    const refpictures::Picture withPicture = settledView();
    // The test picture is all strong colours; the title, its floor and the grey background none.
    EXPECT_LT(colouredShare(plain), 0.01);
    EXPECT_GT(colouredShare(withPicture), 0.3) << "the picture is not behind the title";

    const std::string broken = folders.path("broken.png");
    TestFolders::writeFile(broken, "no picture in here");
    ASSERT_TRUE(clickAt(kPictureWellX, kPictureWellY));
    ASSERT_TRUE(programtest::typePathIntoChooser(screen, program.pid, "ctrl+l", broken));
    ASSERT_TRUE(gestures().dismissMessageBox()) << "no message about the file";
    EXPECT_LE(differingPixels(settledView(), withPicture), titleview::kSceneViewChangedPixels)
        << "the background changed";
}

// The view's client area in a picture around it: the rows and columns mostly of its background
// colour, which its bands beside the frame and the frame's own background show (the controls
// around it have a little of that colour, never most of a row).
struct ColourBox {
    int left = 0, top = 0, width = 0, height = 0;
};
ColourBox boxOfColour(const refpictures::Picture& p, const uint8_t colour[3]) {
    std::vector<int> inRow(size_t(p.height)), inColumn(size_t(p.width));
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const uint8_t* at = &p.rgba[(size_t(y) * p.width + x) * 4];
            if (std::abs(at[0] - colour[0]) > 2 || std::abs(at[1] - colour[1]) > 2 ||
                std::abs(at[2] - colour[2]) > 2)
                continue;
            ++inRow[size_t(y)];
            ++inColumn[size_t(x)];
        }
    auto span = [](const std::vector<int>& counts, int least, int& first, int& size) {
        first = -1;
        int last = -1;
        for (int i = 0; i < int(counts.size()); ++i)
            if (counts[size_t(i)] >= least) {
                if (first < 0) first = i;
                last = i;
            }
        size = first < 0 ? 0 : last - first + 1;
    };
    ColourBox box;
    span(inRow, p.width / 2, box.top, box.height);
    span(inColumn, p.height / 2, box.left, box.width);
    return box;
}

// The project's current frame as this process renders it through the main camera for a view of
// the size: the test render's picture, bands and all; empty when it cannot be made.
refpictures::Picture testRenderHere(const std::string& project, int viewWidth, int viewHeight) {
    refpictures::Picture picture;
    projecthere::ProjectOpenedHere here(project);
    SceneX* scene = here.scene();
    if (!scene) return picture;
    const AnimGlobals* globals = getAnimGlobals(scene);
    OrvikTrackManager tracks;
    tracks.goToTime(globals ? globals->getCurrFrame() : 0.0, true, false, true);
    OrvikSceneRenderer& renderer = here.manager().getRenderer();
    const ViewRenderParams& settings = renderer.params;
    const TestRenderFit fit = fitTestRender(
        viewWidth, viewHeight, settings.outputWidth * settings.pixelAspect / settings.outputHeight);
    ViewRenderParams params = settings;
    params.cameraName = "dflt_cam";
    render_setups::setupTestRenderParams(params, fit.width, fit.height);
    std::unique_ptr<RasterImage> frame = renderer.renderFrame(scene, params);
    if (!frame) return picture;
    const float back[4] = {settings.backgroundColor[0], settings.backgroundColor[1],
                           settings.backgroundColor[2], 1.0f};
    std::unique_ptr<RasterImage> flat = frame->flattenOver(back, false);
    picture.width = fit.width + 2 * fit.padX;
    picture.height = fit.height + 2 * fit.padY;
    picture.rgba.assign(size_t(picture.width) * picture.height * 4, 255);
    float rgba[4];
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const int fx = x - fit.padX, fy = y - fit.padY;
            const bool inFrame = fx >= 0 && fy >= 0 && fx < fit.width && fy < fit.height;
            if (inFrame) flat->getPixel(fx, fy, rgba);
            for (int c = 0; c < 3; ++c) {
                const float v = inFrame ? rgba[c] : back[c];
                picture.rgba[(size_t(y) * picture.width + x) * 4 + c] =
                    uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
            }
        }
    return picture;
}

// The share of the reference's pixels from row fromRow on that the shown picture (at the offset)
// has off by more than the tolerance in some channel; the best of the offsets up to two pixels
// either way, which the edges of the found box may be off by.
double bestOffShare(const refpictures::Picture& shown, const ColourBox& at,
                    const refpictures::Picture& reference, int fromRow) {
    double best = 1.0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            long off = 0, compared = 0;
            for (int y = fromRow; y < reference.height; y += 2)
                for (int x = 0; x < reference.width; x += 2) {
                    const int sx = at.left + dx + x, sy = at.top + dy + y;
                    if (sx < 0 || sy < 0 || sx >= shown.width || sy >= shown.height) continue;
                    const uint8_t* s = &shown.rgba[(size_t(sy) * shown.width + sx) * 4];
                    const uint8_t* r = &reference.rgba[(size_t(y) * reference.width + x) * 4];
                    ++compared;
                    for (int c = 0; c < 3; ++c)
                        if (std::abs(s[c] - r[c]) > kStillChannelTolerance) {
                            ++off;
                            break;
                        }
                }
            if (compared > 0) best = std::min(best, double(off) / double(compared));
        }
    return best;
}

TEST_F(PreviewCommandsDisplayTest, TheRenderTestShowsTheFrameOfTheViewAsRenderedHere) {
    const refpictures::Picture draft = settledView();
    ASSERT_TRUE(clickAt(kRenderTestX, kRenderTestY));
    // A frame at final quality takes a while under the sanitizers.
    ASSERT_TRUE(programtest::programWaitFor(
        [&] { return differingPixels(view(), draft) > titleview::kSceneViewChangedPixels; },
        60000))
        << "the view shows no still";
    const refpictures::Picture shown = around();
    ASSERT_TRUE(hasDrawn(shown));

    // The bands and the frame's background are the project's background colour.
    projecthere::ProjectOpenedHere here(folders.path("Title.vqa"));
    ASSERT_NE(here.scene(), nullptr);
    const ColorF& background = here.manager().getRenderer().params.backgroundColor;
    const uint8_t colour[3] = {uint8_t(background[0] * 255.0f + 0.5f),
                               uint8_t(background[1] * 255.0f + 0.5f),
                               uint8_t(background[2] * 255.0f + 0.5f)};
    const ColourBox viewBox = boxOfColour(shown, colour);
    ASSERT_GT(viewBox.width, 100);
    ASSERT_GT(viewBox.height, 100);
    const refpictures::Picture expected =
        testRenderHere(folders.path("Title.vqa"), viewBox.width, viewBox.height);
    ASSERT_FALSE(expected.rgba.empty()) << "the frame could not be rendered here";
    ASSERT_TRUE(hasDrawn(expected));
    // Two rows more are left out, which the box's edges may be off by.
    EXPECT_LT(bestOffShare(shown, viewBox, expected, kRowsUnderCameraBar + 2), kStillOffFraction);

    // A press in the view gives the draft back; the test render key renders the still again.
    ASSERT_TRUE(clickAt(titleview::kGroundX, titleview::kGroundY));
    ASSERT_TRUE(programtest::programWaitFor(
        [&] { return differingPixels(view(), draft) <= titleview::kSceneViewChangedPixels * 40; },
        20000))
        << "the still stayed after a press";
    const refpictures::Picture pressed = settledView();
    ASSERT_TRUE(gestures().keys({"ctrl+shift+m"}));
    EXPECT_TRUE(programtest::programWaitFor(
        [&] {
            return differingPixels(view(), pressed) > titleview::kSceneViewChangedPixels;
        },
        60000))
        << "the test render key rendered nothing";
}

}  // namespace
