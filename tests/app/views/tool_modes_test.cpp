// The tool modes: every id's keyword and codes, the classifications of tool pairs, and the state
// changes of a shelf (modes enabling the camera tools, tools remembering their sub-tools, what
// the following views are told).

#include "app/views/tool_modes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tool_modes_test {

using namespace toolids;

// What a following view was told, in order.
class RecordingToolView : public ToolShelfListener {
  public:
    void syncToolFromShelf(bool editLevelChanged, bool fetch, bool applyCursor) override {
        syncs.push_back({editLevelChanged, fetch, applyCursor});
    }
    void setToolTarget(int t) override { targets.push_back(t); }
    void setToolMouseMode(int m) override { mouseModes.push_back(m); }

    struct Sync {
        bool editLevelChanged, fetch, applyCursor;
    };
    std::vector<Sync> syncs;
    std::vector<int> targets;
    std::vector<int> mouseModes;
};

TEST(ToolModes, EveryIdHasItsKeywordTargetAndMouseMode) {
    struct Row {
        int id;
        const char* keyword;
        int mouseMode;  // as a tool; -1 for modes and sub-tools
        int target;     // as a mode; -1 otherwise
    };
    const Row rows[] = {
        {0, "Camera", -1, 2},        {1, "Object", -1, 0},         {2, "Set", -1, 0},
        {3, "Light", -1, 1},         {4, "Tumble", 0, -1},         {5, "Roll", 1, -1},
        {6, "Track", 2, -1},         {7, "Hand", 2, -1},           {8, "Dolly", 3, -1},
        {9, "Zoom", 4, -1},          {10, "ZoomOut", 4, -1},       {11, "Scale", 6, -1},
        {12, "Pick", 5, -1},         {13, "Arrow", 5, -1},         {14, "Pen", 5, -1},
        {15, "Pencil", 5, -1},       {16, "Corner", 5, -1},        {17, "Shape", 5, -1},
        {18, "Text", 5, -1},         {19, "Split", 7, -1},         {40, "ObjectSelect", -1, -1},
        {43, "PenSub", -1, -1},      {49, "PencilMagnet", -1, -1}, {60, "PlusShape", -1, -1},
        {63, "TextOutline", -1, -1}, {64, "SplitSub", -1, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_STREQ(ToolIdToName(row.id), row.keyword);
        EXPECT_EQ(ToolNameToId(row.keyword), row.id);
        if (row.mouseMode >= 0) {
            EXPECT_EQ(toolToMouseMode(row.id), row.mouseMode);
        }
        if (row.target >= 0) {
            EXPECT_EQ(modeToTarget(row.id), row.target);
        }
    }
    // Every keyword reads back as its own id.
    for (int id = -1; id <= 66; ++id) {
        const std::string name = ToolIdToName(id);
        if (!name.empty()) {
            EXPECT_EQ(ToolNameToId(name.c_str()), id) << name;
        }
    }
}

TEST(ToolModes, IdsWithoutKeywordsAndUnknownKeywordsReadAsTumble) {
    for (int id : {-1, 20, 39, 61, 65})
        EXPECT_STREQ(ToolIdToName(id), "") << id;
    for (const char* text : {"", "arrow", "Tumble ", "SplitSubTool"})
        EXPECT_EQ(ToolNameToId(text), kTumble) << text;
    EXPECT_EQ(ToolNameToId(nullptr), kTumble);
}

TEST(ToolModes, PairsAreClassifiedByLevel) {
    struct Row {
        int tool, subTool;
        bool camera, point, curve, object;
    };
    const Row rows[] = {
        {kTumble, kPointSelect, true, false, false, true},
        {kPick, kObjectSelect, true, false, false, true},
        {kArrow, kObjectSelect, false, false, false, true},
        {kArrow, kCurveSelect, false, false, true, false},
        {kArrow, kPointSelect, false, true, false, false},
        {kPen, kPenAdd, false, true, false, false},
        {kCorner, kObjectSelect, false, true, false, false},
        {kShape, 53, false, false, true, false},
        {kText, kTextBlockSub, false, false, false, true},
        {kText, kTextOutline, false, false, true, false},
        {kSplit, kSplitSub, false, false, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.tool) + "/" + std::to_string(row.subTool));
        EXPECT_EQ(isCameraTool(row.tool), row.camera);
        EXPECT_EQ(isPointTool(row.tool, row.subTool), row.point);
        EXPECT_EQ(isCurveTool(row.tool, row.subTool), row.curve);
        EXPECT_EQ(isObjectTool(row.tool, row.subTool), row.object);
    }
}

TEST(ToolModes, CursorsComeFromTheToolOrItsSubTool) {
    EXPECT_EQ(cursorForTool(kTumble, kPenAdd), 762);
    EXPECT_EQ(cursorForTool(kSplit, kSplitSub), 770);
    EXPECT_EQ(cursorForTool(kPen, kPenAdd), 711);
    EXPECT_EQ(cursorForTool(kShape, 61), -1);  // the gear has no cursor of its own
    EXPECT_EQ(cursorForTool(kArrow, 20), -1);
}

// A shelf with the modes, the camera tools and the drawing tools with their sub-tool rows.
class ToolShelfStateTest : public testing::Test {
  protected:
    ToolShelfStateTest() {
        for (int id = kFirstMode; id <= kLastMode; ++id)
            shelf.addControl(id);
        for (int id : {kTumble, kRoll, kTrack, kDolly, kZoom, kScale, kArrow, kPen})
            shelf.addControl(id);
        for (int id : {kObjectSelect, kCurveSelect, kPointSelect})
            shelf.addSubToolControl(id, kArrow);
        for (int id = kPenSub; id <= kPenAuto; ++id)
            shelf.addSubToolControl(id, kPen);
        shelf.setShowsSubTools(true);
        shelf.addView(&view);
    }
    bool enabled(int id) { return shelf.findControl(id)->enabled; }

    ToolShelfState shelf;
    RecordingToolView view;
};

TEST_F(ToolShelfStateTest, LightModeLeavesTumbleTheOnlyCameraToolAndTargetsTheLight) {
    ASSERT_TRUE(shelf.selectMode(kLightMode));
    EXPECT_EQ(shelf.getMode(), kLightMode);
    EXPECT_TRUE(enabled(kTumble));
    for (int id : {kRoll, kTrack, kDolly, kScale})
        EXPECT_FALSE(enabled(id)) << id;
    EXPECT_TRUE(enabled(kZoom));
    EXPECT_EQ(view.targets, std::vector<int>{1});
    ASSERT_EQ(view.syncs.size(), 1u);
    EXPECT_FALSE(view.syncs[0].editLevelChanged);

    ASSERT_TRUE(shelf.selectMode(kObjectMode));
    for (int id : {kTumble, kRoll, kTrack, kDolly, kScale})
        EXPECT_TRUE(enabled(id)) << id;
    ASSERT_TRUE(shelf.selectMode(kCameraMode));
    EXPECT_FALSE(enabled(kScale));
    EXPECT_EQ(view.targets, (std::vector<int>{1, 0, 2}));
}

TEST_F(ToolShelfStateTest, AToolComesBackWithTheSubToolItWasLeftWith) {
    ASSERT_TRUE(shelf.selectTool(kPen, kPenAdd, true));
    EXPECT_EQ(shelf.getSubTool(), kPenAdd);
    // Arrow starts on its first sub-tool.
    ASSERT_TRUE(shelf.selectTool(kArrow, -1, true));
    EXPECT_EQ(shelf.getSubTool(), kObjectSelect);
    ASSERT_TRUE(shelf.selectTool(kPen, -1, true));
    EXPECT_EQ(shelf.getSubTool(), kPenAdd);
    // Selecting the current tool again keeps its sub-tool the same way.
    ASSERT_TRUE(shelf.selectTool(kPen, -1, true));
    EXPECT_EQ(shelf.getSubTool(), kPenAdd);
    EXPECT_EQ(view.mouseModes, (std::vector<int>{5, 5, 5, 5}));
    EXPECT_TRUE(shelf.findControl(kPen)->on);
    EXPECT_FALSE(shelf.findControl(kArrow)->on);
}

TEST_F(ToolShelfStateTest, TheViewsHearWhenTheEditLevelChanges) {
    // Camera tools never change the edit level.
    ASSERT_TRUE(shelf.selectTool(kPen, kPenSub, true));
    view.syncs.clear();
    ASSERT_TRUE(shelf.selectTool(kTrack, -1, true));
    ASSERT_EQ(view.syncs.size(), 1u);
    EXPECT_FALSE(view.syncs[0].editLevelChanged);
    // Both pens edit points, yet the views rebuild between them.
    ASSERT_TRUE(shelf.selectTool(kPen, kPenSub, true));
    view.syncs.clear();
    ASSERT_TRUE(shelf.selectSubTool(kPenAuto, true));
    ASSERT_EQ(view.syncs.size(), 1u);
    EXPECT_TRUE(view.syncs[0].editLevelChanged);
    ASSERT_TRUE(shelf.selectSubTool(kPenAdd, true));
    EXPECT_FALSE(view.syncs[1].editLevelChanged);
    // Points to whole objects.
    ASSERT_TRUE(shelf.selectTool(kArrow, kObjectSelect, true));
    EXPECT_TRUE(view.syncs.back().editLevelChanged);
}

TEST_F(ToolShelfStateTest, MissingOrDisabledControlsChangeNothing) {
    ToolShelfState bare;
    bare.addControl(kTumble);
    bare.addControl(kHand);
    EXPECT_FALSE(bare.selectTool(kTrack, -1, true));  // the caller falls back to Hand
    EXPECT_TRUE(bare.selectTool(kHand, -1, true));
    EXPECT_FALSE(bare.selectMode(kLightMode));
    EXPECT_FALSE(shelf.selectMode(4));
    shelf.disableControl(kObjectMode);
    EXPECT_FALSE(shelf.selectMode(kObjectMode));
    EXPECT_EQ(shelf.getMode(), kCameraMode);
    EXPECT_FALSE(shelf.selectSubTool(61, true));
    EXPECT_FALSE(shelf.selectSubTool(ToolNameToId(ToolIdToName(61)), true));
    EXPECT_TRUE(view.syncs.empty());
}

TEST_F(ToolShelfStateTest, RememberedSubToolsGrowWithZeros) {
    shelf.setRememberedSubTool(30, kPenAdd);
    EXPECT_EQ(shelf.getRememberedSubTool(30), kPenAdd);
    EXPECT_EQ(shelf.getRememberedSubTool(25), 0);
    EXPECT_EQ(shelf.getRememberedSubTool(2), -1);
    EXPECT_EQ(shelf.getRememberedSubTool(31), -1);
}

TEST_F(ToolShelfStateTest, DoubleClickEditingIsOffInLightModeAndWhileZooming) {
    EXPECT_TRUE(shelf.allowsDoubleClickEdit());
    shelf.selectTool(kZoom, -1, true);
    EXPECT_FALSE(shelf.allowsDoubleClickEdit());
    shelf.selectTool(kTumble, -1, true);
    shelf.selectMode(kLightMode);
    EXPECT_FALSE(shelf.allowsDoubleClickEdit());
}

}  // namespace tool_modes_test
