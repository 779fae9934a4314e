// vqFileSpec: its fields and helpers, and its dialogs answered by responders without a display.

#include "toolkit/dialogs/vq_file_dialogs.h"

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/file_kind.h"
#include "platform/ui/test_modal.h"
#include "toolkit_fixture.h"

namespace tktest {
namespace {

namespace T = platform::test;

class FileSpecTest : public ToolkitTest {
  protected:
    // Answers the next chooser with the path (and type entry), keeping what it was asked.
    void answer(std::string path, int filterIndex = -1) {
        T::respond([this, path, filterIndex](const T::ModalRequest& r) {
            ASSERT_NE(r.file, nullptr) << "a file chooser was expected";
            asked.push_back(*r.file);
            r.answer->how = T::ChooserAnswer::How::Path;
            r.answer->path = path;
            r.answer->filterIndex = filterIndex;
        });
    }
    void cancel() {
        T::respond([this](const T::ModalRequest& r) {
            ASSERT_NE(r.file, nullptr) << "a file chooser was expected";
            asked.push_back(*r.file);
            r.answer->how = T::ChooserAnswer::How::Cancel;
        });
    }
    static vqFileSpec filled() { return vqFileSpec("/old/place/old.vqa"); }

    std::vector<platform::FileRequest> asked;
};

TEST_F(FileSpecTest, PathConstructorTakesTheLastComponentAsName) {
    struct Case {
        const char* path;
        const char* name;
    };
    const Case cases[] = {
        {"/home/ann/logo.ai", "logo.ai"},
        {"logo.ai", "logo.ai"},
        {"/home/ann/", ""},
        {"C:\\art\\logo.ai", "C:\\art\\logo.ai"},  // only '/' separates
        {"", ""},
    };
    for (const Case& c : cases) {
        vqFileSpec chosen(c.path);
        EXPECT_STREQ(chosen.getPathBuffer(), c.path);
        EXPECT_STREQ(chosen.getNameBuffer(), c.name) << c.path;
    }
    // Over-long texts are cut to 259 bytes, never inside a character.
    std::string longName = "/" + std::string(257, 'a') + "\xC3\xA9";  // 260 bytes
    vqFileSpec cut(longName.c_str());
    EXPECT_EQ(std::strlen(cut.path), 258u);
    EXPECT_EQ(std::strlen(cut.name), 257u);

    vqFileSpec copy(vqFileSpec("/a/b.txt"));
    EXPECT_STREQ(copy.path, "/a/b.txt");
    EXPECT_STREQ(copy.name, "b.txt");
}

TEST_F(FileSpecTest, HelpersOfTheFields) {
    vqFileSpec chosen("C:\\art\\logo.ai");
    char out[vqFileSpec::kFieldSize];
    EXPECT_EQ(chosen.getPath(out), out);
    EXPECT_STREQ(out, "C:/art/logo.ai");

    EXPECT_FALSE(chosen.clear());
    EXPECT_STREQ(chosen.path, "");
    EXPECT_STREQ(chosen.name, "");

    const std::pair<int, const char*> extensions[] = {{1, ".bmp"},
                                                      {kFileKindIllustrator, ".ai"},
                                                      {kFileKindAllFiles, ".*"},
                                                      {kFileKindPng, "untouched"},
                                                      {kFileKindProjectVqa, "untouched"}};
    for (auto [code, expected] : extensions) {
        char ext[16] = "untouched";
        chosen.getTypeExtension(code, ext);
        EXPECT_STREQ(ext, expected) << code;
    }

    std::string dir = ::testing::TempDir();
    EXPECT_TRUE(vqFileSpec(dir.c_str()).exists());
    EXPECT_FALSE(vqFileSpec((dir + "/no such file here").c_str()).exists());
    EXPECT_FALSE(vqFileSpec().exists());
}

TEST_F(FileSpecTest, FiltersFollowTheTypeCodesInOrder) {
    const int codes[] = {kFileKindIllustrator, kFileKindImages, kFileKindAllFiles};
    answer("/art/a.ai");
    vqFileSpec chosen;
    ASSERT_TRUE(chosen.chooseFileOfTypes(3, codes, "Pick the artwork", "Import Artwork"));
    ASSERT_EQ(asked.size(), 1u);
    const platform::FileRequest& r = asked[0];
    EXPECT_EQ(r.kind, platform::ChooserKind::Open);
    EXPECT_EQ(r.title, "Import Artwork");
    EXPECT_EQ(r.prompt, "Pick the artwork");
    EXPECT_EQ(r.filterIndex, 0);
    ASSERT_EQ(r.filters.size(), 3u);
    EXPECT_EQ(r.filters[0].description, "Illustrator File (.ai)");
    EXPECT_EQ(r.filters[0].patterns, "*.ai");
    EXPECT_EQ(r.filters[1].description, "Image Files");
    EXPECT_EQ(r.filters[1].patterns, fileTypePattern(kFileKindImages));
    EXPECT_EQ(r.filters[2].description, "All Files (*.*)");
    EXPECT_EQ(r.filters[2].patterns, "*.*");
    EXPECT_STREQ(chosen.path, "/art/a.ai");
    EXPECT_STREQ(chosen.name, "a.ai");

    // The simple form has no title; no type codes show nothing.
    answer("/art/b.ai");
    ASSERT_TRUE(chosen.chooseFileOfTypesSimple(1, codes, nullptr));
    EXPECT_EQ(asked.back().title, "");
    EXPECT_EQ(asked.back().prompt, "");
    EXPECT_FALSE(chosen.chooseFileOfTypes(0, codes, nullptr, nullptr));
    EXPECT_EQ(asked.size(), 2u);
}

TEST_F(FileSpecTest, EveryChooserEmptiesPathAndNameWhenCancelled) {
    const int codes[] = {kFileKindProjectVqa};
    bool skipAll = false;
    int type = -1, index = -1;
    using Choose = std::function<bool(vqFileSpec&)>;
    const std::pair<const char*, Choose> choosers[] = {
        {"open", [&](vqFileSpec& s) { return s.chooseFileOfTypes(1, codes, "p", "t"); }},
        {"simple", [&](vqFileSpec& s) { return s.chooseFileOfTypesSimple(1, codes, "p"); }},
        {"relink", [&](vqFileSpec& s) { return s.chooseFileOfTypes2(1, codes, "t", &skipAll); }},
        {"save",
         [&](vqFileSpec& s) { return s.chooseFileToSave(1, codes, "p", "x", &type, &index); }},
        {"folder", [&](vqFileSpec& s) { return s.chooseFolder("t", true); }},
    };
    for (const auto& [what, choose] : choosers) {
        vqFileSpec chosen = filled();
        cancel();
        EXPECT_FALSE(choose(chosen)) << what;
        EXPECT_STREQ(chosen.path, "") << what;
        EXPECT_STREQ(chosen.name, "") << what;
    }
    // The folder chooser started at the path held before.
    EXPECT_EQ(asked.back().kind, platform::ChooserKind::Folder);
    EXPECT_EQ(asked.back().initialFolder, "/old/place/old.vqa");
}

// A proposed name with a folder starts the save dialog in that folder, its name field at the
// last component.
TEST_F(FileSpecTest, SaveDialogStartsInTheFolderOfAProposedPath) {
    const int codes[] = {kFileKindAllFiles};
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"/work/logo Folder", "/work", "logo Folder"},
        {"/logo Folder", "/", "logo Folder"},
        {"logo Folder", "", "logo Folder"},
    };
    for (const auto& [proposed, folder, name] : cases) {
        vqFileSpec chosen;
        int type = 0, index = 0;
        answer("/x/y");
        ASSERT_TRUE(chosen.chooseFileToSave(1, codes, "p", proposed, &type, &index)) << proposed;
        EXPECT_EQ(asked.back().initialFolder, folder) << proposed;
        EXPECT_EQ(asked.back().initialName, name) << proposed;
    }
}

TEST_F(FileSpecTest, ChosenPathTooLongForTheFieldsFailsAsTheDialogWould) {
    const int codes[] = {kFileKindAllFiles};
    vqFileSpec chosen = filled();
    answer("/" + std::string(300, 'x'));
    EXPECT_FALSE(chosen.chooseFileOfTypes(1, codes, nullptr, nullptr));
    EXPECT_STREQ(chosen.path, "");
    EXPECT_STREQ(chosen.name, "");
}

TEST_F(FileSpecTest, SaveDialogTypesExtensionsAndAnswers) {
    const int codes[] = {kFileKindProjectVqp, kFileKindProjectVqa};
    struct Case {
        int startIndex;
        const char* answered;
        int chosenEntry;  // -1: the responder keeps the starting entry
        const char* path;
        int type;
        int index;
    };
    // The default extension is the last type's ("vqa"), whatever entry is selected.
    const Case cases[] = {
        {0, "/p/scene", -1, "/p/scene.vqa", kFileKindProjectVqp, 0},
        {1, "/p/scene", -1, "/p/scene.vqa", kFileKindProjectVqa, 1},
        {0, "/p/scene.vqp", 1, "/p/scene.vqp", kFileKindProjectVqa, 1},
        {7, "/p/scene", -1, "/p/scene.vqa", kFileKindProjectVqp, 0},  // out of range: the first
    };
    for (const Case& c : cases) {
        vqFileSpec chosen;
        int type = -1;
        int index = c.startIndex;
        answer(c.answered, c.chosenEntry);
        ASSERT_TRUE(
            chosen.chooseFileToSave(2, codes, "Save the project", "Untitled.vqa", &type, &index))
            << c.answered;
        EXPECT_EQ(asked.back().kind, platform::ChooserKind::Save);
        EXPECT_EQ(asked.back().filterIndex, c.startIndex < 2 ? c.startIndex : 0);
        EXPECT_EQ(asked.back().initialName, "Untitled.vqa");
        EXPECT_EQ(asked.back().defaultExtension, "vqa");
        EXPECT_TRUE(asked.back().confirmOverwrite);
        EXPECT_STREQ(chosen.path, c.path);
        EXPECT_STREQ(chosen.name, std::filesystem::path(c.path).filename().c_str());
        EXPECT_EQ(type, c.type) << c.answered;
        EXPECT_EQ(index, c.index) << c.answered;
    }

    // Cancelled: the first type and entry are written back.
    vqFileSpec chosen = filled();
    int type = -1, index = 1;
    cancel();
    EXPECT_FALSE(chosen.chooseFileToSave(2, codes, nullptr, nullptr, &type, &index));
    EXPECT_EQ(type, kFileKindProjectVqp);
    EXPECT_EQ(index, 0);
    // Without type codes nothing is shown and nothing written.
    type = index = 5;
    EXPECT_FALSE(chosen.chooseFileToSave(0, codes, nullptr, nullptr, &type, &index));
    EXPECT_EQ(type, 5);
    EXPECT_EQ(index, 5);
}

TEST_F(FileSpecTest, DefaultExtensionOfTypeLists) {
    const int images[] = {kFileKindPng, kFileKindJpeg};
    const int all[] = {kFileKindProjectVqa, kFileKindAllFiles};
    EXPECT_EQ(vqFileSpec::defaultExtensionFor(2, images), "jpeg");
    EXPECT_EQ(vqFileSpec::defaultExtensionFor(1, images), "png");
    EXPECT_EQ(vqFileSpec::defaultExtensionFor(2, all), "*");
    EXPECT_EQ(vqFileSpec::defaultExtensionFor(0, images), "");

    // All files last: a name without extension stays as typed.
    vqFileSpec chosen;
    int type = 0, index = 0;
    answer("/p/notes");
    ASSERT_TRUE(chosen.chooseFileToSave(2, all, nullptr, nullptr, &type, &index));
    EXPECT_STREQ(chosen.path, "/p/notes");
}

TEST_F(FileSpecTest, RelinkDialogSaysSkipAndWritesSkipAllBack) {
    const int codes[] = {kFileKindImages};
    struct Case {
        bool start;
        bool chooses;
        std::optional<bool> boxAtEnd;
        bool expected;
    };
    const Case cases[] = {
        {false, true, true, true},          {true, true, false, false},
        {false, false, true, true},         {true, false, std::nullopt, true},
        {false, true, std::nullopt, false},
    };
    for (const Case& c : cases) {
        vqFileSpec chosen = filled();
        bool skipAll = c.start;
        T::respond([&](const T::ModalRequest& r) {
            ASSERT_NE(r.file, nullptr);
            EXPECT_EQ(r.file->cancelLabel, "Skip");
            EXPECT_EQ(r.file->checkLabel, "Skip All");
            EXPECT_EQ(r.file->checkState, c.start);
            EXPECT_EQ(r.file->title, "Locate file");
            r.answer->how = c.chooses ? T::ChooserAnswer::How::Path : T::ChooserAnswer::How::Cancel;
            r.answer->path = "/found/sky.png";
            r.answer->checkState = c.boxAtEnd;
        });
        EXPECT_EQ(chosen.chooseFileOfTypes2(1, codes, "Locate file", &skipAll), c.chooses);
        EXPECT_EQ(skipAll, c.expected);
        EXPECT_STREQ(chosen.path, c.chooses ? "/found/sky.png" : "");
    }
}

TEST_F(FileSpecTest, FolderChooserGivesPathAndName) {
    vqFileSpec chosen = filled();
    answer("/home/ann/Renders");
    ASSERT_TRUE(chosen.chooseFolder("Output folder", false));
    EXPECT_EQ(asked.back().kind, platform::ChooserKind::Folder);
    EXPECT_EQ(asked.back().title, "Output folder");
    EXPECT_EQ(asked.back().initialFolder, "");
    EXPECT_STREQ(chosen.path, "/home/ann/Renders");
    EXPECT_STREQ(chosen.name, "Renders");
}

}  // namespace
}  // namespace tktest

namespace tktest {
namespace {

using ChooserItem = platform::ChooserItem;

ChooserItem* itemOf(std::vector<ChooserItem>& items, int id) {
    for (ChooserItem& item : items) {
        if (item.id == id) return &item;
    }
    return nullptr;
}

// Answers a model dialog: `act` looks at the request and changes the items as a user would,
// then the path is chosen with the type entry.
void answerModelDialog(
    std::function<void(const platform::FileRequest&, std::vector<ChooserItem>&)> act,
    std::string path, int filterIndex = -1) {
    T::respond([act, path, filterIndex](const T::ModalRequest& r) {
        ASSERT_NE(r.file, nullptr);
        ASSERT_NE(r.answer->items, nullptr);
        act(*r.file, *r.answer->items);
        r.answer->how = T::ChooserAnswer::How::Path;
        r.answer->path = path;
        r.answer->filterIndex = filterIndex;
    });
}

class ModelFileSpecTest : public ToolkitTest {};

TEST_F(ModelFileSpecTest, ImportShowsPercentAndReadsTheTypedScale) {
    struct Case {
        int typeCode;
        int preselected;
        const char* typed;  // null: left as shown
        float scale;
    };
    const Case cases[] = {
        {3, 3, "50", 0.5f},       // Maya/Wavefront
        {9, 0, "250.5", 2.505f},  // all formats
        {42, 0, nullptr, 1.0f},   // unknown: the first entry
        {0, 1, "not a number", 1.0f},
    };
    for (const Case& c : cases) {
        vqFileSpec chosen;
        int typeCode = c.typeCode;
        float scale = 1.0f;
        bool center = false;
        std::string shown;
        answerModelDialog(
            [&](const platform::FileRequest& r, std::vector<ChooserItem>& items) {
                EXPECT_EQ(r.title, "Import file");
                EXPECT_EQ(r.kind, platform::ChooserKind::Open);
                ASSERT_EQ(r.filters.size(), 9u);
                EXPECT_EQ(r.filters[0].description, "All formats");
                EXPECT_EQ(r.filters[8].patterns, "*.dxf");
                EXPECT_EQ(r.filterIndex, c.preselected) << c.typeCode;
                ChooserItem* field = itemOf(items, vqFileSpec::kScaleItem);
                ChooserItem* box = itemOf(items, vqFileSpec::kCenterItem);
                ASSERT_TRUE(field && box);
                shown = field->text;
                EXPECT_EQ(box->label, "Move Objects to Center");
                EXPECT_FALSE(box->checked);
                box->checked = true;
                if (c.typed) field->text = c.typed;
            },
            "/models/ship.obj");
        ASSERT_TRUE(chosen.chooseObjectFileToImport("ignored", &typeCode, &scale, &center));
        EXPECT_EQ(shown, "100.000");
        EXPECT_FLOAT_EQ(scale, c.scale) << (c.typed ? c.typed : "(untouched)");
        EXPECT_TRUE(center);
        EXPECT_EQ(typeCode, c.typeCode) << "the type code is not changed";
        EXPECT_STREQ(chosen.path, "/models/ship.obj");
        EXPECT_STREQ(chosen.name, "ship.obj");
    }

    // Cancelled: cleared, the options untouched.
    vqFileSpec chosen("/old/x.obj");
    int typeCode = 3;
    float scale = 2.0f;
    bool center = true;
    T::respond(T::answerCancel());
    EXPECT_FALSE(chosen.chooseObjectFileToImport(nullptr, &typeCode, &scale, &center));
    EXPECT_STREQ(chosen.path, "");
    EXPECT_EQ(scale, 2.0f);
    EXPECT_TRUE(center);
}

TEST_F(ModelFileSpecTest, ExportPutsTheSelectedFormatsExtensionOnTheName) {
    struct Case {
        const char* typed;
        int entry;  // chosen type entry (formats without "All formats")
        const char* path;
    };
    const Case cases[] = {
        {"/out/ship.txt", 2, "/out/ship.obj"},  // Maya/Wavefront selected
        {"/out/ship", 0, "/out/ship.vqo"},
        {"/out.d/ship.v2.fbx", 7, "/out.d/ship.v2.dxf"},
    };
    for (const Case& c : cases) {
        vqFileSpec chosen;
        int typeCode = 3, scope = 0, quality = 0;
        bool bake = false;
        float scale = 1.0f;
        answerModelDialog([](const platform::FileRequest&, std::vector<ChooserItem>&) {}, c.typed,
                          c.entry);
        ASSERT_TRUE(chosen.chooseObjectFileToExport("Export the scene", &typeCode, &scope, &quality,
                                                    &bake, &scale, false));
        EXPECT_STREQ(chosen.path, c.path) << c.typed;
        EXPECT_STREQ(chosen.name, std::filesystem::path(c.path).filename().c_str());
        EXPECT_EQ(typeCode, 3);
    }
}

TEST_F(ModelFileSpecTest, ExportOptionsFollowTheTypeAndComeBack) {
    vqFileSpec chosen;
    int typeCode = 0, scope = 2, quality = 1;
    bool bake = true;
    float scale = 1.0f;
    std::vector<ChooserItem> shownAtStart;
    answerModelDialog(
        [&](const platform::FileRequest& r, std::vector<ChooserItem>& items) {
            EXPECT_EQ(r.kind, platform::ChooserKind::Save);
            EXPECT_EQ(r.initialName, "Untitled");
            EXPECT_EQ(r.prompt, "Export the scene");
            ASSERT_EQ(r.filters.size(), 8u);
            EXPECT_EQ(r.filters[0].description, "Tolbrent Objects (*.vqo)");
            EXPECT_EQ(r.filterIndex, 0);
            shownAtStart = items;
            // The user picks selected objects, final quality, no baking, 25 percent.
            for (ChooserItem& item : items) {
                if (item.kind == ChooserItem::Kind::Radio) {
                    item.checked = item.id == vqFileSpec::kScopeSelectedItem ||
                                   item.id == vqFileSpec::kQualityFinalItem;
                }
            }
            itemOf(items, vqFileSpec::kBakeItem)->checked = false;
            itemOf(items, vqFileSpec::kScaleItem)->text = "25";
        },
        "/out/ship", 3);  // 3D Studio
    ASSERT_TRUE(chosen.chooseObjectFileToExport("Export the scene", &typeCode, &scope, &quality,
                                                &bake, &scale, true));
    // At the start the options came from the arguments, and the program's own format disabled
    // quality, baking and scale.
    const std::vector<std::tuple<int, const char*, bool, bool>> expected = {
        {vqFileSpec::kScopeAllItem, "All Objects", false, true},
        {vqFileSpec::kScopeSelectedItem, "Selected Objects", false, true},
        {vqFileSpec::kScopeVisibleItem, "Visible Objects", true, true},
        {vqFileSpec::kQualityFinalItem, "Best", false, false},
        {vqFileSpec::kQualityPreviewItem, "Draft", true, false},
        {vqFileSpec::kBakeItem, "Bake Transforms", true, false},
    };
    for (auto [id, label, checked, enabled] : expected) {
        ChooserItem* item = itemOf(shownAtStart, id);
        ASSERT_NE(item, nullptr) << id;
        EXPECT_EQ(item->label, label);
        EXPECT_EQ(item->checked, checked) << id;
        EXPECT_EQ(item->enabled, enabled) << id;
    }
    EXPECT_EQ(itemOf(shownAtStart, vqFileSpec::kScaleItem)->text, "100.000");
    EXPECT_FALSE(itemOf(shownAtStart, vqFileSpec::kScaleItem)->enabled);

    EXPECT_STREQ(chosen.path, "/out/ship.3ds");
    EXPECT_EQ(scope, 1);
    EXPECT_EQ(quality, 0);
    EXPECT_FALSE(bake);
    EXPECT_FLOAT_EQ(scale, 0.25f);
    EXPECT_EQ(typeCode, 0);
}

TEST_F(ModelFileSpecTest, ExportItemsAreEnabledForOtherFormatsAndCancelClears) {
    vqFileSpec chosen("/old/ship.obj");
    int typeCode = 4, scope = 0, quality = 0;  // Autocad: the last entry
    bool bake = false;
    float scale = 1.0f;
    T::respond([](const T::ModalRequest& r) {
        EXPECT_EQ(r.file->filterIndex, 7);
        EXPECT_EQ(itemOf(*r.answer->items, vqFileSpec::kQualityFinalItem)->label, "Final");
        for (const ChooserItem& item : *r.answer->items)
            EXPECT_TRUE(item.enabled) << item.id;
        r.answer->how = T::ChooserAnswer::How::Cancel;
    });
    EXPECT_FALSE(chosen.chooseObjectFileToExport(nullptr, &typeCode, &scope, &quality, &bake,
                                                 &scale, false));
    EXPECT_STREQ(chosen.path, "");
    EXPECT_STREQ(chosen.name, "");
}

}  // namespace
}  // namespace tktest
