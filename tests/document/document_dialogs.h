#pragma once
// The dialog templates the document's questions run on (the alert 1000 and the name dialog 1083,
// as resources/dialogs gives them), installed for a test together with a headless window layer
// whose dialogs a test answers through responders (platform/ui/test_modal.h). The document's
// test program does not link the product's resources.

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/dialog.h"
#include "platform/ui/platform_ui.h"
#include "platform/ui/resource_tables.h"
#include "platform/ui/test_modal.h"

namespace document_dialogs {

using platform::DialogItemKind;
namespace ItemFlag = platform::DialogItemFlag;

inline constexpr platform::DialogItem kAlertItems[] = {
    {1, DialogItemKind::DefPush, "OK", 165, 90, 50, 14, 0},
    {2, DialogItemKind::Push, "Cancel", 92, 90, 50, 14, 0},
    {10, DialogItemKind::Push, "Button3", 23, 90, 50, 14, 0},
    {11, DialogItemKind::Static, "Static", 13, 7, 211, 72, 0},
};
inline constexpr platform::DialogItem kNameItems[] = {
    {1004, DialogItemKind::Static, "", 7, 7, 159, 68, 0},
    {1003, DialogItemKind::Edit, "", 16, 83, 139, 12, ItemFlag::AutoHScroll | ItemFlag::Border},
    {1, DialogItemKind::DefPush, "OK", 60, 112, 50, 14, 0},
    {2, DialogItemKind::Push, "Cancel", 116, 112, 50, 14, 0},
};
inline constexpr platform::DialogResource kDialogs[] = {
    {1000, "Tolbrent", 231, 117, "MS Sans Serif", 8, kAlertItems, 4, false, 0, 0},
    {1083, "Tolbrent", 172, 135, "MS Sans Serif", 8, kNameItems, 4, true, 400, 200},
};

// The headless layer with the two templates, for a test's lifetime. A dialog no responder answers
// fails the test; a responder left over at the end does too.
class DocumentDialogs {
  public:
    DocumentDialogs() {
        platform::Options options;
        options.testClock = true;
        EXPECT_EQ(platform::init(options), 0);
        tables_.dialogs = kDialogs;
        previous_ = platform::Resources::install(&tables_);
        platform::test::onUnanswered([](const std::string& what) { ADD_FAILURE() << what; });
    }
    ~DocumentDialogs() {
        EXPECT_EQ(platform::test::pendingResponders(), 0) << "an expected dialog did not come";
        platform::test::clearResponders();
        platform::shutdown();
        platform::Resources::install(previous_);
    }
    DocumentDialogs(const DocumentDialogs&) = delete;
    DocumentDialogs& operator=(const DocumentDialogs&) = delete;

  private:
    platform::ResourceTables tables_{};
    const platform::ResourceTables* previous_ = nullptr;
};

}  // namespace document_dialogs
