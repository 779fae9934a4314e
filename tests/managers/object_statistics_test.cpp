// The object statistics report: the counts and bounds of a mesh made by hand, the first element's
// corners as its position, normal and texture coordinate, and at most twenty element blocks
// while the element count stays whole; no report for an object without geometry.

#include <gtest/gtest.h>

#include <string>

#include "core/scene_x.h"
#include "geometry/packed_obj_db.h"
#include "managers/orvik_object_manager.h"
#include "objects/primitives/object_p.h"
#include "tests/managers/manager_fixture.h"

namespace object_statistics_test {

// A strip of `triangles` triangles in the plane z = 0, facing +z: vertex i at (i / 2, i % 2, 0)
// with texture coordinate (i / 2, i % 2); triangle t has the corners t, t + 1, t + 2.
PackedObjDB strip(int triangles) {
    PackedObjDB mesh;
    for (int i = 0; i < triangles + 2; ++i)
        mesh.addPackedVertex(float(i / 2), float(i % 2), 0, float(i / 2), float(i % 2), 0, 0, 1);
    for (int t = 0; t < triangles; ++t) {
        const int corners[3] = {t, t + 1, t + 2};
        mesh.addElement(3, corners, 0, 0, -1);
    }
    return mesh;
}

int occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class StatisticsTest : public manager_fixture::ManagerTest {
  protected:
    ObjectP* meshObject(const char* name, int triangles) {
        auto* object = new ObjectP(&scene(), name, strip(triangles));
        object->linkParent(scene().getRoot());
        return object;
    }
};

TEST_F(StatisticsTest, CountsBoundsAndCornersOfAHandMadeMesh) {
    ObjectP* object = meshObject("Strip", 3);
    object->getTransform().setTranslate({10.0, 0.0, 0.0});
    const std::string report = objectStatisticsReport(*object);
    const std::string head =
        "Object: Strip\r\r"
        "  Verts: 5\r"
        "  Elems: 3\r\r"
        "  Local Bounds: [0,2] [0,1] [0,0]\r\r"
        "  Global Bounds: [10,12] [0,1] [0,0]\r"
        "\r  Elem 0:\r    Verts: 3          Idx Start: 0\r"
        "      (0, 0, 0)  (0, 0, 1)  (0, 0, 0)\r"
        "      (0, 1, 0)  (0, 0, 1)  (0, 1, 0)\r"
        "      (1, 0, 0)  (0, 0, 1)  (1, 0, 0)\r"
        "\r  Elem 1:\r    Verts: 3          Idx Start: 3\r";
    EXPECT_EQ(report.substr(0, head.size()), head);
    EXPECT_EQ(occurrences(report, "  Elem "), 3);
}

TEST_F(StatisticsTest, AtMostTwentyElementBlocksWhileTheCountStaysWhole) {
    const std::string report = objectStatisticsReport(*meshObject("Long", 25));
    EXPECT_NE(report.find("  Elems: 25\r"), std::string::npos);
    EXPECT_EQ(occurrences(report, "  Elem "), 20);
    EXPECT_NE(report.find("  Elem 19:"), std::string::npos);
    EXPECT_EQ(report.find("  Elem 20:"), std::string::npos);
}

TEST_F(StatisticsTest, AnObjectWithoutGeometryHasNoReport) {
    EXPECT_EQ(objectStatisticsReport(*addNull("Empty")), "");
}

}  // namespace object_statistics_test
