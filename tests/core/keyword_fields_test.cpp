#include "core/keyword_fields.h"

#include <gtest/gtest.h>

#include "core/strings_io.h"

namespace {

class FieldHolder : public CommandEnabler {
  public:
    FieldHolder() {
        registerField<&FieldHolder::count>(this, "count");
        registerField<&FieldHolder::seed>(this, "seed");
        registerField<&FieldHolder::size>(this, "size");
        registerField<&FieldHolder::scale>(this, "scale");
        registerField<&FieldHolder::offset>(this, "offset");
        registerField<&FieldHolder::position>(this, "position");
        registerField<&FieldHolder::name>(this, "name");
        registerFlag<&FieldHolder::smallFlag>(this, "smallFlag");
        registerFlag<&FieldHolder::flag>(this, "flag");
    }
    int writeCommands(CommandIO&) override { return 0; }
    CommandTable* getCommandTable() override { return classCommandTable<FieldHolder>(); }
    const char* getClassName() override { return "FieldHolder"; }

    int32_t count = -1;
    uint32_t seed = 0;
    double size = 0;
    float scale = 0;
    Vector2 offset{};
    Vector3 position{};
    AString name;
    uint8_t smallFlag = 0;
    bool flag = false;
};

int readLines(FieldHolder& holder, const char* const* lines) {
    StringsIO io(&holder);
    if (io.attachInputLines(lines) != 0) return -1;
    int worst = 0;
    while (true) {
        int status = io.runOneCommand();
        if (status == -3) break;
        if (status != 0) worst = status;
    }
    return worst;
}

TEST(KeywordFields, EachFieldTypeReadsItsValue) {
    FieldHolder holder;
    const char* lines[] = {"count off",           "seed 4000000000",  "size 2.5",
                           "scale 0.25",          "offset 1 -2",      "position 1 2 3",
                           "name \"two words\"", "smallFlag 7",      "flag on",
                           nullptr};
    EXPECT_EQ(readLines(holder, lines), 0);
    EXPECT_EQ(holder.count, 0);
    EXPECT_EQ(holder.seed, 4000000000u);
    EXPECT_DOUBLE_EQ(holder.size, 2.5);
    EXPECT_FLOAT_EQ(holder.scale, 0.25f);
    EXPECT_EQ(holder.offset, (Vector2{1, -2}));
    EXPECT_EQ(holder.position, (Vector3{1, 2, 3}));
    EXPECT_TRUE(holder.name == "two words");
    EXPECT_EQ(holder.smallFlag, 1);
    EXPECT_TRUE(holder.flag);
}

TEST(KeywordFields, AFailedReadLeavesTheFieldAndReportsTheKeyword) {
    FieldHolder holder;
    holder.size = 9;
    holder.position = {4, 5, 6};
    const char* lines[] = {"size many", "position 1 2 x", nullptr};
    EXPECT_NE(readLines(holder, lines), 0);
    EXPECT_DOUBLE_EQ(holder.size, 9);
    EXPECT_EQ(holder.position, (Vector3{4, 5, 6}));
}

}  // namespace
