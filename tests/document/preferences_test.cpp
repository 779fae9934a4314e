// The in-memory preferences: the recent-project rules, the text favourites, the options whose
// setters also reach program-wide variables and the document, the user-drawn bevel library's file
// and the custom edge library.

#include "document/preferences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/member_types.h"
#include "core/scene_x.h"
#include "core/undo_history.h"
#include "document/project_file_services.h"
#include "document/scene_manager.h"
#include "objects/base/object.h"
#include "profiles/profile_i.h"
#include "render/scene_ray_query.h"
#include "render/scene_renderer.h"
#include "tests/document/document_program.h"
#include "tests/support/change_notice_recorder.h"
#include "tests/support/test_folders.h"
#include "tests/support/user_messages_recorder.h"
#include "text/text_attr.h"

namespace prefs_memory_test {

std::vector<std::string> recentOf(const OrvikPrefs& prefs) {
    std::vector<std::string> list;
    for (int i = 0; i < prefs.getRecentCount(); ++i) list.emplace_back(prefs.getRecentPath(i));
    return list;
}

void fillRecent(OrvikPrefs& prefs, int count) {
    for (int i = 0; i < count; ++i) prefs.addRecentFromPrefs(("/p/" + std::to_string(i)).c_str());
}

TEST(PrefsRecentProjects, FileLinesStopAtTenAndAPushKeepsNine) {
    OrvikPrefs prefs;
    fillRecent(prefs, 11);
    ASSERT_EQ(prefs.getRecentCount(), 10);
    EXPECT_EQ(recentOf(prefs).back(), "/p/9");

    prefs.pushRecent("/p/new");
    const std::vector<std::string> expected = {"/p/new", "/p/0", "/p/1", "/p/2", "/p/3",
                                               "/p/4",   "/p/5", "/p/6", "/p/7"};
    EXPECT_EQ(recentOf(prefs), expected);
}

TEST(PrefsRecentProjects, PushMovesAnEqualEntryAndComparesCase) {
    struct Case {
        const char* name;
        int before;  // entries "/p/0" ... before the push
        const char* pushed;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"the third entry moves to the front", 4, "/p/2", {"/p/2", "/p/0", "/p/1", "/p/3"}},
        {"another case is another path", 3, "/P/1", {"/P/1", "/p/0", "/p/1", "/p/2"}},
        {"an empty list takes the path", 0, "/p/x", {"/p/x"}},
        {"a moved entry of a full list keeps nine",
         10,
         "/p/9",
         {"/p/9", "/p/0", "/p/1", "/p/2", "/p/3", "/p/4", "/p/5", "/p/6", "/p/7"}},
        {"nine entries and a new one give nine",
         9,
         "/p/new",
         {"/p/new", "/p/0", "/p/1", "/p/2", "/p/3", "/p/4", "/p/5", "/p/6", "/p/7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrvikPrefs prefs;
        fillRecent(prefs, c.before);
        prefs.pushRecent(c.pushed);
        EXPECT_EQ(recentOf(prefs), c.after);
    }
}

TEST(PrefsRecentProjects, RemoveTakesOnlyIndexesInRange) {
    OrvikPrefs prefs;
    fillRecent(prefs, 3);
    prefs.removeRecent(-1);
    prefs.removeRecent(3);
    EXPECT_EQ(prefs.getRecentCount(), 3);
    prefs.removeRecent(1);
    EXPECT_EQ(recentOf(prefs), (std::vector<std::string>{"/p/0", "/p/2"}));
    prefs.clearRecent();
    EXPECT_EQ(prefs.getRecentCount(), 0);
}

TextAttr styled(const char* font, double size, const char* name = "") {
    TextAttr attributes;
    attributes.Name = font;
    attributes.Size = size;
    attributes.DisplayName = name;
    attributes.Index = 7;
    return attributes;
}

TEST(PrefsTextFavourites, SettingANameTwiceKeepsOneRecordWithTheSecondStyle) {
    OrvikPrefs prefs;
    EXPECT_EQ(prefs.setTextFavourite("Title", styled("Serif", 40)), 0);
    EXPECT_EQ(prefs.setTextFavourite("Body", styled("Sans", 12)), 1);
    EXPECT_EQ(prefs.setTextFavourite("Title", styled("Mono", 50, "other name")), 0);

    ASSERT_EQ(prefs.getTextFavouriteCount(), 2);
    const TextAttr* title = prefs.getTextFavourite(0);
    EXPECT_STREQ(title->DisplayName.c_str(), "Title");
    EXPECT_STREQ(title->Name.c_str(), "Mono");
    EXPECT_EQ(title->Size, 50);
    EXPECT_EQ(prefs.getTextFavourite(1)->Index, -1);
    EXPECT_EQ(prefs.getTextFavourite(2), nullptr);
    EXPECT_EQ(prefs.getTextFavourite(-1), nullptr);
}

TEST(PrefsTextFavourites, FindMatchesTheStyleWhateverTheName) {
    OrvikPrefs prefs;
    prefs.addTextFavourite(styled("Serif", 40, "Big"));
    prefs.addTextFavourite(styled("Sans", 12, "Small"));
    EXPECT_EQ(prefs.getTextFavourite(0)->Index, -1);

    EXPECT_EQ(prefs.findTextFavourite(styled("Sans", 12, "a name never stored")), 1);
    EXPECT_EQ(prefs.findTextFavourite(styled("Sans", 13, "Small")), -1);
    EXPECT_TRUE(prefs.hasTextFavourite("Small"));
    EXPECT_FALSE(prefs.hasTextFavourite("small"));

    prefs.removeTextFavourite(5);
    prefs.removeTextFavourite(0);
    ASSERT_EQ(prefs.getTextFavouriteCount(), 1);
    EXPECT_STREQ(prefs.getTextFavourite(0)->DisplayName.c_str(), "Small");
    prefs.clearTextFavourites();
    EXPECT_EQ(prefs.getTextFavouriteCount(), 0);
}

// Program-wide values a test leaves as the program starts with them.
class PrefsOptionsTest : public ::testing::Test {
  protected:
    void TearDown() override { setMaxRayDepth(2); }
    DocumentProgram program;
};

TEST_F(PrefsOptionsTest, SettersKeepTheProgramWideCopies) {
    OrvikPrefs prefs;
    EXPECT_TRUE(prefs.realtimeSliders);
    prefs.setMaxBounces(6);
    prefs.setMaxShadowBounces(4);
    prefs.setShaderTextureWidth(128);
    prefs.setShaderTextureHeight(64);
    prefs.setRealtimeSliders(false);
    EXPECT_EQ(getMaxRayDepth(), 6);
    EXPECT_EQ(prefs.getMaxShadowBounces(), 4);
    EXPECT_EQ(prefs.getShaderTextureWidth(), 128);
    EXPECT_FALSE(prefs.realtimeSliders);
    EXPECT_EQ(prefs.getMaxBounces(), 6);
    EXPECT_EQ(prefs.getShaderTextureHeight(), 64);

    prefs.resetOptions();
    EXPECT_EQ(getMaxRayDepth(), 2);
    EXPECT_EQ(prefs.getMaxShadowBounces(), 2);
    EXPECT_EQ(prefs.getShaderTextureWidth(), 256);
    EXPECT_TRUE(prefs.realtimeSliders);
}

// Applying a record: the values given become the preferences, nothing else of the record moves,
// the program-wide variables follow, the renderer and the undo history stay, and whoever listens
// hears the preferences once, with the whole record already in effect.
TEST_F(PrefsOptionsTest, ApplyingARecordSetsExactlyItsValuesAndAnnouncesOnce) {
    struct Case {
        const char* name;
        std::function<void(Preferences&)> change;
    };
    const Case cases[] = {
        {"nothing changed", [](Preferences&) {}},
        {"the bounce limits", [](Preferences& p) { p.maxBounces = 7; p.maxShadowBounces = 0; }},
        {"the hard shading angle", [](Preferences& p) { p.hardShadingAngle = 12.5; }},
        {"the shadow buffer and the ground plane",
         [](Preferences& p) { p.shadowQuality = 2048; p.groundPlane = false; p.groundPlaneLevel = -25; }},
        {"the undo levels", [](Preferences& p) { p.numberUndos = 5; }},
        {"the switches the interface shows",
         [](Preferences& p) { p.showToolTips = false; p.realtimeSliders = false; p.showNativeFonts = false; }},
        {"the recent projects", [](Preferences& p) { p.recentProjects = {AString("/b.vqa"), AString("/a.vqa")}; }},
        {"every value at once",
         [](Preferences& p) {
             p.defaultGroup = 4;
             p.duplicationOffset = {1, 2, 3};
             p.shaderTextureWidth = 64;
             p.saveMode = true;
             p.maxBounces = 9;
             p.hardShadingAngle = 90;
             p.recentProjects = {AString("/c.vqa")};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setMaxRayDepth(2);
        setDefaultHardShadingAngle(40.0);
        OrvikSceneManager manager;
        manager.setDocument(std::make_unique<SceneX>("doc"), nullptr);
        manager.preferences().pushRecent("/kept.vqa");
        Preferences given = manager.preferences();
        c.change(given);
        const ViewRenderParams& params = manager.getRenderer().params;
        const int shadowMapBefore = params.shadowMapSize;
        const int gridBefore = params.showGroundGrid;
        const double gridHeightBefore = params.groundGridHeight;
        const int depthBefore = manager.getDocumentScene()->getUndoHistory()->getDepth();

        ChangeNoticeRecorder heard(manager.changes());
        manager.changes().discardPending();
        std::vector<Preferences> inEffectWhenHeard;
        struct Watcher : ChangeListener {
            OrvikSceneManager& manager;
            std::vector<Preferences>& seen;
            Watcher(OrvikSceneManager& m, std::vector<Preferences>& s) : manager(m), seen(s) {}
            void onChanges(const ChangeSet& changes) override {
                if (changes.has(ChangeKind::preferences)) seen.push_back(manager.preferences());
            }
        } watcher{manager, inEffectWhenHeard};
        ScopedChangeSubscription watching(manager.changes(), watcher);

        manager.applyPreferences(given);
        const auto pending = manager.changes().pending();
        EXPECT_EQ(std::count_if(pending.begin(), pending.end(),
                                [](const ChangeNotice& n) { return n.kind == ChangeKind::preferences; }),
                  1);
        manager.changes().deliver();

        EXPECT_TRUE(static_cast<const Preferences&>(manager.preferences()) == given);
        ASSERT_EQ(inEffectWhenHeard.size(), 1u);
        EXPECT_TRUE(inEffectWhenHeard[0] == given);
        EXPECT_EQ(heard.kinds(), std::vector<ChangeKind>{ChangeKind::preferences});
        EXPECT_EQ(getMaxRayDepth(), given.maxBounces);
        EXPECT_EQ(getDefaultHardShadingAngle(), given.hardShadingAngle);
        EXPECT_EQ(params.shadowMapSize, shadowMapBefore);
        EXPECT_EQ(params.showGroundGrid, gridBefore);
        EXPECT_EQ(params.groundGridHeight, gridHeightBefore);
        EXPECT_EQ(manager.getDocumentScene()->getUndoHistory()->getDepth(), depthBefore);

        // Each manager keeps a record of its own.
        OrvikSceneManager other;
        EXPECT_TRUE(static_cast<const Preferences&>(other.preferences()) == Preferences{});
    }
    setDefaultHardShadingAngle(40.0);
}

// What a new document takes from the preferences is read when it is made: applied preferences
// give it the same render settings as preferences whose values were simply set, with the shadow
// buffer of a new document and the ground grid of the preferences.
TEST_F(PrefsOptionsTest, ANewDocumentTakesItsRenderSettingsAsBefore) {
    struct Case {
        const char* name;
        std::function<void(Preferences&)> change;
    };
    const Case cases[] = {
        {"the defaults", [](Preferences&) {}},
        {"a larger shadow buffer, no ground plane",
         [](Preferences& p) { p.shadowQuality = 2048; p.groundPlane = false; p.groundPlaneLevel = 7; }},
        {"a ground plane below", [](Preferences& p) { p.groundPlaneLevel = -30; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrvikSceneManager applied, set;
        Preferences given;
        c.change(given);
        applied.applyPreferences(given);
        c.change(set.preferences());
        for (OrvikSceneManager* manager : {&applied, &set}) {
            manager->startNewDocument("Untitled");
            manager->applyNewDocumentRenderSettings();
        }
        const ViewRenderParams& a = applied.getRenderer().params;
        const ViewRenderParams& b = set.getRenderer().params;
        EXPECT_EQ(a.shadowMapSize, 512);
        EXPECT_EQ(a.shadowMapSize, b.shadowMapSize);
        EXPECT_EQ(a.showGroundGrid, given.groundPlane ? 1 : 0);
        EXPECT_EQ(a.showGroundGrid, b.showGroundGrid);
        EXPECT_EQ(a.groundGridHeight, double(given.groundPlaneLevel));
        EXPECT_EQ(a.groundGridHeight, b.groundGridHeight);
        EXPECT_EQ(a.castShadows, b.castShadows);
        EXPECT_EQ(a.frameWidth, b.frameWidth);
        EXPECT_EQ(a.renderMethod, b.renderMethod);
        EXPECT_EQ(applied.getRenderer().getAntiAliasPreset(), set.getRenderer().getAntiAliasPreset());
    }
}

TEST_F(PrefsOptionsTest, PreviewScenesAreBuiltOnceOnFirstUse) {
    OrvikPrefs prefs;
    SceneX* balls = prefs.getMaterialPreviewScene();
    SceneX* direction = prefs.getLightPreviewScene();
    SceneX* letter = prefs.getObjectStylePreviewScene();
    ASSERT_TRUE(balls && direction && letter);
    EXPECT_STREQ(balls->getSceneName(), "renderBalls");
    EXPECT_STREQ(direction->getSceneName(), "direction");
    EXPECT_STREQ(letter->getSceneName(), "oStyleScene");
    EXPECT_NE(balls->findMember(kMemberTypeCamera, "dflt_cam"), nullptr);
    EXPECT_EQ(prefs.getMaterialPreviewScene(), balls);
    EXPECT_EQ(prefs.getObjectStylePreviewScene(), letter);
}

// ------------------------------------------------------------------------ user-drawn bevels

class PrefsBevelLibraryTest : public ::testing::Test {
  protected:
    std::string libraryPath() const { return OrvikPrefs::userDrawnBevelsPath(); }

    DocumentProgram program;
    TestFolders folders;
    UserMessagesRecorder messages;
};

std::vector<std::string> profilesOf(const SceneX& scene) {
    std::vector<std::string> names;
    for (int i = 0; i < scene.getMemberCount(kMemberTypeProfile); ++i) {
        auto* profile = dynamic_cast<ProfileI*>(scene.getMember(kMemberTypeProfile, i));
        names.push_back(std::string(profile->getName()) + "|" + profile->getLayer());
    }
    return names;
}

TEST_F(PrefsBevelLibraryTest, ProfilesRoundTripInTheirOrder) {
    OrvikPrefs prefs;
    EXPECT_EQ(libraryPath(), folders.path("home/.local/share/tolbrent/Tolbrent User-Drawn Bevels"));
    for (const char* name : {"Ridge", "Step \"two\"", "Alpha"}) {
        auto* profile = new ProfileI(prefs.getUserDrawnBevelScene(), name);
        profile->setLayer((std::string("layer of ") + name).c_str());
    }
    ASSERT_EQ(prefs.saveUserDrawnBevels(), 0);
    EXPECT_TRUE(messages.messages.empty());

    OrvikPrefs reread;
    ASSERT_EQ(reread.loadUserDrawnBevels(), 0);
    EXPECT_EQ(profilesOf(*reread.getUserDrawnBevelScene()),
              profilesOf(*prefs.getUserDrawnBevelScene()));
    EXPECT_EQ(profilesOf(*reread.getUserDrawnBevelScene()).size(), 3u);
    EXPECT_STREQ(reread.getUserDrawnBevelScene()->getSceneName(), "UserDrawnBevelsStyles");
}

TEST_F(PrefsBevelLibraryTest, AnEmptyLibraryLeavesTheFileAndAMissingFileLeavesAnEmptyLibrary) {
    OrvikPrefs prefs;
    EXPECT_NE(prefs.loadUserDrawnBevels(), 0);
    EXPECT_EQ(profilesOf(*prefs.getUserDrawnBevelScene()).size(), 0u);

    folders.writeFile(libraryPath(), "begin ProfileI\nname \"Kept\"\nend ProfileI\n");
    EXPECT_EQ(prefs.saveUserDrawnBevels(), 0);
    EXPECT_EQ(TestFolders::readFile(libraryPath()),
              "begin ProfileI\nname \"Kept\"\nend ProfileI\n");
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(PrefsBevelLibraryTest, AnUnwritableFolderKeepsTheFileAndSaysSo) {
    OrvikPrefs prefs;
    new ProfileI(prefs.getUserDrawnBevelScene(), "Lost?");
    // A data folder that is a plain file can never be written, whoever runs the test.
    folders.writeFile(folders.path("blocked"), "not a folder");
    folders.redirect("XDG_DATA_HOME", folders.path("blocked"));
    EXPECT_NE(prefs.saveUserDrawnBevels(), 0);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0],
              "\rUnable to open 'Tolbrent User-Drawn Bevels' file for writing.\r\rSettings may "
              "not be saved properly.");
    EXPECT_EQ(TestFolders::readFile(folders.path("blocked")), "not a folder");
}

TEST_F(PrefsBevelLibraryTest, MessagesAreShownAndAFailingCommandStopsTheRead) {
    // An unknown class is passed over with a message; "load" always fails in a profile block.
    folders.writeFile(libraryPath(),
                      "begin ProfileI\nname \"First\"\nend ProfileI\n"
                      "begin NoSuchClass\nend NoSuchClass\n"
                      "begin ProfileI\nname \"Second\"\nend ProfileI\n"
                      "begin ProfileI\nname \"Broken\"\nload \"x.ai\"\nend ProfileI\n"
                      "begin ProfileI\nname \"Never\"\nend ProfileI\n");
    OrvikPrefs prefs;
    EXPECT_NE(prefs.loadUserDrawnBevels(), 0);
    EXPECT_GE(messages.messages.size(), 1u);
    std::vector<std::string> names = profilesOf(*prefs.getUserDrawnBevelScene());
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[0], "First|");
    EXPECT_EQ(names[1], "Second|");
    EXPECT_EQ(std::count(names.begin(), names.end(), "Never|"), 0);
}

// ------------------------------------------------------------------------------ custom edges

// The artwork reader's part: one profile per file, named after the file, from the layer the
// file's first line names; files whose first line is not "layer <name>" are no artwork.
class ArtworkFromFirstLine : public SceneManagerServices, public ProjectFileServices {
  public:
    std::vector<ProfileI*> importArtworkProfiles(const char* path, SceneX& scene) override {
        const std::string text = TestFolders::readFile(path);
        if (text.rfind("layer ", 0) != 0) return {};
        auto* profile = new ProfileI(&scene, std::filesystem::path(path).filename().c_str());
        profile->setFilename(path);
        profile->setLayer(text.substr(6, text.find('\n') - 6).c_str());
        return {profile};
    }
};

TEST_F(PrefsBevelLibraryTest, CustomEdgesComeFromTheProgramDataFolderAndAreFoundByLabel) {
    ArtworkFromFirstLine artwork;
    ScopedService<SceneManagerServices> installed(artwork);
    ScopedService<ProjectFileServices> installedProjectFile(artwork);
    const std::string folder = folders.path("resources/Custom Edges/");
    folders.writeFile(folder + "Scallop.ai", "layer Edge 1\n");
    folders.writeFile(folder + "Notch.eps", "layer Notch Path\n");
    folders.writeFile(folder + "readme.txt", "no artwork\n");
    std::filesystem::create_directories(folder + "a folder");

    OrvikPrefs prefs;
    EXPECT_EQ(prefs.getCustomEdgeScene(), nullptr);
    EXPECT_EQ(prefs.findCustomEdge("Scallop.ai:Edge 1"), nullptr);
    ASSERT_TRUE(prefs.loadCustomEdges());
    SceneX* edges = prefs.getCustomEdgeScene();
    ASSERT_NE(edges, nullptr);
    EXPECT_STREQ(edges->getSceneName(), "UserEdgeStyles");
    EXPECT_EQ(edges->getMemberCount(kMemberTypeProfile), 2);

    const ProfileI* scallop = prefs.findCustomEdge("Scallop.ai:Edge 1");
    ASSERT_NE(scallop, nullptr);
    EXPECT_STREQ(scallop->getName(), "Scallop.ai");
    EXPECT_NE(prefs.findCustomEdge("Notch.eps:Notch Path"), nullptr);
    EXPECT_EQ(prefs.findCustomEdge("Notch.eps:notch path"), nullptr);
    EXPECT_EQ(prefs.findCustomEdge("Notch:Notch Path"), nullptr);

    // Loading again starts from an empty library rather than adding the files twice.
    ASSERT_TRUE(prefs.loadCustomEdges());
    EXPECT_EQ(prefs.getCustomEdgeScene()->getMemberCount(kMemberTypeProfile), 2);
}

}  // namespace prefs_memory_test
