// The interface string table and the string resources.

#include "toolkit/strings/vq_string_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/ui/resource_tables.h"
#include "platform/ui/resources.h"

namespace {

TEST(StringTable, LookupsFindTheFirstRecordAndCopyAtMost160Characters) {
    vqStringTable table;
    char out[vqStringTable::kCopyLimit];
    std::memset(out, 'z', sizeof out);
    EXPECT_EQ(table.find(3, out), nullptr);  // empty table
    EXPECT_EQ(out[0], '\0');

    table.addString(3, "first");
    table.addString(3, "second");
    table.insert(4, nullptr);
    std::string longText(200, 'q');
    longText[159] = 'L';
    longText[160] = 'M';
    table.addString(9, longText.c_str());
    EXPECT_EQ(table.count(), 4u);

    EXPECT_STREQ(table.getString(3, out), "first");
    EXPECT_STREQ(out, "first");
    EXPECT_STREQ(table.getString(4, out), "");
    EXPECT_STREQ(table.find(3, nullptr), "first");

    // A long text arrives whole through the answer; out holds its first 160 characters.
    std::memset(out, 'z', sizeof out);
    const char* found = table.find(9, out);
    EXPECT_EQ(std::string(found), longText);
    EXPECT_EQ(std::string(out, sizeof out), longText.substr(0, 160));

    std::memset(out, 'z', sizeof out);
    EXPECT_EQ(table.find(77, out), nullptr);
    EXPECT_EQ(out[0], '\0');

    // The table keeps its own copies.
    char source[] = "mutable";
    table.addString(11, source);
    source[0] = 'M';
    EXPECT_STREQ(table.find(11, nullptr), "mutable");
}

TEST(StringTable, ResourceStringsLoadUntilTheFileIsClosed) {
    const platform::StringEntry byId[] = {{5, "Five"}, {6, "Six"}};
    platform::ResourceTables tables{};
    tables.strings = byId;
    tables.stringsById = byId;
    const platform::ResourceTables* before = platform::Resources::install(&tables);

    vqResourceFile file;
    EXPECT_EQ(file.open(), 0);
    char out[260];
    EXPECT_EQ(file.loadString(6, out), 0);
    EXPECT_STREQ(out, "Six");
    EXPECT_EQ(file.loadString(8, out), 0);
    EXPECT_STREQ(out, "");
    vqResString five(file, 5);
    EXPECT_STREQ(five.text(), "Five");
    five.clear();
    EXPECT_STREQ(five.text(), "");

    file.close();
    EXPECT_EQ(file.loadString(5, out), -1);
    vqResourceFile unset{vqResourceFile::Unset{}};
    EXPECT_EQ(unset.loadString(5, out), -1);
    vqResString none(unset, 5);
    EXPECT_STREQ(none.text(), "");
    platform::Resources::install(before);
}

}  // namespace
