// Text-variable batches: the line rule, the file read into batches, the batch lookup, and the
// batches stored in a project and read back through the same rule.

#include "document/text_variables.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/global_mem_block.h"
#include "core/mem_cmd_io.h"
#include "core/scene_x.h"
#include "document/scene_manager.h"
#include "tests/document/document_test_classes.h"
#include "tests/support/test_folders.h"
#include "tests/support/user_messages_recorder.h"

namespace text_variables_test {

using Fields = std::vector<std::string>;

Fields split(const std::string& line, bool* accepted = nullptr) {
    std::vector<AString> fields;
    const bool ok = splitTextVariableLine(line.data(), int(line.size()), fields);
    if (accepted) *accepted = ok;
    Fields out;
    for (const AString& f : fields)
        out.emplace_back(f.c_str(), size_t(f.length()));
    return out;
}

Fields fieldsOf(const std::vector<AString>& batch) {
    Fields out;
    for (const AString& f : batch)
        out.emplace_back(f.c_str());
    return out;
}

TEST(TextVariableLine, SplitsByTheRule) {
    struct Case {
        std::string line;
        bool accepted;
        Fields fields;
    };
    const Case cases[] = {
        {"a\t  b\t", true, {"a", "b", ""}},
        {"Ann\tSmith  \t Director of Photography", true, {"Ann", "Smith  ", "Director of Photography"}},
        {"  # not\ta\tbatch", false, {}},
        {std::string("\x01\r#x"), false, {}},
        {" #x", false, {}},
        {"x#", true, {"x#"}},
        {"", true, {""}},
        {"   ", true, {""}},
        {"\t", true, {"", ""}},
        {std::string("\xa0lead\t\x01 two"), true, {"\xa0lead", "two"}},  // 0xA0 is never blank
        {std::string("n\0ul", 4), true, {std::string("n\0ul", 4)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        bool accepted = !c.accepted;
        EXPECT_EQ(split(c.line, &accepted), c.fields);
        EXPECT_EQ(accepted, c.accepted);
    }

    // The fields are appended to what the list holds.
    std::vector<AString> fields{AString("kept")};
    splitTextVariableLine("a\tb", 3, fields);
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0], "kept");
}

TEST(TextVariableLine, JoinedBatchesSplitBackIntoTheSameFields) {
    const std::vector<std::vector<AString>> batches = {
        {"a", "b", "c"}, {"one"}, {"", "middle", ""}, {"inner  blanks", "trailing  "}};
    for (const auto& batch : batches) {
        const AString joined = joinTextVariableBatch(batch);
        EXPECT_EQ(split(joined.c_str()), fieldsOf(batch)) << joined.c_str();
    }
    EXPECT_EQ(joinTextVariableBatch({"a", "b", "c"}), "a\tb\tc");
    EXPECT_EQ(joinTextVariableBatch({}), "");
}

class TextVariableFile : public ::testing::Test {
  protected:
    void SetUp() override { registerDocumentTestClasses(); }

    std::vector<Fields> batches() const {
        std::vector<Fields> out;
        for (const auto& batch : manager.textVariableBatches)
            out.push_back(fieldsOf(batch));
        return out;
    }
    void useFile(const std::string& bytes) {
        const std::string path = folders.path("names.txt");
        TestFolders::writeFile(path, bytes);
        manager.textVariableFile = path.c_str();
    }

    TestFolders folders;
    UserMessagesRecorder messages;
    OrvikSceneManager manager;
};

TEST_F(TextVariableFile, EachAcceptedLineIsABatch) {
    useFile("# name\ttitle\r\nAnn\tDirector\r\n\r\n\n   # skipped\nBob\tEditor\t\n   \rCy");
    ASSERT_EQ(manager.readTextVariableFile(), 0);
    const std::vector<Fields> expected = {
        {"Ann", "Director"}, {"Bob", "Editor", ""}, {""}, {"Cy"}};
    EXPECT_EQ(batches(), expected);
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(TextVariableFile, ALongLineStaysWholeAndATooLongOneIsToldNotCut) {
    const std::string longField(3000, 'x');
    const std::string tooLong(size_t(kMaxTextVariableLine) + 1, 'y');
    useFile("first\n" + longField + "\tend\n" + tooLong + "\nlast\n");
    ASSERT_EQ(manager.readTextVariableFile(), 0);
    const std::vector<Fields> expected = {{"first"}, {longField, "end"}, {"last"}};
    EXPECT_EQ(batches(), expected);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].find("first line 3"), std::string::npos) << messages.messages[0];
}

TEST_F(TextVariableFile, AFileThatCannotBeReadLeavesNoBatches) {
    manager.textVariableBatches = {{"old"}};
    manager.textVariableFile = folders.path("missing.txt").c_str();
    EXPECT_EQ(manager.readTextVariableFile(), -1);
    EXPECT_EQ(manager.getTextVariableBatchCount(), 0);

    manager.textVariableBatches = {{"old"}};
    manager.textVariableFile = "";
    EXPECT_EQ(manager.readTextVariableFile(), 0);
    EXPECT_EQ(manager.getTextVariableBatchCount(), 0);
}

TEST_F(TextVariableFile, TheBatchLookup) {
    EXPECT_TRUE(manager.getTextVariableBatch(-1).empty());
    EXPECT_TRUE(manager.getTextVariableBatch(0).empty());
    EXPECT_TRUE(manager.getTextVariableBatch(7).empty());

    manager.textVariableBatches = {{"one"}, {"two"}, {"three"}};
    struct Case {
        int index;
        int batchNumber;
        const char* field;
    };
    const Case cases[] = {
        {-1, 5, "three"}, {-1, 0, "one"}, {-1, -4, "one"}, {-1, 2, "two"},
        {0, 5, "one"},    {2, 1, "three"}, {3, 1, "three"}, {100, 1, "three"},
    };
    for (const Case& c : cases) {
        manager.textVariableBatchNumber = c.batchNumber;
        const std::vector<AString>& batch = manager.getTextVariableBatch(c.index);
        ASSERT_EQ(batch.size(), 1u);
        EXPECT_EQ(batch[0], c.field) << c.index << " " << c.batchNumber;
    }
}

// The project keeps the batches; they read back through the line rule, which refuses a comment.
TEST_F(TextVariableFile, AProjectKeepsItsBatches) {
    manager.setDocument(std::make_unique<SceneX>(), nullptr);
    manager.textVariableFile = "/data/names.txt";
    manager.textVariableBatchNumber = 2;
    manager.textVariableBatches = {{"a", "b", "c"}, {"Quote \"q\"", ""}};
    GlobalMemBlock block;
    MemCmdIO out(nullptr);
    out.setOutputBlock(&block);
    ASSERT_EQ(manager.writeCommands(out), 0);
    const std::string text(static_cast<const char*>(block.data()), size_t(out.outputEnd()));
    EXPECT_NE(text.find("TextVariableFileBatch \"a\tb\tc\"\n"), std::string::npos);

    OrvikSceneManager read;
    const std::string withComment = text + "TextVariableFileBatch \"  #\tno\"\n";
    MemCmdIO in(&read);
    in.setInputBytes(withComment.data(), int64_t(withComment.size()));
    ASSERT_EQ(runCommands(in, 0), 0);
    EXPECT_STREQ(read.textVariableFile.c_str(), "/data/names.txt");
    EXPECT_EQ(read.textVariableBatchNumber, 2);
    ASSERT_EQ(read.getTextVariableBatchCount(), 2);
    EXPECT_EQ(fieldsOf(read.textVariableBatches[0]), (Fields{"a", "b", "c"}));
    EXPECT_EQ(fieldsOf(read.textVariableBatches[1]), (Fields{"Quote \"q\"", ""}));

    // A new document starts without them.
    read.afterDocumentLoaded(false, true, true);
    EXPECT_EQ(read.getTextVariableBatchCount(), 0);
    EXPECT_TRUE(read.textVariableFile.isEmpty());
    EXPECT_EQ(read.textVariableBatchNumber, 1);
}

}  // namespace text_variables_test
