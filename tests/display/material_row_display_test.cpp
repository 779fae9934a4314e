// A Material Editor channel row with two shader layers on an X display, driven by xdotool as a
// user drives it: the row opened with its twirl, the top layer switched off and on again with its
// box, and its opacity slider dragged down and back up. The window hosting the row stores the
// layers into the channel and composes the channel thumbnail whenever the row reports a change,
// as the Material Editor does; the thumbnail on the screen follows each gesture.

#include "display_fixture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/materials_ui/orvik_material_channel_kinds.h"
#include "app/materials_ui/orvik_shader_block.h"
#include "materials/material_channel_kinds.h"
#include "materials/shader_color.h"
#include "platform/ui/paint.h"
#include "platform/ui/test_snapshot.h"
#include "platform/ui/window_geometry.h"
#include "tests/display/program_process.h"
#include "tests/test_folders.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_menu_slider.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/controls/vq_picture_frame.h"
#include "toolkit/controls/vq_slider.h"

namespace displaytest {
namespace {

constexpr int kMaterialRowId = 100;

std::unique_ptr<ShaderBlock> materialRowSolidLayer(float r, float g, float b) {
    auto layer = std::make_unique<ShaderBlock>();
    auto shader = std::make_unique<ShaderColor>();
    shader->setColor(ColorF{r, g, b, 1.0f});
    layer->setColorShader(std::move(shader));
    return layer;
}

class MaterialRowDisplayTest : public DisplayTest {
  protected:
    void TearDown() override {
        row.reset();
        freePictureCache();
        DisplayTest::TearDown();
    }
    static std::vector<std::string> pointerOn(vqWindow* w, int x, int y) {
        platform::Point s = platform::mapPoint(w->getNativeHandle(), nullptr, {x, y});
        return {"mousemove", std::to_string(s.x), std::to_string(s.y)};
    }
    // A press, a move through each point and the release at the last, the double-click time
    // waited out first.
    void dragThrough(vqWindow* w, const std::vector<vqPoint>& path) {
        user({"sleep", "0.6"});
        user(pointerOn(w, path.front().x, path.front().y));
        user({"mousedown", "1"});
        for (const vqPoint& p : path)
            user(pointerOn(w, p.x, p.y));
        user({"mouseup", "1"});
    }
    void clickOn(vqWindow* w, int x, int y) { dragThrough(w, {{x, y}}); }

    // The colour the screen shows in the middle of the channel thumbnail, 0xRRGGBB.
    int64_t shownThumbnail() {
        std::optional<platform::Rgb> c =
            platform::windowPixel(row->getThumbnail()->getNativeHandle(), {18, 16});
        return c ? int64_t(c->r) << 16 | int64_t(c->g) << 8 | c->b : -1;
    }
    // Waits until the thumbnail on the screen shows the colour (within a step of rounding).
    ::testing::AssertionResult thumbnailBecomes(int64_t rgb, const char* after) {
        int64_t last = -1;
        auto near = [](int64_t a, int64_t b) {
            for (int shift : {0, 8, 16})
                if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 3) return false;
            return true;
        };
        const bool shown = programtest::programWaitFor(
            [&] {
                settle();
                window_->redrawMarked(true);
                settle();
                last = shownThumbnail();
                return near(last, rgb);
            },
            10000);
        if (shown) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "after " << after << " the thumbnail shows "
                                             << std::hex << last << ", not " << rgb;
    }

    RecWindow* window_ = nullptr;
    MaterialChannelColor channel;
    std::unique_ptr<OrvikMaterialChannelColor> row;
};

TEST_F(MaterialRowDisplayTest, TheThumbnailFollowsALayerSwitchedOffAndItsOpacityDragged) {
    window_ = window("w", {100, 100, 460, 360});
    window_->logMoves = false;
    window_->logOther = false;
    // Blue over yellow, no base colour: the thumbnail shows the top layer.
    channel.setUseBaseColor(false);
    channel.addLayer(materialRowSolidLayer(0, 0, 1).get());
    channel.addLayer(materialRowSolidLayer(1, 1, 0).get());
    row = std::make_unique<OrvikMaterialChannelColor>(vqRect(10, 10, 353, 55), window_,
                                                      kMaterialRowId, 45, false);
    row->setChannelLabel("Color");
    row->setActive(true);
    row->setBaseColorOn(false);
    row->setChannel(&channel);
    row->setOpenHeight(row->layoutAndMeasure() + 2);
    row->show();
    int stored = 0;
    window_->changeHook = [&](vqControl&, const vqControlChange& change) {
        if (change.id != kMaterialRowId) return;
        if (const int* notice = change.get<int>(); notice && *notice == OrvikMaterialChannel::kSettingChanged) {
            row->storeLayers(&channel);
            row->composeThumbnail(&channel);
            ++stored;
        }
    };
    settle();
    ASSERT_TRUE(thumbnailBecomes(0x0000FF, "loading the channel"));

    clickOn(row->getTwirl(), 5, 5);
    ASSERT_TRUE(programtest::programWaitFor([&] {
        settle();
        return row->isOpen();
    }, 10000));
    OrvikShaderBlock* top = row->getBlock(0);
    ASSERT_NE(top, nullptr);

    clickOn(top->activeBox(), 6, 8);
    ASSERT_TRUE(thumbnailBecomes(0xFFFF00, "switching the top layer off"));
    EXPECT_FALSE(channel.getLayer(0)->isActive());
    clickOn(top->activeBox(), 6, 8);
    ASSERT_TRUE(thumbnailBecomes(0x0000FF, "switching it on again"));
    EXPECT_TRUE(channel.getLayer(0)->isActive());

    vqSlider* opacity = top->blendControl()->getSlider1();
    const int y = 3;
    dragThrough(opacity, {{opacity->positionFromValue(), y},
                          {opacity->getTrackLeft() + 30, y},
                          {opacity->getTrackLeft() - 20, y}});
    ASSERT_TRUE(thumbnailBecomes(0xFFFF00, "dragging the top layer's opacity to 0"));
    EXPECT_EQ(channel.getLayer(0)->getBlendingAmount(), 0.0);
    window_->redrawMarked(true);
    settle();
    platform::test::snapshot(window_->getNativeHandle(),
                             screenshotFolder() + "/display/material-row-opacity-0.png");
    dragThrough(opacity, {{opacity->positionFromValue(), y},
                          {opacity->getTrackRight() - 30, y},
                          {opacity->getTrackRight() + 20, y}});
    ASSERT_TRUE(thumbnailBecomes(0x0000FF, "dragging it back to 100"));
    EXPECT_EQ(channel.getLayer(0)->getBlendingAmount(), 1.0);
    EXPECT_GE(stored, 4);
    // The bottom layer was never touched.
    EXPECT_TRUE(channel.getLayer(1)->isActive());
    EXPECT_EQ(channel.getLayer(1)->getBlendingAmount(), 1.0);
}

}  // namespace
}  // namespace displaytest
