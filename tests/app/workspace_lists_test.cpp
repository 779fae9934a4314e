// The named workspaces: their three files written and read back, the button file's eight places,
// the factory layouts standing in for a missing system file, saving under a name that exists, and
// damaged files set aside.

#include "app/workspace/workspace_lists.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/workspace/factory_layouts.h"
#include "app/workspace/vq_frame_tree.h"
#include "tests/support/test_folders.h"
#include "tests/support/user_messages_recorder.h"

namespace workspace_lists_test {

// A stored layout of a factory layout's shape, renamed.
std::unique_ptr<vqFrameTree> layoutNamed(const char* name, int factoryIndex = 0) {
    std::unique_ptr<vqFrameTree> layout = makeFactoryLayout(factoryIndex);
    layout->setName(name);
    return layout;
}

// The shape of a layout as text: its blocks without the name and type lines.
std::string shapeOf(vqFrameTree& tree) {
    std::string text = writeFrameTreeText(tree);
    std::string shape;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        if (line.find("Name ") == std::string::npos && line.find("TreeType ") == std::string::npos)
            shape += line + "\n";
        start = end + 1;
    }
    return shape;
}

class WorkspaceListsTest : public ::testing::Test {
  protected:
    TestFolders folders;
    UserMessagesRecorder messages;
};

TEST_F(WorkspaceListsTest, TheFilesGiveBackEveryListInOrder) {
    WorkspaceLists saved;
    ASSERT_EQ(saved.saveAs(layoutNamed("Editing", 1), "Editing", false), 0);
    ASSERT_EQ(saved.saveAs(layoutNamed("Review", 2), "Review", false), 0);
    ASSERT_TRUE(saved.setButton(3, layoutNamed("Fourth", 2)));
    ASSERT_EQ(saved.save(WorkspaceLists::kButtonFile), 0);
    ASSERT_EQ(saved.saveAs(layoutNamed("House"), "House", true), 0);
    EXPECT_TRUE(messages.messages.empty());

    // Every button has its block, the unassigned ones empty, so slot 3 keeps its place.
    const std::string buttons = TestFolders::readFile(WorkspaceLists::filePath(2));
    size_t blocks = 0;
    for (size_t at = buttons.find("begin vqFrameTree\n"); at != std::string::npos;
         at = buttons.find("begin vqFrameTree\n", at + 1))
        ++blocks;
    EXPECT_EQ(blocks, 8u);

    WorkspaceLists read;
    read.loadAll();
    ASSERT_EQ(read.userCount(), 2);
    EXPECT_STREQ(read.userWorkspace(0)->name.c_str(), "Editing");
    EXPECT_STREQ(read.userWorkspace(1)->name.c_str(), "Review");
    EXPECT_EQ(read.userWorkspace(0)->treeType, vqFrameTree::kUser);
    EXPECT_EQ(shapeOf(*read.userWorkspace(1)), shapeOf(*saved.userWorkspace(1)));
    // The system file holds the factory layouts and the one saved after them.
    ASSERT_EQ(read.systemCount(), factoryLayoutCount() + 1);
    EXPECT_STREQ(read.systemWorkspace(factoryLayoutCount())->name.c_str(), "House");
    for (int slot = 0; slot < WorkspaceLists::kButtonCount; ++slot)
        EXPECT_EQ(read.buttonWorkspace(slot) != nullptr, slot == 3) << slot;
    ASSERT_NE(read.buttonWorkspace(3), nullptr);
    EXPECT_STREQ(read.buttonWorkspace(3)->name.c_str(), "Fourth");
    EXPECT_EQ(shapeOf(*read.buttonWorkspace(3)), shapeOf(*saved.buttonWorkspace(3)));
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(WorkspaceListsTest, WithoutFilesTheFactoryLayoutsAreTheSystemWorkspaces) {
    WorkspaceLists lists;
    lists.loadAll();
    ASSERT_EQ(lists.systemCount(), factoryLayoutCount());
    for (int i = 0; i < factoryLayoutCount(); ++i) {
        EXPECT_STREQ(lists.systemWorkspace(i)->name.c_str(), factoryLayout(i)->name);
        EXPECT_EQ(lists.systemWorkspace(i)->treeType, vqFrameTree::kSystem);
    }
    EXPECT_EQ(lists.userCount(), 0);
    for (int slot = 0; slot < WorkspaceLists::kButtonCount; ++slot)
        EXPECT_EQ(lists.buttonWorkspace(slot), nullptr);
    EXPECT_TRUE(messages.messages.empty()) << "a missing file is no fault";
}

TEST_F(WorkspaceListsTest, AShortButtonFileFillsItsFirstSlots) {
    // Five blocks: the first named, the second without a name (it stays empty), three more.
    std::string text;
    const char* names[] = {"One", "", "Three", "Four", "Five"};
    for (const char* name : names) {
        std::unique_ptr<vqFrameTree> layout = layoutNamed(name);
        layout->treeType = vqFrameTree::kButton;
        text += writeFrameTreeText(*layout);
    }
    TestFolders::writeFile(WorkspaceLists::filePath(2), text);
    WorkspaceLists lists;
    EXPECT_EQ(lists.load(WorkspaceLists::kButtonFile), 0);
    const char* expected[] = {"One", nullptr, "Three", "Four", "Five", nullptr, nullptr, nullptr};
    for (int slot = 0; slot < WorkspaceLists::kButtonCount; ++slot) {
        vqFrameTree* tree = lists.buttonWorkspace(slot);
        if (!expected[slot]) {
            EXPECT_EQ(tree, nullptr) << slot;
            continue;
        }
        ASSERT_NE(tree, nullptr) << slot;
        EXPECT_STREQ(tree->name.c_str(), expected[slot]);
    }
}

TEST_F(WorkspaceListsTest, SavingUnderAnExistingNameReplacesItInItsPlace) {
    WorkspaceLists lists;
    for (const char* name : {"A", "B", "Work"})
        ASSERT_EQ(lists.saveAs(layoutNamed(name), name, false), 0);
    // "work" is another name than "Work": it is appended.
    EXPECT_EQ(lists.findUser("work"), -1);
    ASSERT_EQ(lists.saveAs(layoutNamed("x", 2), "work", false), 0);
    ASSERT_EQ(lists.userCount(), 4);
    EXPECT_STREQ(lists.userWorkspace(3)->name.c_str(), "work");
    // "Work" again: the new layout takes index 2; nothing moves.
    ASSERT_EQ(lists.saveAs(layoutNamed("y", 1), "Work", false), 0);
    ASSERT_EQ(lists.userCount(), 4);
    EXPECT_EQ(lists.findUser("Work"), 2);
    EXPECT_EQ(shapeOf(*lists.userWorkspace(2)), shapeOf(*makeFactoryLayout(1)));
    // Removing one moves the later ones down; an index outside changes nothing.
    EXPECT_TRUE(lists.removeUser(0));
    EXPECT_FALSE(lists.removeUser(3));
    EXPECT_EQ(lists.findUser("Work"), 1);
    // The file was written with each save: a fresh read holds the last state saved.
    WorkspaceLists read;
    read.load(WorkspaceLists::kUserFile);
    ASSERT_EQ(read.userCount(), 4);
    EXPECT_EQ(read.findUser("Work"), 2);
}

TEST_F(WorkspaceListsTest, ADamagedFileIsSetAsideAndItsListStartsAfresh) {
    const std::string good = writeFrameTreeText(*layoutNamed("Mine"));
    struct Case {
        const char* what;
        std::string text;
    };
    const Case kCases[] = {
        {"cut short", good.substr(0, good.size() / 2)},
        {"a block of another kind", good + "begin OrvikSomethingElse\nend OrvikSomethingElse\n"},
        {"a line that fails", "begin vqFrameTree\n Name \"Bad\"\n TreeType \"User\"\n begin "
                              "vqFrameTreeNode\n  FrameRect 4 4 x 9\n end vqFrameTreeNode\nend "
                              "vqFrameTree\n"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const std::string path = WorkspaceLists::filePath(WorkspaceLists::kUserFile);
        std::filesystem::remove(path + ".damaged");
        TestFolders::writeFile(path, c.text);
        messages.messages.clear();
        WorkspaceLists lists;
        std::unique_ptr<vqFrameTree> before = layoutNamed("Before");
        before->treeType = vqFrameTree::kUser;
        lists.adopt(std::move(before));
        EXPECT_EQ(lists.load(WorkspaceLists::kUserFile), -1);
        EXPECT_EQ(lists.userCount(), 0);
        EXPECT_FALSE(TestFolders::exists(path));
        EXPECT_EQ(TestFolders::readFile(path + ".damaged"), c.text);
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_NE(messages.messages[0].find("'Tolbrent Dravolenter 6 User Workspaces' is damaged"),
                  std::string::npos);
        EXPECT_NE(messages.messages[0].find(path + ".damaged"), std::string::npos);
    }
    // A damaged system file leaves the factory layouts.
    TestFolders::writeFile(WorkspaceLists::filePath(0), good.substr(0, 20));
    WorkspaceLists lists;
    EXPECT_EQ(lists.load(WorkspaceLists::kSystemFile), -1);
    EXPECT_EQ(lists.systemCount(), factoryLayoutCount());
}

TEST_F(WorkspaceListsTest, AnUnwritableFolderSaysSoAndKeepsTheLists) {
    // A file where the data folder should be: no one can write into it, not even a superuser.
    TestFolders::writeFile(folders.path("home/.local/share/tolbrent"), "not a folder");
    WorkspaceLists lists;
    EXPECT_NE(lists.saveAs(layoutNamed("Kept"), "Kept", false), 0);
    EXPECT_EQ(lists.findUser("Kept"), 0);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].find("Unable to open 'Tolbrent Dravolenter 6 User Workspaces'"),
              std::string::npos);
}

}  // namespace workspace_lists_test
