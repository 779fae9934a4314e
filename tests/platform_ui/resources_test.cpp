// Resource lookup of the layer: it answers from whatever tables the program installed, and
// nothing before any were.

#include "platform/ui/resources.h"

#include <gtest/gtest.h>

#include "platform/ui/resource_tables.h"

namespace {

using platform::Resources;

TEST(Resources, LookupsReadTheInstalledTablesAndNothingWithoutThem) {
    const platform::ResourceTables* before = Resources::install(nullptr);
    EXPECT_TRUE(Resources::bitmap(7).empty());
    EXPECT_EQ(Resources::string(1), nullptr);
    EXPECT_TRUE(Resources::strings().empty());

    const uint8_t dib[4] = {1, 2, 3, 4};
    const platform::BitmapEntry bitmaps[] = {{3, dib, 4}, {7, dib, 2}};
    const platform::StringEntry inOrder[] = {{5, "five"}, {1, "one"}, {5, "again"}};
    const platform::StringEntry byId[] = {{1, "one"}, {5, "five"}};
    const uint8_t rgba[4] = {0, 0, 0, 255};
    const platform::CursorResource cursors[] = {{{360, 1, 1, rgba}, 0, 0}};
    platform::ResourceTables own{};
    own.bitmaps = bitmaps;
    own.strings = inOrder;
    own.stringsById = byId;
    own.cursors = cursors;
    EXPECT_EQ(Resources::install(&own), nullptr);
    EXPECT_EQ(Resources::installed(), &own);

    EXPECT_EQ(Resources::bitmap(7).size(), 2u);
    EXPECT_EQ(Resources::bitmap(3).size(), 4u);
    EXPECT_TRUE(Resources::bitmap(5).empty());
    EXPECT_STREQ(Resources::string(5), "five");  // the first record of a repeated id
    EXPECT_STREQ(Resources::string(1), "one");
    EXPECT_EQ(Resources::string(2), nullptr);
    EXPECT_EQ(Resources::strings().size(), 3u);
    ASSERT_NE(Resources::cursor(360), nullptr);
    EXPECT_EQ(Resources::cursor(361), nullptr);
    EXPECT_EQ(Resources::menu(100), nullptr);  // tables left empty answer nothing

    EXPECT_EQ(Resources::install(before), &own);
}

}  // namespace
