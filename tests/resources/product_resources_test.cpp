// The product's own resources as the program hands them to the window layer.

#include "resources/product_resources.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/ui/key.h"
#include "platform/ui/msg.h"

namespace {

using platform::Resources;

// Every test here reads the product's tables through the layer, as the program does.
class InstallProductResources : public testing::Environment {
  public:
    void SetUp() override { Resources::install(&productResources()); }
    void TearDown() override { Resources::install(nullptr); }
};
[[maybe_unused]] testing::Environment* const installed =
    testing::AddGlobalTestEnvironment(new InstallProductResources);

uint32_t le32(std::span<const uint8_t> b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}
uint16_t le16(std::span<const uint8_t> b, size_t at) {
    return uint16_t(b[at] | b[at + 1] << 8);
}

const platform::MenuEntry* findItem(const platform::MenuResource& menu,
                                    std::span<const platform::MenuEntry> entries, int id) {
    for (const platform::MenuEntry& e : entries) {
        if (e.kind == platform::MenuEntryKind::Item && e.id == id) return &e;
        if (e.kind == platform::MenuEntryKind::Popup) {
            if (const auto* found = findItem(menu, menu.children(e), id)) return found;
        }
    }
    return nullptr;
}

TEST(Resources, BitmapsArePackedBottomUpDibsAtTheLayoutSizes) {
    struct Case {
        int id;
        int width, height;
    };
    const Case cases[] = {
        {22000, 3, 6},   {22001, 3, 6},   {22002, 15, 6},  {22003, 3, 6},   {22004, 10, 16},
        {22005, 49, 16}, {22006, 10, 16}, {22007, 10, 16}, {22008, 49, 16}, {22009, 10, 16},
        {22010, 6, 6},   {22011, 6, 6},   {22020, 16, 20}, {22021, 16, 20}, {22022, 20, 25},
    };
    for (const Case& c : cases) {
        std::span<const uint8_t> dib = Resources::bitmap(c.id);
        uint32_t stride = (uint32_t(c.width) * 3 + 3) & ~3u;
        ASSERT_EQ(dib.size(), 40 + stride * c.height) << c.id;
        EXPECT_EQ(le32(dib, 0), 40u);
        EXPECT_EQ(le32(dib, 4), uint32_t(c.width)) << c.id;
        EXPECT_EQ(le32(dib, 8), uint32_t(c.height)) << c.id;  // positive: bottom row first
        EXPECT_EQ(le16(dib, 12), 1);
        EXPECT_EQ(le16(dib, 14), 24);
        EXPECT_EQ(le32(dib, 16), 0u);
        EXPECT_EQ(le32(dib, 20), stride * c.height);
        for (int row = 0; row < c.height; ++row) {  // padding is zero
            for (uint32_t pad = uint32_t(c.width) * 3; pad < stride; ++pad) {
                EXPECT_EQ(dib[40 + row * stride + pad], 0) << c.id;
            }
        }
    }

    // The workspace bar's centre pixel is the dark grey its caption is filled with: (8, 10)
    // counted from the top is row 20 - 1 - 10 from the bottom.
    std::span<const uint8_t> bar = Resources::bitmap(22020);
    const uint8_t* centre = bar.data() + 40 + (20 - 1 - 10) * 48 + 8 * 3;
    EXPECT_EQ(centre[0], 60);
    EXPECT_EQ(centre[1], 60);
    EXPECT_EQ(centre[2], 60);
}

TEST(Resources, MissingIdsAnswerNothing) {
    EXPECT_TRUE(Resources::bitmap(4242).empty());
    EXPECT_TRUE(Resources::bitmap(0).empty());
    EXPECT_TRUE(Resources::bitmap(-1).empty());
    EXPECT_EQ(Resources::menu(101), nullptr);
    EXPECT_EQ(Resources::accel(210), nullptr);
    EXPECT_EQ(Resources::dialog(999), nullptr);
    EXPECT_EQ(Resources::string(233), nullptr);
    EXPECT_EQ(Resources::string(271), nullptr);
    EXPECT_EQ(Resources::string(419), nullptr);
    EXPECT_EQ(Resources::string(516), nullptr);
    EXPECT_EQ(Resources::string(-1), nullptr);
    EXPECT_EQ(Resources::cursor(365), nullptr);
    EXPECT_EQ(Resources::icon(227), nullptr);
}

TEST(Resources, TheFrameMenuBar) {
    const platform::MenuResource* menu = Resources::menu(100);
    ASSERT_NE(menu, nullptr);
    auto roots = menu->roots();
    ASSERT_EQ(roots.size(), 5u);
    const char* titles[] = {"&File", "&Edit", "&Object", "&Panel", "&Window"};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_STREQ(roots[i].text, titles[i]);
        EXPECT_EQ(roots[i].kind, platform::MenuEntryKind::Popup);
    }
    auto file = menu->children(roots[0]);
    ASSERT_EQ(file.size(), 17u);
    EXPECT_EQ(file[2].kind, platform::MenuEntryKind::Popup);  // position 2: the recent scenes
    EXPECT_STREQ(file[2].text, "Open Recent Scenes");
    ASSERT_EQ(menu->children(file[2]).size(), 1u);
    EXPECT_EQ(menu->children(file[2])[0].id, 201);
    EXPECT_EQ(file[3].kind, platform::MenuEntryKind::Separator);
    EXPECT_EQ(menu->children(roots[3]).size(), 16u);
    EXPECT_EQ(menu->children(roots[4]).size(), 2u);

    const platform::MenuEntry* movie = findItem(*menu, roots, 1015);
    ASSERT_NE(movie, nullptr);
    EXPECT_STREQ(movie->text, "&Render Movie\tCtrl+M");
    const platform::MenuEntry* sphere = findItem(*menu, roots, 7001);
    ASSERT_NE(sphere, nullptr);
    EXPECT_STREQ(sphere->text, "Sphere\tCtrl+P");
    EXPECT_EQ(findItem(*menu, roots, 1011), nullptr);
}

TEST(Resources, TheAlertAndInputDialogTemplates) {
    const platform::DialogResource* alert = Resources::dialog(1000);
    ASSERT_NE(alert, nullptr);
    EXPECT_STREQ(alert->title, "Tolbrent");
    EXPECT_EQ(alert->width, 231);
    EXPECT_EQ(alert->height, 117);
    EXPECT_STREQ(alert->fontFace, "MS Sans Serif");
    EXPECT_EQ(alert->fontSize, 8);
    ASSERT_EQ(alert->all().size(), 4u);
    const platform::DialogItem& ok = alert->all()[0];
    EXPECT_EQ(ok.id, 1);
    EXPECT_EQ(ok.kind, platform::DialogItemKind::DefPush);
    EXPECT_EQ((std::array<int, 4>{ok.x, ok.y, ok.width, ok.height}),
              (std::array<int, 4>{165, 90, 50, 14}));
    EXPECT_EQ(alert->all()[3].kind, platform::DialogItemKind::Static);

    for (int id : {172, 1083, 1084}) {
        const platform::DialogResource* input = Resources::dialog(id);
        ASSERT_NE(input, nullptr) << id;
        // Without an owner the input dialogs open at (400, 200) dialog units.
        EXPECT_TRUE(input->positioned) << id;
        EXPECT_EQ((std::array<int, 2>{input->x, input->y}), (std::array<int, 2>{400, 200})) << id;
        int found = 0;
        for (const platform::DialogItem& item : input->all()) {
            if (item.id == 1003) {
                EXPECT_EQ(item.kind, platform::DialogItemKind::Edit);
                EXPECT_TRUE(item.flags & platform::DialogItemFlag::AutoHScroll);
                ++found;
            }
            if (item.id == 1004 || item.id == 1 || item.id == 2) ++found;
        }
        EXPECT_EQ(found, 4) << id;
    }
}

TEST(Resources, TheStringTableKeepsOrderAndTheRepeatedRecord) {
    EXPECT_STREQ(Resources::string(0), "Orvikalunde");
    EXPECT_STREQ(Resources::string(378), "Num Rotations");
    ASSERT_NE(Resources::string(359), nullptr);  // empty, not missing
    EXPECT_STREQ(Resources::string(359), "");
    EXPECT_STREQ(Resources::string(411), "");
    EXPECT_STREQ(Resources::string(487), "");
    EXPECT_STREQ(Resources::string(59), "Maintain edge propor-\r\ntions as depth changes");
    EXPECT_STREQ(Resources::string(442), "Select \\ Structure");
    EXPECT_STREQ(Resources::string(48), "Edge Offset:  ");
    EXPECT_EQ(std::string(Resources::string(515)).substr(0, 26), "You are about to Tweak som");

    auto all = Resources::strings();
    ASSERT_EQ(all.size(), 514u);  // 0 to 515 less three, with 378 twice
    int previous = -1;
    int repeats = 0;
    for (const platform::StringEntry& s : all) {
        EXPECT_GE(s.id, previous);
        if (s.id == previous) ++repeats;
        previous = s.id;
    }
    EXPECT_EQ(repeats, 1);
}

TEST(Resources, CursorsWithHotspotsAndIcons) {
    for (int id = 360; id <= 364; ++id) {
        const platform::CursorResource* c = Resources::cursor(id);
        ASSERT_NE(c, nullptr) << id;
        EXPECT_EQ(c->image.width, 32);
        EXPECT_EQ(c->image.height, 32);
        EXPECT_EQ(c->image.pixels().size(), 32u * 32 * 4);
        EXPECT_LT(c->hotX, 32);
        EXPECT_LT(c->hotY, 32);
        // The hotspot of a sizing cursor lies on its drawn arrow, not on a transparent pixel.
        EXPECT_EQ(c->image.pixels()[(c->hotY * 32 + c->hotX) * 4 + 3], 255) << id;
    }
    EXPECT_EQ(Resources::cursor(363)->hotX, 16);
    for (int id : {209, 220, 221, 222, 223, 224, 225, 226}) {
        const platform::ImageResource* icon = Resources::icon(id);
        ASSERT_NE(icon, nullptr) << id;
        EXPECT_EQ(icon->width, 48);
        EXPECT_EQ(icon->height, 48);
        EXPECT_EQ(icon->pixels()[3], 0);  // a transparent corner
    }
}

}  // namespace
