// The Object List panel's UI-state block: written and read back field for field with its View
// Sets (one naming a member no scene has), the exact lines of a small record, and damaged lines.

#include "app/panels/orvik_object_list_panel_ui_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/command_io.h"
#include "tests/support/keyword_blocks.h"

namespace {

using ListState = OrvikObjectListPanelUIState;

OrvikViewSetFlat viewSet(const char* name, std::vector<OrvikViewSetFlat::Item> items) {
    OrvikViewSetFlat set;
    set.name = name;
    set.items = std::move(items);
    return set;
}

struct ListStateCase {
    const char* what;
    int previewHeight, mode, tool, viewQuality;
    bool autoFit;
    std::vector<OrvikViewSetFlat> viewSets;
};

const ListStateCase kListStates[] = {
    {"the defaults, no View Sets", 185, 0, 4, 2, true, {}},
    {"every field changed", 20, 1, 8, 0, false, {}},
    {"eight sets, one naming a member no scene holds",
     300,
     0,
     6,
     2,
     true,
     {viewSet("ViewSet 1", {{AString("Cube.1"), 0x10 | 0x1000}, {AString("Gone.7"), 0x80}}),
      viewSet("", {}), viewSet("Blanks and \"quotes\"", {{AString("Text Block 1"), 0x710}}),
      viewSet("", {}), viewSet("", {}), viewSet("", {}), viewSet("", {}),
      viewSet("Last", {{AString("Null.1"), 0}})}},
};

TEST(OrvikObjectListPanelUIState, EveryRecordReadsBackAsWritten) {
    for (const ListStateCase& c : kListStates) {
        SCOPED_TRACE(c.what);
        ListState written;
        written.previewHeight = c.previewHeight;
        written.mode = c.mode;
        written.tool = c.tool;
        written.viewQuality = c.viewQuality;
        written.autoFit = c.autoFit;
        written.viewSets = c.viewSets;
        const std::string text = blockText(written);
        ListState read;
        EXPECT_EQ(readBlockLines(blockLines(text), read), 0) << text;
        EXPECT_EQ(read.previewHeight, c.previewHeight);
        EXPECT_EQ(read.mode, c.mode);
        EXPECT_EQ(read.tool, c.tool);
        EXPECT_EQ(read.viewQuality, c.viewQuality);
        EXPECT_EQ(read.autoFit, c.autoFit);
        EXPECT_EQ(read.viewSets, c.viewSets);
        EXPECT_EQ(blockText(read), text);
    }
}

TEST(OrvikObjectListPanelUIState, ASmallRecordIsWrittenLineForLineInItsOrder) {
    ListState state;
    state.viewSets = {viewSet("Set A", {{AString("Cube.1"), 0x1010}})};
    EXPECT_EQ(blockText(state),
              "begin OrvikObjectListPanelUIState\n"
              " PreviewHeight 185\n"
              " Mode \"Camera\"\n"
              " Tool \"Tumble\"\n"
              " AutoFit 1\n"
              " ViewQuality 2\n"
              " ViewSet 0\n"
              " begin OrvikViewSetFlat\n"
              "  Name \"Set A\"\n"
              "  SetItem \"Cube.1\" 4112\n"
              " end OrvikViewSetFlat\n"
              "end OrvikObjectListPanelUIState\n");
}

TEST(OrvikObjectListPanelUIState, ASetReadPastTheSetsHeldMakesRoomForEightAndResetKeepsThem) {
    ListState state;
    ASSERT_EQ(readBlockLines("ViewSet 5 begin OrvikViewSetFlat\n Name \"Five\"\n"
                             " SetItem \"Gone\" 16\nend OrvikViewSetFlat\n"
                             "end OrvikObjectListPanelUIState\n",
                             state),
              0);
    ASSERT_EQ(state.viewSets.size(), 8u);
    EXPECT_EQ(state.viewSets[5], viewSet("Five", {{AString("Gone"), 16}}));
    EXPECT_TRUE(state.viewSets[0].isEmpty());
    // Emptied by a reset, the sets are still eight and eight "ViewSet" lines are written.
    state.clearViewSets();
    const std::string text = blockText(state);
    size_t lines = 0;
    for (size_t at = text.find("ViewSet "); at != std::string::npos; at = text.find("ViewSet ", at + 1))
        ++lines;
    EXPECT_EQ(lines, 8u) << text;
}

TEST(OrvikObjectListPanelUIState, DamagedLinesFailAndLeaveTheFields) {
    struct Damaged {
        const char* lines;
        int failures;
    };
    const Damaged cases[] = {
        {"PreviewHeight tall\n", 1},
        {"ViewSet 2 start OrvikViewSetFlat\n", 1},
        {"ViewSet 2 begin SomethingElse\n", 1},
        {"ViewSet -1 begin OrvikViewSetFlat\n", 1},
        {"end Orvik3DPanelUIState\n", 1},
    };
    for (const Damaged& c : cases) {
        SCOPED_TRACE(c.lines);
        ListState state;
        EXPECT_EQ(readBlockLines(c.lines, state), c.failures);
        EXPECT_EQ(state.previewHeight, 185);
        EXPECT_TRUE(state.viewSets.empty());
    }
    // A word that names no tool reads as Tumble.
    ListState state;
    EXPECT_EQ(readBlockLines("Tool \"NoSuchTool\"\nMode \"Object\"\n", state), 0);
    EXPECT_EQ(state.tool, 4);
    EXPECT_EQ(state.mode, 1);
}

}  // namespace
