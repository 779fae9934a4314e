// What a view draws, draws as ghosts and lets the user pick, from the rows of a layer list over
// real scene nodes and their visibility, solo, solo-ghost and lock switches; and which object
// lists are framed flat.

#include "app/views/scene_display_lists.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/scene_x.h"
#include "objects/primitives/object_p.h"

namespace scene_display_lists_test {

// The switches of one row: v visible, s solo, g solo-ghost, l locked, '-' hidden.
struct RowSwitches {
    const char* flags;
};

class SceneDisplayListsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"A", "B", "C"})
            objects.push_back(ObjectP::createCubeObject(&scene, name, 10, 10, 10));
        objects.push_back(ObjectP::createNullObject(&scene, "N", ObjectP::kNull3D));
        for (Object* object : objects)
            object->setParent(scene.getRoot()->getNameRef());
    }
    void setSwitches(Object* object, const char* flags) {
        const std::string f = flags;
        object->setVisible(f.find('v') != std::string::npos);
        object->setSolo(f.find('s') != std::string::npos);
        object->setSoloGhost(f.find('g') != std::string::npos);
        object->setLocked(f.find('l') != std::string::npos);
    }
    static std::string names(const std::vector<Object*>& list) {
        std::string out;
        for (Object* object : list)
            out += object->getName();
        return out;
    }
    static std::string locks(const std::vector<uint8_t>& list) {
        std::string out;
        for (uint8_t lock : list)
            out += lock ? 'l' : '.';
        return out;
    }

    SceneX scene{"Rows"};
    std::vector<Object*> objects;
};

TEST_F(SceneDisplayListsTest, SoloGhostAndLockDecideWhatIsDrawnAndPicked) {
    struct Case {
        const char* name;
        const char* switches[4];  // A, B, C, N
        DisplaySwitches view;
        const char* drawn;
        const char* drawnLocks;
        const char* ghosts;
        const char* pickable;
    };
    const DisplaySwitches plain;
    DisplaySwitches showHidden;
    showHidden.showHidden = true;
    DisplaySwitches noNulls;
    noNulls.hideNullObjects = true;
    DisplaySwitches selected;
    selected.selectedOnly = true;
    const Case cases[] = {
        {"all visible", {"v", "v", "v", "v"}, plain, "ABCN", "....", "", "ABCN"},
        {"one soloed hides the others", {"v", "vs", "v", "v"}, plain, "B", ".", "", "ABCN"},
        {"a solo-ghost makes ghosts of the others", {"v", "vg", "v", "v"}, plain, "B", ".", "ACN",
         "ABCN"},
        {"solo and solo-ghost together", {"vs", "vg", "v", "-"}, plain, "AB", "..", "C", "ABCN"},
        {"a hidden solo shows nothing of itself", {"s", "v", "v", "v"}, plain, "BCN", "...", "",
         "ABCN"},
        {"locked rows are drawn, not picked", {"vl", "v", "vl", "v"}, plain, "ABCN", "l.l.", "",
         "BN"},
        {"hidden rows are picked, not drawn", {"-", "v", "-", "v"}, plain, "BN", "..", "", "ABCN"},
        {"hidden rows shown", {"-", "v", "-l", "v"}, showHidden, "ABCN", "..l.", "", "ABN"},
        {"null objects left out", {"v", "v", "v", "v"}, noNulls, "ABC", "...", "", "ABC"},
        {"the selected ones only", {"v", "v", "v", "v"}, selected, "B", ".", "", "B"},
    };
    scene.selectForClick(objects[1]);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<DisplayRow> rows;
        for (size_t i = 0; i < objects.size(); ++i) {
            setSwitches(objects[i], c.switches[i]);
            DisplayRow row;
            if (readDisplayRow({objects[i], true}, c.view, row)) rows.push_back(row);
        }
        const DisplayLists lists = sortDisplayRows(rows, c.view.showHidden);
        EXPECT_EQ(names(lists.drawn), c.drawn);
        EXPECT_EQ(locks(lists.drawnLocked), c.drawnLocks);
        EXPECT_EQ(names(lists.ghosts), c.ghosts);
        EXPECT_EQ(lists.ghostsLocked.size(), lists.ghosts.size());
        EXPECT_EQ(names(lists.pickable), c.pickable);
    }
}

TEST_F(SceneDisplayListsTest, RowsThatStandForNoObjectTakeNoPart) {
    DisplayRow row;
    EXPECT_FALSE(readDisplayRow({nullptr, true}, {}, row));
    EXPECT_FALSE(readDisplayRow({objects[0], false}, {}, row));
    // The flat drawing shows no primitives.
    DisplaySwitches flat;
    flat.flatDrawing = true;
    EXPECT_FALSE(readDisplayRow({objects[0], true}, flat, row));
    EXPECT_EQ(documentLayerRows(&scene).size(), objects.size());
    EXPECT_TRUE(documentLayerRows(nullptr).empty());
}

TEST_F(SceneDisplayListsTest, ASingleObjectIsFramedFlatAndTopLevelNullsDoNotCount) {
    Object* a = objects[0];
    Object* b = objects[1];
    Object* null = objects[3];
    struct Case {
        const char* name;
        std::vector<Object*> list;
        bool flat;
        std::string kept;
    };
    const Case cases[] = {
        {"one object", {a}, true, "A"},
        {"one null alone", {null}, true, "N"},
        {"two objects", {a, b}, false, "AB"},
        {"an object and a top-level null", {a, null}, false, "A"},
        {"a top-level null and two objects", {null, a, b}, false, "AB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Object*> list = c.list;
        EXPECT_EQ(decideFlatFraming(list), c.flat);
        EXPECT_EQ(names(list), c.kept);
    }
}

}  // namespace scene_display_lists_test
