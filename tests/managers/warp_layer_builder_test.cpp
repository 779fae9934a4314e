// A warp layer built into a document: its planes, materials and media maps by name, what a second
// build reuses, the warps applied to the reference plane, the shadow plane and the displacement
// by an image channel.

#include "managers/warp_layer_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/dag_node.h"
#include "core/member_types.h"
#include "geometry/packed_obj_db.h"
#include "materials/material_x.h"
#include "materials/raster_image.h"
#include "materials/texture_sampler.h"
#include "objects/primitives/object_p.h"
#include "objects/warps/warp_instance.h"
#include "objects/warps/warp_unit.h"
#include "tests/managers/manager_fixture.h"

namespace {

class WarpLayerBuilderTest : public manager_fixture::ManagerTest {
  protected:
    ObjectP* object(const char* name) {
        return ObjectP::fromMember(scene().findMember(kMemberTypeObject, name));
    }
    MaterialX* material(const char* name) {
        return dynamic_cast<MaterialX*>(scene().findMember(kMemberTypeMaterial, name));
    }
    PackedObjDB mesh(const char* name) { return *object(name)->getDynamicGeometry(1, nullptr); }
    static std::vector<PackedVertex> verticesOf(const PackedObjDB& m) {
        return {m.vertices.begin(), m.vertices.end()};
    }
    // A 400 by 300 layer, every warp switched off.
    WarpUnit layer() {
        WarpUnit l;
        l.SizeLeft = l.SizeRight = 200;
        l.SizeTop = l.SizeBottom = 150;
        l.BestGeometryDivisions = l.DraftGeometryDivisions = 3;
        for (int i = 0; i < 3; ++i)
            l.instance(i).style = kWarpNone;
        return l;
    }
};

TEST_F(WarpLayerBuilderTest, AFirstBuildMakesTheMembersAndASecondReusesThem) {
    WarpUnit l = layer();
    l.hasFrontMedia = 1;
    ASSERT_TRUE(buildWarpLayer(scene(), l, false, 3));
    ObjectP* plane = object("Warpy");
    ObjectP* reference = object("WarpyRef");
    ASSERT_NE(plane, nullptr);
    ASSERT_NE(reference, nullptr);
    EXPECT_FALSE(reference->getFlags() & DAGNode::kVisible) << "the reference is not shown";
    EXPECT_EQ(plane->getPrimVal1(), 400);
    EXPECT_EQ(plane->getPrimVal2(), 300);
    EXPECT_DOUBLE_EQ(l.planeAspect, 4.0 / 3.0);
    EXPECT_NE(material("Warpy_Material"), nullptr);
    EXPECT_NE(material("Warpy_BackMaterial"), nullptr);
    EXPECT_NE(scene().findMember(kMemberTypeImageMap, "|ExtMapWarpMedia3"), nullptr);
    EXPECT_EQ(object("WarpyShad"), nullptr) << "no shadow asked for";
    EXPECT_EQ(l.geometryDirty, 0);
    // Without warps the plane is its reference.
    const PackedObjDB first = mesh("Warpy");
    EXPECT_EQ(first.vertices.count(), 11 * 11) << "level 3: ten segments a side";
    EXPECT_EQ(first.vertices.count(), mesh("WarpyRef").vertices.count());
    for (int i = 0; i < first.vertices.count(); ++i)
        EXPECT_EQ(first.vertices[i].z, mesh("WarpyRef").vertices[i].z);

    ASSERT_TRUE(buildWarpLayer(scene(), l, false, 3));
    EXPECT_EQ(object("Warpy"), plane);
    EXPECT_EQ(object("WarpyRef"), reference);
    EXPECT_EQ(verticesOf(mesh("Warpy")), verticesOf(first)) << "the same mesh again";
}

TEST_F(WarpLayerBuilderTest, WarpsBendThePlaneAwayFromItsReference) {
    WarpUnit l = layer();
    l.instance(0).style = kWarpBendFromCenter;
    l.instance(0).amount = 90;
    ASSERT_TRUE(buildWarpLayer(scene(), l, false, 0));
    const PackedObjDB warped = mesh("Warpy"), flat = mesh("WarpyRef");
    ASSERT_EQ(warped.vertices.count(), flat.vertices.count());
    double moved = 0;
    for (int i = 0; i < flat.vertices.count(); ++i)
        moved = std::max(moved, double(std::fabs(warped.vertices[i].z - flat.vertices[i].z)));
    EXPECT_GT(moved, 1.0);
    // The rebuild starts from the reference again: the same bend, not a bend of the bend.
    ASSERT_TRUE(buildWarpLayer(scene(), l, false, 0));
    EXPECT_EQ(verticesOf(mesh("Warpy")), verticesOf(warped));
}

TEST_F(WarpLayerBuilderTest, StylesShadingAndTheShadowPlane) {
    WarpUnit l = layer();
    l.RenderingStyle = 0;    // solid
    l.RenderingShading = 0;  // absolute
    l.FillColor = {0.25f, 0.5f, 0.75f, 1.0f};
    l.shadowEnabled = 1;
    l.shadowWidth = 100;
    l.shadowHeight = 60;
    ASSERT_TRUE(buildWarpLayer(scene(), l, false, 1));
    MaterialX* front = material("Warpy_Material");
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->getStyle(), MaterialX::kAbsolute);
    float rgba[4];
    front->getColor(rgba);
    EXPECT_FLOAT_EQ(rgba[2], 0.75f);
    EXPECT_EQ(material("Warpy_BackMaterial")->getStyle(), MaterialX::kAbsolute);
    ObjectP* shadow = object("WarpyShad");
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->getPrimVal1(), 100);
    EXPECT_EQ(shadow->getPrimVal2(), 60);
    EXPECT_EQ(material("WarpyShad_Material")->getStyle(), MaterialX::kShadowCatcher);
    // A draft build whites the materials; the shadow goes with the switch.
    l.shadowEnabled = 0;
    ASSERT_TRUE(buildWarpLayer(scene(), l, true, 1));
    EXPECT_EQ(object("WarpyShad"), nullptr);
    material("Warpy_Material")->getColor(rgba);
    EXPECT_EQ(rgba[0], 1.0f);
}

TEST(WarpLayerDetail, SubdivisionLevelsAndTextureDisplacement) {
    EXPECT_EQ(warpStepForDetail(1), 10);
    EXPECT_EQ(warpStepForDetail(0), 10);
    EXPECT_EQ(warpStepForDetail(11), 10);
    EXPECT_EQ(warpStepForDetail(2.9), 1);
    EXPECT_EQ(warpStepForDetail(6), 1.0 / 95);
    EXPECT_EQ(warpStepForDetail(10), 1.0 / 495);
    EXPECT_EQ(warpMediaMapName("WarpMedia", 3), "|ExtMapWarpMedia3");

    // Channel 4 of a texture of alpha 0.5, scale 10, offset 1: every vertex 6 higher.
    RasterImage image(2, 2, RasterImage::kFloatRGBA);
    const float half[4] = {1, 1, 1, 0.5f};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            image.setPixel(x, y, half);
    TextureSampler sampler(image);
    PackedObjDB mesh;
    mesh.vertices.append(PackedVertex{.u = 0.25f, .v = 0.25f, .z = 2});
    mesh.vertices.append(PackedVertex{.u = 0.75f, .v = 0.5f, .z = -1});
    ASSERT_EQ(displaceByTexture(mesh, sampler, 10, 1, 4), 0);
    EXPECT_NEAR(mesh.vertices[0].z, 8, 1e-5);
    EXPECT_NEAR(mesh.vertices[1].z, 5, 1e-5);
    ASSERT_EQ(displaceByTexture(mesh, sampler, 0, 1, 4), 0);
    EXPECT_NEAR(mesh.vertices[0].z, 8, 1e-5) << "a scale of 0 moves nothing";
}

}  // namespace
