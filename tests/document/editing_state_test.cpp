// The document's editing state: every change of a field is announced once per delivery as an
// editing-state change of no member, setting a field to what it holds announces nothing, and the
// docks outside the six parts hold nothing.

#include "document/editing_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/change_notices.h"
#include "tests/support/change_notice_recorder.h"

namespace editing_state_test {

// Stand-ins for the records the state points at: it never dereferences them.
template <typename T>
T* fake(int n) {
    return reinterpret_cast<T*>(uintptr_t(0x1000 * n));
}

TEST(EditingState, EachChangeIsAnnouncedAndARepeatIsNot) {
    struct Case {
        const char* field;
        std::function<void(EditingState&)> change;
    };
    const std::vector<Case> cases = {
        {"open", [](EditingState& e) { e.setOpen(EditingPanel::materialDocks, true); }},
        {"shown", [](EditingState& e) { e.askToShow(EditingPanel::materialEditor); }},
        {"edited material", [](EditingState& e) { e.setEditedMaterial(fake<OrvikMaterialStyle>(1)); }},
        {"edited light", [](EditingState& e) { e.setEditedLight(fake<OrvikLightStyle>(2)); }},
        {"dock", [](EditingState& e) { e.setDockMaterial(5, fake<OrvikMaterialStyle>(3)); }},
        {"dragged", [](EditingState& e) { e.setDraggedSwatch(fake<OrvikStyle>(4)); }},
        {"profile editing", [](EditingState& e) { e.setProfileEditing(true); }},
        {"styles", [](EditingState& e) { e.showStyles(fake<ObjectXStyle>(5), nullptr); }},
        {"viewer", [](EditingState& e) { e.setProfileViewerSize(300, 100); }},
        {"fit", [](EditingState& e) { e.requestProfileFit(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        ChangeAnnouncer changes;
        EditingState editing(changes);
        ChangeNoticeRecorder heard(changes);
        c.change(editing);
        c.change(editing);  // twice in one command: one notice
        changes.deliver();
        EXPECT_EQ(heard.heard, (std::vector<ChangeNotice>{{ChangeKind::editingState}}));
        heard.heard.clear();
        // The asks and the fits count on; every other field now holds the value already.
        const bool counts = std::string(c.field) == "shown" || std::string(c.field) == "fit";
        c.change(editing);
        changes.deliver();
        EXPECT_EQ(heard.heard.size(), counts ? 1u : 0u);
    }
}

TEST(EditingState, TheFieldsHoldWhatTheyAreGiven) {
    ChangeAnnouncer changes;
    EditingState editing(changes);
    editing.setOpen(EditingPanel::materialEditor, true);
    editing.setOpen(EditingPanel::materialSplits, true);
    editing.setOpen(EditingPanel::materialEditor, false);
    EXPECT_FALSE(editing.isOpen(EditingPanel::materialEditor));
    EXPECT_FALSE(editing.isOpen(EditingPanel::materialDocks));
    EXPECT_TRUE(editing.isOpen(EditingPanel::materialSplits));

    for (int part : {-1, 6}) {
        editing.setDockMaterial(part, fake<OrvikMaterialStyle>(7));
        EXPECT_EQ(editing.dockMaterial(part), nullptr) << part;
    }
    editing.setDockMaterial(0, fake<OrvikMaterialStyle>(8));
    EXPECT_EQ(editing.dockMaterial(0), fake<OrvikMaterialStyle>(8));
    EXPECT_EQ(editing.dockMaterial(1), nullptr);

    editing.askToShow(EditingPanel::materialDocks);
    editing.askToShow(EditingPanel::materialDocks);
    EXPECT_EQ(editing.showRequests(EditingPanel::materialDocks), 2);
    EXPECT_EQ(editing.showRequests(EditingPanel::materialEditor), 0);

    editing.showStyles(fake<ObjectXStyle>(1), fake<ObjectXStyle>(2));
    EXPECT_EQ(editing.splitsStyle(), fake<ObjectXStyle>(1));
    EXPECT_EQ(editing.drawingStyle(), fake<ObjectXStyle>(2));
}

}  // namespace editing_state_test
