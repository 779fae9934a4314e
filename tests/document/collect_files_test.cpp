// Collect Files: every outside file the project uses copied into the chosen folder's "Tolbrent
// Files", a copy of the project there that refers to the copies, the open project read again
// from its own file; and the ways the collection stops, each with its message and the open
// project left as it was saved.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/scene_x.h"
#include "document/project_file.h"
#include "materials/image_file.h"
#include "materials/material_channel.h"
#include "materials/material_x.h"
#include "materials/shader_block.h"
#include "materials/shader_image.h"
#include "objects/cameras/camera.h"
#include "objects/primitives/object_p.h"
#include "tests/document/dialog_answers.h"
#include "tests/document/project_test_program.h"

namespace collect_files_test {

using project_test::fileBytes;

class CollectFilesTest : public ::testing::Test, protected project_test::ProjectFixtureBase {
  protected:
    CollectFilesTest() {
        folders.writeFile(pathOf("art/wood.png"), "wood pixels");
        folders.writeFile(pathOf("other/stone.png"), "stone pixels");
        folders.writeFile(pathOf("vars.txt"), "Name,Role\n");
    }

    // A material named `name` whose colour channel shows the picture at the path.
    void addPictureMaterial(SceneX& scene, const char* name, const std::string& picture) {
        auto* material = new MaterialX(&scene, name);
        auto image = std::make_unique<ShaderImage>();
        image->setImagePath(picture.c_str());
        material->colorChannel()->addLayer()->setColorShader(std::move(image));
        material->relinkImages();
    }

    // The project "work/logo.vqa": a cube whose two parts wear the wood and the stone, a third
    // material with an external map on a third part, an unused material with a picture of its
    // own (which the save purges), and the text-variable file.
    void openLogoProject() {
        auto scene = std::make_unique<SceneX>();
        new CameraX(scene.get(), kMainCameraName);
        addPictureMaterial(*scene, "Wood", pathOf("art/wood.png"));
        addPictureMaterial(*scene, "Stone", pathOf("other/stone.png"));
        addPictureMaterial(*scene, "Outside", "|ExtMap");
        addPictureMaterial(*scene, "Unused", pathOf("art/unused.png"));
        ObjectP* cube = ObjectP::createCubeObject(scene.get(), "Cube", 2, 3, 4);
        cube->setPartMaterial(0, "Wood", Object::kFront);
        cube->setPartMaterial(1, "Stone", Object::kFront);
        cube->setPartMaterial(2, "Outside", Object::kFront);
        manager.setDocument(std::move(scene), nullptr);
        manager.textVariableFile = pathOf("vars.txt").c_str();
        std::filesystem::create_directories(pathOf("work"));
        projectFile = ProjectFileChoice::at(pathOf("work/logo.vqa").c_str());
        ASSERT_EQ(manager.saveProjectToPath(projectFile.path.c_str(), false), 0);
    }

    // The path the first image shader of the material's colour channel names.
    std::string shaderPicture(const char* material) {
        auto* found = dynamic_cast<MaterialX*>(manager.getDocumentScene()->findMemberByName(material));
        if (!found) return "(no material)";
        auto* image = dynamic_cast<ShaderImage*>(found->colorChannel()->getLayer(0)->getColorShader());
        return image ? image->getImagePath().c_str() : "(no image shader)";
    }

    // The open project's file, as the shell keeps it.
    ProjectFileChoice projectFile;
    dialoganswers::InstalledDialogAnswers dialogs;
    OrvikSceneManager manager;
};

TEST_F(CollectFilesTest, CopiesEveryUsedFileAndWritesAProjectThatRefersToTheCopies) {
    openLogoProject();
    const std::string folder = pathOf("out/logo Folder");
    dialogs.files.push_back({folder});
    ASSERT_EQ(manager.collectFiles(projectFile), 0);

    // The folder proposed beside the project, named after it.
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text, "Collect Files Into A Folder");
    EXPECT_EQ(dialogs.asked[0].shown, pathOf("work/logo Folder"));

    const std::string files = folder + "/Tolbrent Files/";
    EXPECT_EQ(fileBytes(files + "wood.png"), "wood pixels");
    EXPECT_EQ(fileBytes(files + "stone.png"), "stone pixels");
    EXPECT_EQ(fileBytes(files + "vars.txt"), "Name,Role\n");
    // What nothing uses is purged before the collection, and its picture not copied.
    EXPECT_FALSE(std::filesystem::exists(files + "unused.png"));

    // The collected project names the copies only.
    const std::string copy = fileBytes(folder + "/logo.vqa");
    EXPECT_NE(copy.find(files + "wood.png"), std::string::npos);
    EXPECT_NE(copy.find(files + "stone.png"), std::string::npos);
    EXPECT_NE(copy.find(files + "vars.txt"), std::string::npos);
    EXPECT_EQ(copy.find(pathOf("art/wood.png")), std::string::npos);
    EXPECT_EQ(copy.find(pathOf("other/stone.png")), std::string::npos);

    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown.back(),
              "Files were successfully collected in the folder:\r" + folder +
                  "\r\rThis project has external map references that were not collected.");

    // The open project is the saved one again, with its own paths.
    EXPECT_EQ(shaderPicture("Wood"), pathOf("art/wood.png"));
    EXPECT_STREQ(manager.textVariableFile.c_str(), pathOf("vars.txt").c_str());

    // The collected project opens with every picture it names present.
    OrvikSceneManager reader;
    ASSERT_EQ(reader.openProject((folder + "/logo.vqa").c_str(), ProjectOpenOptions{}), 0);
    SceneX& collected = *reader.getDocumentScene();
    int pictures = 0;
    for (int i = 0; i < collected.getMemberCount(kMemberTypeImageFile); ++i) {
        auto* picture = dynamic_cast<ImageFile*>(collected.getMember(kMemberTypeImageFile, i));
        if (!picture || picture->getPath().c_str()[0] == '|') continue;
        ++pictures;
        EXPECT_TRUE(std::filesystem::exists(picture->getPath().c_str())) << picture->getPath().c_str();
    }
    EXPECT_EQ(pictures, 2);
}

// Two pictures of one name from different folders go to one copy: the later replaces the
// earlier, and both references lead to it.
TEST_F(CollectFilesTest, PicturesOfOneNameShareTheirCopy) {
    folders.writeFile(pathOf("other/wood.png"), "other wood");
    auto scene = std::make_unique<SceneX>();
    new CameraX(scene.get(), kMainCameraName);
    addPictureMaterial(*scene, "Wood", pathOf("art/wood.png"));
    addPictureMaterial(*scene, "Other", pathOf("other/wood.png"));
    ObjectP* cube = ObjectP::createCubeObject(scene.get(), "Cube", 2, 3, 4);
    cube->setPartMaterial(0, "Wood", Object::kFront);
    cube->setPartMaterial(1, "Other", Object::kFront);
    manager.setDocument(std::move(scene), nullptr);
    projectFile = ProjectFileChoice::at(pathOf("two.vqa").c_str());
    ASSERT_EQ(manager.saveProjectToPath(projectFile.path.c_str(), false), 0);

    const std::string folder = pathOf("out");
    dialogs.files.push_back({folder});
    ASSERT_EQ(manager.collectFiles(projectFile), 0);
    EXPECT_EQ(fileBytes(folder + "/Tolbrent Files/wood.png"), "other wood");
    const std::string copy = fileBytes(folder + "/two.vqa");
    EXPECT_EQ(copy.find(pathOf("art/wood.png")), std::string::npos);
    EXPECT_EQ(copy.find(pathOf("other/wood.png")), std::string::npos);
}

// Each way the collection stops: its result, its message, and no collected project.
TEST_F(CollectFilesTest, AStoppedCollectionSaysWhyAndKeepsTheOpenProject) {
    struct Case {
        const char* what;
        bool saved;
        bool folderChosen;
        bool pictureMissing;
        int result;
        const char* message;  // the last message's start; "" none
    };
    const Case cases[] = {
        {"never saved", false, true, false, -1, "You must save your scene before Collecting Files."},
        {"folder cancelled", true, false, false, -1, ""},
        {"picture missing", true, true, true, -1, "Collection failed.\r\rUnable to copy the file: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.shown.clear();
        dialogs.asked.clear();
        dialogs.files.clear();
        openLogoProject();
        if (!c.saved) projectFile = ProjectFileChoice{};
        if (c.pictureMissing) std::filesystem::remove(pathOf("other/stone.png"));
        const std::string folder = pathOf(std::string("out/") + c.what);
        if (c.folderChosen) dialogs.files.push_back({folder});
        else dialogs.files.push_back({std::nullopt});

        EXPECT_EQ(manager.collectFiles(projectFile), c.result);
        // The folder is asked for only once the project was saved (reopened with a picture
        // missing, the project asks where it went: that question is not counted here).
        size_t folderQuestions = 0;
        for (const auto& asked : dialogs.asked)
            folderQuestions += asked.kind == dialoganswers::DialogAnswers::Kind::save;
        EXPECT_EQ(folderQuestions, c.saved ? 1u : 0u);
        if (c.message[0]) {
            ASSERT_FALSE(messages.shown.empty());
            EXPECT_EQ(messages.shown.back().rfind(c.message, 0), 0u) << messages.shown.back();
        } else {
            EXPECT_TRUE(messages.shown.empty());
        }
        EXPECT_FALSE(std::filesystem::exists(folder + "/logo.vqa"));
        EXPECT_EQ(shaderPicture("Wood"), pathOf("art/wood.png"));
        folders.writeFile(pathOf("other/stone.png"), "stone pixels");
    }
}

// A collected project that cannot be written is reported; the copies stay, the collection ends.
TEST_F(CollectFilesTest, AProjectCopyThatCannotBeWrittenIsReported) {
    openLogoProject();
    const std::string folder = pathOf("out");
    std::filesystem::create_directories(folder + "/logo.vqa/in the way");
    dialogs.files.push_back({folder});
    EXPECT_EQ(manager.collectFiles(projectFile), 0);
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown.back(), "Error while saving the scene file.\r\rCollection failed.");
    EXPECT_TRUE(std::filesystem::exists(folder + "/Tolbrent Files/wood.png"));
    EXPECT_EQ(shaderPicture("Wood"), pathOf("art/wood.png"));
}

}  // namespace collect_files_test
