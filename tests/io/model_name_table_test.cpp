// The name table's hashed searches answer as a walk of its entries up to the first empty one
// does, whatever was appended and overwritten: entries with and without ".", empty entries,
// names cut to the table's length.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/model_name_table.h"

namespace model_name_table_test {

// The searches as the formats' fixed tables define them.
int walkFind(const std::vector<std::string>& entries, const std::string& name) {
    const std::string cut = name.substr(0, kModelNameLength);
    for (size_t i = 0; i < entries.size() && !entries[i].empty(); ++i)
        if (entries[i] == cut) return int(i);
    return -1;
}

int walkFindIgnoringSuffix(const std::vector<std::string>& entries, const std::string& name) {
    for (size_t i = 0; i < entries.size() && !entries[i].empty(); ++i) {
        const std::string& entry = entries[i];
        const size_t dot = entry.find('.');
        if (dot == std::string::npos ? entry == name : name.compare(0, dot, entry, 0, dot) == 0)
            return int(i);
    }
    return -1;
}

TEST(ModelNameTable, HashedSearchesAnswerAsTheWalkOfTheEntries) {
    const std::vector<std::string> names = {"",
                                            "A",
                                            "A.1",
                                            "AB",
                                            "B.",
                                            ".x",
                                            "DXF color 5",
                                            "DXF color 5.1",
                                            "DXF color 50",
                                            std::string(40, 'L'),
                                            std::string(31, 'L') + ".2"};
    ModelNameTable table;
    std::vector<std::string> entries;
    uint32_t seed = 11;
    const auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    for (int step = 0; step < 400; ++step) {
        const std::string& name = names[next(uint32_t(names.size()))];
        if (next(3) == 0) {
            const size_t at = next(12);
            ASSERT_TRUE(table.set(at, name));
            if (entries.size() <= at) entries.resize(at + 1);
            entries[at] = name.substr(0, kModelNameLength);
        } else {
            table.append(name);
            entries.push_back(name.substr(0, kModelNameLength));
        }
        for (const std::string& query : names) {
            SCOPED_TRACE("step " + std::to_string(step) + ", '" + query + "'");
            ASSERT_EQ(table.find(query), walkFind(entries, query));
            ASSERT_EQ(table.findIgnoringSuffix(query), walkFindIgnoringSuffix(entries, query));
            ASSERT_EQ(table.findIgnoringSuffix(query + "9"),
                      walkFindIgnoringSuffix(entries, query + "9"));
        }
    }
    EXPECT_EQ(table.count(), entries.size());
}

TEST(ModelNameTable, HoldsAtMostItsCapacity) {
    ModelNameTable table;
    for (size_t i = 0; i < ModelNameTable::kCapacity; ++i)
        ASSERT_EQ(table.append("N" + std::to_string(i)), int(i));
    EXPECT_EQ(table.append("one more"), -1);
    EXPECT_FALSE(table.set(ModelNameTable::kCapacity, "past the end"));
    EXPECT_EQ(table.find("N19999"), 19999);
    // A table of whole names keeps what a cut one would cut.
    ModelNameTable whole(255);
    whole.append(std::string(40, 'x'));
    EXPECT_EQ(whole.at(0).size(), 40u);
}

}  // namespace model_name_table_test
