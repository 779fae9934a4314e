// The document's name prompt and open dialogs as the program answers them, with the toolkit's
// dialogs on the headless window layer, answered through responders as a user would.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/services/app_document_dialogs.h"
#include "app/services/app_managers.h"
#include "core/file_kind.h"
#include "document/scene_naming.h"
#include "platform/ui/file_chooser.h"
#include "platform/ui/key.h"
#include "platform/ui/test_input.h"
#include "tests/app/app_test_fixture.h"
#include "toolkit/dialogs/vq_input_dialog.h"

namespace app_document_dialogs_test {

namespace T = platform::test;

class AppDocumentDialogsTest : public apptest::AppTest {
  protected:
    AppManagers managers;
    AppDocumentDialogs dialogs{managers};
};

TEST_F(AppDocumentDialogsTest, TheNamePromptGivesTheConfirmedTextCutToANamesLength) {
    struct Case {
        const char* what;
        std::optional<std::string> typed;  // none: Escape
        bool confirmed;
        std::string text;
    };
    const Case cases[] = {
        {"typed", "Brass", true, "Brass"},
        {"confirmed empty", "", true, ""},
        {"Escape", std::nullopt, false, "Gold"},
        {"too long", std::string(300, 'z'), true, std::string(255, 'z')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string prefilled, prompt;
        T::respond([&](const T::ModalRequest& r) {
            ASSERT_EQ(r.dialogId, kNameDialogId);
            prefilled = platform::dialogItemText(r.dialog, vqInputDialog::kEditItem);
            prompt = platform::dialogItemText(r.dialog, vqInputDialog::kPromptItem);
            if (c.typed) {
                platform::setDialogItemText(r.dialog, vqInputDialog::kEditItem, *c.typed);
                T::key(platform::Key::Return);
            } else {
                T::key(platform::Key::Escape);
            }
        });
        std::string text = "Gold";
        EXPECT_EQ(dialogs.askForText("Rename to:", text), c.confirmed);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(prefilled, "Gold");
        EXPECT_EQ(prompt, "Rename to:");
    }
}

// The open dialog lists the kinds in their order under the title; the relinking form offers Skip
// and Skip All, whose box comes back whether a file was chosen or not.
TEST_F(AppDocumentDialogsTest, TheOpenDialogShowsTheKindsAndItsSkipAllBoxComesBack) {
    struct Case {
        const char* what;
        bool offerSkipAll;
        std::optional<std::string> chosen;  // none: cancelled
        bool checked;
    };
    const Case cases[] = {
        {"a project chosen", false, "/shows/a.vqa", false},
        {"cancelled", false, std::nullopt, false},
        {"relinked", true, "/pics/sky.png", false},
        {"skipped", true, std::nullopt, false},
        {"skipped, all", true, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<platform::FileRequest> asked;
        T::respond([&](const T::ModalRequest& r) {
            ASSERT_NE(r.file, nullptr) << "a file chooser was expected";
            asked.push_back(*r.file);
            r.answer->how = c.chosen ? T::ChooserAnswer::How::Path : T::ChooserAnswer::How::Cancel;
            r.answer->path = c.chosen.value_or("");
            r.answer->checkState = c.checked;
        });
        DocumentDialogs::OpenChoice choice;
        choice.kinds = {kFileKindImages, kFileKindPng, kFileKindTiff};
        choice.title = "Please locate image: sky.png";
        choice.offerSkipAll = c.offerSkipAll;
        EXPECT_EQ(dialogs.chooseFileOfKinds(choice), c.chosen.has_value());
        EXPECT_EQ(choice.path, c.chosen.value_or(""));
        EXPECT_EQ(choice.skipAll, c.checked);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].kind, platform::ChooserKind::Open);
        EXPECT_EQ(asked[0].title, "Please locate image: sky.png");
        ASSERT_EQ(asked[0].filters.size(), 3u);
        EXPECT_NE(asked[0].filters[1].patterns.find("png"), std::string::npos);
        EXPECT_NE(asked[0].filters[2].patterns.find("tif"), std::string::npos);
        EXPECT_EQ(asked[0].cancelLabel, c.offerSkipAll ? "Skip" : "");
        EXPECT_EQ(asked[0].checkLabel, c.offerSkipAll ? "Skip All" : "");
    }
}

}  // namespace app_document_dialogs_test
