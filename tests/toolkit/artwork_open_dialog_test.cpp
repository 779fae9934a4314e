// The artwork open dialog without a display: its options as a responder finds and clicks them,
// what comes back to the caller, and its preview as the selection changes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/ui/file_chooser.h"
#include "platform/ui/test_modal.h"
#include "toolkit/dialogs/artwork_thumbnail.h"
#include "toolkit/dialogs/vq_file_dialogs.h"
#include "toolkit_fixture.h"

namespace artwork_open_dialog_test {

namespace T = platform::test;
namespace fs = std::filesystem;
using Item = platform::ChooserItem;

// The five options as the caller hands and receives them.
struct Options {
    bool layers = false;
    bool cycle = false;
    bool colors = false;
    bool dismantle = false;
    bool center = false;
    bool operator==(const Options&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Options& o) {
    return os << "{layers " << o.layers << ", cycle " << o.cycle << ", colors " << o.colors
              << ", dismantle " << o.dismantle << ", center " << o.center << "}";
}

class ArtworkOpenDialogTest : public tktest::ToolkitTest {
  protected:
    // Answers the next chooser: clicks the items in order, keeps the items as they were shown and
    // as they were left, then chooses the path (cancels when empty).
    void answer(std::vector<int> clicks, std::string path = "/art/logo.ai") {
        T::respond([this, clicks, path](const T::ModalRequest& r) {
            ASSERT_NE(r.file, nullptr);
            ASSERT_NE(r.answer->items, nullptr);
            request = *r.file;
            shown = *r.answer->items;
            for (int id : clicks)
                T::clickChooserItem(r, id);
            left = *r.answer->items;
            r.answer->how =
                path.empty() ? T::ChooserAnswer::How::Cancel : T::ChooserAnswer::How::Path;
            r.answer->path = path;
        });
    }

    bool run(bool locked, bool allowCycle, Options& o) {
        return chosen.chooseFileToOpen(locked, allowCycle, &o.layers, &o.cycle, &o.colors,
                                     &o.dismantle, &o.center, nullptr);
    }

    static const Item* find(const std::vector<Item>& items, int id) {
        for (const Item& i : items) {
            if (i.id == id) return &i;
        }
        return nullptr;
    }

    vqFileSpec chosen;
    platform::FileRequest request;
    std::vector<Item> shown;
    std::vector<Item> left;
};

TEST_F(ArtworkOpenDialogTest, ShowsTheArtworkTypesAndOptions) {
    answer({});
    Options o{.layers = true, .cycle = true, .colors = true, .dismantle = true, .center = false};
    ASSERT_TRUE(run(false, true, o));
    EXPECT_EQ(request.title, "Open Illustrator file");
    ASSERT_EQ(request.filters.size(), 2u);
    EXPECT_EQ(request.filters[0].description, "Adobe Illustrator Files");
    EXPECT_EQ(request.filters[0].patterns, "*.ai");
    EXPECT_EQ(request.filters[1].description, "All files");
    EXPECT_EQ(request.filters[1].patterns, "*.*");
    EXPECT_EQ(request.defaultExtension, "ai");
    EXPECT_EQ(request.preview.width, kArtworkPreviewSize);
    EXPECT_EQ(request.preview.height, kArtworkPreviewSize);

    struct Expected {
        int id;
        const char* label;
        bool checked;
    };
    // Colours and groups start off and the centring on, whatever the caller held.
    const Expected expected[] = {
        {vqFileSpec::kOpenAsLayersItem, "Open as Layers", true},
        {vqFileSpec::kLayerCycleItem, "Open as Layer Cycle Object", true},
        {vqFileSpec::kIllustratorColorsItem, "Use Illustrator Colors", false},
        {vqFileSpec::kDismantleGroupsItem, "Dismantle Incoming Groups", false},
        {vqFileSpec::kCenterItem, "Move Objects to Center", true},
    };
    for (const Expected& e : expected) {
        const Item* item = find(shown, e.id);
        ASSERT_NE(item, nullptr) << e.label;
        EXPECT_EQ(item->kind, Item::Kind::Check);
        EXPECT_EQ(item->label, e.label);
        EXPECT_EQ(item->checked, e.checked) << e.label;
        EXPECT_TRUE(item->enabled) << e.label;
    }
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].label, "Please select an Illustrator format vector file to open.");
    EXPECT_EQ(o, (Options{true, true, false, false, true}));
    EXPECT_STREQ(chosen.path, "/art/logo.ai");
    EXPECT_STREQ(chosen.name, "logo.ai");
}

// Clicks in order, from the caller's layer and cycle options, and what the caller gets back.
TEST_F(ArtworkOpenDialogTest, LayerCycleAndLayersFollowEachOther) {
    const int L = vqFileSpec::kOpenAsLayersItem, C = vqFileSpec::kLayerCycleItem;
    const int colors = vqFileSpec::kIllustratorColorsItem,
              groups = vqFileSpec::kDismantleGroupsItem, center = vqFileSpec::kCenterItem;
    struct Case {
        const char* what;
        bool allowCycle;
        bool startLayers, startCycle;
        std::vector<int> clicks;
        Options result;
    };
    // clang-format off
    const Case cases[] = {
        {"a cycle needs layers", true, false, false, {C}, {true, true, false, false, true}},
        {"no layers, no cycle", true, true, true, {L}, {false, false, false, false, true}},
        {"layers again do not bring the cycle back", true, true, true, {L, L},
         {true, false, false, false, true}},
        {"the cycle off keeps the layers", true, true, true, {C},
         {true, false, false, false, true}},
        {"the other boxes", true, false, false, {colors, groups, center},
         {false, false, true, true, false}},
        // Without its box the cycle keeps the caller's value until the layers go.
        {"hidden cycle kept", false, true, true, {}, {true, true, false, false, true}},
        {"hidden cycle cleared with the layers", false, true, true, {L},
         {false, false, false, false, true}},
        {"hidden cycle box cannot be clicked", false, false, false, {C},
         {false, false, false, false, true}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answer(c.clicks);
        Options o{.layers = c.startLayers, .cycle = c.startCycle};
        ASSERT_TRUE(run(false, c.allowCycle, o));
        EXPECT_EQ(o, c.result);
        EXPECT_EQ(find(shown, C) != nullptr, c.allowCycle);
        // The boxes as left agree with what came back.
        EXPECT_EQ(find(left, L)->checked, c.result.layers);
        if (c.allowCycle) {
            EXPECT_EQ(find(left, C)->checked, c.result.cycle);
        }
    }
}

TEST_F(ArtworkOpenDialogTest, LockedOptionsAreDisabledAndNotWrittenBack) {
    answer({vqFileSpec::kOpenAsLayersItem, vqFileSpec::kIllustratorColorsItem,
            vqFileSpec::kCenterItem});
    Options o{.layers = true, .cycle = true, .colors = true, .dismantle = true, .center = false};
    ASSERT_TRUE(run(true, true, o));
    for (const Item& item : shown) {
        if (item.kind != Item::Kind::Check) continue;
        EXPECT_FALSE(item.enabled) << item.label;
        // The layer boxes do not show the caller's values.
        if (item.id == vqFileSpec::kOpenAsLayersItem || item.id == vqFileSpec::kLayerCycleItem) {
            EXPECT_FALSE(item.checked) << item.label;
        }
    }
    EXPECT_EQ(find(shown, vqFileSpec::kCenterItem)->checked, true);
    // Only what is set before the dialog changed: the clicks on disabled boxes did nothing.
    EXPECT_EQ(o, (Options{true, true, false, false, true}));
    EXPECT_STREQ(chosen.name, "logo.ai");
}

TEST_F(ArtworkOpenDialogTest, CancelEmptiesThePathAfterPresettingOutputs) {
    chosen = vqFileSpec("/old/art.ai");
    answer({vqFileSpec::kIllustratorColorsItem, vqFileSpec::kCenterItem}, "");
    Options o{.layers = true, .cycle = false, .colors = true, .dismantle = true, .center = false};
    EXPECT_FALSE(run(false, true, o));
    EXPECT_EQ(o, (Options{true, false, false, false, true}));
    EXPECT_STREQ(chosen.path, "");
    EXPECT_STREQ(chosen.name, "");
}

// The preview follows the selection: a file's thumbnail, then the empty frame for a file
// without one, then the thumbnail again.
TEST_F(ArtworkOpenDialogTest, PreviewFollowsTheSelection) {
    fs::path dir = fs::path(testing::TempDir()) / ("artwork-dialog-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string hex;
    for (int i = 0; i < 256; ++i) {
        const char* three = i == 7 ? "10C8F0" : "000000";  // index 7 is (16, 200, 240)
        hex += three;
    }
    hex += "0707070707070707";  // four by two pixels of index 7
    std::ofstream(dir / "thumb.ai", std::ios::binary)
        << "%!PS\r\n%AI7_Thumbnail: 4 2 8\r\n%%BeginData: " << hex.size() << "\r\n%" << hex
        << "\r\n%%EndData\r\n";
    std::ofstream(dir / "plain.ai", std::ios::binary) << "%!PS\r\n";

    std::vector<platform::Bitmap> previews;
    T::respond([&](const T::ModalRequest& r) {
        for (const char* name : {"thumb.ai", "plain.ai", "thumb.ai"})
            previews.push_back(T::selectInChooser(r, (dir / name).string()));
        previews.push_back(T::selectInChooser(r, ""));
        r.answer->how = T::ChooserAnswer::How::Path;
        r.answer->path = (dir / "thumb.ai").string();
    });
    Options o;
    EXPECT_TRUE(run(false, true, o));
    fs::remove_all(dir);

    ASSERT_EQ(previews.size(), 4u);
    const platform::Rgb face{240, 240, 240}, black{0, 0, 0}, white{255, 255, 255},
        thumb{16, 200, 240};
    const int left = 1 + (126 - 4) / 2, top = 1 + (126 - 2) / 2;
    for (size_t i = 0; i < previews.size(); ++i) {
        const platform::Bitmap& p = previews[i];
        SCOPED_TRACE(i);
        ASSERT_EQ(p.width(), kArtworkPreviewSize);
        ASSERT_EQ(p.height(), kArtworkPreviewSize);
        EXPECT_EQ(p.pixel(0, 0), black);
        EXPECT_EQ(p.pixel(127, 127), black);
        bool withThumbnail = i == 0 || i == 2;
        EXPECT_EQ(p.pixel(5, 5), withThumbnail ? white : face);
        EXPECT_EQ(p.pixel(left, top), withThumbnail ? thumb : face);
        EXPECT_EQ(p.pixel(left + 3, top + 1), withThumbnail ? thumb : face);
        EXPECT_EQ(p.pixel(left + 4, top + 1), withThumbnail ? white : face);
    }
}

}  // namespace artwork_open_dialog_test
