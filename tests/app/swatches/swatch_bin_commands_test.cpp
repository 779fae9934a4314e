// The swatch bins' menu commands on the real libraries and their swatch folders: what each
// command leaves in the list (order, marks, cells) and on disk (swatch files and the index), for
// each kind that offers it; the deletion question and its answers; Clear Bin with and without
// Alt; swatches dropped on the bin moving the selection to its end; the lighting-style bin saving
// the document's lights twice; the object-style bin saving the primary selection's style; the
// light bin applying its swatch to the Light Editor's light.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/command_lists/command_lists.h"
#include "app/commands/command_registry.h"
#include "app/commands/keymap.h"
#include "app/commands/ui_context.h"
#include "app/swatches/orvik_light_style_panel.h"
#include "app/swatches/orvik_lighting_style_panel.h"
#include "app/swatches/orvik_material_style_panel.h"
#include "app/swatches/orvik_object_style_panel.h"
#include "app/swatches/orvik_pane.h"
#include "core/keyboard_state.h"
#include "platform/ui/dialog.h"
#include "platform/ui/key.h"
#include "tests/app/swatches/swatch_panel_fixture.h"

namespace swatch_bin_commands_test {

using swatchpanels::indexLines;
using swatchpanels::SwatchDocument;
using swatchpanels::swatchFiles;

// The modifier keys a test holds while it chooses a command.
class HeldKeysState : public KeyboardState {
  public:
    bool shiftDown() override { return shift; }
    bool controlDown() override { return control; }
    bool altDown() override { return alt; }
    bool shift = false, control = false, alt = false;
};

// One bin of each kind, with what its menu offers.
struct BinKind {
    const char* name;
    SwatchKind kind;
    int duplicate, deleteSelected, clearBin;
};
const BinKind kBinKinds[] = {
    {"material", SwatchKind::material, OrvikMaterialStylePanel::kDuplicate,
     OrvikMaterialStylePanel::kDeleteSelected, OrvikMaterialStylePanel::kClearBin},
    {"object style", SwatchKind::objectStyle, OrvikObjectStylePanel::kDuplicate,
     OrvikObjectStylePanel::kDeleteSelected, OrvikObjectStylePanel::kClearBin},
    {"light", SwatchKind::light, OrvikLightStylePanel::kDuplicate,
     OrvikLightStylePanel::kDeleteSelected, OrvikLightStylePanel::kClearBin},
    {"lighting style", SwatchKind::lightingStyle, OrvikLightingStylePanel::kDuplicate,
     OrvikLightingStylePanel::kDeleteSelected, OrvikLightingStylePanel::kClearBin},
};

class SwatchBinCommandsTest : public swatchpanels::SwatchPanelTest {
  protected:
    void releaseWindows() override { bin.reset(); }

    // The kind's bin in the parent, laid out, with three swatches "<kind> A" to "C", saved.
    OrvikSwatchBinPanel& binOf(SwatchKind kind) {
        const vqRect rect(0, 0, 316, 415);
        SwatchDocument& d = *document;
        switch (kind) {
            case SwatchKind::material:
                bin = std::make_unique<OrvikMaterialStylePanel>(rect, parent, d.materials, d.peers);
                break;
            case SwatchKind::objectStyle:
                bin = std::make_unique<OrvikObjectStylePanel>(rect, parent, d.styles, d.peers,
                                                              nullptr);
                break;
            case SwatchKind::light:
                bin = std::make_unique<OrvikLightStylePanel>(rect, parent, d.lights, d.peers);
                break;
            case SwatchKind::lightingStyle:
                bin = std::make_unique<OrvikLightingStylePanel>(rect, parent, d.lightingStyles,
                                                                d.peers);
                break;
        }
        for (const char* letter : {"A", "B", "C"})
            add(kind, letter);
        saveSwatchLibrary(kind, nullptr, false);
        bin->show();
        bin->setRect(rect);
        return *bin;
    }
    OrvikStyle* add(SwatchKind kind, const char* letter) {
        const std::string name = std::string("Swatch ") + letter;
        SwatchDocument& d = *document;
        switch (kind) {
            case SwatchKind::material:
                return d.material(name.c_str());
            case SwatchKind::objectStyle:
                return d.objectStyle(name.c_str());
            case SwatchKind::light:
                return d.light(name.c_str());
            case SwatchKind::lightingStyle:
                return d.lightingStyle(name.c_str());
        }
        return nullptr;
    }
    SwatchList& list() { return bin->library().swatches(); }
    std::vector<std::string> names() { return SwatchDocument::names(list()); }
    std::vector<int> marks() {
        std::vector<int> out;
        for (int i = 0; i < list().count(); ++i)
            out.push_back(list().at(i)->getMark());
        return out;
    }
    // The list's names sorted, as the folder lists its files.
    std::vector<std::string> sortedNames() {
        std::vector<std::string> out = names();
        std::sort(out.begin(), out.end());
        return out;
    }

    std::unique_ptr<OrvikSwatchBinPanel> bin;
    HeldKeysState keys;
    ScopedService<KeyboardState> installedKeys{keys};
};

TEST_F(SwatchBinCommandsTest, DuplicateAddsACopyOfEachSelectedSwatchAtTheEndEachInItsOwnFile) {
    for (const BinKind& k : kBinKinds) {
        SCOPED_TRACE(k.name);
        OrvikSwatchBinPanel& panel = binOf(k.kind);
        list().selectSwatch(list().at(0), false);
        list().selectSwatch(list().at(2), true);
        panel.onMenuCommand(k.duplicate);

        const std::vector<std::string> listed = names();
        ASSERT_EQ(listed.size(), 5u);
        EXPECT_EQ(std::vector<std::string>(listed.begin(), listed.begin() + 3),
                  (std::vector<std::string>{"Swatch A", "Swatch B", "Swatch C"}));
        // Each copy is named after its original and made unique.
        EXPECT_EQ(listed[3].rfind("Swatch A", 0), 0u) << listed[3];
        EXPECT_EQ(listed[4].rfind("Swatch C", 0), 0u) << listed[4];
        EXPECT_NE(listed[3], "Swatch A");
        EXPECT_NE(listed[4], "Swatch C");
        // The originals stay selected, the copies are not.
        EXPECT_EQ(marks(), (std::vector<int>{1, 0, 2, 0, 0}));
        EXPECT_EQ(list().markedCount(), 2);
        EXPECT_EQ(swatchFiles(k.kind), sortedNames());
        EXPECT_EQ(indexLines(k.kind), listed);
        EXPECT_EQ(panel.rowCount(), 5) << "the bin shows the copies";

        // With nothing selected nothing is added.
        list().selectSwatch(nullptr, false);
        panel.onMenuCommand(k.duplicate);
        EXPECT_EQ(list().count(), 5);
        bin.reset();
        document.emplace();
    }
}

TEST_F(SwatchBinCommandsTest, DeleteSelectedAsksOnceAndOnYesRemovesOnlyTheSelectedAndTheirFiles) {
    struct Answer {
        const char* name;
        int button;
        std::vector<std::string> left;
    };
    const Answer kAnswers[] = {{"no", 2, {"Swatch A", "Swatch B", "Swatch C"}},
                               {"yes", 1, {"Swatch B"}}};
    for (const BinKind& k : kBinKinds) {
        for (const Answer& a : kAnswers) {
            SCOPED_TRACE(std::string(k.name) + ", " + a.name);
            OrvikSwatchBinPanel& panel = binOf(k.kind);
            answers.asked.clear();
            answers.answer = a.button;
            // Nothing selected: nothing asked, nothing deleted.
            panel.onMenuCommand(k.deleteSelected);
            EXPECT_TRUE(answers.asked.empty());

            list().selectSwatch(list().at(0), false);
            list().selectSwatch(list().at(2), true);
            panel.onMenuCommand(k.deleteSelected);
            ASSERT_EQ(answers.asked.size(), 1u);
            EXPECT_EQ(answers.asked[0], OrvikSwatchBinPanel::kDeleteQuestion);
            EXPECT_EQ(names(), a.left);
            EXPECT_EQ(swatchFiles(k.kind), a.left);
            EXPECT_EQ(indexLines(k.kind), a.left);
            EXPECT_EQ(panel.rowCount(), int(a.left.size()));
            bin.reset();
            document.emplace();
        }
    }
}

// The keys through the program's keymap for a swatch bin, in the panel's context.
TEST_F(SwatchBinCommandsTest, TheDeleteKeysAndButtonSendTheDeleteCommand) {
    OrvikSwatchBinPanel& panel = binOf(SwatchKind::lightingStyle);
    CommandRegistry commands;
    addProgramCommands(commands);
    Keymap keys;
    keys.add(programKeyBindings());
    UiContext context;
    context.commands = &commands;
    context.keys = &keys;
    panel.setCommandContext(&context);
    answers.answer = 1;
    for (int key : {platform::Key::Back, platform::Key::Delete}) {
        list().selectSwatch(list().at(0), false);
        const int before = list().count();
        vqEvent event;
        event.type = kEventKeyDown;
        event.data = vqKeyData{key == platform::Key::Back ? 8 : 1046};
        panel.onKeyDown(event);
        EXPECT_EQ(list().count(), before - 1) << key;
    }
    list().selectSwatch(list().at(0), false);
    mouse(*panel.deleteButton(), platform::test::MouseAction::LeftClick, {7, 7});
    EXPECT_EQ(list().count(), 0);
    EXPECT_TRUE(swatchFiles(SwatchKind::lightingStyle).empty());
    panel.setCommandContext(nullptr);
}

TEST_F(SwatchBinCommandsTest, ClearBinEmptiesItsOwnLibraryAndWithAltEveryLibrary) {
    for (bool alt : {false, true}) {
        SCOPED_TRACE(alt ? "with Alt" : "without Alt");
        OrvikSwatchBinPanel& panel = binOf(SwatchKind::material);
        for (SwatchKind other :
             {SwatchKind::objectStyle, SwatchKind::light, SwatchKind::lightingStyle}) {
            add(other, "X");
            saveSwatchLibrary(other, nullptr, false);
        }
        // "No" keeps everything.
        answers.answer = 2;
        keys.alt = alt;
        panel.onMenuCommand(OrvikMaterialStylePanel::kClearBin);
        EXPECT_EQ(list().count(), 3);

        answers.answer = 1;
        panel.onMenuCommand(OrvikMaterialStylePanel::kClearBin);
        keys.alt = false;
        EXPECT_EQ(list().count(), 0);
        EXPECT_TRUE(swatchFiles(SwatchKind::material).empty());
        EXPECT_EQ(panel.rowCount(), 0);
        for (SwatchKind other :
             {SwatchKind::objectStyle, SwatchKind::light, SwatchKind::lightingStyle}) {
            SCOPED_TRACE(int(other));
            const SwatchList& others = document->peers.swatchManager(other)->swatches();
            EXPECT_EQ(others.count(), alt ? 0 : 1);
            EXPECT_EQ(swatchFiles(other).size(), alt ? 0u : 1u);
        }
        bin.reset();
        document.emplace();
    }
}

TEST_F(SwatchBinCommandsTest, SwatchesDroppedOnTheBinMoveTheSelectionToItsEndInListOrder) {
    struct Case {
        SwatchKind kind;
        const char* name;
    };
    for (const Case c :
         {Case{SwatchKind::material, "material"}, Case{SwatchKind::objectStyle, "object style"}}) {
        SCOPED_TRACE(c.name);
        OrvikSwatchBinPanel& panel = binOf(c.kind);
        add(c.kind, "D");
        panel.refreshPanel();
        // B and D selected, D first: the list order decides where they go.
        list().selectSwatch(list().at(3), false);
        list().selectSwatch(list().at(1), true);
        panel.onControlChange(*panel.pane(), vqControlChange{OrvikPane::kDropFromBin});

        EXPECT_EQ(names(),
                  (std::vector<std::string>{"Swatch A", "Swatch C", "Swatch B", "Swatch D"}));
        EXPECT_EQ(list().markedCount(), 2) << "the moved swatches stay selected, and counted";
        for (int i = 0; i < list().count(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(panel.swatchControlAt(i)->shownSwatch(), list().at(i));
        }
        EXPECT_EQ(indexLines(c.kind), names());
        // A click on the bin's empty part selects nothing.
        panel.onControlChange(*panel.pane(), vqControlChange{vqClick{1}});
        EXPECT_EQ(marks(), (std::vector<int>{0, 0, 0, 0}));
        EXPECT_EQ(list().markedCount(), 0);
        bin.reset();
        document.emplace();
    }
}

TEST_F(SwatchBinCommandsTest, SaveLightingStyleTwiceKeepsTwoStylesOfTheLightsTheSecondSelected) {
    OrvikSwatchBinPanel& panel = binOf(SwatchKind::lightingStyle);
    panel.onMenuCommand(OrvikLightingStylePanel::kSaveLightingStyle);
    panel.onMenuCommand(OrvikLightingStylePanel::kSaveLightingStyle);
    ASSERT_EQ(list().count(), 5);
    const std::string first = list().at(3)->getName(), second = list().at(4)->getName();
    EXPECT_EQ(first.rfind("New Lighting Style.", 0), 0u) << first;
    EXPECT_EQ(second.rfind("New Lighting Style.", 0), 0u) << second;
    EXPECT_NE(first, second);
    EXPECT_EQ(marks(), (std::vector<int>{0, 0, 0, 0, 1}));
    auto* style = static_cast<OrvikLightingStyle*>(list().at(4));
    ASSERT_NE(style->getStyleScene(), nullptr);
    EXPECT_EQ(style->getStyleScene()->getMemberCount(kMemberTypeLight),
              document->scene().getMemberCount(kMemberTypeLight));
    EXPECT_EQ(swatchFiles(SwatchKind::lightingStyle), sortedNames());
    EXPECT_EQ(panel.rowCount(), 5);
}

TEST_F(SwatchBinCommandsTest, SaveObjectStyleNamesANewSwatchOrBringsTheStylesOwnUpToDate) {
    auto& panel = static_cast<OrvikObjectStylePanel&>(binOf(SwatchKind::objectStyle));
    namespace T = platform::test;
    // Nothing extruded selected: the message, and no swatch.
    panel.onMenuCommand(OrvikObjectStylePanel::kSaveObjectStyle);
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0], OrvikObjectStylePanel::kNoStyleToSave);

    ObjectX* object = document->addExtruded("Logo");
    document->select({object});
    document->objectManager.updateSelection(true);
    std::string offered;
    T::respond([&](const T::ModalRequest& request) {
        offered = platform::dialogItemText(request.dialog, 1003);
        T::text("Chrome Logo");
        T::key(platform::Key::Return);
    });
    panel.onMenuCommand(OrvikObjectStylePanel::kSaveObjectStyle);
    EXPECT_EQ(offered.rfind("Object Style", 0), 0u) << offered << ": made unique in the document";
    ASSERT_EQ(list().count(), 4);
    OrvikStyle* made = list().at(3);
    EXPECT_STREQ(made->getName(), "Chrome Logo");
    EXPECT_STREQ(object->getStyle()->getName(), "Chrome Logo") << "the style takes the name";
    EXPECT_EQ(marks(), (std::vector<int>{0, 0, 0, 1}));
    EXPECT_EQ(swatchFiles(SwatchKind::objectStyle), sortedNames());

    // Saved again: the swatch of that style is brought up to date; nothing is asked.
    static_cast<OrvikObjectStyle*>(made)->setNeedsUpdate(true);
    panel.onMenuCommand(OrvikObjectStylePanel::kSaveObjectStyle);
    EXPECT_EQ(list().count(), 4);
    EXPECT_FALSE(static_cast<OrvikObjectStyle*>(made)->getNeedsUpdate());
}

TEST_F(SwatchBinCommandsTest, SelectAllUnusedMarksExactlyTheSwatchesNoObjectWears) {
    // Materials: B's material is on a cube's front.
    {
        OrvikSwatchBinPanel& panel = binOf(SwatchKind::material);
        ObjectP* cube = document->addPrimitive("Cube");
        cube->setPartMaterial(0, "Swatch B", Object::kFront);
        panel.onMenuCommand(OrvikMaterialStylePanel::kSelectUnused);
        EXPECT_EQ(marks(), (std::vector<int>{1, 0, 2}));
        bin.reset();
        document.emplace();
    }
    // Object styles: C's style is an object's.
    {
        OrvikSwatchBinPanel& panel = binOf(SwatchKind::objectStyle);
        ObjectX* object = document->addExtruded("Logo");
        object->setStyle("Swatch C");
        panel.onMenuCommand(OrvikObjectStylePanel::kSelectUnused);
        EXPECT_EQ(marks(), (std::vector<int>{1, 2, 0}));
        auto* style = static_cast<OrvikObjectStyle*>(list().at(0))->getStyleMember();
        EXPECT_TRUE(style->isPermanent()) << "a placed swatch's style is permanent again";
    }
}

// Apply Swatch to Light: the selected light swatch's settings go to the light the Light Editor's
// swatch holds, as one undo step; without an editor's swatch, with nothing selected, or with the
// editor's swatch itself selected, nothing changes and no step is recorded.
TEST_F(SwatchBinCommandsTest, ApplySwatchToLightGivesTheEditedLightTheSwatchsSettingsInOneStep) {
    enum class Holder { editorsLight, none, theSelectedSwatch };
    struct Case {
        const char* what;
        Holder holder;
        bool select;
        bool applies;
    };
    const Case cases[] = {
        {"a selected swatch and the editor's light", Holder::editorsLight, true, true},
        {"no editor's swatch", Holder::none, true, false},
        {"nothing selected", Holder::editorsLight, false, false},
        {"the editor's swatch selected", Holder::theSelectedSwatch, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OrvikSwatchBinPanel& panel = binOf(SwatchKind::light);
        auto* red = static_cast<OrvikLightStyle*>(add(SwatchKind::light, "Red"));
        const float redColour[4] = {0.9f, 0.1f, 0.1f, 1.0f};
        red->getLight()->setColor(redColour);
        SceneX& scene = document->scene();
        ASSERT_GE(scene.getMemberCount(kMemberTypeLight), 2);
        auto* edited = static_cast<LightX*>(scene.getMember(kMemberTypeLight, 1));
        const std::string editedName = edited->getName();
        const std::vector<float> before(edited->getColor(), edited->getColor() + 4);
        // The editor's swatch names its light in the document: it goes before the document.
        auto preview = std::make_unique<OrvikLightStyle>(&scene, *edited, 0);
        document->panels.editedLight = c.holder == Holder::editorsLight        ? preview.get()
                                       : c.holder == Holder::theSelectedSwatch ? red
                                                                               : nullptr;
        list().selectSwatch(c.select ? red : nullptr, false);
        int undoBefore = 0, redo = 0;
        getSceneUndoCounts(scene, undoBefore, redo);

        panel.onMenuCommand(OrvikLightStylePanel::kApplySwatchToLight);
        int undoAfter = 0;
        getSceneUndoCounts(scene, undoAfter, redo);
        const std::vector<float> after(edited->getColor(), edited->getColor() + 4);
        EXPECT_EQ(edited->getName(), editedName);
        if (c.applies) {
            EXPECT_EQ(after, std::vector<float>(redColour, redColour + 4));
            EXPECT_EQ(undoAfter, undoBefore + 1);
            document->sceneManager.undo();
            auto* restored = static_cast<LightX*>(scene.getMember(kMemberTypeLight, 1));
            EXPECT_EQ(std::vector<float>(restored->getColor(), restored->getColor() + 4), before);
        } else {
            EXPECT_EQ(after, before);
            EXPECT_EQ(undoAfter, undoBefore);
        }
        document->panels.editedLight = nullptr;
        preview.reset();
        bin.reset();
        document.emplace();
    }
}

}  // namespace swatch_bin_commands_test
