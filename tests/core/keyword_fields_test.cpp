#include "core/keyword_fields.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/global_mem_block.h"
#include "core/mem_cmd_io.h"
#include "core/strings_io.h"

namespace {

class FieldHolder : public CommandEnabler {
  public:
    FieldHolder() {
        registerField<&FieldHolder::count>(this, "count");
        registerField<&FieldHolder::seed>(this, "seed");
        registerField<&FieldHolder::size>(this, "size");
        registerField<&FieldHolder::general>(this, "general");
        registerField<&FieldHolder::exact>(this, "exact");
        registerField<&FieldHolder::shortest>(this, "shortest", kShortest);
        registerField<&FieldHolder::scale>(this, "scale");
        registerField<&FieldHolder::offset>(this, "offset");
        registerField<&FieldHolder::position>(this, "position");
        registerField<&FieldHolder::color>(this, "color", kShortest);
        registerField<&FieldHolder::name>(this, "name");
        registerFlag<&FieldHolder::smallFlag>(this, "smallFlag");
        registerFlag<&FieldHolder::flag>(this, "flag", FlagForm::onOff);
        registerCommand(this, "end", &readBlockEnd);
    }
    int writeCommands(CommandIO& io) override { return writeFields(io, *this); }
    CommandTable* getCommandTable() override { return classCommandTable<FieldHolder>(); }
    const char* getClassName() override { return "FieldHolder"; }

    int32_t count = -1;
    uint32_t seed = 0;
    double size = 0;
    double general = 0;
    double exact = 0;
    double shortest = 0;
    float scale = 0;
    Vector2 offset{};
    Vector3 position{};
    ColorF color{};
    AString name;
    uint8_t smallFlag = 0;
    bool flag = false;
};

int readLines(CommandEnabler& holder, const char* const* lines) {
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

int readText(CommandEnabler& holder, const std::string& text) {
    MemCmdIO io(&holder);
    io.setInputBytes(text.data(), int64_t(text.size()));
    return runCommands(io, 0);
}

// The object's own lines (writeCommands) as a memory stream writes them.
std::string written(CommandEnabler& object) {
    GlobalMemBlock block;
    MemCmdIO io(nullptr);
    io.setOutputBlock(&block);
    EXPECT_EQ(object.writeCommands(io), 0);
    return std::string(static_cast<const char*>(block.data()), size_t(io.outputEnd()));
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

template <typename T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(KeywordFields, EachFieldTypeReadsItsValue) {
    FieldHolder holder;
    const char* lines[] = {
        "count off",      "seed 4000000000",    "size 2.5",    "scale 0.25", "offset 1 -2",
        "position 1 2 3", "name \"two words\"", "smallFlag 7", "flag on",    "color 1 0.5 0 1",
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
    EXPECT_EQ(holder.color, (ColorF{1, 0.5f, 0, 1}));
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

// Each registered field is written in its form, in registration order, and reads back exactly:
// every floating-point value in its shortest exact text, whatever conversion it names.
TEST(KeywordFields, OneRegistrationReadsAndWritesEachTypeAndForm) {
    FieldHolder original;
    original.count = -7;
    original.seed = 4000000000u;
    original.size = 2.5;
    original.general = 1e-7;
    original.exact = 0.1;
    original.shortest = 1.0 / 3.0;
    original.scale = 0.25f;
    original.offset = {1.0 / 3.0, -2};
    original.position = {1, -2.25, 1e6};
    original.color = {0.1f, 0.5f, 1, 0};
    original.name = "say \"hi\" \\";  // a quote inside and a backslash at the end
    original.smallFlag = 7;
    original.flag = true;

    struct Case {
        const char* line;
        std::function<bool(const FieldHolder& read)> same;
    };
    const Case cases[] = {
        {"count -7", [](const FieldHolder& r) { return r.count == -7; }},
        {"seed 4000000000", [](const FieldHolder& r) { return r.seed == 4000000000u; }},
        {"size 2.5", [](const FieldHolder& r) { return r.size == 2.5; }},
        {"general 1e-07", [](const FieldHolder& r) { return sameBits(r.general, 1e-7); }},
        {"exact 0.1", [](const FieldHolder& r) { return sameBits(r.exact, 0.1); }},
        {"shortest 0.3333333333333333",
         [](const FieldHolder& r) { return sameBits(r.shortest, 1.0 / 3.0); }},
        {"scale 0.25", [](const FieldHolder& r) { return r.scale == 0.25f; }},
        {"offset 0.3333333333333333 -2",
         [](const FieldHolder& r) {
             return sameBits(r.offset, Vector2{1.0 / 3.0, -2});
         }},
        {"position 1 -2.25 1e+06",
         [](const FieldHolder& r) {
             return r.position == Vector3{1, -2.25, 1e6};
         }},
        {"color 0.1 0.5 1 0",
         [](const FieldHolder& r) {
             return sameBits(r.color, ColorF{0.1f, 0.5f, 1, 0});
         }},
        {"name \"say \\\"hi\\\" \\\\\"",
         [](const FieldHolder& r) { return r.name == "say \"hi\" \\"; }},
        {"smallFlag 1", [](const FieldHolder& r) { return r.smallFlag == 1; }},
        {"flag on", [](const FieldHolder& r) { return r.flag; }},
    };

    const std::string text = written(original);
    const std::vector<std::string> lines = linesOf(text);
    ASSERT_EQ(lines.size(), std::size(cases)) << text;
    FieldHolder read;
    ASSERT_EQ(readText(read, text), 0);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(lines[i], cases[i].line);
        EXPECT_TRUE(cases[i].same(read)) << cases[i].line;
    }
    EXPECT_EQ(written(read), text);

    // The other flag values.
    read.smallFlag = 0;
    read.flag = false;
    const std::vector<std::string> off = linesOf(written(read));
    EXPECT_EQ(off[11], "smallFlag 0");
    EXPECT_EQ(off[12], "flag off");
}

// The one number form: a value written through any registration reads back bit for bit, from
// the smallest subnormal to the largest double; a float keeps its own shortest text (and its
// largest value, whose text reads as a double a little above it, reads back as itself). A printf
// form once printed every digit ("%f": 1e121 made a token too long for the reader); floating
// fields take none now.
TEST(KeywordFields, EveryFloatingValueIsWrittenInItsShortestExactText) {
    struct DoubleCase {
        double value;
        const char* text;
    };
    const DoubleCase doubles[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333333"},
        {-123456789.125, "-123456789.125"},
        {1e121, "1e+121"},
        {-1e300, "-1e+300"},
        {DBL_MAX, "1.7976931348623157e+308"},
        {DBL_MIN, "2.2250738585072014e-308"},
        {4.9406564584124654e-324, "5e-324"},
    };
    for (const DoubleCase& c : doubles) {
        FieldHolder holder;
        holder.size = c.value;
        holder.general = c.value;
        const std::vector<std::string> lines = linesOf(written(holder));
        EXPECT_EQ(lines[2], std::string("size ") + c.text);
        EXPECT_EQ(lines[3], std::string("general ") + c.text);
        FieldHolder read;
        ASSERT_EQ(readText(read, written(holder)), 0) << c.text;
        EXPECT_TRUE(sameBits(read.size, c.value)) << c.text;
        EXPECT_TRUE(sameBits(read.general, c.value)) << c.text;
    }

    struct FloatCase {
        float value;
        const char* text;
    };
    const FloatCase floats[] = {
        {0.1f, "0.1"},         {-0.0f, "-0"},          {16777216.0f, "16777216"},
        {FLT_MAX, "3.4028235e+38"}, {-FLT_MAX, "-3.4028235e+38"},
        {FLT_MIN, "1.1754944e-38"}, {1e-45f, "1e-45"},
        // The one float whose shortest text, read as a double and rounded, gives its neighbour:
        // it is written as the double it is.
        {0x1.5c87fap-84f, "7.038530691851209e-26"},
    };
    for (const FloatCase& c : floats) {
        FieldHolder holder;
        holder.scale = c.value;
        holder.color = {c.value, c.value, c.value, c.value};
        const std::vector<std::string> lines = linesOf(written(holder));
        EXPECT_EQ(lines[6], std::string("scale ") + c.text);
        FieldHolder read;
        ASSERT_EQ(readText(read, written(holder)), 0) << c.text;
        EXPECT_TRUE(sameBits(read.scale, c.value)) << c.text;
        EXPECT_TRUE(sameBits(read.color, holder.color)) << c.text;
    }
    // Beyond the largest float's rounding a number is still refused.
    FieldHolder read;
    EXPECT_EQ(readText(read, "scale 3.4028236e+38\n"), -1);
    EXPECT_EQ(read.scale, 0.0f);
}

// Every quoted text goes through the one escaping and reads back as it was, whatever bytes it
// holds: quotes, backslashes before quotes and at the end, line ends, comment and keyword look-
// alikes, bytes beyond ASCII, and nothing at all.
TEST(KeywordFields, QuotedTextsReadBackWhateverTheyHold) {
    // Within the longest text a field reads, but escaped longer than the writers' buffers on the
    // stack: runs of backslashes before a quote and at the end.
    // (Appended piece by piece: GCC 12 takes a chain of + on these strings for an overflow.)
    std::string longText(120, '\\');
    longText.append(1, '"').append(100, 'a').append(17, '\\');
    const char* texts[] = {
        longText.c_str(),
        "",
        "\\",
        "Move to C:\\",
        "\"",
        "\\\"",
        "say \"hi\" \\\\",
        "\"\"\\\\\"",
        "two\nlines\r\n\tand a tab",
        "# no comment",
        "**EndOfStream**",
        "end FieldHolder",
        "caf\xc3\xa9 \xe2\x9c\x93 \xff\x80",
        "trailing blank ",
    };
    for (const char* text : texts) {
        FieldHolder holder;
        holder.name = text;
        const std::string block = written(holder);
        FieldHolder read;
        EXPECT_EQ(readText(read, block + "count 5\n"), 0) << block;
        EXPECT_STREQ(read.name.c_str(), text) << block;
        EXPECT_EQ(read.count, 5) << block;  // nothing after the text was taken into it
        EXPECT_EQ(std::string("\"") + escapeQuotes(text).c_str() + "\"", QuotedText(text).c_str());
        // The field's line holds the one escaping too.
        const std::string line = std::string("name ") + QuotedText(text).c_str() + "\n";
        EXPECT_NE(block.find(line), std::string::npos) << block;
    }
}

// A base class registering into the derived class's table, fields mixed with custom entries,
// a conditional field, a field read through its own handler, and a read-only keyword.
class Lamp : public CommandEnabler {
  public:
    int writeCommands(CommandIO& io) override { return writeFields(io, *this); }
    const char* getClassName() override { return "Lamp"; }

    AString label;
    int32_t kind = 0;

  protected:
    void registerLampCommands() {
        registerField<&Lamp::label>(this, "label");
        registerField<&Lamp::kind>(this, "kind");
    }
};

class SpotLamp : public Lamp {
  public:
    SpotLamp() {
        registerLampCommands();
        registerField<&SpotLamp::power>(this, "power");
        registerCommand(
            this, "range",
            +[](CommandIO& io, SpotLamp& l) {
                return io.readDouble(l.range[0]) == 0 && io.readDouble(l.range[1]) == 0 ? 0 : -1;
            },
            +[](CommandIO& io, SpotLamp& l, const char* keyword) {
                return io.writeFormatted("%s %g to %g\n", keyword, l.range[0], l.range[1]);
            });
        registerField<&SpotLamp::cone>(
            this, "cone", kShortest, +[](const SpotLamp& l) { return l.cone != 45; });
        registerField<&SpotLamp::width>(
            this, "width", +[](CommandIO& io, SpotLamp& l) {
                int value = 0;
                if (io.readOnOff(value) != 0 || value < 0) return -1;
                l.width = value;
                return 0;
            });
        registerCommand(
            this, "bulbs", +[](CommandIO& io, SpotLamp& l) { return io.readOnOff(l.bulbs); },
            +[](CommandIO& io, SpotLamp& l, const char* keyword) {
                for (int i = 0; i < l.bulbs; ++i)
                    io.writeFormatted("%s %d\n", keyword, i);
                return 0;
            });
        registerCommand(this, "end", &readBlockEnd);
    }
    CommandTable* getCommandTable() override { return classCommandTable<SpotLamp>(); }

    double power = 0;
    double range[2] = {0, 0};
    double cone = 45;
    int32_t width = 0;
    int bulbs = 0;
};

TEST(KeywordFields, CustomEntriesAndConditionsKeepTheRegistrationOrder) {
    SpotLamp lamp;
    SpotLamp another;  // a second object registers again: nothing is added twice
    lamp.label = "Key";
    lamp.kind = 2;
    lamp.power = 1.5;
    lamp.range[0] = 0.5;
    lamp.range[1] = 12;
    lamp.width = 3;
    lamp.bulbs = 2;
    EXPECT_EQ(written(lamp),
              "label \"Key\"\nkind 2\npower 1.5\nrange 0.5 to 12\nwidth 3\nbulbs 0\nbulbs 1\n");
    lamp.cone = 30;
    const std::string text = written(lamp);
    EXPECT_EQ(text,
              "label \"Key\"\nkind 2\npower 1.5\nrange 0.5 to 12\ncone 30\nwidth 3\nbulbs 0\n"
              "bulbs 1\n");

    // Re-registering a keyword for reading only keeps its writer and its place.
    registerCommand(
        &another, "kind", +[](CommandIO& io, SpotLamp& l) { return io.readOnOff(l.kind); });
    EXPECT_EQ(linesOf(written(lamp))[1], "kind 2");

    // The field with its own reader reads through it.
    SpotLamp read;
    EXPECT_EQ(readText(read, "width -4\n"), -1);
    EXPECT_EQ(read.width, 0);
    EXPECT_EQ(readText(read, "label \"Fill\"\ncone 30\nwidth 7\n"), 0);
    EXPECT_EQ(read.width, 7);
    EXPECT_TRUE(read.label == "Fill");
    EXPECT_EQ(read.cone, 30);

    // A stream whose output fails reports it.
    CommandIO noOutput(nullptr);
    EXPECT_EQ(writeFields(noOutput, lamp), -1);
}

// A record whose stored fields are a settings aggregate it derives from: each field declared once
// with its default, copied and compared by the aggregate's defaulted members, and registered as
// a field of the persistent class. One vector compares within a tolerance and is still read and
// written as the array it derives from.
struct NearPair : Vector2 {
    bool operator==(const NearPair& other) const {
        return std::fabs((*this)[0] - other[0]) < 1e-6 && std::fabs((*this)[1] - other[1]) < 1e-6;
    }
};

struct DimmerSettings {
    AString label{"Dimmer"};
    int32_t steps = 8;
    double level = 0.5;
    NearPair range{{0.0, 1.0}};
    uint8_t fades = 1;

    bool operator==(const DimmerSettings&) const = default;
};

class Dimmer : public CommandEnabler, public DimmerSettings {
  public:
    Dimmer() {
        registerField<&Dimmer::label, Dimmer>(this, "label");
        registerField<&Dimmer::steps, Dimmer>(this, "steps");
        registerField<&Dimmer::level, Dimmer>(
            this, "level", kShortest, +[](const Dimmer& d) { return d.level != 0.5; });
        registerField<&Dimmer::range, Dimmer>(this, "range");
        registerFlag<&Dimmer::fades, Dimmer>(this, "fades", FlagForm::onOff);
        registerCommand(this, "end", &readBlockEnd);
    }
    int writeCommands(CommandIO& io) override { return writeFields(io, *this); }
    CommandTable* getCommandTable() override { return classCommandTable<Dimmer>(); }
    const char* getClassName() override { return "Dimmer"; }
};

TEST(KeywordFields, FieldsOfASettingsAggregateAreTheClasssFields) {
    Dimmer dimmer;
    EXPECT_EQ(written(dimmer), "label \"Dimmer\"\nsteps 8\nrange 0 1\nfades on\n");

    dimmer.label = "Hall";
    dimmer.steps = 12;
    dimmer.level = 0.1;
    dimmer.range = {{0.25, 0.75}};
    dimmer.fades = 0;
    const std::string text = written(dimmer);
    EXPECT_EQ(text, "label \"Hall\"\nsteps 12\nlevel 0.1\nrange 0.25 0.75\nfades off\n");

    Dimmer read;
    EXPECT_EQ(readText(read, text), 0);
    EXPECT_TRUE(static_cast<const DimmerSettings&>(read) == dimmer);
    EXPECT_EQ(written(read), text);

    // The aggregate's comparison takes the tolerance of its vector and nothing else.
    Dimmer near;
    static_cast<DimmerSettings&>(near) = dimmer;
    near.range[1] += 5e-7;
    EXPECT_TRUE(static_cast<const DimmerSettings&>(near) == dimmer);
    near.range[1] += 1e-6;
    EXPECT_FALSE(static_cast<const DimmerSettings&>(near) == dimmer);
    static_cast<DimmerSettings&>(near) = dimmer;
    near.steps = 13;
    EXPECT_FALSE(static_cast<const DimmerSettings&>(near) == dimmer);

    // A line that cannot be read leaves the field as it was.
    EXPECT_NE(readText(read, "range 1 x\n"), 0);
    EXPECT_EQ(read.range[0], 0.25);
}

}  // namespace
