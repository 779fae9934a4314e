// Preset records: written as their keyword block and read back into a record made with an empty
// payload, for payloads of several persistent classes; the thumbnail's two written forms; records
// that cannot be written; and blocks that name the wrong class.

#include "document/preset_style.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "core/global_mem_block.h"
#include "core/mem_cmd_io.h"
#include "core/services.h"
#include "document/scene_manager.h"
#include "materials/shader_color.h"
#include "tests/support/keyword_blocks.h"
#include "tests/support/test_pictures.h"
#include "text/text_attr.h"
#include "toolkit/graphics/vq_picture.h"

namespace preset_style_test {

using picturetest::largestChannelDifference;
using picturetest::rampPicture;

// A payload class: how to make one with settings, an empty one to read into, and whether two
// hold the same settings.
struct Payload {
    const char* className;
    std::function<std::unique_ptr<CommandEnabler>()> made;
    std::function<std::unique_ptr<CommandEnabler>()> empty;
    std::function<bool(CommandEnabler&, CommandEnabler&)> same;
};

const Payload kPayloads[] = {
    {"ShaderColor",
     [] {
         return std::make_unique<ShaderColor>(ColorF{0.1f, 0.6f, 0.9f, 0.5f});
     },
     [] { return std::make_unique<ShaderColor>(); },
     [](CommandEnabler& a, CommandEnabler& b) {
         return static_cast<ShaderColor&>(a).equalsSettings(static_cast<ShaderColor&>(b));
     }},
    {"TextAttr",
     [] {
         auto attr = std::make_unique<TextAttr>();
         attr->Name = "Some \"Quoted\" Face";
         attr->Size = 36.5;
         attr->Alignment = TextAttr::kAlignRight;
         attr->Spacing = -12.25;
         return attr;
     },
     [] { return std::make_unique<TextAttr>(); },
     [](CommandEnabler& a, CommandEnabler& b) {
         return static_cast<TextAttr&>(a) == static_cast<TextAttr&>(b);
     }},
};

// The program's preferences, whose save mode chooses the thumbnail form.
class PresetStyleTest : public testing::Test {
  protected:
    std::string written(OrvikPresetStyle& preset) { return blockText(preset); }

    SceneManagerServices services_;
    ScopedService<SceneManagerServices> installed_{services_};
};

TEST_F(PresetStyleTest, RecordsReadBackEqualForEachPayloadClass) {
    const char* const names[] = {"Sunset", "a \"quoted\" name \\ with \\\" slashes",
                                 "ends in a backslash\\"};
    for (const Payload& payload : kPayloads) {
        for (const char* name : names) {
            SCOPED_TRACE(std::string(payload.className) + ": " + name);
            OrvikPresetStyle preset(name, payload.made());
            preset.setThumbnail(rampPicture(40, 30));
            const std::string text = written(preset);
            // Name, picture, payload block, in that order, inside the record's block.
            const size_t nameAt = text.find("Name \"");
            const size_t sizeAt = text.find("ThumbnailSize 40 30");
            const size_t beginAt = text.find(std::string("begin ") + payload.className);
            const size_t endAt = text.find(std::string("end ") + payload.className);
            ASSERT_EQ(text.rfind("begin OrvikPresetStyle", 0), 0u) << text;
            EXPECT_LT(nameAt, sizeAt);
            EXPECT_LT(sizeAt, beginAt);
            EXPECT_LT(beginAt, endAt);
            EXPECT_LT(endAt, text.find("end OrvikPresetStyle"));

            OrvikPresetStyle read("", payload.empty());
            const LoadResult result = readBlockInto(text, read);
            EXPECT_EQ(result.failures, 0) << result.errors;
            EXPECT_EQ(result.finalDepth, 1) << "the record's block closed";
            EXPECT_STREQ(read.getName(), name);
            ASSERT_NE(read.getValue(), nullptr);
            EXPECT_TRUE(payload.same(*read.getValue(), *preset.getValue()));
            ASSERT_NE(read.getThumbnail(), nullptr);
            EXPECT_EQ(read.getThumbnail()->getWidth(), 40);
            EXPECT_EQ(read.getThumbnail()->getHeight(), 30);
            for (int xy : {0, 13, 29})
                EXPECT_LE(
                    largestChannelDifference(*read.getThumbnail(), *preset.getThumbnail(), xy, xy),
                    12)
                    << xy;
            // Written again, the record read gives the same text.
            EXPECT_EQ(written(read), text);
        }
    }
}

TEST_F(PresetStyleTest, SaveModeChoosesTheThumbnailForm) {
    for (bool saveMode : {false, true}) {
        SCOPED_TRACE(saveMode);
        services_.preferences().saveMode = saveMode;
        OrvikPresetStyle preset("Form", kPayloads[0].made());
        preset.setThumbnail(rampPicture(16, 16));
        const std::string text = written(preset);
        EXPECT_EQ(text.find("JPEGThumbnail") != std::string::npos, saveMode) << text;
        EXPECT_EQ(text.find("JPEGBinaryThumbnail") != std::string::npos, !saveMode);
        OrvikPresetStyle read("", kPayloads[0].empty());
        const LoadResult result = readBlockInto(text, read);
        EXPECT_EQ(result.failures, 0) << result.errors;
        ASSERT_NE(read.getThumbnail(), nullptr);
        EXPECT_LE(largestChannelDifference(*read.getThumbnail(), *preset.getThumbnail(), 8, 8), 12);
    }
    // A stream that asks for text gets text whatever the preferences say.
    services_.preferences().saveMode = false;
    OrvikPresetStyle preset("Form", kPayloads[0].made());
    preset.setThumbnail(rampPicture(16, 16));
    GlobalMemBlock block;
    MemCmdIO io(nullptr);
    io.setOutputBlock(&block);
    io.setThumbnailsAsText(true);
    ASSERT_EQ(writeBlock(&preset, io), 0);
    const std::string text(static_cast<const char*>(block.data()), size_t(io.outputEnd()));
    EXPECT_NE(text.find("JPEGThumbnail"), std::string::npos);
}

TEST_F(PresetStyleTest, ARecordWithoutThumbnailOrPayloadWritesNothing) {
    struct Case {
        const char* what;
        bool thumbnail;
        bool payload;
    };
    for (const Case& c : {Case{"no thumbnail", false, true}, Case{"no payload", true, false},
                          Case{"neither", false, false}}) {
        SCOPED_TRACE(c.what);
        OrvikPresetStyle preset("Empty", c.payload ? kPayloads[0].made() : nullptr);
        if (c.thumbnail) preset.setThumbnail(rampPicture(8, 8));
        GlobalMemBlock block;
        MemCmdIO io(nullptr);
        io.setOutputBlock(&block);
        EXPECT_EQ(preset.writeCommands(io), -1);
        EXPECT_EQ(io.outputEnd(), 0);
    }
}

// Damaged blocks: what can be read is read, the line that names the wrong class fails.
TEST_F(PresetStyleTest, BlocksNamingAnotherClassFail) {
    const std::string picture = [] {
        OrvikPresetStyle source("x", kPayloads[0].made());
        source.setThumbnail(rampPicture(12, 12));
        const std::string text = blockText(source);
        const size_t from = text.find("ThumbnailSize");
        return text.substr(from, text.find("begin ShaderColor") - from);
    }();
    struct Case {
        const char* what;
        std::string body;  // between the record's begin and end lines
        bool fails;
        bool payloadRead;  // the payload took the colour of the block
        bool thumbnail;
    };
    const Case cases[] = {
        {"a payload block of another class", "Name \"N\"\nbegin TextAttr\nSize 10\nend TextAttr\n",
         true, false, false},
        {"a class name that only begins with the payload's",
         "Name \"N\"\nbegin ShaderColor" + std::string(80, 'x') +
             "\ncolor 0 0 1 1\nend ShaderColor\n",
         true, false, false},
        {"a picture that cannot be decoded, then the payload",
         "Name \"N\"\nThumbnailSize 8 8\nJPEGThumbnail 8 0badf00d\nbegin ShaderColor\n"
         "color 0 0 1 1\nend ShaderColor\n",
         false, true, false},
        {"a second size replaces the picture read",
         "Name \"N\"\n" + picture +
             "ThumbnailSize 5 7\nbegin ShaderColor\ncolor 0 0 1 1\n"
             "end ShaderColor\n",
         false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OrvikPresetStyle read("", kPayloads[0].empty());
        const LoadResult result =
            readBlockInto("begin OrvikPresetStyle\n" + c.body + "end OrvikPresetStyle\n", read);
        EXPECT_EQ(result.failures > 0, c.fails) << result.errors;
        EXPECT_STREQ(read.getName(), "N");
        const ColorF& color = static_cast<ShaderColor*>(read.getValue())->getColor();
        EXPECT_EQ(color[2] == 1.0f && color[0] == 0.0f, c.payloadRead);
        EXPECT_EQ(read.getThumbnail() != nullptr, c.thumbnail);
        if (c.thumbnail) {
            EXPECT_EQ(read.getThumbnail()->getWidth(), 5);
        }
    }

    // The record's "end" must name the record; a record made without a payload reads none.
    OrvikPresetStyle read("", kPayloads[0].empty());
    EXPECT_GT(readBlockInto("begin OrvikPresetStyle\nName \"M\"\nend ShaderColor\n", read).failures,
              0);
    OrvikPresetStyle bare("", nullptr);
    EXPECT_GT(readBlockInto("begin OrvikPresetStyle\nbegin ShaderColor\ncolor 0 0 1 1\n"
                            "end ShaderColor\nend OrvikPresetStyle\n",
                            bare)
                  .failures,
              0);
    EXPECT_EQ(bare.getValue(), nullptr);
}

TEST_F(PresetStyleTest, LongNamesAreCut) {
    const std::string longName(400, 'n');
    OrvikPresetStyle preset(longName.c_str(), kPayloads[0].made());
    EXPECT_EQ(std::string(preset.getName()), longName.substr(0, OrvikPresetStyle::kMaxName));
    preset.setThumbnail(rampPicture(4, 4));
    OrvikPresetStyle read("", kPayloads[0].empty());
    EXPECT_EQ(readBlockInto(blockText(preset), read).failures, 0);
    EXPECT_STREQ(read.getName(), preset.getName());
}

}  // namespace preset_style_test
