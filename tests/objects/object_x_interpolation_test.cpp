// Element interpolation of the extruded object: samples of a small hand-made mesh checked against
// values worked out by hand (differences and bases of positions, normals, texture coordinates,
// gradients and per-vertex values), the choice of the style's stack by part and side, the
// attributes the stack asks for, and the ports that gather the data for the renderers.

#include <gtest/gtest.h>

#include <cmath>

#include "core/services.h"
#include "objects/base/element_interp.h"
#include "objects/base/object_ports.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_ports.h"
#include "objects/extrusion/object_x_style.h"
#include "tests/objects/extruded_fixtures.h"

namespace {

void expectVec(const Vector3F& got, const Vector3F& want, const char* what) {
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(got[k], want[k], 1e-6) << what << " component " << k;
}

// A 2 x 1 quad in z = 0, corners counter-clockwise, of part 1 (front) and 2 (back), with texture
// coordinates, distinct normals and per-vertex values.
PackedObjDB quadMesh(bool normals = true, bool values = true, int part = 1) {
    PackedObjDB mesh;
    const float p[4][2] = {{0, 0}, {2, 0}, {2, 1}, {0, 1}};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const float n[4][3] = {{0, 0, 1}, {0.6f, 0, 0.8f}, {0, 0.6f, 0.8f}, {0, 0, -1}};
    int idx[4];
    for (int k = 0; k < 4; ++k)
        idx[k] = mesh.addPackedVertex(p[k][0], p[k][1], 0, uv[k][0], uv[k][1], n[k][0], n[k][1],
                                      n[k][2]);
    mesh.addElement(4, idx, part, 2, -1);
    mesh.flags = PackedObjDB::kHasTexCoords | (normals ? PackedObjDB::kHasNormals : 0);
    if (values)
        for (double v : {0.5, 1.5, 2.5, 4.0})
            mesh.vertexValues.append(v);
    return mesh;
}

// Stand-in builders whose full mesh is the quad.
class QuadBuilders : public ObjectXGeometryBuilders {
  public:
    bool buildFace(ObjectX&, const ObjectX::FaceSettings&, const ProfileGeometry&,
                   PolyShape2Array& out) override {
        out.append(PolyShape2());
        return true;
    }
    bool buildCaps(ObjectX&, const ObjectX::FrontBackGeometrySettings&, const PolyShape2Array&,
                   PackedObjDB&) override {
        return true;
    }
    bool buildGeometry(ObjectX&, const ObjectX::GeometrySettings&, const ObjectXGeometryInputs&,
                       PackedObjDB& out) override {
        out = quadMesh(true, true, part);
        return true;
    }
    int part = 1;
};

class ObjectXInterpolationTest : public ::testing::Test {
  protected:
    ObjectXInterpolationTest() {
        makeRectProfile(scene, "Plate", 2, 1);
        for (const char* name : {"Plain", "Textured", "Bumpy", "Backing"})
            materials[name] = new FakeMaterial(&scene, name);
        materials["Textured"]->attributes = ElementHit::kTexCoords;
        materials["Bumpy"]->attributes = ElementHit::kTexCoords | ElementHit::kGradients;
        style = fixture.defaultStyle;
        object = new ObjectX(&scene, "Quad");
        object->setFace("Plate");
        object->setStyle(ObjectXStyle::kDefaultStyleName);
        // Working front stacks: part 0 plain, part 1 bumpy.
        style->setWorkingMaterialStack(0, stackOf("Plain"), Object::kFront);
        style->setWorkingMaterialStack(1, stackOf("Bumpy"), Object::kFront);

        // World data: the mesh moved by (10, 20, 30), normals as given, gradients u (k, 0, 0)
        // and v (0, k, 0) at vertex k.
        mesh = quadMesh();
        for (int k = 0; k < 4; ++k) {
            const Vector3 v = mesh.getVertex(k);
            world.append(Vector3F{float(v[0] + 10), float(v[1] + 20), float(v[2] + 30)});
            const Vector3 n = mesh.getNormal(k);
            normals.append(Vector3F{float(n[0]), float(n[1]), float(n[2])});
            gradients.u.append(Vector3F{float(k), 0, 0});
            gradients.v.append(Vector3F{0, float(k), 0});
        }
        result.object = object;
        result.geometry = &mesh;
        result.worldVertices = &world;
        result.worldNormals = &normals;
        result.gradients = &gradients;
    }

    MaterialStack stackOf(const char* material) {
        MaterialStack stack;
        stack.setItemMaterial(0, NameRef(scene.getNameTable(), material));
        return stack;
    }

    ExtrudedScene fixture;
    SceneX& scene = fixture.scene;
    std::map<std::string, FakeMaterial*> materials;
    ObjectXStyle* style = nullptr;
    ObjectX* object = nullptr;
    PackedObjDB mesh;
    Vector3FArray world;
    Vector3FArray normals;
    Object::GradientsPort::Gradients gradients;
    ObjectX::ElementInterpResult result;
};

}  // namespace

// Triangle 1 of the quad's fan is corners 0, 2, 3: packed vertices 0, 2 and 3, with vertex 3 as
// the base of every difference.
TEST_F(ObjectXInterpolationTest, SampleOfAFanTriangleMatchesHandValues) {
    ElementHit hit;
    hit.element = 0;
    hit.triangle = 1;
    hit.attributes = 0;  // rewritten from the bumpy stack of part 1
    ElementSample s;
    ASSERT_EQ(ObjectX::evaluateElementSample(result, hit, s), 0);

    EXPECT_EQ(s.object, object);
    EXPECT_EQ(s.backSide, 0);
    EXPECT_EQ(s.materialStack, &style->getWorkingStacks(Object::kFront)[1]);
    EXPECT_EQ(hit.attributes, ElementHit::kTexCoords | ElementHit::kGradients);
    EXPECT_EQ(s.attributes, hit.attributes);

    expectVec(s.worldEdge0, {0, -1, 0}, "worldEdge0");  // (10,20,30) - (10,21,30)
    expectVec(s.worldEdge1, {2, 0, 0}, "worldEdge1");   // (12,21,30) - (10,21,30)
    expectVec(s.worldBase, {10, 21, 30}, "worldBase");
    expectVec(s.localEdge0, {0, -1, 0}, "localEdge0");
    expectVec(s.localEdge1, {2, 0, 0}, "localEdge1");
    expectVec(s.localBase, {0, 1, 0}, "localBase");
    expectVec(s.normalEdge0, {0, 0, 2}, "normalEdge0");  // (0,0,1) - (0,0,-1)
    expectVec(s.normalEdge1, {0, 0.6f, 1.8f}, "normalEdge1");
    expectVec(s.normalBase, {0, 0, -1}, "normalBase");
    expectVec(s.localNormalEdge0, {0, 0, 2}, "localNormalEdge0");
    expectVec(s.localNormalEdge1, {0, 0.6f, 1.8f}, "localNormalEdge1");
    expectVec(s.localNormalBase, {0, 0, -1}, "localNormalBase");
    expectVec(s.uvEdge0, {0, -1, 0}, "uvEdge0");  // (0,0) - (0,1)
    expectVec(s.uvEdge1, {1, 0, 0}, "uvEdge1");   // (1,1) - (0,1)
    expectVec(s.uvBase, {0, 1, 0}, "uvBase");
    expectVec(s.gradUEdge0, {-3, 0, 0}, "gradUEdge0");
    expectVec(s.gradUEdge1, {-1, 0, 0}, "gradUEdge1");
    expectVec(s.gradUBase, {3, 0, 0}, "gradUBase");
    expectVec(s.gradVEdge0, {0, -3, 0}, "gradVEdge0");
    expectVec(s.gradVEdge1, {0, -1, 0}, "gradVEdge1");
    expectVec(s.gradVBase, {0, 3, 0}, "gradVBase");
    EXPECT_DOUBLE_EQ(s.valueEdge0, 0.5 - 4.0);
    EXPECT_DOUBLE_EQ(s.valueEdge1, 2.5 - 4.0);
    EXPECT_DOUBLE_EQ(s.valueBase, 4.0);

    // Interpolating at a corner gives that corner back: (a, b) = (1, 0) is corner 0.
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(s.worldEdge0[k] + s.worldBase[k], world[0][k], 1e-6);
}

// What the material of the part asks for decides which fields are filled, whatever the renderer
// asked; without a stack (no style) the renderer's request stands.
TEST_F(ObjectXInterpolationTest, StackAttributesChooseTheFilledFields) {
    struct Case {
        const char* material;  // of part 1; null: the object has no style
        uint32_t asked;
        uint32_t expected;
        bool uv, grad;
    };
    const Case cases[] = {
        {"Plain", 3, 0, false, false},
        {"Textured", 0, ElementHit::kTexCoords, true, false},
        {"Bumpy", 0, 3, true, true},
        {nullptr, ElementHit::kGradients, ElementHit::kGradients, false, true},
        {nullptr, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.material ? c.material : "no style");
        ObjectX::ElementInterpResult r = result;
        if (c.material)
            style->setWorkingMaterialStack(1, stackOf(c.material), Object::kFront);
        else
            r.object = new ObjectX(&scene, "Bare");
        ElementHit hit;
        hit.triangle = 1;
        hit.attributes = c.asked;
        ElementSample s;
        ASSERT_EQ(ObjectX::evaluateElementSample(r, hit, s), 0);
        EXPECT_EQ(s.attributes, c.expected);
        EXPECT_EQ(s.materialStack == nullptr, c.material == nullptr);
        // uvBase of corner 3 is (0, 1, 0); gradUBase (3, 0, 0).
        EXPECT_FLOAT_EQ(s.uvBase[1], c.uv ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(s.uvEdge0[1], c.uv ? -1.0f : 0.0f);
        EXPECT_FLOAT_EQ(s.gradUBase[0], c.grad ? 3.0f : 0.0f);
        EXPECT_FLOAT_EQ(s.gradVEdge0[1], c.grad ? -3.0f : 0.0f);
    }
}

// Without texture coordinates in the mesh nothing of the kind is filled even when asked.
TEST_F(ObjectXInterpolationTest, MeshWithoutTexCoordsGivesZeroUvAndGradients) {
    mesh.flags &= ~PackedObjDB::kHasTexCoords;
    ElementHit hit;
    hit.triangle = 0;
    ElementSample s;
    ASSERT_EQ(ObjectX::evaluateElementSample(result, hit, s), 0);
    EXPECT_EQ(s.attributes, 3u);
    for (const Vector3F& v : {s.uvEdge0, s.uvEdge1, s.uvBase, s.gradUEdge0, s.gradVBase})
        expectVec(v, {0, 0, 0}, "zero");
}

TEST_F(ObjectXInterpolationTest, MeshWithoutNormalsGivesTheUnitFaceNormalThreeTimes) {
    mesh = quadMesh(false);
    for (int back : {0, 1}) {
        SCOPED_TRACE(back);
        ElementHit hit;
        hit.triangle = 1;
        hit.backSide = back;
        ElementSample s;
        s.localNormalBase = {7, 7, 7};  // left alone without mesh normals
        ASSERT_EQ(ObjectX::evaluateElementSample(result, hit, s), 0);
        // worldEdge0 x worldEdge1 = (0,-1,0) x (2,0,0) = (0,0,2).
        const Vector3F n{0, 0, back ? -1.0f : 1.0f};
        expectVec(s.normalEdge0, n, "normalEdge0");
        expectVec(s.normalEdge1, n, "normalEdge1");
        expectVec(s.normalBase, n, "normalBase");
        expectVec(s.localNormalBase, {7, 7, 7}, "localNormalBase");
    }
}

// A back-side hit negates the world normals only, and takes its stack from the back array, or
// from the front array while the back one is empty.
TEST_F(ObjectXInterpolationTest, BackSideHits) {
    ElementHit hit;
    hit.triangle = 1;
    hit.backSide = 5;
    ElementSample s;
    ASSERT_EQ(ObjectX::evaluateElementSample(result, hit, s), 0);
    EXPECT_EQ(s.backSide, 1);
    EXPECT_EQ(s.materialStack, &style->getWorkingStacks(Object::kFront)[1]);
    expectVec(s.normalEdge0, {0, 0, -2}, "normalEdge0");
    expectVec(s.normalBase, {0, 0, 1}, "normalBase");
    expectVec(s.localNormalBase, {0, 0, -1}, "localNormalBase");

    style->setWorkingMaterialStack(1, stackOf("Backing"), Object::kBack);
    ElementSample back;
    ASSERT_EQ(ObjectX::evaluateElementSample(result, hit, back), 0);
    EXPECT_EQ(back.materialStack, &style->getWorkingStacks(Object::kBack)[1]);
    EXPECT_EQ(back.attributes, 0u);
}

// A world copy of the normals that does not reach the corners (stale, or of another mesh) is not
// read: the sample falls back on the face normal, and the gradients on zero.
TEST_F(ObjectXInterpolationTest, ShortWorldListsAreNotRead) {
    normals.remove(1, normals.count());
    gradients.u.removeAll();
    ElementHit hit;
    hit.triangle = 1;
    ElementSample s;
    ASSERT_EQ(ObjectX::evaluateElementSample(result, hit, s), 0);
    expectVec(s.normalEdge0, {0, 0, 1}, "normalEdge0");
    expectVec(s.normalBase, {0, 0, 1}, "normalBase");
    expectVec(s.gradUBase, {0, 0, 0}, "gradUBase");
    expectVec(s.gradVBase, {0, 0, 0}, "gradVBase");
    expectVec(s.uvBase, {0, 1, 0}, "uvBase");
}

TEST_F(ObjectXInterpolationTest, MeshWithoutValuesMarksThemAbsent) {
    mesh.vertexValues.removeAll();
    ElementHit hit;
    ElementSample s;
    ASSERT_EQ(ObjectX::evaluateElementSample(result, hit, s), 0);
    EXPECT_DOUBLE_EQ(s.valueEdge0, -1.0);
}

// Stacks by element: the saved or working arrays of the side at the element's part; the first
// stack for an element beyond the mesh; null for a part outside the array or an empty array.
TEST_F(ObjectXInterpolationTest, ElementMaterialStackChoice) {
    MaterialStackArray& working = style->getWorkingStacks(Object::kFront);
    MaterialStackArray& saved = style->getSavedStacks(Object::kFront);
    ASSERT_NE(style->getMaterialStack(1, Object::kFront), nullptr);
    ASSERT_GE(saved.count(), 2);
    EXPECT_EQ(ObjectX::getElementMaterialStack(result, 0, true, true), &working[1]);
    EXPECT_EQ(ObjectX::getElementMaterialStack(result, 7, true, true), &working[0]);
    EXPECT_EQ(ObjectX::getElementMaterialStack(result, -1, true, true), &working[0]);
    EXPECT_EQ(ObjectX::getInterpElementPart(result, 0), 1);
    EXPECT_EQ(ObjectX::getInterpElementPart(result, 1), 0);
    // The saved array has one stack: part 1 lies outside it.
    saved.remove(1, saved.count());
    EXPECT_EQ(ObjectX::getElementMaterialStack(result, 0, true, false), nullptr);
    EXPECT_EQ(ObjectX::getElementMaterialStack(result, 3, true, false), &saved[0]);
    saved.removeAll();
    EXPECT_EQ(ObjectX::getElementMaterialStack(result, 3, true, false), nullptr);

    ObjectX::ElementInterpResult r = result;
    r.object = new ObjectX(&scene, "Bare");
    EXPECT_EQ(ObjectX::getElementMaterialStack(r, 0, true, true), nullptr);
}

// Damaged hits and missing data give -1, never a read outside the mesh.
TEST_F(ObjectXInterpolationTest, HitsOutsideTheMeshOrMissingDataFail) {
    struct Case {
        const char* what;
        int element, triangle;
    };
    const Case cases[] = {{"element past the end", 1, 0},
                          {"negative element", -3, 0},
                          {"triangle past the fan", 0, 2},
                          {"negative triangle", 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ElementHit hit;
        hit.element = c.element;
        hit.triangle = c.triangle;
        ElementSample s;
        EXPECT_EQ(ObjectX::evaluateElementSample(result, hit, s), -1);
        EXPECT_EQ(s.object, object);
    }
    ElementHit hit;
    ElementSample s;
    ObjectX::ElementInterpResult r = result;
    r.worldVertices = nullptr;
    EXPECT_EQ(ObjectX::evaluateElementSample(r, hit, s), -1);
    // World vertices that do not reach the corners (a stale world copy).
    Vector3FArray shortWorld;
    shortWorld.append(Vector3F{0, 0, 0});
    r.worldVertices = &shortWorld;
    EXPECT_EQ(ObjectX::evaluateElementSample(r, hit, s), -1);
    // A corner naming no packed vertex.
    mesh.corners[2] = 99;
    EXPECT_EQ(ObjectX::evaluateElementSample(result, hit, s), -1);
}

// Through the ports: updateWorldCoordinates gathers the finished geometry of the quality with
// its world copy, and the object's sample follows its placement.
TEST(ObjectXInterpolationPorts, UpdateWorldCoordinatesPreparesTheSamples) {
    QuadBuilders builders;
    ScopedService<ObjectXGeometryBuilders> installed(builders);
    {
        ExtrudedScene fixture;
        SceneX& scene = fixture.scene;
        makeRectProfile(scene, "Plate", 2, 1);
        auto* o = new ObjectX(&scene, "Quad");
        o->setFace("Plate");
        o->setStyle(ObjectXStyle::kDefaultStyleName);
        EXPECT_STREQ(o->getElementInterpPort(kQualityPreview2D)->getName(),
                     "Preview2DElementInterp");
        EXPECT_STREQ(o->getElementInterpPort(kQualityPreview)->getName(), "PreviewElementInterp");
        EXPECT_STREQ(o->getElementInterpPort(kQualityRender)->getName(), "RenderElementInterp");

        ElementHit hit;
        hit.triangle = 1;
        ElementSample s;
        EXPECT_EQ(o->evaluateElementInterp(hit, s), -1);  // nothing prepared yet

        o->getTransform().setTranslate({10, 20, 30});
        o->updateWorldCoordinates(kQualityRender);
        const ObjectX::ElementInterpResult* r = o->getElementInterpResult();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->object, o);
        EXPECT_EQ(r->geometry, o->fetchDynamicGeometry(kQualityRender));
        ASSERT_NE(r->gradients, nullptr);
        ASSERT_EQ(o->evaluateElementInterp(hit, s), 0);
        expectVec(s.worldBase, {10, 21, 30}, "worldBase");
        expectVec(s.localBase, {0, 1, 0}, "localBase");

        // Moved again: the world copy follows at the next preparation.
        o->getTransform().setTranslate({0, 0, -5});
        o->updateWorldCoordinates(kQualityRender);
        ASSERT_EQ(o->evaluateElementInterp(hit, s), 0);
        expectVec(s.worldBase, {0, 1, -5}, "worldBase moved");

        // The part of the finished mesh's element, and the saved stack of that part.
        EXPECT_EQ(o->getElementPartIndex(0, true, kQualityRender), 1);
        EXPECT_EQ(o->getElementPartIndex(0, false, kQualityRender), 2);
        EXPECT_EQ(o->getElementPartIndex(4, true, kQualityRender), -1);
        ASSERT_NE(fixture.defaultStyle->getMaterialStack(1, Object::kFront), nullptr);
        MaterialStackArray& saved = fixture.defaultStyle->getSavedStacks(Object::kFront);
        saved.remove(2, saved.count());
        EXPECT_EQ(o->getElementMaterial(0, true, kQualityRender), &saved[1]);
        // A part index equal to the stack count.
        saved.remove(1, saved.count());
        EXPECT_EQ(o->getElementMaterial(0, true, kQualityRender), nullptr);
        EXPECT_EQ(o->getElementMaterial(0, false, kQualityRender), nullptr);  // no back stacks

        // Without geometry the port yields nothing and the sample fails.
        o->setFace("");
        o->updateWorldCoordinates(kQualityRender);
        EXPECT_EQ(o->getElementInterpResult(), nullptr);
        EXPECT_EQ(o->evaluateElementInterp(hit, s), -1);
    }
}
