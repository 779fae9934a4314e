// The missing-picture search: where it looks and in which order, the question it asks and its
// Skip and Skip All answers, the folders it learns from pictures located by hand, the image check
// of a scene whose pictures moved, and the repair question of a swatch.

#include "document/missing_pictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/a_path.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "document/project_file.h"
#include "document/project_file_services.h"
#include "document/scene_manager.h"
#include "document/scene_manager_services.h"
#include "document/swatch_library_services.h"
#include "materials/image_file.h"
#include "materials/image_map.h"
#include "objects/cameras/camera.h"
#include "platform/bitmap.h"
#include "core/file_kind.h"
#include "tests/document/dialog_answers.h"
#include "tests/document/document_program.h"
#include "tests/support/test_folders.h"
#include "tests/support/user_messages_recorder.h"

namespace missing_pictures_test {


// The previews the search makes, as the application's picture loader would make them.
class PreviewMaterials : public RenderMaterialServices {
  public:
    bool loadPictureFromImageFile(const char* path, int width, int height,
                                  platform::Bitmap& picture) override {
        requested.push_back(path);
        sizes.push_back({width, height});
        picture = platform::Bitmap(width, height, 24, true);
        return true;
    }
    std::vector<std::string> requested;
    std::vector<std::pair<int, int>> sizes;
};

class PictureServices : public SceneManagerServices, public ProjectFileServices, public SwatchLibraryServices {
  public:
    OrvikSceneManager* sceneManager() override { return manager; }
    std::string currentProjectPath() override { return projectPath; }
    int saveSwatchLibrary(SwatchKind kind) override {
        saved.push_back(kind);
        return 0;
    }
    OrvikSceneManager* manager = nullptr;
    std::string projectPath;
    std::vector<SwatchKind> saved;
};

constexpr const char* kEnvironments = "home/Documents/Tolbrent/Dravolenter 6/Tolbrent Environments";
constexpr const char* kMaps = "home/Documents/Tolbrent/Dravolenter 6/Tolbrent Maps";

class MissingPicturesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        services.manager = &manager;
        services.projectPath = at("work/Show.vqa");
        manager.setDocument(std::make_unique<SceneX>(), nullptr);
    }

    std::string at(const std::string& relative) const { return folders.path(relative); }
    std::string touch(const std::string& relative) const {
        TestFolders::writeFile(at(relative), "picture bytes");
        return at(relative);
    }
    std::string inFolder(const char* folder, const std::string& name) const {
        return std::string(folder) + "/" + name;
    }

    // Answers the next locate dialog with the path, or skips it (none), with the Skip All box
    // as given at the end.
    void answerLocate(std::optional<std::string> path, bool skipAll = false) {
        dialogs.files.push_back({path, skipAll});
    }
    // The locate dialogs asked, with what they showed.
    std::vector<dialoganswers::DialogAnswers::Asked> locates() const {
        std::vector<dialoganswers::DialogAnswers::Asked> open;
        for (const auto& asked : dialogs.asked)
            if (asked.kind == dialoganswers::DialogAnswers::Kind::open) open.push_back(asked);
        return open;
    }

    ImageFile* addImageFile(SceneX& scene, const char* name, const std::string& path) {
        auto* file = new ImageFile(&scene, name);
        file->setPath(path.c_str());
        return file;
    }

    TestFolders folders;
    DocumentProgram program;
    PreviewMaterials previews;
    ScopedService<MaterialServices> installedPreviews{previews};
    dialoganswers::InstalledDialogAnswers dialogs;
    UserMessagesRecorder shown;
    PictureServices services;
    ScopedService<SceneManagerServices> installed{services};
    ScopedService<ProjectFileServices> installedProjectFile{services};
    ScopedService<SwatchLibraryServices> installedSwatchLibrary{services};
    OrvikSceneManager manager;
};

TEST_F(MissingPicturesTest, SearchLooksInTheProjectAndLibraryFoldersInOrder) {
    struct Case {
        const char* label;
        std::vector<std::string> files;    // relative to the test's root
        std::vector<std::string> folders;  // folders standing where a picture might
        const char* name;
        std::string found;  // relative; empty: not found
    };
    const Case cases[] = {
        {"project folder first",
         {"work/wood.png", "work/Tolbrent Files/wood.png", inFolder(kEnvironments, "wood.png")},
         {},
         "wood.png",
         "work/wood.png"},
        {"collected files next",
         {"work/Tolbrent Files/wood.png", inFolder(kEnvironments, "wood.png")},
         {},
         "wood.png",
         "work/Tolbrent Files/wood.png"},
        {"environments before maps",
         {inFolder(kEnvironments, "wood.png"), inFolder(kMaps, "wood.png")},
         {},
         "wood.png",
         inFolder(kEnvironments, "wood.png")},
        {"maps", {inFolder(kMaps, "wood.png")}, {}, "wood.png", inFolder(kMaps, "wood.png")},
        {"targa for a name without extension",
         {inFolder(kMaps, "wood.tga")},
         {},
         "wood",
         inFolder(kMaps, "wood.tga")},
        {"the name itself before its targa",
         {inFolder(kMaps, "wood"), inFolder(kEnvironments, "wood.tga")},
         {},
         "wood",
         inFolder(kMaps, "wood")},
        {"no targa for a name with a '.'",
         {inFolder(kEnvironments, "wood.png.tga")},
         {},
         "wood.png",
         ""},
        {"a folder is no picture",
         {inFolder(kMaps, "wood.png")},
         {"work/wood.png"},
         "wood.png",
         inFolder(kMaps, "wood.png")},
        {"nowhere", {"elsewhere/wood.png"}, {}, "wood.png", ""},
        {"an empty name finds no folder", {}, {"work"}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove_all(at("work"));
        std::filesystem::remove_all(at("home/Documents"));
        for (const std::string& file : c.files)
            touch(file);
        for (const std::string& folder : c.folders)
            std::filesystem::create_directories(at(folder));
        APath path("/untouched");
        std::unique_ptr<platform::Bitmap> picture;
        const int result = findMissingImage(c.name, path, picture, false);
        if (c.found.empty()) {
            EXPECT_EQ(result, -1);
            EXPECT_STREQ(path.c_str(), "/untouched");
            EXPECT_EQ(picture, nullptr);
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(std::string(path.c_str()), at(c.found));
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(previews.requested.back(), at(c.found));
            EXPECT_EQ(previews.sizes.back(), std::make_pair(37, 32));
        }
    }
    EXPECT_TRUE(locates().empty());  // never asked without leave
}

TEST_F(MissingPicturesTest, WithoutAProjectPathOnlyTheLibrariesAreSearched) {
    services.projectPath.clear();
    touch("work/wood.png");
    touch(inFolder(kMaps, "wood.png"));
    APath path;
    std::unique_ptr<platform::Bitmap> picture;
    EXPECT_EQ(findMissingImage("wood.png", path, picture, false), 0);
    EXPECT_EQ(std::string(path.c_str()), at(inFolder(kMaps, "wood.png")));
}

TEST_F(MissingPicturesTest, AskingSkipAndSkipAll) {
    struct Case {
        bool skipAll;
        int expected;
    };
    for (const Case& c : {Case{false, -1}, Case{true, -3}}) {
        dialogs.asked.clear();
        answerLocate(std::nullopt, c.skipAll);
        APath path("/untouched");
        std::unique_ptr<platform::Bitmap> picture;
        EXPECT_EQ(findMissingImage("sky.png", path, picture, true), c.expected);
        EXPECT_STREQ(path.c_str(), "/untouched");
        EXPECT_EQ(picture, nullptr);
        ASSERT_EQ(locates().size(), 1u);
        EXPECT_EQ(locates()[0].text,
                  "A picture is missing from one of your materials or object styles. Please "
                  "locate image: sky.png");
        EXPECT_TRUE(locates()[0].offerSkipAll);
        EXPECT_EQ(locates()[0].kinds,
                  (std::vector<int>{kFileKindImages, kFileKindPng, kFileKindTarga, kFileKindJpeg,
                                    kFileKindJpeg2000, kFileKindBmp, kFileKindTiff}));
    }
    // An empty name is never asked for.
    APath path;
    std::unique_ptr<platform::Bitmap> picture;
    EXPECT_EQ(findMissingImage("", path, picture, true), -1);
}

TEST_F(MissingPicturesTest, APictureLocatedByHandTeachesItsFolder) {
    const std::string located = touch("pics/a.png");
    answerLocate(located);
    APath path;
    std::unique_ptr<platform::Bitmap> picture;
    ASSERT_EQ(findMissingImage("a.png", path, picture, true), 0);
    EXPECT_EQ(std::string(path.c_str()), located);
    EXPECT_NE(picture, nullptr);

    // The folder learnt comes before the project's own.
    touch("pics/b.png");
    touch("work/b.png");
    ASSERT_EQ(findMissingImage("b.png", path, picture, false), 0);
    EXPECT_EQ(std::string(path.c_str()), at("pics/b.png"));

    // A skipped question teaches nothing; forgetting starts the search afresh.
    manager.missingPictures().forgetLocatedFolders();
    ASSERT_EQ(findMissingImage("b.png", path, picture, false), 0);
    EXPECT_EQ(std::string(path.c_str()), at("work/b.png"));
}

// What a search learns is its manager's: another manager, and code without one, start afresh.
TEST_F(MissingPicturesTest, EachManagerLearnsItsOwnFolders) {
    const std::string located = touch("pics/a.png");
    touch("pics/b.png");
    touch("work/b.png");
    answerLocate(located);
    APath path;
    std::unique_ptr<platform::Bitmap> picture;
    ASSERT_EQ(manager.missingPictures().find("a.png", path, picture, true), 0);
    EXPECT_EQ(manager.missingPictures().locatedPictures().size(), 1u);

    OrvikSceneManager other;
    ASSERT_EQ(other.missingPictures().find("b.png", path, picture, false), 0);
    EXPECT_EQ(std::string(path.c_str()), at("work/b.png"));
    EXPECT_TRUE(other.missingPictures().locatedPictures().empty());
    // A check through the other manager's locator does not see the first one's folders either.
    SceneX scene;
    ImageFile* file = addImageFile(scene, "B", "/gone/b.png");
    EXPECT_EQ(other.checkSceneImageFiles(&scene, other.missingPictures().locator(), nullptr, false,
                                         0, false),
              0);
    EXPECT_EQ(std::string(file->getPath().c_str()), at("work/b.png"));

    // The application's manager answers for code that holds none; without one nothing is known.
    ASSERT_EQ(findMissingImage("b.png", path, picture, false), 0);
    EXPECT_EQ(std::string(path.c_str()), at("pics/b.png"));
    services.manager = nullptr;
    ASSERT_EQ(findMissingImage("b.png", path, picture, false), 0);
    EXPECT_EQ(std::string(path.c_str()), at("work/b.png"));
}

TEST_F(MissingPicturesTest, CandidatesMustBeFilesThatOpen) {
    std::filesystem::create_directories(at("folder.png"));
    const std::string file = touch("real.png");
    struct Case {
        std::string candidate;
        bool accepted;
    };
    const Case cases[] = {
        {at("absent.png"), false}, {at("folder.png"), false}, {"", false}, {file, true}};
    for (const Case& c : cases) {
        APath path("/untouched");
        std::unique_ptr<platform::Bitmap> picture;
        EXPECT_EQ(tryImageCandidate(c.candidate.c_str(), path, picture), c.accepted) << c.candidate;
        EXPECT_EQ(std::string(path.c_str()), c.accepted ? c.candidate : "/untouched");
        EXPECT_EQ(picture != nullptr, c.accepted);
    }
}

TEST_F(MissingPicturesTest, AScenesMovedPicturesAreFoundAndTheRestAskedForByName) {
    SceneX& scene = *manager.getDocumentScene();
    ImageFile* sky = addImageFile(scene, "Sky", "/gone/place/Sky.png");
    ImageFile* wood = addImageFile(scene, "Wood", "/gone/place/Wood.png");
    ImageFile* lost = addImageFile(scene, "Lost", "/gone/place/Lost.png");
    ImageFile* internal = addImageFile(scene, "|Internal", "/gone/place/Internal.png");
    touch("work/Tolbrent Files/Sky.png");
    touch(inFolder(kEnvironments, "Wood.png"));
    answerLocate(std::nullopt);  // Lost.png: skipped

    bool missing = false;
    EXPECT_EQ(manager.checkSceneImageFiles(&scene, findMissingImage, &missing, true, 0, false), 0);
    EXPECT_TRUE(missing);
    EXPECT_EQ(std::string(sky->getPath().c_str()), at("work/Tolbrent Files/Sky.png"));
    EXPECT_EQ(std::string(wood->getPath().c_str()), at(inFolder(kEnvironments, "Wood.png")));
    EXPECT_FALSE(sky->isMissing());
    EXPECT_FALSE(wood->isMissing());
    EXPECT_NE(sky->getThumbnail(), nullptr);
    // The one still missing is asked for by its name, then marked.
    ASSERT_EQ(locates().size(), 1u);
    EXPECT_NE(locates()[0].text.find("Please locate image: Lost.png"), std::string::npos);
    EXPECT_TRUE(lost->isMissing());
    EXPECT_STREQ(lost->getPath().c_str(), "/gone/place/Lost.png");
    EXPECT_STREQ(internal->getPath().c_str(), "/gone/place/Internal.png");
    EXPECT_FALSE(internal->isMissing());

    // A check asked and succeeded: the next one may ask, but the marked file is not asked again.
    EXPECT_FALSE(manager.imageCheckQuiet);
    EXPECT_EQ(manager.checkSceneImageFiles(&scene, findMissingImage, &missing, true, 0, false), 0);
    EXPECT_FALSE(missing);
    EXPECT_EQ(locates().size(), 1u);
}

TEST_F(MissingPicturesTest, AProjectMovedWithItsCollectedPicturesFindsThemWithoutAQuestion) {
    services.projectPath.clear();  // the application learns of the project only once it is open
    const std::string picture = touch("before/Tolbrent Files/Sky.png");
    {
        OrvikSceneManager saver;
        auto scene = std::make_unique<SceneX>();
        new CameraX(scene.get(), kMainCameraName);
        saver.setDocument(std::move(scene), nullptr);
        saver.setDefaultBackgroundImage(picture.c_str(), nullptr, false);
        ASSERT_EQ(saver.saveProjectToPath(at("before/Show.vqa").c_str(), true), 0);
        saver.closeDocument(false, false);
    }
    std::filesystem::rename(at("before"), at("after"));

    ASSERT_EQ(manager.openProject(at("after/Show.vqa").c_str(), ProjectOpenOptions{}), 0);
    EXPECT_TRUE(locates().empty());
    EXPECT_TRUE(shown.messages.empty());
    ASSERT_NE(manager.getDefaultBackgroundImagePath(), nullptr);
    EXPECT_EQ(std::string(manager.getDefaultBackgroundImagePath()),
              at("after/Tolbrent Files/Sky.png"));
    EXPECT_FALSE(manager.getDefaultBackgroundImageMap()->getImageFile()->isMissing());
    EXPECT_TRUE(manager.projectBeingRead.isEmpty());
}

TEST_F(MissingPicturesTest, SkipAllEndsTheCheckAndLaterChecksDoNotAsk) {
    SceneX& scene = *manager.getDocumentScene();
    ImageFile* first = addImageFile(scene, "One", "/gone/One.png");
    ImageFile* second = addImageFile(scene, "Two", "/gone/Two.png");
    answerLocate(std::nullopt, true);
    EXPECT_EQ(manager.checkSceneImageFiles(&scene, findMissingImage, nullptr, true, 0, false), -3);
    EXPECT_EQ(locates().size(), 1u);
    EXPECT_TRUE(first->isMissing());
    EXPECT_FALSE(second->isMissing());  // never reached
    EXPECT_TRUE(manager.imageCheckQuiet);

    // Quiet: the second file is marked without a question, even when asking is allowed.
    EXPECT_EQ(manager.checkSceneImageFiles(&scene, findMissingImage, nullptr, true, 0, false), 0);
    EXPECT_EQ(locates().size(), 1u);
    EXPECT_TRUE(second->isMissing());
}

// The alert's second button is Cancel (what Escape presses) and its third Delete: the answer is
// 1 Repair, 2 Delete, 3 Cancel. A program without windows answers the first button.
TEST_F(MissingPicturesTest, RepairQuestionAnswersAndSavesTheLibraries) {
    struct Case {
        const char* what;
        std::optional<int> pressed;  // none: no windows, the dialog's default
        int expected;
        bool located;  // the locate dialog that Repair asks answered with the file
    };
    const Case cases[] = {{"Repair", 1, 1, true},
                          {"Delete", 3, 2, false},
                          {"Cancel", 2, 3, false},
                          {"no windows", std::nullopt, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        manager.missingPictures().forgetLocatedFolders();
        std::filesystem::remove_all(at("found"));
        manager.setDocument(std::make_unique<SceneX>(), nullptr);
        SceneX& scene = *manager.getDocumentScene();
        ImageFile* file = addImageFile(scene, "Rust", "/gone/Rust.png");
        manager.checkSceneImageFiles(&scene, findMissingImage, nullptr, false, 0, false);
        ASSERT_TRUE(file->isMissing());
        ASSERT_TRUE(manager.imageCheckQuiet);
        services.saved.clear();
        dialogs.asked.clear();
        const std::string found = touch("found/Rust.png");

        if (c.pressed) dialogs.buttons.push_back(*c.pressed);
        if (c.located) answerLocate(found);
        EXPECT_EQ(manager.askRepairMissingMaps({file}, "Material"), c.expected);
        ASSERT_FALSE(dialogs.asked.empty());
        EXPECT_EQ(dialogs.asked[0].kind, dialoganswers::DialogAnswers::Kind::question);
        EXPECT_EQ(dialogs.asked[0].text,
                  "\rThis Material is missing one or more texture maps.\r\rDo you want to Repair "
                  "the problem, Delete the swatch, or deal with it later?");
        EXPECT_EQ(dialogs.asked[0].buttons,
                  (std::vector<std::string>{"Repair", "Cancel", "Delete"}));
        EXPECT_EQ(services.saved,
                  (std::vector<SwatchKind>{SwatchKind::material, SwatchKind::objectStyle}));
        // Only Repair looks again (asking although the last check was quiet).
        EXPECT_EQ(locates().size(), c.expected == 1 ? 1u : 0u);
        EXPECT_EQ(file->isMissing(), !c.located);
        EXPECT_EQ(std::string(file->getPath().c_str()), c.located ? found : "/gone/Rust.png");
    }
}

}  // namespace missing_pictures_test
