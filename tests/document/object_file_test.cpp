// Object files: what the writer puts in (whole texts, the members the objects use, kind by kind,
// nothing else), reading into another document (members equal by their keyword text, clashing
// names renamed, new objects under the chosen parent, pictures found by the locator), and
// failures that leave the document and the destination as they were.

#include "document/object_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/dag_node.h"
#include "core/global_mem_block.h"
#include "core/mem_cmd_io.h"
#include "core/scene_x.h"
#include "core/transform.h"
#include "document/project_file_services.h"
#include "document/scene_manager.h"
#include "geometry/packed_obj_db.h"
#include "materials/image_file.h"
#include "materials/image_map.h"
#include "materials/material_x.h"
#include "objects/cameras/camera.h"
#include "objects/cameras/light.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "objects/flags/flag_cluster.h"
#include "objects/primitives/object_p.h"
#include "profiles/profile_i.h"
#include "tests/document/text_objects.h"
#include "tests/document/undo_copy_program.h"
#include "tests/support/test_folders.h"
#include "tests/support/user_messages_recorder.h"
#include "text/profile_t.h"
#include "text/text_block.h"
#include "text/text_char.h"

namespace object_file_test {

// The application side: its scene manager and the project the pictures are looked for beside.
class ObjectFileServices : public SceneManagerServices, public ProjectFileServices {
  public:
    OrvikSceneManager* sceneManager() override { return manager; }
    std::string currentProjectPath() override { return projectPath; }

    OrvikSceneManager* manager = nullptr;
    std::string projectPath;
};

// A member (or a whole scene) written as its keyword block.
std::string keywordText(CommandEnabler& member) {
    GlobalMemBlock memory;
    MemCmdIO io(nullptr);
    io.setOutputBlock(&memory);
    writeBlock(&member, io);
    return std::string(static_cast<const char*>(memory.data()), size_t(io.outputEnd()));
}

// The class names of the blocks at the top level of the file, in order.
std::vector<std::string> topLevelClasses(const std::string& text) {
    std::vector<std::string> classes;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        if (line.rfind("begin ", 0) == 0) classes.push_back(line.substr(6));
        at = end + 1;
    }
    return classes;
}

// The values of the quoted keyword lines ("  face \"Outline\"") of a text.
std::set<std::string> quotedValues(const std::string& text, const std::string& keyword) {
    std::set<std::string> values;
    const std::string head = keyword + " \"";
    for (size_t at = text.find(head); at != std::string::npos; at = text.find(head, at + 1)) {
        if (at > 0 && text[at - 1] != ' ' && text[at - 1] != '\n') continue;
        const size_t begin = at + head.size();
        values.insert(text.substr(begin, text.find('"', begin) - begin));
    }
    return values;
}

// The top-level block of the file whose name line is the name, as written.
std::string blockNamed(const std::string& text, const char* name) {
    const size_t line = text.find(std::string("\n name \"") + name + "\"\n");
    if (line == std::string::npos) return {};
    const size_t begin = text.rfind("\nbegin ", line);
    const size_t start = begin == std::string::npos ? 0 : begin + 1;
    const size_t end = text.find("\nend ", line);
    return text.substr(start, text.find('\n', end + 1) + 1 - start);
}

// The text without the lines whose first word is one of the keywords.
std::string withoutLines(const std::string& text, std::initializer_list<const char*> keywords) {
    std::string kept;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(at, end - at);
        const size_t first = line.find_first_not_of(' ');
        bool drop = false;
        for (const char* keyword : keywords)
            drop = drop ||
                   (first != std::string::npos &&
                    line.compare(first, std::strlen(keyword) + 1, std::string(keyword) + " ") == 0);
        if (!drop) kept += line;
        at = end;
    }
    return kept;
}

std::vector<std::string> objectNames(const SceneX& scene) {
    std::vector<std::string> names;
    for (int i = 0; i < scene.getMemberCount(kMemberTypeObject); ++i)
        names.push_back(scene.getMember(kMemberTypeObject, i)->getName());
    return names;
}

int countNamed(const SceneX& scene, int type, const char* name) {
    int count = 0;
    for (int i = 0; i < scene.getMemberCount(type); ++i)
        count += std::string(scene.getMember(type, i)->getName()) == name;
    return count;
}

Vector3 worldPosition(DAGNode& node) {
    const Matrix4& m = node.getWorldMatrix();
    return {m[12], m[13], m[14]};
}

class ObjectFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        services.manager = &manager;
        manager.setDocument(std::make_unique<SceneX>(), nullptr);
        new MaterialX(&document(), "defaultMtl");
        picturePath = folders.path("pictures/art.png");
        TestFolders::writeFile(picturePath, "not really a picture");
        buildSource();
    }

    SceneX& document() { return *manager.getDocumentScene(); }
    std::string filePath(const char* name = "objects.vqo") { return folders.path(name); }

    // A textured extruded object, a sphere under it, a three-character text, and members that
    // must stay out of the file (a camera, a light, an object nobody chose with its material).
    void buildSource() {
        new MaterialX(&source, "defaultMtl");
        auto* picture = new ImageFile(&source, "Art");
        picture->setPath(picturePath.c_str());
        auto* map = new ImageMap(&source, "Art Map");
        map->setImageFile("Art");
        auto* gold = new MaterialX(&source, "Gold");
        gold->assignMap(0, "Art Map");
        new ProfileI(&source, "Outline");
        style = new ObjectXStyle(&source, "Style");
        style->setPartMaterial(0, "Gold", 1);
        extruded = new ObjectX(&source, "Extruded");
        extruded->setFace("Outline");
        extruded->setStyle("Style");
        extruded->getTransform().setTranslate({10, 0, 0});
        ball = ObjectP::createSphereObject(&source, "Ball", 2);
        ball->setParentByName("Extruded");
        ball->getTransform().setTranslate({0, 5, 0});

        block = texttest::addTextObjects(source, "Hi", "Hi!", "Style", true, &characters);
        // A text nobody chose.
        texttest::addTextObjects(source, "Bye", "B", "Style", true);

        new CameraX(&source, "Camera 1");
        new LightX(&source, "Light 1");
        new MaterialX(&source, "Unused");
        ObjectP::createCubeObject(&source, "Other", 1, 1, 1);
    }

    ObjectPointerList chosen(std::initializer_list<Object*> objects) {
        ObjectPointerList list;
        for (Object* object : objects)
            list.append(object);
        return list;
    }

    int importInto(const NameRef& parent, ObjectPointerList& added) {
        return importObjectFile(filePath().c_str(), parent, added);
    }

    TestFolders folders;
    undocopy::StartedDocumentProgram program;
    OrvikSceneManager manager;
    ObjectFileServices services;
    ScopedService<SceneManagerServices> installed{services};
    ScopedService<ProjectFileServices> installedProjectFile{services};
    UserMessagesRecorder messages;
    SceneX source;
    std::string picturePath;
    ObjectXStyle* style = nullptr;
    ObjectX* extruded = nullptr;
    ObjectP* ball = nullptr;
    TextBlock* block = nullptr;
    std::vector<ObjectX*> characters;
};

// One character chosen brings its whole text; the kinds come in their order; every member the
// objects name is in the file; cameras, lights and what only unchosen objects use stay out.
TEST_F(ObjectFileTest, WritesWholeTextsAndWhatTheObjectsUseKindByKind) {
    const std::string sourceBefore = keywordText(source);
    ASSERT_EQ(exportObjectFile(filePath().c_str(), chosen({characters[1], extruded, ball})), 0);
    EXPECT_EQ(keywordText(source), sourceBefore);  // the objects' own scene is left alone
    const std::string text = TestFolders::readFile(filePath());

    const std::vector<std::string> order = {"ImageFile",    "ImageMap", "MaterialX", "TextBlock",
                                            "ObjectXStyle", "Object",   "Profile"};
    size_t kind = 0;
    for (const std::string& name : topLevelClasses(text)) {
        while (kind < order.size() && name.rfind(order[kind], 0) != 0)
            ++kind;
        ASSERT_LT(kind, order.size()) << name << " out of order in\n" << text;
    }
    const std::set<std::string> written = quotedValues(text, "name");
    for (const char* wanted : {"Art", "Art Map", "Gold", "Style", "Extruded", "Ball", "Hi H",
                               "Hi i", "Hi !", "Hi Block"})
        EXPECT_TRUE(written.count(wanted)) << wanted;
    for (const char* reference : {"face", "style", "material", "imageFile"})
        for (const std::string& named : quotedValues(text, reference))
            EXPECT_TRUE(named.empty() || written.count(named)) << reference << " " << named;
    EXPECT_EQ(quotedValues(text, "face").size(), 4u);
    for (const char* unwanted : {"Camera 1", "Light 1", "Unused", "\"Other\"", "Bye",
                                 "begin CameraX", "begin LightX", "begin SceneX", "begin Group"})
        EXPECT_EQ(text.find(unwanted), std::string::npos) << unwanted;
}

// Read into an empty document, every member comes out as the file has it: the objects placed
// under the parent given (here the root), and extruded objects, which take a copy of their face
// profile under a new name when copied between scenes, with that name aside.
TEST_F(ObjectFileTest, ImportedMembersEqualTheFileByKeywordText) {
    ball->linkParent(source.getRootNode());
    ASSERT_EQ(exportObjectFile(filePath().c_str(), chosen({extruded, ball, characters[0]})), 0);
    const std::string text = TestFolders::readFile(filePath());
    ObjectPointerList added;
    ASSERT_EQ(importInto(document().getRootNode()->getNameRef(), added), 0);
    EXPECT_TRUE(messages.messages.empty()) << messages.messages[0];

    EXPECT_EQ(objectNames(document()),
              (std::vector<std::string>{"Extruded", "Ball", "Hi H", "Hi i", "Hi !"}));
    ASSERT_EQ(added.count(), 5);
    EXPECT_EQ(added[0], document().findMemberByName("Extruded"));
    for (const char* name : {"Art", "Art Map", "Gold", "Style", "Hi Block"}) {
        SceneMember* copy = document().findMemberByName(name);
        ASSERT_NE(copy, nullptr) << name;
        EXPECT_EQ(keywordText(*copy), blockNamed(text, name)) << name;
    }
    for (const char* name : {"Ball", "Extruded", "Hi H", "Hi !"}) {
        auto* copy = dynamic_cast<Object*>(document().findMemberByName(name));
        ASSERT_NE(copy, nullptr) << name;
        EXPECT_EQ(copy->getParent(), document().getRootNode());
        const std::string written = blockNamed(text, name);
        EXPECT_EQ(withoutLines(keywordText(*copy), {"face", "parent", "childIndex"}),
                  withoutLines(written, {"face", "parent", "childIndex"}));
        if (!dynamic_cast<ObjectX*>(copy)) continue;
        const std::string face = *quotedValues(written, "face").begin();
        Profile* copiedFace = dynamic_cast<ObjectX*>(copy)->getFace();
        ASSERT_NE(copiedFace, nullptr);
        EXPECT_EQ(withoutLines(keywordText(*copiedFace), {"name"}),
                  withoutLines(blockNamed(text, face.c_str()), {"name"}))
            << name;
    }
}

// A file written by hand, as another program might write one, reads like one of ours.
TEST_F(ObjectFileTest, ReadsAFileWrittenByHand) {
    TestFolders::writeFile(filePath("hand.vqo"), R"(# two members, indented by tabs
begin MaterialX
	name "Red"
	begin MaterialChannelColor 0
		color 1 0 0 1
	end MaterialChannelColor
end MaterialX

begin ObjectP
	name "Pebble"
	translate 1 2 3
	primitiveType SPHERE
	primVal1 2
	begin MaterialStack 0
		begin MaterialStackItem
			material "Red"
		end MaterialStackItem
	end MaterialStack
end ObjectP
)");
    ObjectPointerList added;
    ASSERT_EQ(importObjectFile(filePath("hand.vqo").c_str(), document().getRootNode()->getNameRef(),
                               added),
              0);
    EXPECT_TRUE(messages.messages.empty()) << messages.messages[0];
    ASSERT_EQ(added.count(), 1);
    EXPECT_STREQ(added[0]->getName(), "Pebble");
    EXPECT_EQ(worldPosition(*added[0]), (Vector3{1, 2, 3}));
    auto* red = dynamic_cast<MaterialX*>(document().findMemberByName("Red"));
    ASSERT_NE(red, nullptr);
    float rgba[4] = {};
    red->getColor(rgba);
    EXPECT_EQ(rgba[0], 1.0f);
    EXPECT_EQ(rgba[1], 0.0f);
    EXPECT_NE(keywordText(*added[0]).find("material \"Red\""), std::string::npos);
}

// An object whose name line was damaged (a finding of the fuzzer: "colorname" for "name") comes
// in under its class's name, free in the document, hangs under the parent and is found by that
// name like every other new object.
TEST_F(ObjectFileTest, AnObjectThatLostItsNameComesInUnderItsClassName) {
    ObjectP::createCubeObject(&document(), "ObjectP", 1, 1, 1);  // the plain name is taken
    auto* holder = ObjectP::createNullObject(&document(), "Holder", ObjectP::kNull3D);
    TestFolders::writeFile(filePath("nameless.vqo"), R"(begin ObjectP
 colorname "Logo Block"
 primitiveType CUBE
 primVal1 1
end ObjectP
)");
    ObjectPointerList added;
    ASSERT_EQ(importObjectFile(filePath("nameless.vqo").c_str(), holder->getNameRef(), added), 0);
    ASSERT_EQ(added.count(), 1);
    EXPECT_STRNE(added[0]->getName(), "");
    EXPECT_STRNE(added[0]->getName(), "ObjectP");
    EXPECT_EQ(std::string(added[0]->getName()).rfind("ObjectP", 0), 0u);
    EXPECT_EQ(document().findMember(kMemberTypeObject, added[0]->getName()), added[0]);
    EXPECT_EQ(added[0]->getParent(), holder);
}

// A second import renames every clashing member and keeps the references among the new ones;
// the document's own default material serves both.
TEST_F(ObjectFileTest, ImportingTwiceRenamesTheSecondSet) {
    ASSERT_EQ(exportObjectFile(filePath().c_str(), chosen({extruded, characters[2]})), 0);
    ObjectPointerList first, second;
    const NameRef root = document().getRootNode()->getNameRef();
    ASSERT_EQ(importInto(root, first), 0);
    ASSERT_EQ(importInto(root, second), 0);

    ASSERT_EQ(second.count(), 4);
    EXPECT_STREQ(second[0]->getName(), "Extruded.1");
    auto* renamed = dynamic_cast<ObjectX*>(second[0]);
    ASSERT_NE(renamed, nullptr);
    ASSERT_NE(renamed->getStyle(), nullptr);
    EXPECT_STREQ(renamed->getStyle()->getName(), "Style.1");
    EXPECT_NE(document().findMemberByName("Gold.1"), nullptr);
    EXPECT_NE(document().findMemberByName("Art.1"), nullptr);
    EXPECT_EQ(countNamed(document(), kMemberTypeMaterial, "defaultMtl"), 1);

    // Each set of characters shows its own block.
    TextBlock* firstBlock = getObjectTextBlock(first[1]);
    TextBlock* secondBlock = getObjectTextBlock(second[1]);
    ASSERT_NE(firstBlock, nullptr);
    ASSERT_NE(secondBlock, nullptr);
    EXPECT_NE(firstBlock, secondBlock);
    const std::vector<std::string> names = objectNames(document());
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 8u);
}

// Every new object, also one nested in the file, becomes a direct child of the parent and keeps
// its place in the world as the file gives it.
TEST_F(ObjectFileTest, NewObjectsHangDirectlyUnderTheParent) {
    ASSERT_EQ(exportObjectFile(filePath().c_str(), chosen({extruded, ball})), 0);
    auto* holder = ObjectP::createNullObject(&document(), "Holder", ObjectP::kNull3D);
    holder->getTransform().setTranslate({-3, 0, 0});

    ObjectPointerList added;
    ASSERT_EQ(importInto(NameRef(document().getNameTable(), "Holder"), added), 0);
    ASSERT_EQ(added.count(), 2);
    for (Object* object : added)
        EXPECT_EQ(object->getParent(), holder) << object->getName();
    const Vector3 extrudedAt = worldPosition(*added[0]);
    const Vector3 ballAt = worldPosition(*added[1]);
    EXPECT_DOUBLE_EQ(extrudedAt[0], 10);
    EXPECT_DOUBLE_EQ(ballAt[0], 10);
    EXPECT_DOUBLE_EQ(ballAt[1], 5);
}

// An object whose parent stayed out of the file is placed by the file alone, not by a node of the
// document that happens to bear that parent's name.
TEST_F(ObjectFileTest, AParentLeftOutOfTheFileIsNotLookedForInTheDocument) {
    ASSERT_EQ(exportObjectFile(filePath().c_str(), chosen({ball})), 0);
    auto* stranger = ObjectP::createNullObject(&document(), "Extruded", ObjectP::kNull3D);
    stranger->getTransform().setTranslate({0, -100, 0});

    ObjectPointerList added;
    ASSERT_EQ(importInto(document().getRootNode()->getNameRef(), added), 0);
    ASSERT_EQ(added.count(), 1);
    EXPECT_EQ(added[0]->getParent(), document().getRootNode());
    EXPECT_EQ(stranger->countChildren(false), 0);
    EXPECT_DOUBLE_EQ(worldPosition(*added[0])[1], 5);

    // A parent the document does not hold leaves the new objects under the root.
    ObjectPointerList again;
    ASSERT_EQ(importInto(NameRef(document().getNameTable(), "No Such Node"), again), 0);
    ASSERT_EQ(again.count(), 1);
    EXPECT_EQ(again[0]->getParent(), document().getRootNode());
}

// A mesh that carries its own normals keeps them; an extruded object is smoothed with the
// program's default angle, whatever its file said.
TEST_F(ObjectFileTest, OnlyMeshesWithTheirOwnNormalsKeepThem) {
    PackedObjDB mesh;
    mesh.addPackedVertex(0, 0, 0, 0, 0, 0, 0, 1);
    mesh.addPackedVertex(1, 0, 0, 1, 0, 0, 0, 1);
    mesh.addPackedVertex(1, 1, 0, 1, 1, 0, 0, 1);
    const int triangle[3] = {0, 1, 2};
    mesh.addElement(3, triangle, 0, 0, -1);
    mesh.flags |= PackedObjDB::kHasNormals;
    auto* imported = new ObjectP(&source, "Imported Mesh", mesh);
    imported->setHardShadingAngle(12, false);
    extruded->setHardShadingAngle(12, false);
    ASSERT_EQ(exportObjectFile(filePath().c_str(), chosen({imported, extruded})), 0);

    const double programDefault = getDefaultHardShadingAngle();
    setDefaultHardShadingAngle(25);
    ObjectPointerList added;
    const int result = importInto(document().getRootNode()->getNameRef(), added);
    setDefaultHardShadingAngle(programDefault);
    ASSERT_EQ(result, 0);
    ASSERT_EQ(added.count(), 2);
    EXPECT_STREQ(added[0]->getName(), "Extruded");
    EXPECT_EQ(added[0]->getHardShadingAngle(), 25);
    EXPECT_STREQ(added[1]->getName(), "Imported Mesh");
    EXPECT_EQ(added[1]->getHardShadingAngle(), -1.0);
}

// A flag cluster lays its members out again when its shading settles, deleting and remaking
// them: the objects handed back are the document's new objects as they stand at the end, in its
// order, every one of them alive.
TEST_F(ObjectFileTest, AFlagClusterHandsBackTheObjectsThatStay) {
    auto* flag = new FlagCluster(&source, "Banner");
    flag->getFlagUnit().ShowFlagpole = 1;
    flag->getFlagUnit().ShowFlagpoleCap = 1;
    ASSERT_EQ(flag->rebuildGeometry(0), 0);
    ObjectPointerList cluster;
    for (int i = 0; i < source.getMemberCount(kMemberTypeObject); ++i) {
        auto* object = dynamic_cast<Object*>(source.getMember(kMemberTypeObject, i));
        if (std::string(object->getName()).rfind("Banner", 0) == 0) cluster.append(object);
    }
    ASSERT_GE(cluster.count(), 3);
    ASSERT_EQ(exportObjectFile(filePath().c_str(), cluster), 0);

    ObjectP::createCubeObject(&document(), "Before", 1, 1, 1);
    const int before = document().getMemberCount(kMemberTypeObject);
    ObjectPointerList added;
    ASSERT_EQ(importInto(document().getRootNode()->getNameRef(), added), 0);
    const int after = document().getMemberCount(kMemberTypeObject);
    ASSERT_EQ(added.count(), after - before);
    std::set<std::string> names;
    for (int i = 0; i < added.count(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(added[i], document().getMember(kMemberTypeObject, before + i));
        names.insert(added[i]->getName());
    }
    EXPECT_EQ(int(names.size()), cluster.count());
    EXPECT_EQ(names.count("Banner"), 1u);
}

// Names that clash with nothing come through an export and an import as they were, cycle after
// cycle, numbered or not.
TEST_F(ObjectFileTest, NamesThatClashWithNothingStayThroughEveryCycle) {
    for (const char* name : {"Stored Outline.3", "Stored Outline", "Plain Style.12"}) {
        SCOPED_TRACE(name);
        SceneX* from = &source;
        auto* outline = new ProfileI(from, name);
        auto* object = new ObjectX(from, (std::string(name) + " object").c_str());
        object->setFace(outline->getName());
        object->setStyle("Style");
        for (int cycle = 0; cycle < 3; ++cycle) {
            SCOPED_TRACE(cycle);
            ASSERT_EQ(exportObjectFile(filePath().c_str(), chosen({object})), 0);
            manager.setDocument(std::make_unique<SceneX>(), nullptr);
            new MaterialX(&document(), "defaultMtl");
            ObjectPointerList added;
            ASSERT_EQ(importInto(document().getRootNode()->getNameRef(), added), 0);
            ASSERT_EQ(added.count(), 1);
            EXPECT_NE(document().findMember(kMemberTypeProfile, name), nullptr);
            object = dynamic_cast<ObjectX*>(added[0]);
            ASSERT_NE(object, nullptr);
            EXPECT_STREQ(object->getFace()->getName(), name);
        }
        manager.setDocument(std::make_unique<SceneX>(), nullptr);
        new MaterialX(&document(), "defaultMtl");
    }
}

// A picture that is not where the file says is found beside the open project.
TEST_F(ObjectFileTest, MissingPicturesAreLookedForBesideTheProject) {
    ASSERT_EQ(exportObjectFile(filePath().c_str(), chosen({extruded})), 0);
    std::filesystem::remove_all(folders.path("pictures"));
    TestFolders::writeFile(folders.path("project/art.png"), "moved here");
    services.projectPath = folders.path("project/title.vqa");

    ObjectPointerList added;
    ASSERT_EQ(importInto(document().getRootNode()->getNameRef(), added), 0);
    auto* picture = dynamic_cast<ImageFile*>(document().findMemberByName("Art"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(std::string(picture->getPath().c_str()), folders.path("project/art.png"));
    EXPECT_FALSE(picture->isMissing());
}

// A misspelled keyword is told once and passed over; the rest of the file still comes in.
TEST_F(ObjectFileTest, AMisspelledKeywordIsToldAndPassedOver) {
    ASSERT_EQ(exportObjectFile(filePath().c_str(), chosen({ball})), 0);
    std::string text = TestFolders::readFile(filePath());
    const size_t name = text.find("name \"Ball\"");
    ASSERT_NE(name, std::string::npos);
    text.insert(text.find('\n', name) + 1, "  sphereRadiuss 4\n");
    TestFolders::writeFile(filePath(), text);

    ObjectPointerList added;
    ASSERT_EQ(importInto(document().getRootNode()->getNameRef(), added), 0);
    EXPECT_EQ(added.count(), 1);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].find("sphereRadiuss"), std::string::npos)
        << messages.messages[0];
}

// Files that cannot be read whole leave the document exactly as it was.
TEST_F(ObjectFileTest, BadFilesMergeNothing) {
    ASSERT_EQ(exportObjectFile(filePath().c_str(), chosen({extruded, ball, characters[0]})), 0);
    const std::string whole = TestFolders::readFile(filePath());
    const size_t ballBlock = whole.find("name \"Ball\"");
    ASSERT_NE(ballBlock, std::string::npos);
    ObjectP::createSphereObject(&document(), "Existing", 1);
    const std::string before = keywordText(document());

    struct Case {
        const char* what;
        std::string bytes;  // empty: no file at all
        int result;
        bool told;
    };
    const Case cases[] = {
        {"no file", "", -1, false},
        {"cut inside a block", whole.substr(0, ballBlock + 20), -3, true},
        {"cut after a begin line", whole.substr(0, whole.find("begin ObjectX") + 14), -3, true},
        {"cut at the end of a line", whole.substr(0, whole.find('\n', ballBlock) + 1), -3, true},
        {"not keyword text", std::string("\x89PNG\r\n\x1a\n") + std::string(200, '\xff'), -3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.messages.clear();
        const std::string path = filePath("bad.vqo");
        std::filesystem::remove(path);
        if (!c.bytes.empty()) TestFolders::writeFile(path, c.bytes);
        ObjectPointerList added;
        EXPECT_EQ(importObjectFile(path.c_str(), document().getRootNode()->getNameRef(), added),
                  c.result);
        EXPECT_EQ(added.count(), 0);
        EXPECT_EQ(keywordText(document()), before);
        EXPECT_EQ(!messages.messages.empty(), c.told);
        if (c.told) {
            EXPECT_NE(messages.messages.back().find(path), std::string::npos);
        }
    }
    // Without a document there is nothing to merge into.
    ObjectPointerList added;
    services.manager = nullptr;
    EXPECT_EQ(importObjectFile(filePath().c_str(), NameRef(), added), -1);
}

// The file appears whole or not at all: what stood at the destination survives a failure, and
// nothing is left behind beside it.
TEST_F(ObjectFileTest, ExportFailuresKeepTheDestination) {
    EXPECT_EQ(exportObjectFile(folders.path("no such folder/objects.vqo").c_str(), chosen({ball})),
              -1);
    EXPECT_FALSE(std::filesystem::exists(folders.path("no such folder")));

    // A folder in the destination's place cannot be replaced by the file.
    std::filesystem::create_directories(folders.path("taken.vqo/inside"));
    EXPECT_EQ(exportObjectFile(folders.path("taken.vqo").c_str(), chosen({ball})), -1);
    EXPECT_TRUE(std::filesystem::is_directory(folders.path("taken.vqo/inside")));

    if (geteuid() != 0) {  // permissions do not hold the superuser back
        const std::string locked = folders.path("locked");
        TestFolders::writeFile(locked + "/objects.vqo", "kept");
        chmod(locked.c_str(), 0555);
        EXPECT_EQ(exportObjectFile((locked + "/objects.vqo").c_str(), chosen({ball})), -1);
        EXPECT_EQ(TestFolders::readFile(locked + "/objects.vqo"), "kept");
        chmod(locked.c_str(), 0755);
    }
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folders.root()))
        entries += entry.path().filename().string().rfind(".tolbrent", 0) == 0;
    EXPECT_EQ(entries, 0);

    // An empty list writes an empty file.
    EXPECT_EQ(exportObjectFile(filePath("empty.vqo").c_str(), {}), 0);
    EXPECT_TRUE(std::filesystem::exists(filePath("empty.vqo")));
    EXPECT_EQ(std::filesystem::file_size(filePath("empty.vqo")), 0u);
}

}  // namespace object_file_test
