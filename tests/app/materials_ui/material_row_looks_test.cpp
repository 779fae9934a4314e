// A colour channel row as drawn, closed and open with two shader entries joined to its header by
// the tree lines: what its host shows is compared with the reference pictures in
// tests/data/reference/materials/.
//
// Refreshing the references after an intended change of the drawing:
//     TOLBRENT_UPDATE_REFERENCES=1 build/dev/tests/tests_app --gtest_filter='MaterialRowLooks*'
// writes each picture as its reference; look at every changed PNG before committing it.

#include <filesystem>
#include <memory>
#include <string>

#include "app/materials_ui/orvik_material_channel_kinds.h"
#include "materials/material_channel_kinds.h"
#include "materials/shader_color.h"
#include "platform/ui/window_focus.h"
#include "tests/support/installed_test_fonts.h"
#include "tests/support/window_pictures.h"
#include "tests/test_folders.h"
#include "tests/toolkit/toolkit_fixture.h"

namespace {

namespace test = platform::test;

// Text edges may round a little differently with other FreeType, Pango and Cairo versions.
constexpr refpictures::Tolerance kRowLookTolerance{.perChannel = 16, .maxOffPixels = 12};

std::unique_ptr<ShaderBlock> lookLayer(float r, float g, float b) {
    auto layer = std::make_unique<ShaderBlock>();
    auto shader = std::make_unique<ShaderColor>();
    shader->setColor(ColorF{r, g, b, 1.0f});
    layer->setColorShader(std::move(shader));
    return layer;
}

class MaterialRowLooksTest : public tktest::ToolkitTest {
  protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        if (!std::filesystem::exists(std::string(testfonts::kLiberation) +
                                     "/LiberationSans-Regular.ttf")) {
            GTEST_SKIP() << "fonts-liberation2 is not installed";
        }
        host = top("host", {100, 100, 460, 340});
        platform::setActive(host->getNativeHandle());
        test::pumpUntilIdle();
    }
    void TearDown() override {
        row.reset();
        ToolkitTest::TearDown();
    }
    void paint() {
        test::pumpUntilIdle();
        host->redrawMarked(true);
        test::pumpUntilIdle();
    }
    ::testing::AssertionResult matchesReference(const std::string& name) {
        return refpictures::matchesReferenceFile(
            refpictures::windowPicture(host->getNativeHandle(), 355, 230),
            testDataFolder() + "/reference/materials/" + name + ".png", name, kRowLookTolerance,
            screenshotFolder() + "/materials");
    }

    tktest::RecWindow* host = nullptr;
    MaterialChannelColor channel;
    std::unique_ptr<OrvikMaterialChannelColor> row;
};

TEST_F(MaterialRowLooksTest, AColourRowClosedAndOpenWithTwoEntries) {
    auto top = lookLayer(0.9f, 0.2f, 0.1f);
    top->setBlendingStyle(kBlendMultiply);
    top->setBlendingAmount(0.6);
    top->setRgbInverted(true);
    channel.addLayer(top.get());
    channel.addLayer(lookLayer(0.2f, 0.6f, 0.9f).get());
    row = std::make_unique<OrvikMaterialChannelColor>(vqRect(5, 5, 348, 50), host, 100, 45,
                                                      false);
    const float base[3] = {0.95f, 0.85f, 0.3f};
    row->setChannelLabel("Color");
    row->setActive(true);
    row->setBaseColorOn(true);
    row->setBaseColor(base);
    row->setChannel(&channel);
    row->setOpenHeight(row->layoutAndMeasure() + 2);
    row->show();
    paint();
    EXPECT_TRUE(matchesReference("colour-row-closed"));
    row->open(false);
    paint();
    EXPECT_TRUE(matchesReference("colour-row-open"));
}

}  // namespace
