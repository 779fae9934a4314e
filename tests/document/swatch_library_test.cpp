// The swatch library folders: each kind saved and read back through the real records, the index
// and folder rules, damaged files, the merge of a project's swatches, and saves that cannot write.
#include "core/keyboard_state.h"
#include "document/swatch_library.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/scene_x.h"
#include "core/services.h"
#include "document/default_lights.h"
#include "document/member_copier.h"
#include "document/swatch_file_names.h"
#include "document/swatch_library_services.h"
#include "document/swatch_style.h"
#include "materials/image_map.h"
#include "materials/material_x.h"
#include "objects/cameras/light.h"
#include "objects/extrusion/object_x_style.h"
#include "tests/document/document_program.h"
#include "tests/support/change_notice_recorder.h"
#include "tests/support/test_folders.h"
#include "tests/support/test_pictures.h"
#include "tests/support/user_messages_recorder.h"
#include "toolkit/graphics/vq_picture.h"

namespace swatch_library_test {

// Stands in for the managers' SwatchList (not built yet): an owning list of one kind with the
// bin grid's column count, laid out as the managers lay theirs out.
class StandInSwatchList : public SwatchLibraryList {
  public:
    explicit StandInSwatchList(int columns) : columns_(columns) {}

    int count() const override { return int(swatches.size()); }
    OrvikStyle* at(int index) const override {
        return index >= 0 && index < count() ? swatches[size_t(index)].get() : nullptr;
    }
    void moveToFront(OrvikStyle* swatch) override {
        auto it = std::find_if(swatches.begin(), swatches.end(),
                               [&](auto& s) { return s.get() == swatch; });
        if (it == swatches.end()) return;
        std::unique_ptr<OrvikStyle> front = std::move(*it);
        swatches.erase(it);
        std::erase_if(swatches,
                      [&](auto& s) { return std::strcmp(s->getName(), swatch->getName()) == 0; });
        swatches.insert(swatches.begin(), std::move(front));
        layOut();
    }
    void packBinPositions() override { layOut(); }

    void add(OrvikStyle* swatch) {
        swatches.emplace_back(swatch);
        swatch->setBinPosition(OrvikStyle::kUnplaced, OrvikStyle::kUnplaced);
        layOut();
    }
    OrvikStyle* find(const char* name) const {
        for (auto& s : swatches)
            if (std::strcmp(s->getName(), name) == 0) return s.get();
        return nullptr;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& s : swatches)
            out.emplace_back(s->getName());
        return out;
    }

    std::vector<std::unique_ptr<OrvikStyle>> swatches;

  private:
    // Every swatch not set aside (row -1) takes the next cell in list order.
    void layOut() {
        int cell = 0;
        for (auto& s : swatches) {
            if (s->getBinRow() == -1) continue;
            s->setBinPosition(cell / columns_, cell % columns_);
            ++cell;
        }
    }
    int columns_;
};

// The application's side of the libraries: the four lists, the scene manager, the modifier keys
// and the library saves bound to the real ones.
class LibraryServices : public SceneManagerServices,
                        public SwatchLibraryServices,
                        public KeyboardState {
  public:
    explicit LibraryServices(OrvikSceneManager& manager) : manager_(manager) {
        // Materials and lights lie in bins of five columns, the styles in one column.
        for (SwatchKind kind : {SwatchKind::material, SwatchKind::light})
            lists_.try_emplace(kind, 5);
        for (SwatchKind kind : {SwatchKind::objectStyle, SwatchKind::lightingStyle})
            lists_.try_emplace(kind, 1);
    }

    StandInSwatchList& list(SwatchKind kind) { return lists_.at(kind); }

    OrvikSceneManager* sceneManager() override { return &manager_; }
    SwatchLibraryList* swatchLibraryList(SwatchKind kind) override { return &lists_.at(kind); }
    bool addSwatch(SwatchKind kind, OrvikStyle* swatch, int, int) override {
        lists_.at(kind).add(swatch);
        return true;
    }
    OrvikStyle* findSwatch(SwatchKind kind, const char* name) override {
        return lists_.at(kind).find(name);
    }
    void removeSwatch(SwatchKind kind, OrvikStyle* swatch) override {
        std::erase_if(lists_.at(kind).swatches, [&](auto& s) { return s.get() == swatch; });
    }
    void emptySwatchList(SwatchKind kind) override { lists_.at(kind).swatches.clear(); }
    int saveSwatchLibrary(SwatchKind kind) override {
        return ::saveSwatchLibrary(kind, nullptr, false);
    }
    bool shiftDown() override { return shift || ctrlAndShift; }
    bool controlDown() override { return ctrlAndShift; }

    bool ctrlAndShift = false;
    bool shift = false;

  private:
    OrvikSceneManager& manager_;
    std::map<SwatchKind, StandInSwatchList> lists_;
};

using picturetest::largestChannelDifference;
using picturetest::rampPicture;

class SwatchLibraryTest : public ::testing::Test {
  protected:
    void SetUp() override { freshDocument(); }

    // The lists emptied and a new document with its light bin, as after opening a project.
    void freshDocument() {
        for (SwatchKind kind : kKinds)
            services_.emptySwatchList(kind);
        manager_.setDocument(std::make_unique<SceneX>("Project"),
                             std::make_unique<SceneX>("Light Bin"));
    }
    SceneX& document() { return *manager_.getDocumentScene(); }
    SceneX& lightBin() { return *manager_.getLightBinScene(); }
    StandInSwatchList& list(SwatchKind kind) { return services_.list(kind); }

    std::string folderOf(SwatchKind kind) const {
        return folders_.path("home/Documents/Tolbrent/Dravolenter 6/Tolbrent Swatches/") +
               swatchLibraryKind(kind).subfolder;
    }
    std::string fileOf(SwatchKind kind, const std::string& name) const {
        return folderOf(kind) + "/" + name + swatchLibraryKind(kind).extension;
    }
    std::string indexOf(SwatchKind kind) const {
        return TestFolders::readFile(folderOf(kind) + "/" + swatchLibraryKind(kind).indexName);
    }

    MaterialX& originalMaterial(const char* name, float red) {
        auto* material = new MaterialX(&originals_, name);
        const float color[4] = {red, 0.25f, 0.75f, 1};
        material->setColor(color);
        return *material;
    }
    // A library swatch of a copy of the original material, with a thumbnail of its own.
    OrvikStyle& addMaterialSwatch(MaterialX& original) {
        auto* swatch = new OrvikMaterialStyle(&document(), original, kCopyDuplicate);
        swatch->setThumbnail(rampPicture(50, 50));
        services_.addSwatch(SwatchKind::material, swatch, -2, -2);
        return *swatch;
    }
    std::vector<std::string> names(SwatchKind kind) { return list(kind).names(); }
    // A library swatch of the kind made from a new original (its settings chosen by the variant):
    // a material, an extrusion style or a light.
    OrvikStyle& addSwatchOf(SwatchKind kind, const char* name, int variant,
                            SceneMember** original) {
        OrvikStyle* swatch = nullptr;
        if (kind == SwatchKind::material) {
            MaterialX& material = originalMaterial(name, variant ? 0.1f : 0.9f);
            *original = &material;
            return addMaterialSwatch(material);
        }
        if (kind == SwatchKind::objectStyle) {
            auto* style = new ObjectXStyle(&originals_, name);
            style->setDepth(variant ? 40.0 : 10.0);
            *original = style;
            swatch = new OrvikObjectStyle(&document(), *style, false, kCopyDuplicate);
        } else if (kind == SwatchKind::light) {
            auto* light = new LightX(&originals_, name);
            light->setIntensity(variant ? 0.9 : 0.4);
            *original = light;
            swatch = new OrvikLightStyle(&lightBin(), *light, kCopyDuplicate);
        } else {
            SceneX& rig = *rigs_.emplace_back(std::make_unique<SceneX>(name));
            auto* light = new LightX(&rig, "Lamp");
            light->setIntensity(variant ? 0.9 : 0.4);
            *original = light;
            swatch = new OrvikLightingStyle(&document(), &rig);
            char wanted[Scene::kNameBufferSize];
            std::snprintf(wanted, sizeof wanted, "%s", name);
            swatch->setName(wanted, sizeof wanted);
        }
        services_.addSwatch(kind, swatch, -2, -2);
        return *swatch;
    }
    // The member of the swatch of that name (lighting styles: its first light).
    SceneMember* memberOf(SwatchKind kind, const char* name) {
        if (kind != SwatchKind::lightingStyle)
            return (kind == SwatchKind::light ? lightBin() : document()).findMemberByName(name);
        auto* style = dynamic_cast<OrvikLightingStyle*>(list(kind).find(name));
        SceneX* lights = style ? style->getStyleScene() : nullptr;
        return lights ? lights->getMember(kMemberTypeLight, 0) : nullptr;
    }
    static bool sameSettings(SceneMember& a, SceneMember& b) {
        if (LightX* light = LightX::fromMember(&a)) {
            LightX* other = LightX::fromMember(&b);
            return other && light->isEqual(*other);
        }
        return a.isEqual(b);
    }

    static constexpr SwatchKind kKinds[] = {SwatchKind::material, SwatchKind::objectStyle,
                                            SwatchKind::light, SwatchKind::lightingStyle};

    TestFolders folders_;
    DocumentProgram program_;
    UserMessagesRecorder messages_;
    SceneX originals_{"originals"};
    std::vector<std::unique_ptr<SceneX>> rigs_;  // the lights of lighting styles
    OrvikSceneManager manager_;
    // After the manager: the swatches go before the scenes they name members of.
    LibraryServices services_{manager_};
    ScopedService<SceneManagerServices> installed_{services_};
    ScopedService<SwatchLibraryServices> installedLibraries_{services_};
    ScopedService<KeyboardState> installedKeys_{services_};
};

// ----------------------------------------------------------------------------- saving and loading

TEST_F(SwatchLibraryTest, EveryKindSavesAndReadsBackInIndexOrderWithItsThumbnails) {
    MaterialX& gold = originalMaterial("Gold", 0.9f);
    MaterialX& ruby = originalMaterial("Ruby", 0.6f);
    auto* bevel = new ObjectXStyle(&originals_, "Bevel");
    bevel->setExtrusionStyle(ObjectXStyle::kLathe);
    auto* key = new LightX(&originals_, "Key");
    key->setIntensity(0.4);
    auto* fill = new LightX(&originals_, "Fill");
    fill->setIntensity(0.8);
    SceneX rig("Rig");
    addDefaultLights(&rig, 1);

    // The bins as the user left them: Ruby before Gold.
    addMaterialSwatch(ruby);
    addMaterialSwatch(gold);
    services_.addSwatch(SwatchKind::objectStyle,
                        new OrvikObjectStyle(&document(), *bevel, false, kCopyDuplicate), -2, -2);
    services_.addSwatch(SwatchKind::light, new OrvikLightStyle(&lightBin(), *fill, kCopyDuplicate),
                        -2, -2);
    services_.addSwatch(SwatchKind::light, new OrvikLightStyle(&lightBin(), *key, kCopyDuplicate),
                        -2, -2);
    auto* studio = new OrvikLightingStyle(&document(), &rig);
    char studioName[] = "Studio";
    studio->setName(studioName, sizeof studioName);
    services_.addSwatch(SwatchKind::lightingStyle, studio, -2, -2);
    for (SwatchKind kind : kKinds) {
        const SwatchLibraryKind& info = swatchLibraryKind(kind);
        for (auto& swatch : list(kind).swatches)
            swatch->setThumbnail(rampPicture(info.thumbnailWidth, info.thumbnailHeight));
    }
    std::map<SwatchKind, std::vector<std::string>> saved;
    for (SwatchKind kind : kKinds) {
        saved[kind] = names(kind);
        EXPECT_EQ(saveSwatchLibrary(kind, nullptr, false), 0);
    }
    EXPECT_EQ(indexOf(SwatchKind::material), "Ruby\nGold\n");
    EXPECT_EQ(indexOf(SwatchKind::light), "Fill\nKey\n");
    std::map<SwatchKind, std::vector<std::unique_ptr<vqPicture>>> pictures;
    for (SwatchKind kind : kKinds)
        for (auto& swatch : list(kind).swatches)
            pictures[kind].push_back(std::make_unique<vqPicture>(swatch->thumbnail(),
                                                                 swatch->thumbnail()->getWidth(),
                                                                 swatch->thumbnail()->getHeight()));

    freshDocument();
    manager_.changes().discardPending();
    ChangeNoticeRecorder heard(manager_.changes());
    EXPECT_EQ(loadAllSwatchLibraries(manager_, true), 0);
    EXPECT_TRUE(messages_.messages.empty()) << messages_.messages.front();

    for (SwatchKind kind : kKinds) {
        SCOPED_TRACE(swatchLibraryKind(kind).kindText);
        ASSERT_EQ(names(kind), saved[kind]);
        for (size_t i = 0; i < saved[kind].size(); ++i) {
            OrvikStyle& swatch = *list(kind).swatches[i];
            EXPECT_GE(swatch.getBinRow(), 0);
            vqPicture* thumbnail = swatch.thumbnail();
            ASSERT_NE(thumbnail, nullptr);
            EXPECT_FALSE(swatch.isThumbnailStale());
            const vqPicture& before = *pictures[kind][i];
            ASSERT_EQ(thumbnail->getWidth(), before.getWidth());
            ASSERT_EQ(thumbnail->getHeight(), before.getHeight());
            for (int xy : {0, 20, 49})
                EXPECT_LE(largestChannelDifference(*thumbnail, before, xy, xy), 12) << xy;
        }
    }
    // The members came back into their owner scenes with their settings.
    auto* readGold = dynamic_cast<MaterialX*>(document().findMember(kMemberTypeMaterial, "Gold"));
    ASSERT_NE(readGold, nullptr);
    EXPECT_TRUE(readGold->isEqual(gold));
    EXPECT_FALSE(readGold->isEqual(ruby));
    auto* readBevel =
        dynamic_cast<ObjectXStyle*>(document().findMember(kMemberTypeObjectXStyle, "Bevel"));
    ASSERT_NE(readBevel, nullptr);
    EXPECT_TRUE(readBevel->isEqual(*bevel));
    LightX* readKey = LightX::fromMember(lightBin().findMember(kMemberTypeLight, "Key"));
    ASSERT_NE(readKey, nullptr);
    EXPECT_TRUE(readKey->isEqual(*key));
    EXPECT_FALSE(readKey->isEqual(*fill));
    auto& readStudio = dynamic_cast<OrvikLightingStyle&>(*list(SwatchKind::lightingStyle).at(0));
    ASSERT_NE(readStudio.getStyleScene(), nullptr);
    EXPECT_EQ(readStudio.getStyleScene()->getMemberCount(kMemberTypeLight),
              rig.getMemberCount(kMemberTypeLight));
    // The bins learn it once: the four loads' announcements are one change of the libraries,
    // beside the members the loads brought into the document (the materials and styles).
    manager_.changes().deliver();
    const std::vector<ChangeKind> kinds = heard.kinds();
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), ChangeKind::swatches), 1);
    for (const ChangeNotice& notice : heard.heard) {
        if (notice.kind == ChangeKind::swatches) continue;
        EXPECT_EQ(notice.kind, ChangeKind::memberAdded);
        EXPECT_EQ(notice.scene, &document());
    }
    for (const SceneMember* added : {static_cast<const SceneMember*>(readGold),
                                     static_cast<const SceneMember*>(readBevel)})
        EXPECT_NE(std::find(heard.heard.begin(), heard.heard.end(),
                            ChangeNotice{ChangeKind::memberAdded, added, &document()}),
                  heard.heard.end());
}

// Saving what was loaded gives the same files byte for byte, one per swatch under the name it
// had: the thumbnails keep their stored bytes while the pictures are unchanged, and names come
// back exactly, quotes and letters beyond ASCII included.
TEST_F(SwatchLibraryTest, SavingWhatWasLoadedGivesTheSameFiles) {
    const char* const swatchNames[] = {"Plain", "Say \"Cheese\"", "Caf\u00e9 Noir", "Gold\\Leaf"};
    for (SwatchKind kind : kKinds) {
        const SwatchLibraryKind& info = swatchLibraryKind(kind);
        int variant = 0;
        for (const char* name : swatchNames) {
            // The kinds share the document's names: each its own.
            const std::string named = std::string(name) + " " + info.kindText;
            SceneMember* original = nullptr;
            addSwatchOf(kind, named.c_str(), variant++ % 2, &original)
                .setThumbnail(rampPicture(info.thumbnailWidth, info.thumbnailHeight));
        }
    }
    // Every file of every kind's folder, by name.
    auto filesOfAllKinds = [this] {
        std::map<std::string, std::string> files;
        for (SwatchKind kind : kKinds) {
            if (!std::filesystem::is_directory(folderOf(kind))) continue;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(folderOf(kind)))
                if (entry.is_regular_file())
                    files[entry.path().string()] = TestFolders::readFile(entry.path().string());
        }
        return files;
    };
    std::map<SwatchKind, std::vector<std::string>> saved;
    for (SwatchKind kind : kKinds) {
        saved[kind] = names(kind);
        ASSERT_EQ(saved[kind].size(), std::size(swatchNames));
        ASSERT_EQ(saveSwatchLibrary(kind, nullptr, false), 0);
    }
    const auto first = filesOfAllKinds();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        freshDocument();
        ASSERT_EQ(loadAllSwatchLibraries(manager_, true), 0);
        for (SwatchKind kind : kKinds) {
            EXPECT_EQ(names(kind), saved[kind]);
            ASSERT_EQ(saveSwatchLibrary(kind, nullptr, false), 0);
        }
        EXPECT_TRUE(filesOfAllKinds() == first);
    }
    EXPECT_TRUE(messages_.messages.empty()) << messages_.messages.front();
    // One file for each swatch and one index for each kind.
    EXPECT_EQ(first.size(), std::size(kKinds) * (std::size(swatchNames) + 1));
}

TEST_F(SwatchLibraryTest, OnlyPlacedSwatchesAreWrittenAndTheIndexIsAlwaysWhole) {
    OrvikStyle& gold = addMaterialSwatch(originalMaterial("Gold", 0.9f));
    OrvikStyle& ruby = addMaterialSwatch(originalMaterial("Ruby", 0.6f));
    OrvikStyle& aside = addMaterialSwatch(originalMaterial("Aside", 0.3f));
    aside.setBinPosition(-1, 0);

    ASSERT_EQ(saveSwatchLibrary(SwatchKind::material, &ruby, false), 0);
    EXPECT_EQ(indexOf(SwatchKind::material), "Gold\nRuby\n");
    EXPECT_TRUE(TestFolders::exists(fileOf(SwatchKind::material, "Ruby")));
    EXPECT_FALSE(TestFolders::exists(fileOf(SwatchKind::material, "Gold")));
    EXPECT_FALSE(TestFolders::exists(fileOf(SwatchKind::material, "Aside")));

    // The index alone follows a reorder without touching the files.
    list(SwatchKind::material).moveToFront(&ruby);
    ASSERT_EQ(saveSwatchLibrary(SwatchKind::material, nullptr, true), 0);
    EXPECT_EQ(indexOf(SwatchKind::material), "Ruby\nGold\n");
    EXPECT_FALSE(TestFolders::exists(fileOf(SwatchKind::material, "Gold")));

    // A name that would reach outside the folder is written inside it, under a name of its own.
    static_cast<void>(gold);
    for (const char* name : {"../Escaped", "..", "Sub/Name"}) {
        auto* material = new MaterialX(&document(), name);
        auto* swatch = new OrvikMaterialStyle(&document(), *material, kCopyShare);
        ASSERT_STREQ(swatch->getName(), name);
        services_.addSwatch(SwatchKind::material, swatch, -2, -2);
    }
    ASSERT_EQ(saveSwatchLibrary(SwatchKind::material, nullptr, false), 0);
    EXPECT_FALSE(TestFolders::exists(folderOf(SwatchKind::material) + "/../Escaped.vqm"));
    std::vector<std::string> files;
    for (auto& entry : std::filesystem::directory_iterator(folderOf(SwatchKind::material)))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    ASSERT_EQ(files.size(), 6u) << "five swatches and the index";
    EXPECT_EQ(std::count_if(
                  files.begin(), files.end(),
                  [](const std::string& file) { return file.rfind(".tolbrent-swatch-", 0) == 0; }),
              0)
        << "no scratch file is left behind";
    EXPECT_TRUE(std::binary_search(files.begin(), files.end(), "Gold.vqm"));
    EXPECT_TRUE(std::binary_search(files.begin(), files.end(), "Ruby.vqm"));
}

// Names no file name can hold whole, saved and loaded again: each swatch is kept in a file of its
// own inside its folder, comes back under its whole name with its settings, and a second save
// writes the same files. Plain names keep their own file names, so folders written before load
// as they did.
TEST_F(SwatchLibraryTest, NamesNoFileNameCanHoldComeBackWholeAndOverwriteNothing) {
    // The longest names a member holds, alike up to their last byte, so that what is left of
    // them beside the extension reads the same.
    const std::string longName(SceneMember::kMaxNameLength, 'L');
    const std::string otherLongName = longName.substr(1) + "M";
    // Two-byte letters beyond ASCII, to be cut between characters, never within one.
    std::string accented = "x";
    while (accented.size() + 2 <= size_t(SceneMember::kMaxNameLength))
        accented += "\u00e9";
    struct Case {
        const char* what;
        std::string name;
        bool keepsItsFileName;
    };
    const Case cases[] = {
        {"plain", "Gold", true},
        {"a separator", "Sub/Name", false},
        {"what the separator's stand-in begins with", "Sub_Name", true},
        {"reaching up", "../Escaped", false},
        {"the folder above", "..", false},
        {"a leading dot", ".Hidden", true},
        {"a backslash", "Gold\\Leaf", true},
        {"too long for a file name", longName, false},
        {"as long, another last byte", otherLongName, false},
        {"letters beyond ASCII, too long", accented, false},
        {"letters beyond ASCII", "Caf\u00e9 Noir", true},
    };
    for (SwatchKind kind : kKinds) {
        const SwatchLibraryKind& info = swatchLibraryKind(kind);
        SCOPED_TRACE(info.kindText);
        freshDocument();
        std::vector<Case> table;
        // A lighting style takes no separator into its name (its renaming is tested with it).
        for (const Case& c : cases)
            if (kind != SwatchKind::lightingStyle || c.name.find('/') == std::string::npos)
                table.push_back(c);
        // A plain name of the very form another name's stand-in takes.
        table.push_back({"a stand-in's own form",
                         swatchFileStem("Sub/Name", std::strlen(info.extension)), false});
        std::map<std::string, SceneMember*> originals;
        int variant = 0;
        for (const Case& c : table) {
            SceneMember* original = nullptr;
            addSwatchOf(kind, c.name.c_str(), variant++ % 2, &original)
                .setThumbnail(rampPicture(info.thumbnailWidth, info.thumbnailHeight));
            ASSERT_STREQ(list(kind).swatches.back()->getName(), c.name.c_str()) << c.what;
            originals[c.name] = original;
        }
        const std::vector<std::string> saved = names(kind);
        ASSERT_EQ(saveSwatchLibrary(kind, nullptr, false), 0);

        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(folderOf(kind)))
            files[entry.path().filename().string()] = TestFolders::readFile(entry.path().string());
        EXPECT_EQ(files.size(), table.size() + 1) << "a file for each swatch, and the index";
        for (const auto& entry : std::filesystem::directory_iterator(folderOf(kind) + "/.."))
            EXPECT_TRUE(entry.is_directory()) << entry.path() << " was written outside";
        // Whether the file of the swatch's own name is the swatch's (a lighting style's file
        // names no light after its style).
        for (const Case& c : table) {
            const auto own = files.find(c.name + info.extension);
            EXPECT_EQ(own != files.end() &&
                          (kind == SwatchKind::lightingStyle ||
                           own->second.find("name \"" + c.name + "\"\n") != std::string::npos),
                      c.keepsItsFileName)
                << c.what;
        }

        {
            freshDocument();
            ASSERT_EQ(loadSwatchLibrary(manager_, kind, nullptr, true, false), 0);
            EXPECT_EQ(names(kind), saved);
            for (const Case& c : table) {
                SceneMember* member = memberOf(kind, c.name.c_str());
                ASSERT_NE(member, nullptr) << c.what;
                EXPECT_TRUE(sameSettings(*member, *originals[c.name])) << c.what;
            }
            ASSERT_EQ(saveSwatchLibrary(kind, nullptr, false), 0);
            for (const auto& [file, bytes] : files)
                EXPECT_EQ(TestFolders::readFile(folderOf(kind) + "/" + file), bytes) << file;
        }
        EXPECT_TRUE(messages_.messages.empty()) << messages_.messages.front();
    }
}

// ----------------------------------------------------------------------------- the index

TEST_F(SwatchLibraryTest, IndexNamesComeFirstThenTheFolderFilesItLacks) {
    const std::string longName(300, 'n');
    struct Case {
        const char* what;
        std::optional<std::string> index;  // none: no index file
        std::vector<std::string> files;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"no index, no folder", std::nullopt, {}, {}},
        {"index order, then an unlisted file",
         "Gold\nRuby\n",
         {"Ruby.vqm", "Gold.vqm", "Jade.vqm"},
         {"Gold", "Ruby", "Jade"}},
        {"duplicates and missing files kept as listed",
         "Gold\nGone\nGold\n",
         {"Gold.vqm"},
         {"Gold", "Gone", "Gold"}},
        {"empty lines, carriage returns, text as it stands",
         "\n\r\n Gold \rRuby\r\n\n",
         {},
         {" Gold ", "Ruby"}},
        {"a line over 255 bytes continues as the next",
         longName + "\nGold",
         {},
         {longName.substr(0, 255), longName.substr(255), "Gold"}},
        {"extension exact, a name before it, hidden and index files passed over",
         "",
         {"a.vqm", "Caps.VQM", ".vqm", "abc", ".Hidden.vqm", "Gold.vqs", "_Material Swatches.idx"},
         {"a"}},
    };
    const std::string folder = folderOf(SwatchKind::material);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(folder);
        if (c.index) TestFolders::writeFile(folder + "/_Material Swatches.idx", *c.index);
        for (const std::string& file : c.files)
            TestFolders::writeFile(folder + "/" + file, "");
        std::vector<AString> names{AString("stale")};
        EXPECT_EQ(readSwatchIndex(kSwatchLibraryFolder, "Material Swatches",
                                  "_Material Swatches.idx", ".vqm", names),
                  0);
        std::vector<std::string> got;
        for (const AString& name : names)
            got.emplace_back(name.c_str());
        EXPECT_EQ(got, c.expected);
    }

    // The gradient presets read a folder of the library folder without a subfolder.
    const std::string presets = folders_.path("home/Documents/Tolbrent/Dravolenter 6/Presets");
    TestFolders::writeFile(presets + "/Gradient List.idx", "Sunset\n");
    for (const char* file : {"Dawn.vgr", "Sunset.vgr", "Gold.vqm"})
        TestFolders::writeFile(presets + "/" + file, "");
    std::vector<AString> names;
    readSwatchIndex("Presets", nullptr, "Gradient List.idx", ".vgr", names);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_STREQ(names[0].c_str(), "Sunset");
    EXPECT_STREQ(names[1].c_str(), "Dawn");
}

TEST_F(SwatchLibraryTest, DuplicateAndMissingIndexNamesLoadEachSwatchOnce) {
    addMaterialSwatch(originalMaterial("Gold", 0.9f));
    addMaterialSwatch(originalMaterial("Ruby", 0.6f));
    ASSERT_EQ(saveSwatchLibrary(SwatchKind::material, nullptr, false), 0);
    TestFolders::writeFile(folderOf(SwatchKind::material) + "/_Material Swatches.idx",
                           "Ruby\nGone\nGold\nRuby\n");

    freshDocument();
    int newCount = -1;
    ASSERT_EQ(loadSwatchLibrary(manager_, SwatchKind::material, &newCount, true, false), 0);
    EXPECT_EQ(names(SwatchKind::material), (std::vector<std::string>{"Ruby", "Gold"}));
    EXPECT_EQ(newCount, 0);
    EXPECT_TRUE(messages_.messages.empty()) << "a name without its file is passed over silently";
    EXPECT_EQ(document().getMemberCount(kMemberTypeMaterial), 2);
}

// ----------------------------------------------------------------------------- damaged files

TEST_F(SwatchLibraryTest, ADamagedSwatchFileIsReportedLeftOutAndKept) {
    for (const char* name : {"Gold", "Ruby", "Jade"})
        addMaterialSwatch(originalMaterial(name, 0.5f));
    ASSERT_EQ(saveSwatchLibrary(SwatchKind::material, nullptr, false), 0);
    struct Case {
        const char* what;
        std::string bytes;
        std::string message;  // the start of the message that names the damage
    };
    const Case cases[] = {
        {"no member", "ThumbnailSize 4 4\n", "\rUnable to load Material swatch: Ruby.vqm"},
        {"a command that fails", "begin NoSuchClass\n", ""},
        {"binary junk", std::string("\x01\xff\x00 begin SceneX\n\x7f", 18), ""},
        {"empty", "", "\rUnable to load Material swatch: Ruby.vqm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolders::writeFile(fileOf(SwatchKind::material, "Ruby"), c.bytes);
        freshDocument();
        messages_.messages.clear();
        ASSERT_EQ(loadSwatchLibrary(manager_, SwatchKind::material, nullptr, true, false), 0);
        EXPECT_EQ(names(SwatchKind::material), (std::vector<std::string>{"Gold", "Jade"}));
        ASSERT_FALSE(messages_.messages.empty()) << "the damage is reported";
        if (!c.message.empty()) {
            EXPECT_EQ(messages_.messages.back(), c.message);
        }

        ASSERT_EQ(saveSwatchLibrary(SwatchKind::material, nullptr, false), 0);
        EXPECT_EQ(TestFolders::readFile(fileOf(SwatchKind::material, "Ruby")), c.bytes);
        EXPECT_EQ(indexOf(SwatchKind::material), "Gold\nJade\n");
    }
}

// ----------------------------------------------------------------------------- merging a project

TEST_F(SwatchLibraryTest, AProjectsNewSwatchesAreAddedToTheFolderAndReported) {
    MaterialX& gold = originalMaterial("Gold", 0.9f);
    addMaterialSwatch(gold);
    ASSERT_EQ(saveSwatchLibrary(SwatchKind::material, nullptr, false), 0);

    // A project bringing the library's Gold and a Ruby that no library file holds.
    freshDocument();
    addMaterialSwatch(gold);
    addMaterialSwatch(originalMaterial("Ruby", 0.6f));
    ASSERT_EQ(mergeProjectSwatches(manager_), 0);
    ASSERT_EQ(messages_.messages.size(), 1u);
    EXPECT_EQ(messages_.messages[0],
              "\rNew swatches have been found and added:\r- Materials (1)\r");
    EXPECT_TRUE(TestFolders::exists(fileOf(SwatchKind::material, "Ruby")));
    EXPECT_EQ(names(SwatchKind::material), (std::vector<std::string>{"Gold", "Ruby"}));
    EXPECT_EQ(indexOf(SwatchKind::material), "Gold\nRuby\n");

    // The same project again: everything is in the folder now, nothing to report.
    messages_.messages.clear();
    ASSERT_EQ(mergeProjectSwatches(manager_), 0);
    EXPECT_TRUE(messages_.messages.empty());
    EXPECT_EQ(names(SwatchKind::material), (std::vector<std::string>{"Gold", "Ruby"}));

    // Shift held: the project's swatches stay as they came.
    services_.shift = true;
    std::filesystem::remove(fileOf(SwatchKind::material, "Ruby"));
    ASSERT_EQ(mergeProjectSwatches(manager_), 0);
    EXPECT_FALSE(TestFolders::exists(fileOf(SwatchKind::material, "Ruby")));
}

// A project's swatch that bears a library swatch's name but differs from it steps aside under a
// new name; the library's comes in under its own, and both are written to the folder.
TEST_F(SwatchLibraryTest, AProjectSwatchClashingWithALibraryFileStepsAside) {
    struct Case {
        SwatchKind kind;
        const char* reportLine;
    };
    const Case cases[] = {
        {SwatchKind::material, "- Materials (1)\r"},
        {SwatchKind::objectStyle, "- Object Styles (1)\r"},
        {SwatchKind::light, "- Lighting (1)\r"},
        {SwatchKind::lightingStyle, "- Lighting Styles (1)\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(swatchLibraryKind(c.kind).kindText);
        std::filesystem::remove_all(folderOf(c.kind));
        freshDocument();
        SceneMember* libraryOriginal = nullptr;
        addSwatchOf(c.kind, "Key", 0, &libraryOriginal);
        ASSERT_EQ(saveSwatchLibrary(c.kind, nullptr, false), 0);

        freshDocument();
        SceneMember* projectOriginal = nullptr;
        OrvikStyle& project = addSwatchOf(c.kind, "Key project", 1, &projectOriginal);
        char name[] = "Key";
        ASSERT_TRUE(project.setName(name, sizeof name));
        messages_.messages.clear();
        ASSERT_EQ(mergeProjectSwatches(manager_), 0);
        EXPECT_EQ(names(c.kind), (std::vector<std::string>{"Key", "Key.1"}));
        ASSERT_EQ(messages_.messages.size(), 1u);
        EXPECT_EQ(messages_.messages[0],
                  std::string("\rNew swatches have been found and added:\r") + c.reportLine);

        // Both are in the folder now, each with its own settings.
        freshDocument();
        ASSERT_EQ(loadSwatchLibrary(manager_, c.kind, nullptr, true, false), 0);
        EXPECT_EQ(names(c.kind), (std::vector<std::string>{"Key", "Key.1"}));
        for (auto [read, original] : {std::pair{memberOf(c.kind, "Key"), libraryOriginal},
                                      std::pair{memberOf(c.kind, "Key.1"), projectOriginal}}) {
            ASSERT_NE(read, nullptr);
            EXPECT_TRUE(sameSettings(*read, *original));
            EXPECT_FALSE(sameSettings(
                *read, read == memberOf(c.kind, "Key") ? *projectOriginal : *libraryOriginal));
        }
    }
}

// Loading the material library purges the document's unused members; what a library material
// uses stays with it, so that the next save writes it whole.
TEST_F(SwatchLibraryTest, ALibraryMaterialKeepsItsPictureThroughTheLoad) {
    auto* wood = new MaterialX(&document(), "Wood");
    (new ImageMap(&document(), "WoodMap"))->setImagePath("/pictures/wood.png");
    wood->assignMap(0, "WoodMap");
    new MaterialX(&document(), "Unused");
    services_.addSwatch(SwatchKind::material,
                        new OrvikMaterialStyle(&document(), *wood, kCopyShare), -2, -2);
    ASSERT_EQ(saveSwatchLibrary(SwatchKind::material, nullptr, false), 0);

    freshDocument();
    new MaterialX(&document(), "Unused");
    ASSERT_EQ(loadSwatchLibrary(manager_, SwatchKind::material, nullptr, true, false), 0);
    EXPECT_NE(document().findMember(kMemberTypeMaterial, "Wood"), nullptr);
    auto* map = dynamic_cast<ImageMap*>(document().findMember(kMemberTypeImageMap, "WoodMap"));
    ASSERT_NE(map, nullptr);
    EXPECT_STREQ(map->getImagePath(), "/pictures/wood.png");
    EXPECT_EQ(document().findMember(kMemberTypeMaterial, "Unused"), nullptr) << "the purge ran";

    ASSERT_EQ(saveSwatchLibrary(SwatchKind::material, nullptr, false), 0);
    EXPECT_NE(
        TestFolders::readFile(fileOf(SwatchKind::material, "Wood")).find("/pictures/wood.png"),
        std::string::npos);
}

// Writes that fail: a folder the user may not write (no test for a superuser, who writes
// everywhere) and a disk that fills up (a file size limit in the test).
struct FailingWrite {
    const char* what;
    const char* reason;
    bool (*start)(const std::string& folder);
    void (*end)(const std::string& folder);
};
struct rlimit savedFileSize;
struct sigaction savedFileSizeSignal;
const FailingWrite kFailingWrites[] = {
    {"a folder that cannot be written", "Permission denied",
     +[](const std::string& folder) {
         return TestFolders::permissionsApply() && chmod(folder.c_str(), 0500) == 0;
     },
     +[](const std::string& folder) { chmod(folder.c_str(), 0700); }},
    {"a full disk", "File too large",
     +[](const std::string&) {
         struct sigaction ignore {};
         ignore.sa_handler = SIG_IGN;
         sigaction(SIGXFSZ, &ignore, &savedFileSizeSignal);
         getrlimit(RLIMIT_FSIZE, &savedFileSize);
         struct rlimit small = savedFileSize;
         small.rlim_cur = 1024;
         return setrlimit(RLIMIT_FSIZE, &small) == 0;
     },
     +[](const std::string&) {
         setrlimit(RLIMIT_FSIZE, &savedFileSize);
         sigaction(SIGXFSZ, &savedFileSizeSignal, nullptr);
     }},
};

TEST_F(SwatchLibraryTest, ASaveThatCannotWriteKeepsTheLibraryAndIsReportedOnce) {
    OrvikStyle& gold = addMaterialSwatch(originalMaterial("Gold", 0.9f));
    ASSERT_EQ(saveSwatchLibrary(SwatchKind::material, nullptr, false), 0);
    const std::string folder = folderOf(SwatchKind::material);
    const std::string before = TestFolders::readFile(fileOf(SwatchKind::material, "Gold"));
    const std::string index = indexOf(SwatchKind::material);
    ASSERT_GT(before.size(), 1024u);
    addMaterialSwatch(originalMaterial("Ruby", 0.6f));
    gold.setThumbnail(rampPicture(50, 50));

    for (const FailingWrite& failing : kFailingWrites) {
        SCOPED_TRACE(failing.what);
        messages_.messages.clear();
        if (!failing.start(folder)) {
            failing.end(folder);
            continue;
        }
        const int result = saveSwatchLibrary(SwatchKind::material, nullptr, false);
        failing.end(folder);
        EXPECT_EQ(result, -1);
        ASSERT_EQ(messages_.messages.size(), 1u);
        const std::string& message = messages_.messages[0];
        EXPECT_EQ(
            message.rfind("\rUnable to save the Material swatch library:\r" + folder + "/", 0), 0u)
            << message;
        EXPECT_NE(message.find(failing.reason), std::string::npos) << message;
        EXPECT_EQ(TestFolders::readFile(fileOf(SwatchKind::material, "Gold")), before);
        EXPECT_EQ(indexOf(SwatchKind::material), index);
        std::vector<std::string> files;
        for (auto& entry : std::filesystem::directory_iterator(folder))
            files.push_back(entry.path().filename().string());
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, (std::vector<std::string>{"Gold.vqm", "_Material Swatches.idx"}));
    }
}

TEST_F(SwatchLibraryTest, WithoutListsNothingIsLoadedOrSaved) {
    addMaterialSwatch(originalMaterial("Gold", 0.9f));
    ASSERT_EQ(saveSwatchLibrary(SwatchKind::material, nullptr, false), 0);
    const std::string index = indexOf(SwatchKind::material);
    {
        SwatchLibraryServices none;
        ScopedService<SwatchLibraryServices> noLists(none);
        EXPECT_EQ(saveSwatchLibrary(SwatchKind::material, nullptr, false), 0);
        EXPECT_EQ(loadSwatchLibrary(manager_, SwatchKind::material, nullptr, true, false), 0);
    }
    EXPECT_EQ(indexOf(SwatchKind::material), index) << "the library is not emptied";

    // Ctrl and Shift held while a project opens leave the bins as they are.
    freshDocument();
    services_.ctrlAndShift = true;
    EXPECT_EQ(loadAllSwatchLibraries(manager_, true), 0);
    EXPECT_TRUE(names(SwatchKind::material).empty());
}

TEST_F(SwatchLibraryTest, SwatchFilesAreDeletedRenamedAndFoundByName) {
    OrvikStyle& gold = addMaterialSwatch(originalMaterial("Gold", 0.9f));
    ASSERT_EQ(saveSwatchLibrary(SwatchKind::material, nullptr, false), 0);
    EXPECT_TRUE(swatchFileExists(SwatchKind::material, "Gold"));
    EXPECT_FALSE(swatchFileExists(SwatchKind::objectStyle, "Gold"));
    EXPECT_FALSE(swatchFileExists(SwatchKind::material, "../Material Swatches/Gold"));

    EXPECT_EQ(renameSwatchFile(SwatchKind::material, "Gold", "Amber"), 0);
    EXPECT_FALSE(swatchFileExists(SwatchKind::material, "Gold"));
    EXPECT_TRUE(swatchFileExists(SwatchKind::material, "Amber"));
    EXPECT_EQ(renameSwatchFile(SwatchKind::material, "Amber", "../Amber"), -1);

    // A folder bearing the swatch's file name is never taken for it.
    std::filesystem::create_directories(fileOf(SwatchKind::material, "Gold"));
    EXPECT_EQ(deleteSwatchFile(SwatchKind::material, gold), 0);
    EXPECT_TRUE(std::filesystem::is_directory(fileOf(SwatchKind::material, "Gold")));
    std::filesystem::remove(fileOf(SwatchKind::material, "Gold"));
    EXPECT_EQ(renameSwatchFile(SwatchKind::material, "Amber", "Gold"), 0);
    EXPECT_EQ(deleteSwatchFile(SwatchKind::material, gold), 0);
    EXPECT_FALSE(swatchFileExists(SwatchKind::material, "Gold"));
    EXPECT_EQ(deleteSwatchFile(SwatchKind::material, gold), 0) << "nothing to delete";

    // A swatch kept under a stand-in is found and deleted by its own name, and no file can be
    // renamed to a name its file name could not hold.
    OrvikStyle& separated = addMaterialSwatch(originalMaterial("Sub/Name", 0.2f));
    ASSERT_STREQ(separated.getName(), "Sub/Name");
    ASSERT_EQ(saveSwatchLibrary(SwatchKind::material, nullptr, false), 0);
    EXPECT_TRUE(swatchFileExists(SwatchKind::material, "Sub/Name"));
    EXPECT_FALSE(swatchFileExists(SwatchKind::material, "Sub_Name"));
    EXPECT_EQ(renameSwatchFile(SwatchKind::material, "Gold", "Sub/Gold"), -1);
    EXPECT_EQ(deleteSwatchFile(SwatchKind::material, separated), 0);
    EXPECT_FALSE(swatchFileExists(SwatchKind::material, "Sub/Name"));
}

}  // namespace swatch_library_test
