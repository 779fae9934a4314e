// Object files through export, import and export again, cycle after cycle, with members the
// program itself makes: a typed title, a flag and a lathe from the creation commands, and a
// cluster of two cubes as model files bring them. Every name, every link between members and
// the order of the blocks come through unchanged.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/scene_x.h"
#include "document/default_scene.h"
#include "document/object_file.h"
#include "objects/groups/object_c.h"
#include "objects/primitives/object_p.h"
#include "tests/managers/manager_fixture.h"
#include "tests/support/keyword_blocks.h"
#include "tests/support/test_folders.h"
#include "text/text_attr.h"
#include "text/text_block.h"

namespace object_file_cycle_test {

// The file's top-level blocks by the name on their first "name" line, in the file's order.
std::vector<std::pair<std::string, std::string>> namedBlocks(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> blocks;
    size_t at = 0;
    while ((at = text.find("begin ", at)) != std::string::npos) {
        if (at > 0 && text[at - 1] != '\n') {
            ++at;
            continue;
        }
        const std::string className = text.substr(at + 6, text.find('\n', at) - at - 6);
        const std::string endLine = "\nend " + className + "\n";
        const size_t end = text.find(endLine, at) + endLine.size();
        const std::string block = text.substr(at, end - at);
        const size_t nameAt = block.find("\n name \"") + 8;
        blocks.emplace_back(block.substr(nameAt, block.find('"', nameAt) - nameAt), block);
        at = end;
    }
    return blocks;
}

// The text without its "parent" and "childIndex" lines: an import puts every new object directly
// under the node it is given, wherever the file placed it.
std::string withoutPlaces(const std::string& text) {
    std::string kept;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = std::min(text.find('\n', at), text.size() - 1) + 1;
        const std::string line = text.substr(at, end - at);
        if (line.rfind(" parent ", 0) != 0 && line.rfind(" childIndex ", 0) != 0) kept += line;
        at = end;
    }
    return kept;
}

class ObjectFileCycleTest : public manager_fixture::ManagerTest {
  protected:
    // A title typed into its block and built as the text window builds it: characters on
    // numbered profiles ("ProfileT", "ProfileT.1", ...) under the title's null.
    void typeTitle(const char* text) {
        auto* block = new TextBlock(&scene(), text);
        block->setOfficialNameAndName(text);
        block->addAttr();
        addNull(text, nullptr, ObjectP::kNullTextBlock);
        auto previous = std::make_unique<TextBlock>(*block);
        for (const char* c = text; *c; ++c)
            block->insertChar(block->getCharCount(), uint16_t(*c), *block->getAttr(0), false);
        ASSERT_EQ(objectManager.buildTextObjects(block, previous.get(), false, false, -1, nullptr,
                                                 false, false, true, true),
                  0);
    }

    // A cluster of two cubes under a null, each cube drawn once as the views would draw it.
    void addCluster(const char* name) {
        ObjectP* holder = addNull((std::string(name) + " Holder").c_str());
        auto* cluster = new ObjectC(&scene(), name);
        cluster->linkParent(holder);
        for (const char* part : {"|A", "|B"}) {
            const std::string cube = std::string(name) + part;
            ObjectP* member = ObjectP::createCubeObject(&scene(), cube.c_str(), 1, 2, 3);
            member->linkParent(cluster);
            cluster->addMember(cube.c_str());
            member->getDynamicGeometry(0, nullptr);
        }
    }

    // Writes every object of the document below its top-level nodes, as the Export command's
    // "all objects" does; the file's text.
    std::string exported(const std::string& path) {
        EXPECT_EQ(objectManager.exportObjectsTo(scene(), path.c_str()), 0);
        return TestFolders::readFile(path);
    }

    // A new document, with a null at the top level to receive the file's objects.
    void importIntoNewDocument(const std::string& path) {
        sceneManager.setDocument(std::unique_ptr<SceneX>(buildDefaultScene("Untitled", nullptr)),
                                 nullptr);
        addNull("Imported");
        ObjectPointerList added;
        ASSERT_EQ(importObjectFileInto(scene(), path.c_str(),
                                       NameRef(scene().getNameTable(), "Imported"), added),
                  0);
        ASSERT_GT(added.count(), 0);
    }

    TestFolders folders;
};

TEST_F(ObjectFileCycleTest, EveryNameLinkAndBlockPlaceComesThroughEveryCycle) {
    typeTitle("Hello");
    objectManager.createFlagObject(nullptr, true, false, 10);
    objectManager.createExtrudedObject(true, nullptr, true, true, false, true, false, 0, 0);
    addCluster("Cluster");
    // A face whose number is not the lowest free one, as deletions and undo leave them.
    auto* first = dynamic_cast<ObjectX*>(scene().findMember(kMemberTypeObject, "Hello H"));
    ASSERT_NE(first, nullptr);
    first->getFace()->setName("Hello H.3");
    first->setFace("Hello H.3");

    // The first export writes each member as the document holds it, its place aside (an object
    // whose parent stays out of the file is written under the root).
    scene().clearSelection(true);
    const std::string written = exported(folders.path("first.vqo"));
    std::map<std::string, int> kinds;
    for (const auto& [name, block] : namedBlocks(written)) {
        SceneMember* member = scene().findMemberByName(name.c_str());
        ASSERT_NE(member, nullptr) << name;
        EXPECT_EQ(withoutPlaces(blockText(*member)), withoutPlaces(block)) << name;
        ++kinds[member->getClassName()];
    }
    for (const char* kind : {"ObjectX", "ObjectP", "ObjectC", "ObjectC-FlagCluster", "ProfileT",
                             "ProfileI", "TextBlock", "ObjectXStyle"})
        EXPECT_GT(kinds[kind], 0) << kind << " is missing from\n" << written;
    EXPECT_NE(written.find(" face \"Hello H.3\"\n"), std::string::npos);

    // Each import and export after it gives the same file, the objects' places aside the first
    // time (they come under the null the import is given), byte for byte after that.
    std::string previous = written;
    for (int cycle = 1; cycle <= 3; ++cycle) {
        SCOPED_TRACE(cycle);
        const std::string path = folders.path("cycle" + std::to_string(cycle) + ".vqo");
        importIntoNewDocument(folders.path(cycle == 1 ? "first.vqo"
                                                      : "cycle" + std::to_string(cycle - 1) +
                                                            ".vqo"));
        const std::string again = exported(path);
        if (cycle == 1) {
            EXPECT_EQ(withoutPlaces(again), withoutPlaces(previous));
        } else {
            EXPECT_EQ(again, previous);
        }
        previous = again;
    }
}

}  // namespace object_file_cycle_test
