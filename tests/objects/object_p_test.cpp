// The primitive, null and imported-mesh object: its keyword block (written lines, older lines,
// tables of kinds and formats, the proportion rule), scenes of primitives and imported meshes
// saved and reloaded identical and rewritten byte for byte, the wiring and recomputation of its
// ports, the imported mesh's own texture coordinates through mapping and saving, spherical
// coordinates, nulls, and damaged mesh blocks that leave the rest of the scene loading.

#include "objects/primitives/object_p.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/scene_x.h"
#include "objects/base/element_interp.h"
#include "objects/primitives/geometry_cmd.h"
#include "objects/primitives/object_p_ports.h"
#include "tests/core/scene_test_members.h"
#include "tests/objects/extruded_fixtures.h"
#include "tests/support/fake_materials.h"
#include "tests/support/keyword_blocks.h"
#include "text/profile_t.h"
#include "text/text_block.h"

namespace {

class ObjectPTest : public ::testing::Test {
  protected:
    ObjectPTest() {
        registerObjectPClass();
        new FakeMaterial(&scene, Object::kDefaultMaterialName);
        red = new FakeMaterial(&scene, "Red");
    }

    // A small imported mesh: a square of two parts with its own coordinates, normals off axis.
    static PackedObjDB importedMesh() {
        PackedObjDB m;
        m.addPackedVertex(0, 0, 0, 0.1f, 0.2f, 0, 0, 1);
        m.addPackedVertex(10, 0, 0, 0.9f, 0.2f, 0, 0, 1);
        m.addPackedVertex(10, 10, 0, 0.9f, 0.8f, 0, 0.6f, 0.8f);
        m.addPackedVertex(0, 10, 0, 0.1f, 0.8f, 0, 0, 1);
        m.addPackedVertex(5, 5, 5, 0.5f, 0.5f, 1, 0, 0);
        const int a[3] = {0, 1, 2}, b[4] = {0, 2, 3, 4};
        m.addElement(3, a, 0, 0, -1);
        m.addElement(4, b, 3, 3, -1);
        m.flags = 3;
        return m;
    }

    ScopedFakeMaterials materials;
    SceneX scene;
    FakeMaterial* red = nullptr;
};

// The object's own lines (from the file name on).
std::string ownLines(ObjectP& o) {
    const std::string text = blockText(o);
    return text.substr(text.find(" filename "));
}

ObjectP* findP(SceneX& scene, const char* name) {
    return ObjectP::fromMember(scene.findMember(kMemberTypeObject, name));
}

}  // namespace

TEST_F(ObjectPTest, NewObjectDefaultsAndItsLines) {
    auto* o = new ObjectP(&scene, "Mesh");
    EXPECT_EQ(o->getObjectKind(), Object::kKindPrimitive);
    EXPECT_EQ(o->getUpdateFlags(), 7u);
    EXPECT_EQ(o->getHardShadingAngle(), -1.0);
    EXPECT_STREQ(o->getOrigName(), "Mesh");
    EXPECT_STREQ(o->getTransform().getTransformOrder(), "trs");
    ASSERT_EQ(o->getMaterialStacks(Object::kFront)->count(), 1);
    EXPECT_TRUE((*o->getMaterialStacks(Object::kFront))[0].firstIsDefaultMaterial());
    EXPECT_EQ(o->getMaterialStacks(Object::kBack)->count(), 0);
    const std::string lines = ownLines(*o);
    EXPECT_EQ(lines.substr(0, lines.find(" begin MaterialStack 0\n")),
              " filename \"\"\n"
              " fileType \"Unknown\"\n"
              " origName \"Mesh\"\n"
              " selected 0\n"
              " primitiveType CUSTOM\n"
              " primVal1 200\n"
              " primVal2 0\n"
              " primVal3 0\n"
              " faceOn1 1\n faceOn2 1\n faceOn3 1\n faceOn4 1\n faceOn5 1\n faceOn6 1\n"
              " smoothnessPreview 20\n"
              " smoothnessRender 50\n");
    EXPECT_NE(lines.find(" end MaterialStack\n begin GeometryCmd\n  # 0 packed vertices\n"
                         "  # 0 elements\n end GeometryCmd\nend ObjectP\n"),
              std::string::npos);
    EXPECT_NE(blockText(*o).find(" hardShadingAngle -1.0\n"), std::string::npos);
    // A primitive writes no mesh block; a group null its null type.
    ObjectP* ball = ObjectP::createSphereObject(&scene, "Ball", 50);
    EXPECT_EQ(blockText(*ball).find("GeometryCmd"), std::string::npos);
    EXPECT_NE(blockText(*ball).find(" primitiveType SPHERE\n primVal1 50\n"
                                    " primVal2 50\n primVal3 50\n"),
              std::string::npos);
    ObjectP* group = ObjectP::createNullObject(&scene, "Group", ObjectP::kNullTextBlock);
    EXPECT_NE(blockText(*group).find(" primitiveType GROUP_NULL\n nullType TEXTBLOCK\n"),
              std::string::npos);
    ObjectP* plain = ObjectP::createNullObject(&scene, "Plain", ObjectP::kNull3D);
    plain->setNullType(ObjectP::kNullTextBlock);
    EXPECT_EQ(blockText(*plain).find("nullType"), std::string::npos);
}

TEST_F(ObjectPTest, ProportionsSwitchesAndSegmentCounts) {
    ObjectP* sphere = ObjectP::createSphereObject(&scene, "S", 10);
    sphere->setPrimVal1(50);
    sphere->setPrimVal2(70);
    sphere->setPrimVal3(90);
    EXPECT_EQ(sphere->getPrimVal1(), 50);
    EXPECT_EQ(sphere->getPrimVal2(), 50);
    EXPECT_EQ(sphere->getPrimVal3(), 50);
    ObjectP* cylinder = ObjectP::createCylinderObject(&scene, "C", 20, 100);
    cylinder->setPrimVal3(5);
    EXPECT_EQ(cylinder->getPrimVal3(), 20);
    cylinder->setPrimVal1(30);
    EXPECT_EQ(cylinder->getPrimVal3(), 30);
    EXPECT_EQ(cylinder->getPrimVal2(), 100);
    ObjectP* cube = ObjectP::createCubeObject(&scene, "B", 1, 2, 3);
    EXPECT_EQ(cube->getPrimVal3(), 3);
    ObjectP* plane = ObjectP::createPlaneObject(&scene, "P", 40, 30, 1);
    EXPECT_EQ(plane->getPrimVal3(), 40);
    EXPECT_EQ(plane->getMeshType(), 1);

    EXPECT_EQ(cube->getFaceOn(7), 1);
    const int before = cube->getPrimitivePort(kQualityPreview)->getComputeCount();
    cube->getDynamicGeometry(kQualityPreview, nullptr);
    cube->setFaceOn(7, 0);
    EXPECT_TRUE(cube->hasCompleteCaps());
    cube->setFaceOn(2, 0);
    EXPECT_EQ(cube->getFaceOn(2), 0);
    EXPECT_FALSE(cube->hasCompleteCaps());
    cube->getDynamicGeometry(kQualityPreview, nullptr);
    EXPECT_EQ(cube->getPrimitivePort(kQualityPreview)->getComputeCount(), before + 2);
    // Switches a kind does not use leave its caps complete.
    sphere->setFaceOn(0, 0);
    EXPECT_TRUE(sphere->hasCompleteCaps());
    cylinder->setFaceOn(3, 0);
    EXPECT_TRUE(cylinder->hasCompleteCaps());
    cylinder->setFaceOn(2, 0);
    EXPECT_FALSE(cylinder->hasCompleteCaps());

    struct Case {
        double smoothness;
        int32_t segments;
    } cases[] = {{0.4, 1}, {7.9, 7}, {-3, 1}, {100.9, 100}, {1e12, 100}, {NAN, 1}};
    for (const Case& c : cases) {
        sphere->setSmoothnessRender(c.smoothness);
        EXPECT_EQ(sphere->makePrimitiveSettings(kQualityRender).shape.segments, c.segments)
            << c.smoothness;
    }
}

TEST_F(ObjectPTest, KeywordTablesAndOlderLines) {
    struct Case {
        const char* lines;
        const char* written;  // a line the object then writes
    } cases[] = {
        {" fileType \"Unknown\"\n", " fileType \"Unknown\"\n"},
        {" fileType \"VQO\"\n", " fileType \"VQO\"\n"},
        {" fileType \"OBJ\"\n", " fileType \"OBJ\"\n"},
        {" fileType \"obj\"\n", " fileType \"VQO\"\n"},
        {" primitiveType CUSTOM\n", " primitiveType CUSTOM\n"},
        {" primitiveType TORUS\n primitiveType CUSTOM\n", " primitiveType TORUS\n"},
        {" primitiveType SPHERE\n primVal1 50\n primVal2 70\n", " primVal2 50\n"},
        {" primitiveType NULL\n nullType TEXTBLOCK\n", " primitiveType NULL\n"},
        {" primitiveType PYRAMID4\n primVal1 8\n primVal3 3\n", " primVal3 8\n"},
        // Sizes before the kind line: the kind's proportions hold all the same.
        {" primVal1 200\n primVal2 40\n primVal3 0\n primitiveType CYLINDER\n",
         " primVal1 200\n primVal2 40\n primVal3 200\n"},
        {" primVal1 50\n primVal2 70\n primVal3 1\n primitiveType SPHERE\n",
         " primVal1 50\n primVal2 50\n primVal3 50\n"},
        {" primVal1 8\n primVal3 3\n primitiveType CUBE\n", " primVal1 8\n primVal2 0\n primVal3 3\n"},
        {" faceOn3 off\n faceOn4 7\n", " faceOn3 0\n faceOn4 1\n"},
        {" flatPreview 0.5\n", " smoothnessPreview 17.22222"},
        {" flatPreview 3\n", " smoothnessPreview 10\n"},
        {" flatPreview 12\n flatRender 2\n", " smoothnessPreview 20\n smoothnessRender 10\n"},
        {" filename \"C:\\models\\ship.obj\"\n", " filename \"C:/models/ship.obj\"\n"},
        {" mapAutoFit on\n mapType Planar\n mapScale 1 2 3\n mapRepeatX 1\n hasFragments 0\n"
         " isFragment 0\n animateFragments 1\n meshType 3\n",
         " primitiveType CUSTOM\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        auto* o = new ObjectP(&scene, nullptr);
        const LoadResult r = readBlockInto(std::string("begin ObjectP\n") + c.lines + "end ObjectP\n", *o);
        EXPECT_EQ(r.failures, 0) << r.errors;
        EXPECT_EQ(r.finalDepth, 1);
        EXPECT_NE(blockText(*o).find(c.written), std::string::npos) << blockText(*o);
        deleteSceneMember(o);
    }
    // The older material lines name a part's material; parts and indices outside are refused.
    auto* o = new ObjectP(&scene, "Old");
    LoadResult r = readBlockInto(
        "begin ObjectP\n material 2 \"Red\"\n backMaterial 0 \"Red\"\n material 1 \"Missing\"\n"
        "end ObjectP\n",
        *o);
    EXPECT_EQ(r.failures, 0) << r.errors;
    ASSERT_GE(o->getMaterialStacks(Object::kFront)->count(), 3);
    EXPECT_EQ((*o->getMaterialStacks(Object::kFront))[2].getFirstMaterial(), red);
    EXPECT_EQ((*o->getMaterialStacks(Object::kBack))[0].getFirstMaterial(), red);
    for (const char* bad : {" material 9 \"Red\"\n", " material -1 \"Red\"\n",
                            " begin MaterialStack -1\n end MaterialStack\n",
                            " begin Nonsense\n end Nonsense\n", "end ObjectX\n"}) {
        auto* d = new ObjectP(&scene, nullptr);
        r = readBlockInto(std::string("begin ObjectP\n") + bad + "end ObjectP\n", *d);
        EXPECT_GE(r.failures, 1) << bad;
        EXPECT_LE(d->getMaterialStacks(Object::kFront)->count(), Object::kPartCount);
        deleteSceneMember(d);
    }
}

TEST_F(ObjectPTest, ScenesOfPrimitivesAndMeshesReloadIdentical) {
    ObjectP* ball = ObjectP::createSphereObject(&scene, "Ball", 25);
    ball->setSmoothnessPreview(12);
    ball->setSmoothnessRender(33.5);
    ball->getTransform().setTranslate({1, 2, 3});
    ObjectP* box = ObjectP::createCubeObject(&scene, "Box", 10, 20, 30);
    box->setFaceOn(4, 0);
    box->setPartMaterial(1, "Red", Object::kFront);
    ObjectP::createConeObject(&scene, "Cone", 5, 9);
    ObjectP* torus = new ObjectP(&scene, "Ring");
    torus->setPrimitiveType(kPrimitiveTorus);
    torus->setPrimVal1(40);
    torus->setPrimVal2(30);
    torus->setPrimVal3(6);
    ObjectP::createNullObject(&scene, "Group", ObjectP::kNullTextBlock);
    auto* ship = new ObjectP(&scene, "Ship", importedMesh());
    ship->setFileType("OBJ");
    ship->setFilename(APath("/models/ship.obj"));
    ship->setOrigName("hull");
    ship->setHardShadingAngle(30.0, false);
    scene.addToSelection(ship);

    const std::string text = writeSceneText(scene);
    SceneX again;
    std::string error;
    ASSERT_EQ(loadSceneText(text, again, &error), 0) << error;
    EXPECT_EQ(error, "");
    ObjectP* ball2 = findP(again, "Ball");
    ObjectP* box2 = findP(again, "Box");
    ObjectP* ring2 = findP(again, "Ring");
    ObjectP* group2 = findP(again, "Group");
    ObjectP* ship2 = findP(again, "Ship");
    ASSERT_TRUE(ball2 && box2 && ring2 && group2 && ship2 && findP(again, "Cone"));
    EXPECT_EQ(ball2->getPrimitiveType(), kPrimitiveSphere);
    EXPECT_EQ(ball2->getPrimVal2(), 25);
    EXPECT_EQ(ball2->getSmoothnessRender(), 33.5);
    EXPECT_EQ(ball2->getTransform().getTranslate(), (Vector3{1, 2, 3}));
    EXPECT_EQ(box2->getFaceOn(4), 0);
    EXPECT_STREQ((*box2->getMaterialStacks(Object::kFront))[1].getFirstMaterial()->getName(),
                 "Red");
    EXPECT_EQ(ring2->getPrimVal3(), 6);
    EXPECT_TRUE(group2->isTextBlockNull());
    EXPECT_EQ(group2->getDynamicGeometry(kQualityRender, nullptr), nullptr);
    EXPECT_EQ(ship2->getFileTypeCode(), ObjectP::kFileObj);
    EXPECT_STREQ(ship2->getFilename().c_str(), "/models/ship.obj");
    EXPECT_STREQ(ship2->getOrigName(), "hull");
    EXPECT_EQ(ship2->getHardShadingAngle(), 30.0);
    EXPECT_TRUE(ship2->isSelected());
    // The mesh: positions, normals, texture coordinates and parts as they were.
    const PackedObjDB original = importedMesh();
    const PackedObjDB& mesh = ship2->getCustomMesh();
    ASSERT_EQ(mesh.getVertexCount(), original.getVertexCount());
    ASSERT_EQ(mesh.elements.count(), original.elements.count());
    for (int i = 0; i < mesh.getVertexCount(); ++i) {
        EXPECT_EQ(mesh.vertices[i], original.vertices[i]) << i;
    }
    for (int f = 0; f < mesh.elements.count(); ++f) {
        EXPECT_EQ(mesh.elements[f].part, original.elements[f].part);
        EXPECT_EQ(mesh.elements[f].count, original.elements[f].count);
    }
    // Already the first reload saves byte for byte: a new object's "Unknown" file format once
    // read back as the system's own, and the mesh object (made without material stacks) came
    // back with the default stack every object read starts with.
    const std::string second = writeSceneText(again);
    EXPECT_EQ(second, text);
    EXPECT_EQ(ship2->getMaterialStacks(Object::kFront)->count(), 0);
    EXPECT_EQ(findP(again, "Ring")->getFileTypeCode(), ObjectP::kFileUnknown);
    // The reloaded primitives build what the originals build.
    const PackedObjDB* built = ball->getDynamicGeometry(kQualityRender, nullptr);
    const PackedObjDB* rebuilt = ball2->getDynamicGeometry(kQualityRender, nullptr);
    const PackedObjDB* shipMesh = ship2->getDynamicGeometry(kQualityRender, nullptr);
    EXPECT_TRUE(built);
    EXPECT_TRUE(rebuilt);
    EXPECT_TRUE(shipMesh);
    ASSERT_TRUE(built && rebuilt && shipMesh);
    EXPECT_EQ(rebuilt->getVertexCount(), built->getVertexCount());
    EXPECT_EQ(shipMesh->elements.count(), 2);
}

TEST_F(ObjectPTest, PortsFollowTheKindAndRecomputeOnlyOnChange) {
    ObjectP* o = ObjectP::createSphereObject(&scene, "Ball", 10);
    auto sourceOf = [&](int quality) {
        return std::string(o->getBoundsPort(quality)->input().getSourcePortName());
    };
    EXPECT_EQ(sourceOf(kQualityPreview), "PreviewPrimitiveDyn");
    EXPECT_EQ(sourceOf(kQualityRender), "RenderPrimitiveDyn");
    EXPECT_EQ(o->getBoundsPort(kQualityPreview2D)->input().getSourcePort(), nullptr);
    EXPECT_STREQ(o->getElementInterpPort(kQualityRender)->worldNormalsInput().getSourcePortName(),
                 "RenderWorldNormal");

    o->setSmoothnessPreview(4);
    o->setSmoothnessRender(10);
    const PackedObjDB* preview = o->getDynamicGeometry(kQualityPreview, nullptr);
    const PackedObjDB* render = o->getDynamicGeometry(kQualityRender, nullptr);
    ASSERT_TRUE(preview && render);
    EXPECT_EQ(preview->getVertexCount(), (2 * 2 + 2 + 1) * (4 * 2 + 4 + 1));
    EXPECT_EQ(render->getVertexCount(), (2 * 5 + 2 + 1) * (4 * 5 + 4 + 1));
    Bounds3D box;
    o->computeBounds(box, kQualityRender);
    EXPECT_NEAR(box.maxY, 10, 1e-5);
    EXPECT_NEAR(box.minX, -10, 1e-3);

    ObjectP::PrimitivePort* previewPort = o->getPrimitivePort(kQualityPreview);
    ObjectP::PrimitivePort* renderPort = o->getPrimitivePort(kQualityRender);
    const int p0 = previewPort->getComputeCount(), r0 = renderPort->getComputeCount();
    o->updatePortSettings();
    o->getDynamicGeometry(kQualityPreview, nullptr);
    o->getDynamicGeometry(kQualityRender, nullptr);
    EXPECT_EQ(previewPort->getComputeCount(), p0);
    o->setSmoothnessRender(12);
    o->getDynamicGeometry(kQualityPreview, nullptr);
    o->getDynamicGeometry(kQualityRender, nullptr);
    EXPECT_EQ(previewPort->getComputeCount(), p0);
    EXPECT_EQ(renderPort->getComputeCount(), r0 + 1);
    o->setUpdateFlag(Object::kUpdateRebuild);
    o->updatePortSettings();
    o->getDynamicGeometry(kQualityPreview, nullptr);
    o->getDynamicGeometry(kQualityRender, nullptr);
    EXPECT_EQ(previewPort->getComputeCount(), p0 + 1);
    EXPECT_FALSE(o->hasUpdateFlag(Object::kUpdateRebuild));
    EXPECT_EQ(o->chooseReadyQuality(kQualityPreview), kQualityPreview);

    // Turned into an imported mesh, the base ports read its dynamic mesh at every quality.
    o->setPrimitiveType(kPrimitiveCustom);
    EXPECT_EQ(sourceOf(kQualityPreview), "CustomGeometryDyn");
    EXPECT_EQ(sourceOf(kQualityRender), "CustomGeometryDyn");
    EXPECT_EQ(o->resolveQuality(kQualityRender), kQualityPreview);
    EXPECT_FALSE(o->isDynamicGeometryStale(kQualityRender));

    // The hard-shading angle smooths the primitive's normals across the crease.
    ObjectP* cube = ObjectP::createCubeObject(&scene, "Box", 10, 10, 10);
    cube->setSmoothnessPreview(1);
    const int flat = cube->getDynamicGeometry(kQualityPreview, nullptr)->getVertexCount();
    cube->setHardShadingAngle(180.0, false);
    const PackedObjDB* smooth = cube->getDynamicGeometry(kQualityPreview, nullptr);
    EXPECT_EQ(smooth->getVertexCount(), flat);
    EXPECT_GT(std::fabs(smooth->vertices[0].nx) + std::fabs(smooth->vertices[0].ny), 0.1f);
}

TEST_F(ObjectPTest, ImportedCoordinatesSurviveMappingAndSaving) {
    auto* ship = new ObjectP(&scene, "Ship", importedMesh());
    ASSERT_EQ(ship->getSavedTexCoords().size(), 5u);
    EXPECT_FLOAT_EQ(ship->getSavedTexCoords()[2][1], 0.8f);
    // A mapping writes its coordinates into the mesh.
    PackedObjDB& mesh = ship->getCustomMesh();
    for (int i = 0; i < mesh.getVertexCount(); ++i)
        mesh.setTexCoord(i, 0.33f, 0.66f);
    const std::string text = blockText(*ship);
    EXPECT_NE(text.find(" pv 10 10 0 0.9 0.8"), std::string::npos);
    EXPECT_EQ(text.find("0.33"), std::string::npos);
    EXPECT_FLOAT_EQ(mesh.vertices[2].u, 0.33f);  // the mapped ones stay in memory
    // A computation puts the imported ones back.
    ship->setUpdateFlag(Object::kUpdateRebuild);
    ship->updatePortSettings();
    ship->getDynamicGeometry(kQualityPreview, nullptr);
    EXPECT_FLOAT_EQ(mesh.vertices[2].u, 0.9f);
    // A mesh replaced by one of another size keeps its own coordinates.
    PackedObjDB* dyn = ship->getDynamicGeometry(kQualityPreview, nullptr);
    dyn->addPackedVertex(1, 1, 1, 0.7f, 0.7f, 0, 0, 1);
    ship->storeDynamicGeometry();
    EXPECT_EQ(mesh.getVertexCount(), 6);
    mesh.setTexCoord(2, 0.33f, 0.66f);
    ship->setUpdateFlag(Object::kUpdateRebuild);
    ship->updatePortSettings();
    ship->getCustomGeometryPort()->getOutput();
    EXPECT_FLOAT_EQ(mesh.vertices[5].u, 0.7f);
    EXPECT_FLOAT_EQ(mesh.vertices[2].u, 0.33f);
    EXPECT_NE(blockText(*ship).find(" pv 10 10 0 0.33"),
              std::string::npos);
}

TEST_F(ObjectPTest, SphericalCoordinatesForAMeshWithoutAny) {
    PackedObjDB raw;
    raw.addPackedVertex(0, 10, 0, 0, 0, 0, 0, 0);
    raw.addPackedVertex(0, 0, 10, 0, 0, 0, 0, 0);
    raw.addPackedVertex(0, 0, -10, 0, 0, 0, 0, 0);
    raw.addPackedVertex(10, 0, 0, 0, 0, 0, 0, 0);
    raw.addPackedVertex(0, 0, 0, 0, 0, 0, 0, 0);
    raw.flags = 0;
    auto* o = new ObjectP(&scene, "Raw", raw);
    o->generateSphericalTexCoords();
    const PackedObjDB& m = o->getCustomMesh();
    const float expected[5][2] = {{0.25f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.5f}, {0.75f, 0.5f},
                                  {0.25f, 0.5f}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(m.vertices[i].u, expected[i][0], 1e-6) << i;
        EXPECT_NEAR(m.vertices[i].v, expected[i][1], 1e-6) << i;
    }
    // They are the mesh's own from then on: a computation keeps them.
    o->getDynamicGeometry(kQualityPreview, nullptr);
    EXPECT_NEAR(m.vertices[3].u, 0.75f, 1e-6);
    // Once given, never again.
    o->getCustomMesh().setTexCoord(0, 0.125f, 0.125f);
    o->generateSphericalTexCoords();
    EXPECT_FLOAT_EQ(m.vertices[0].u, 0.125f);
}

// Every message the load of the text into the scene left, one a line.
std::string loadMessages(const std::string& text, SceneX& scene) {
    SceneLoader loader(&scene);
    MemCmdIO io(&loader);
    io.setInputBytes(text.data(), int64_t(text.size()));
    std::string messages;
    runCommands(io, 0, [&](const char* message) { (messages += message) += "\n"; });
    return messages;
}

std::string primitiveBlock(const std::string& name, const char* kind, const char* smoothness) {
    return "begin ObjectP\nname \"" + name + "\"\nprimitiveType " + kind +
           "\nprimVal1 100\nprimVal2 100\nprimVal3 100\nsmoothnessPreview " + smoothness +
           "\nsmoothnessRender " + smoothness + "\nend ObjectP\n";
}

// A few bytes may not ask for unbounded geometry: a smoothness beyond the sliders' 100 builds
// 100 segments (and says so), and the meshes all primitives of one load will hold come out of
// one budget, the smoothness of those past it lowered (and said).
TEST_F(ObjectPTest, TheGeometryALoadAsksForIsBounded) {
    SceneX loaded;
    new FakeMaterial(&loaded, Object::kDefaultMaterialName);
    std::string messages = loadMessages(
        "begin SceneX\n" + primitiveBlock("Cube", "CUBE", "1e300") + "end SceneX\n", loaded);
    EXPECT_NE(messages.find("ObjectP \"Cube\": a smoothness of 1e+300 builds 100 segments"),
              std::string::npos)
        << messages;
    ObjectP* cube = findP(loaded, "Cube");
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->getSmoothnessRender(), 1e300);  // the stored value is the file's
    const PackedObjDB* mesh = cube->getDynamicGeometry(kQualityRender, nullptr);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getVertexCount(), 6 * 101 * 101);

    // Cubes at the sliders' end, each 2 x 6 x 101 x 101 vertices: 68 fit in one load's budget.
    std::string text = "begin SceneX\n";
    for (int i = 0; i < 100; ++i)
        text += primitiveBlock("Box " + std::to_string(i), "CUBE", "100");
    text += "end SceneX\n";
    SceneX crowded;
    new FakeMaterial(&crowded, Object::kDefaultMaterialName);
    messages = loadMessages(text, crowded);
    EXPECT_NE(messages.find("ObjectP \"Box 68\": the scene asks for more geometry than one "
                            "load may build; its smoothness is lowered to "),
              std::string::npos)
        << messages;
    int64_t total = 0;
    for (int i = 0; i < 100; ++i) {
        ObjectP* box = findP(crowded, ("Box " + std::to_string(i)).c_str());
        ASSERT_NE(box, nullptr) << i;
        if (i < 68) {
            EXPECT_EQ(box->getSmoothnessRender(), 100.0) << i;
        } else {
            EXPECT_LT(box->getSmoothnessRender(), 100.0) << i;
        }
        total += box->primitiveVertices(box->getSmoothnessPreview(), box->getSmoothnessRender());
    }
    // Past the budget each cube takes the least it can be built with (2 x 6 x 4 vertices).
    EXPECT_LE(total, CommandIO::kMaxReadItems + 100 * 48);
    EXPECT_EQ(findP(crowded, "Box 99")->getSmoothnessRender(), 1.0);
    // Built from code, nothing is lowered: the budget is a load's.
    auto* made = ObjectP::createCubeObject(&scene, "Made", 10, 10, 10);
    made->setSmoothnessRender(1e300);
    EXPECT_EQ(made->getSmoothnessRender(), 1e300);
}

TEST_F(ObjectPTest, NullsCopiesAndTextBlockNulls) {
    ObjectP* null3D = ObjectP::createNullObject(&scene, "N", ObjectP::kNull3D);
    EXPECT_TRUE(null3D->isNullObject());
    EXPECT_FALSE(null3D->isTextBlockNull());
    EXPECT_EQ(null3D->getPrimitiveType(), kPrimitiveNull);
    EXPECT_EQ(null3D->getPrimVal1(), 0);
    null3D->getTransform().setTranslate({4, 5, 6});
    Bounds3D box;
    null3D->computeBounds(box, kQualityPreview);
    EXPECT_EQ(box.minX, box.maxX);
    EXPECT_EQ(box.minY, box.maxY);
    ObjectP* sphere = ObjectP::createSphereObject(&scene, "S", 3);
    EXPECT_FALSE(sphere->isNullObject());

    auto* copy = new ObjectP(&scene, "S2", *sphere);
    EXPECT_EQ(copy->getPrimitiveType(), kPrimitiveSphere);
    EXPECT_EQ(copy->getPrimVal1(), 3);
    EXPECT_STREQ(copy->getTransform().getTransformOrder(), "tsr");
    EXPECT_EQ(copy->getUpdateFlags() & 7u, 7u);
    EXPECT_NE(copy->getDynamicGeometry(kQualityPreview, nullptr), nullptr);
    EXPECT_TRUE(copy->isEquivalentTo(1, *sphere));
    copy->setPartMaterial(0, "Red", Object::kFront);
    EXPECT_FALSE(copy->isEquivalentTo(1, *sphere));
    copy->resetMaterials();
    EXPECT_TRUE(copy->isEquivalentTo(1, *sphere));
    EXPECT_FALSE(copy->isEquivalentTo(0, *sphere));

    SceneX other;
    new FakeMaterial(&other, Object::kDefaultMaterialName);
    sphere->setPartMaterial(0, "Red", Object::kFront);
    auto* moved = new ObjectP(&other, *sphere, 2);
    EXPECT_EQ(moved->getScene(), &other);
    EXPECT_NE(other.findMember(kMemberTypeMaterial, "Red"), nullptr);
    EXPECT_EQ((*moved->getMaterialStacks(Object::kFront))[0].getFirstMaterial(),
              other.findMember(kMemberTypeMaterial, "Red"));
}

TEST_F(ObjectPTest, DamagedMeshBlocksLeaveTheRestOfTheSceneLoading) {
    ObjectP::createCubeObject(&scene, "After", 1, 2, 3);
    const std::string after = writeSceneText(scene);
    // The text of a scene whose first object is an imported mesh with the given block body,
    // followed by an intact object.
    auto sceneWith = [&](const std::string& body) {
        const std::string head = "begin SceneX\n";
        std::string text = after;
        text.insert(text.find(head) + head.size(),
                    "begin ObjectP\n name \"Broken\"\n primitiveType CUSTOM\n begin GeometryCmd\n" +
                        body);
        return text;
    };
    struct Case {
        const char* label;
        std::string body;
        int elements;
    } cases[] = {
        {"indices beyond the vertices",
         "  pv 0 0 0 0 0 0 0 1\n  pv 1 0 0 0 0 0 0 1\n  pv 1 1 0 0 0 0 0 1\n"
         "  pf3 0 0 1 2\n  pf3 0 0 1 99\n  pfn 4 1 0 1 2 100000\n end GeometryCmd\nend ObjectP\n",
         1},
        {"values that are not numbers",
         "  pv nan 0 0 0 0 0 0 1\n  pv 1 inf 0 0 0 0 0 1\n  pv 1 1 0 0 nan 0 0 1\n"
         "  pf3 0 0 1 2\n end GeometryCmd\nend ObjectP\n",
         1},
        {"block not closed", "  pv 0 0 0 0 0 0 0 1\n  pf3 0 0 0 7\nend ObjectP\n", 0},
        {"lines cut short", "  pv 0 0\n  pf3 0\n  pf4 0 0 0 0\nend ObjectP\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SceneX loaded;
        std::string error;
        EXPECT_EQ(loadSceneText(sceneWith(c.body), loaded, &error), 0) << error;
        ObjectP* broken = findP(loaded, "Broken");
        ASSERT_NE(broken, nullptr);
        EXPECT_EQ(broken->getMeshReader(), nullptr);
        EXPECT_EQ(broken->getCustomMesh().elements.count(), c.elements);
        const PackedObjDB* dyn = broken->getDynamicGeometry(kQualityRender, nullptr);
        ASSERT_NE(dyn, nullptr);
        for (const PackedVertex& v : dyn->vertices)
            EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.v));
        ObjectP* intact = findP(loaded, "After");
        ASSERT_NE(intact, nullptr);
        EXPECT_EQ(intact->getPrimVal3(), 3);
        // What loaded saves as a clean block.
        SceneX again;
        std::string second;
        EXPECT_EQ(loadSceneText(writeSceneText(loaded), again, &second), 0);
        EXPECT_EQ(second, "");
    }
    // A file that ends inside the mesh block: what was read stays and nothing is left half-made.
    SceneX cut;
    std::string error;
    const std::string text = sceneWith("  pv 0 0 0 0 0 0 0 1\n  pf3 0 0 0 5\n");
    loadSceneText(text.substr(0, text.find("pf3 0 0 0 5") + 11), cut, &error);
    ObjectP* broken = findP(cut, "Broken");
    ASSERT_NE(broken, nullptr);
    EXPECT_NE(broken->getDynamicGeometry(kQualityPreview, nullptr), nullptr);
    EXPECT_EQ(broken->getCustomMesh().elements.count(), 0);
}

TEST_F(ObjectPTest, RayHitsSampleTheWorldMeshWithTheStackOfTheirSideAndPart) {
    auto* ship = new ObjectP(&scene, "Ship", importedMesh());
    ship->setPartMaterial(3, "Red", Object::kFront);
    ship->getTransform().setTranslate({100, 0, 0});
    ElementHit hit;
    hit.element = 1;
    hit.triangle = 1;  // corners 0, 3 and 4 of the quad's fan
    ElementSample sample;
    EXPECT_EQ(ship->evaluateElementInterp(hit, sample), -1);  // nothing prepared yet

    ship->updateWorldCoordinates(kQualityRender);
    ASSERT_EQ(ship->evaluateElementInterp(hit, sample), 0);
    EXPECT_EQ(sample.object, ship);
    EXPECT_EQ(sample.worldBase, (Vector3F{105, 5, 5}));
    EXPECT_EQ(sample.worldEdge0, (Vector3F{-5, -5, -5}));  // vertex 0 minus vertex 4
    EXPECT_EQ(sample.localBase, (Vector3F{5, 5, 5}));
    EXPECT_EQ(sample.normalBase, (Vector3F{1, 0, 0}));
    ASSERT_NE(sample.materialStack, nullptr);
    EXPECT_EQ(sample.materialStack->getFirstMaterial(), red);
    EXPECT_EQ(sample.materialStack, &(*ship->getStyleMaterialStacks(Object::kFront))[3]);
    EXPECT_EQ(ship->getElementMaterial(1, true, kQualityRender)->getFirstMaterial(), red);
    EXPECT_EQ(ship->getElementPartIndex(9, true, kQualityRender), -1);

    // The back of the triangle: no back stacks, so the front stack of its part; every normal
    // turned over, in the world and in the object.
    hit.backSide = 1;
    ASSERT_EQ(ship->evaluateElementInterp(hit, sample), 0);
    EXPECT_EQ(sample.backSide, 1);
    EXPECT_EQ(sample.materialStack, &(*ship->getStyleMaterialStacks(Object::kFront))[3]);
    EXPECT_EQ(sample.normalBase, (Vector3F{-1, 0, 0}));
    EXPECT_EQ(sample.localNormalBase, (Vector3F{-1, 0, 0}));

    // A hit on no element of the mesh fails without reading past it.
    hit.element = 7;
    EXPECT_EQ(ship->evaluateElementInterp(hit, sample), -1);
}

TEST(ObjectPTextBlockNull, RenamingTheNullRenamesTheBlockItShows) {
    registerTextBlockClass();
    ExtrudedScene fixture;
    SceneX& scene = fixture.scene;
    auto* block = new TextBlock(&scene, "Title");
    new ProfileT(&scene, "Title_O", block, 0);
    auto* character = new ObjectX(&scene, "O");
    character->setFace("Title_O");
    ObjectP* null = ObjectP::createNullObject(&scene, "Headline", ObjectP::kNullTextBlock);
    EXPECT_TRUE(null->isTextBlockNull());
    character->setParentByName("Headline");
    ASSERT_EQ(null->countChildren(false), 1);
    new ObjectP(&scene, "Caption Block");  // the name the block would take is held

    null->setName("Caption");
    EXPECT_STREQ(null->getName(), "Caption");
    EXPECT_STREQ(block->getName(), "Caption Block.1");
    // A plain null renames nothing else.
    ObjectP* plain = ObjectP::createNullObject(&scene, "Plain", ObjectP::kNull3D);
    character->setParentByName("Plain");
    plain->setName("Other");
    EXPECT_STREQ(block->getName(), "Caption Block.1");
}
