#pragma once
// The Material Editor's channel rows and shader entries in a window of the test's own, over the
// running application on the headless window layer: the application's document scene and image
// cache are where image shaders find their pictures, and its resources give the rows their
// bitmaps. The window records what its rows tell it; the test works the controls with the mouse
// and answers the pop-up menus and dialogs as a user would.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/materials_ui/orvik_material_channel.h"
#include "app/materials_ui/orvik_material_channel_kinds.h"
#include "app/materials_ui/orvik_shader_block.h"
#include "materials/material_channel_kinds.h"
#include "materials/shader_color.h"
#include "materials/shader_image.h"
#include "platform/ui/test_input.h"
#include "platform/ui/test_menu.h"
#include "tests/app/app_test_fixture.h"
#include "tests/support/image_file_bytes.h"
#include "tests/support/reference_pictures.h"
#include "tests/test_folders.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/graphics/vq_picture.h"

namespace materialrows {

namespace test = platform::test;

inline constexpr int kShownRowId = 100;
inline constexpr int kShownRowWidth = 343;  // as wide as the Material Editor makes them

// A layer of one shader, a ShaderColor of the colour.
inline std::unique_ptr<ShaderBlock> colourLayer(float r, float g, float b, float a = 1.0f) {
    auto layer = std::make_unique<ShaderBlock>();
    auto shader = std::make_unique<ShaderColor>();
    shader->setColor(ColorF{r, g, b, a});
    layer->setColorShader(std::move(shader));
    return layer;
}

// Every setting of a layer in one line, so that a test sees which of them an edit changed.
inline std::string layerSettings(const ShaderBlock& layer) {
    auto kind = [](const Shader* s) { return s ? std::to_string(s->getKind()) : std::string("none"); };
    auto flag = [](bool on) { return on ? "1" : "0"; };
    return std::string("active ") + flag(layer.isActive()) +
           " style " + std::to_string(layer.getBlendingStyle()) +
           " amount " + changetext::number(layer.getBlendingAmount()) +
           " blur " + changetext::number(layer.getRgbBlur()) + "/" +
           changetext::number(layer.getAlphaBlur()) + " inverted " + flag(layer.isRgbInverted()) +
           flag(layer.isAlphaInverted()) + " repeat " + flag(layer.isRgbRepeat()) +
           flag(layer.isAlphaRepeat()) + " lum " + flag(layer.getUseLumForAlpha()) + " rgb " +
           kind(layer.getColorShader()) + " alpha " + kind(layer.getAlphaShader());
}

// A 24-bit picture as the reference pictures hold it (8-bit RGBA, opaque, top row first).
inline refpictures::Picture referencePictureOf(const vqPicture& picture) {
    refpictures::Picture out;
    out.width = picture.getWidth();
    out.height = picture.getHeight();
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const int64_t rgb = picture.pixel(x, y);
            out.rgba.insert(out.rgba.end(), {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255});
        }
    }
    return out;
}

class MaterialRowsTest : public apptest::AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        newDocument("Materials");
        tktest::RecWindow::Options options;
        options.topLevel = true;
        host = std::make_unique<tktest::RecWindow>(log, "host", vqRect(100, 100, 520, 600),
                                                   nullptr, options);
        host->logMoves = false;
        host->logOther = false;
        test::pumpUntilIdle();
        log.clear();
    }
    void TearDown() override {
        rows.clear();
        host.reset();
        freePictureCache();
        AppTest::TearDown();
    }

    // A row of the kind in the host window at (5, top), shown.
    template <typename Row>
    Row* makeRow(int closedHeight, bool grayscale, int top = 5) {
        auto made = std::make_unique<Row>(vqRect(5, top, 5 + kShownRowWidth, top + closedHeight),
                                          host.get(), kShownRowId, closedHeight, grayscale);
        Row* row = made.get();
        row->show();
        rows.push_back(std::move(made));
        test::pumpUntilIdle();
        log.clear();
        return row;
    }

    // What the host heard from its row since the last call: "int 2", "begins part 4: int 2",
    // "begins part 100000: int 2", "bool true" (the pane opened).
    std::vector<std::string> heard(int id = kShownRowId) {
        tktest::Log taken;
        taken.swap(log);
        return tktest::changesHeard(taken, "host", id);
    }

    // A press and release on the window at the point (its client's), apart in time from the last.
    static void click(vqWindow* w, vqPoint at = {5, 5}) {
        test::advance(1000);
        test::mouse(w->getNativeHandle(), test::MouseAction::LeftClick, {at.x, at.y});
        test::pumpUntilIdle();
    }
    static void doubleClick(vqWindow* w, vqPoint at = {5, 5}) {
        test::advance(1000);
        test::mouse(w->getNativeHandle(), test::MouseAction::LeftDoubleClick, {at.x, at.y});
        test::pumpUntilIdle();
    }
    // Presses a menu and chooses the item of the value from its pop-up.
    static void choose(vqWindow* menu, int value) {
        test::respondToPopup([value](const test::PopupRequest&) { return value; });
        click(menu);
    }

    // A picture file of the test's: pixel (x, y) from the top is colourAt(x, y), RGBA.
    std::string writePicture(const std::string& name, int width, int height,
                             const std::function<std::array<uint8_t, 4>(int, int)>& colourAt) {
        std::vector<testimages::Bytes> pictureRows;
        for (int y = 0; y < height; ++y) {
            testimages::Bytes row;
            for (int x = 0; x < width; ++x) {
                const std::array<uint8_t, 4> c = colourAt(x, y);
                row.insert(row.end(), c.begin(), c.end());
            }
            pictureRows.push_back(row);
        }
        const std::string path = folders.path(name);
        testimages::writeFile(path, testimages::pngFile(uint32_t(width), uint32_t(height), 8, 6,
                                                        pictureRows));
        return path;
    }
    // A layer of an image shader of the file.
    static std::unique_ptr<ShaderBlock> imageLayer(const std::string& path) {
        auto layer = std::make_unique<ShaderBlock>();
        auto shader = std::make_unique<ShaderImage>();
        shader->setImagePath(path.c_str());
        layer->setColorShader(std::move(shader));
        return layer;
    }

    // The picture against tests/data/reference/materials/<name>.png, within a step of rounding.
    static ::testing::AssertionResult matchesReference(const vqPicture& picture,
                                                       const std::string& name) {
        return refpictures::matchesReferenceFile(
            referencePictureOf(picture), testDataFolder() + "/reference/materials/" + name + ".png",
            name, refpictures::Tolerance{2, 0}, screenshotFolder() + "/materials");
    }

    tktest::Log log;
    std::unique_ptr<tktest::RecWindow> host;
    std::vector<std::unique_ptr<OrvikMaterialChannel>> rows;
};

}  // namespace materialrows
