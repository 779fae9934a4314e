// The render queue item: its block written and read back whole (raw chunk bytes included), the
// status and output-type tables, the suffixes, the defaults, and the hand-over of a read item to
// the batch render panel.

#include "document/project_file_services.h"
#include "document/render_item.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/command_io.h"
#include "core/global_mem_block.h"
#include "core/mem_cmd_io.h"
#include "document/scene_manager.h"
#include "toolkit/window/vq_shell_services.h"

namespace render_item_test {

// The batch render panel: keeps the rows it was handed.
class QueuePanel : public SceneManagerServices, public ProjectFileServices {
  public:
    void addRenderQueueRow(const RenderItemUnit& item) override { rows.push_back(item); }
    std::vector<RenderItemUnit> rows;
};

// The "Batch Render List" file's reader: a "begin RenderItemUnit" line makes a new item with the
// defaults, kept here, and pushes it.
class QueueFile : public CommandEnabler {
  public:
    QueueFile() {
        static const bool registered =
            (registerCommand(classCommandTable<QueueFile>(), "begin", &QueueFile::readItemBlock),
             true);
        (void)registered;
    }
    int writeCommands(CommandIO&) override { return 0; }
    CommandTable* getCommandTable() override { return classCommandTable<QueueFile>(); }
    const char* getClassName() override { return "QueueFile"; }

    std::vector<std::unique_ptr<RenderItemUnit>> made;

  private:
    static int readItemBlock(CommandIO& io, QueueFile& file) {
        char name[64];
        if (io.readToken(name, sizeof name) < 0 ||
            std::strcmp(name, RenderItemUnit::kClassName) != 0)
            return -1;
        file.made.push_back(std::make_unique<RenderItemUnit>());
        return io.pushTarget(file.made.back().get());
    }
};

std::string writeItems(std::vector<RenderItemUnit*> items) {
    GlobalMemBlock block;
    MemCmdIO io(nullptr);
    io.setOutputBlock(&block);
    for (RenderItemUnit* item : items)
        EXPECT_EQ(writeBlock(item, io), 0);
    return std::string(static_cast<const char*>(block.data()), size_t(io.outputEnd()));
}

// Reads the text as a queue file: the first failure (0 when none), the panel's rows and the
// stream's messages.
int readItems(const std::string& text, QueuePanel& panel, std::vector<std::string>* errors = nullptr) {
    ScopedService<SceneManagerServices> installed(panel);
    ScopedService<ProjectFileServices> installedProjectFile(panel);
    QueueFile file;
    MemCmdIO io(&file);
    io.setInputBytes(text.data(), int64_t(text.size()));
    return runCommands(io, 0, [errors](const char* message) {
        if (errors) errors->push_back(message);
    });
}

void expectSameItem(const RenderItemUnit& a, const RenderItemUnit& b) {
    EXPECT_EQ(a.Selected, b.Selected);
    EXPECT_EQ(a.RenderStatus, b.RenderStatus);
    EXPECT_EQ(a.CompletedRenderStatus, b.CompletedRenderStatus);
    EXPECT_STREQ(a.ProjectPath.c_str(), b.ProjectPath.c_str());
    EXPECT_STREQ(a.OutputPath.c_str(), b.OutputPath.c_str());
    EXPECT_EQ(a.OutputType, b.OutputType);
    EXPECT_EQ(a.VariableIndex, b.VariableIndex);
    ASSERT_EQ(a.getOutputChunkSize(), b.getOutputChunkSize());
    if (a.getOutputChunkSize() > 0)
        EXPECT_EQ(std::memcmp(a.getOutputChunk(), b.getOutputChunk(), size_t(a.getOutputChunkSize())), 0);
    else
        EXPECT_EQ(b.getOutputChunk(), nullptr);
}

TEST(RenderItem, ItemsWithAndWithoutAChunkReadBackWhole) {
    // Every byte value in the chunk, line breaks, quotes and NULs among them.
    std::vector<uint8_t> chunk(300);
    for (size_t i = 0; i < chunk.size(); ++i)
        chunk[i] = uint8_t(i * 7 + 3);
    RenderItemUnit movie;
    movie.Selected = true;
    movie.RenderStatus = RenderItemUnit::Rendering;
    movie.CompletedRenderStatus = RenderItemUnit::RenderedPartial;
    movie.ProjectPath = "/home/ann/Titles/Opening \"final\".vqa";
    movie.OutputPath = "/home/ann/Renders/opening";
    movie.OutputType = 3;
    movie.VariableIndex = -1;
    movie.setOutputChunk(chunk.data(), int(chunk.size()));
    RenderItemUnit stills;
    stills.OutputType = 13;
    stills.OutputPath = "/tmp/stills";
    stills.VariableIndex = 4;

    const std::string text = writeItems({&movie, &stills});
    EXPECT_NE(text.find("OutputChunk 300\n"), std::string::npos);
    EXPECT_NE(text.find("OutputChunk 0\n"), std::string::npos);
    EXPECT_NE(text.find("OutputType TIF\n"), std::string::npos);
    EXPECT_NE(text.find("RenderStatus Rendering\n"), std::string::npos);

    QueuePanel panel;
    ASSERT_EQ(readItems(text, panel), 0);
    ASSERT_EQ(panel.rows.size(), 2u);
    expectSameItem(movie, panel.rows[0]);
    expectSameItem(stills, panel.rows[1]);
}

TEST(RenderItem, LinesReadIntoTheItem) {
    struct Case {
        const char* lines;
        int status;
        int completed;
        int type;
    };
    // A finished status is also the completed one; others leave it; unknown words fall back.
    const Case cases[] = {
        {"RenderStatus RenderedError", RenderItemUnit::RenderedError, RenderItemUnit::RenderedError, 10},
        {"RenderStatus RenderedOK", RenderItemUnit::RenderedOK, RenderItemUnit::RenderedOK, 10},
        {"RenderStatus RenderedPartial", RenderItemUnit::RenderedPartial, RenderItemUnit::RenderedPartial, 10},
        {"CompletedRenderStatus RenderedOK RenderStatus Rendering", RenderItemUnit::Rendering, RenderItemUnit::RenderedOK, 10},
        {"RenderStatus Finished CompletedRenderStatus renderedok", RenderItemUnit::NotRendered, RenderItemUnit::NotRendered, 10},
        {"OutputType TIF", 0, 1, 13},
        {"OutputType tif", 0, 1, 3},
        {"OutputType GIF", 0, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        QueuePanel panel;
        ASSERT_EQ(readItems(std::string("begin RenderItemUnit\n") + c.lines + "\nend RenderItemUnit\n", panel), 0);
        ASSERT_EQ(panel.rows.size(), 1u);
        EXPECT_EQ(panel.rows[0].RenderStatus, c.status);
        EXPECT_EQ(panel.rows[0].CompletedRenderStatus, c.completed);
        EXPECT_EQ(panel.rows[0].OutputType, c.type);
    }
}

TEST(RenderItem, ForeignPathsSelectedFlagAndBadBlocks) {
    QueuePanel panel;
    ASSERT_EQ(readItems("begin RenderItemUnit\nSelected on\nProjectPath \"C:\\Shows\\Intro.vqa\"\n"
                        "end RenderItemUnit\n",
                        panel),
              0);
    ASSERT_EQ(panel.rows.size(), 1u);
    EXPECT_TRUE(panel.rows[0].Selected);
    EXPECT_STREQ(panel.rows[0].ProjectPath.c_str(), "C:/Shows/Intro.vqa");

    // An end that names another class fails its line; the stream closes the item's block at the
    // end of the input all the same, so the item is not lost.
    QueuePanel misnamed;
    EXPECT_NE(readItems("begin RenderItemUnit\nVariableIndex 2\nend SceneX\n", misnamed), 0);
    ASSERT_EQ(misnamed.rows.size(), 1u);
    EXPECT_EQ(misnamed.rows[0].VariableIndex, 2);

    // A file cut short inside a chunk says so; its unfinished item reaches no row, and the item
    // before it is kept.
    QueuePanel cut;
    std::vector<std::string> errors;
    readItems("begin RenderItemUnit\nOutputType TGA\nend RenderItemUnit\n"
              "begin RenderItemUnit\nOutputChunk 50\nabc",
              cut, &errors);
    ASSERT_EQ(cut.rows.size(), 1u);
    EXPECT_EQ(cut.rows[0].OutputType, 7);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("ends early"), std::string::npos) << errors[0];
}

TEST(RenderItem, CopiesOwnTheirChunk) {
    const uint8_t bytes[] = {1, 2, 3};
    RenderItemUnit a;
    a.setOutputChunk(bytes, 3);
    RenderItemUnit b;
    b = a;
    a.setOutputChunk(nullptr, 0);
    ASSERT_EQ(b.getOutputChunkSize(), 3);
    EXPECT_EQ(b.getOutputChunk()[2], 3);
    b = a;
    EXPECT_EQ(b.getOutputChunk(), nullptr);
    EXPECT_EQ(b.getOutputChunkSize(), 0);
}

TEST(RenderItem, SuffixesAndNames) {
    struct Case {
        int kind;
        bool withFrame;
        int frame;
        const char* suffix;
    };
    const Case cases[] = {
        {7, true, 12, "_0012.tga"}, {7, true, -1, "_0000.tga"}, {10, true, 12345, "_12345.png"},
        {4, true, 7, ".avi"},       {4, true, -1, ".avi"},      {3, true, 9, ".mov"},
        {6, true, 1, ".mov"},       {13, false, 5, "TIF"},      {11, false, 0, "JP2"},
        {99, false, 0, "MOV"},      {5, true, 0, "_0000.psd"},  {8, true, 3, "_0003.jpg"},
        {9, true, 3, "_0003.bmp"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(RenderItemUnit::getOutputSuffix(c.kind, c.withFrame, c.frame), c.suffix)
            << c.kind << " " << c.frame;

    for (int status = 0; status <= 5; ++status)
        EXPECT_EQ(RenderItemUnit::parseStatus(RenderItemUnit::getStatusName(status)), status);
    EXPECT_STREQ(RenderItemUnit::getStatusName(6), "NotRendered");
    EXPECT_STREQ(RenderItemUnit::getStatusName(-1), "NotRendered");
}

TEST(RenderItem, ANewItemIsAMovieOnlyWhereMoviesCanBeWritten) {
    struct Shell : vqShellServices {
        bool moviesAvailable() override { return movies; }
        bool movies = false;
    } shell;
    ScopedService<vqShellServices> installed(shell);
    EXPECT_EQ(RenderItemUnit().OutputType, 10);
    shell.movies = true;
    RenderItemUnit movie;
    EXPECT_EQ(movie.OutputType, 3);
    EXPECT_EQ(movie.RenderStatus, RenderItemUnit::NotRendered);
    EXPECT_EQ(movie.CompletedRenderStatus, RenderItemUnit::NotQueued);
    EXPECT_EQ(movie.VariableIndex, 1);
    EXPECT_FALSE(movie.Selected);
}

}  // namespace render_item_test
