#include "objects/base/element_interp.h"

#include "geometry/packed_obj_db.h"
#include "geometry/vector_helpers.h"
#include "materials/material_stack_services.h"
#include "objects/base/object.h"

namespace {

constexpr Vector3F kZero{0.0f, 0.0f, 0.0f};

Vector3F minusF(const Vector3F& a, const Vector3F& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

Vector3F negatedF(const Vector3F& v) {
    return {-v[0], -v[1], -v[2]};
}

Vector3F crossF(const Vector3F& a, const Vector3F& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

Vector3F toFloat3(const Vector3& v) {
    return {float(v[0]), float(v[1]), float(v[2])};
}

// Edge, edge and base of three corner values.
void spread(const Vector3F& v0, const Vector3F& v1, const Vector3F& v2, Vector3F& edge0,
            Vector3F& edge1, Vector3F& base) {
    edge0 = minusF(v0, v2);
    edge1 = minusF(v1, v2);
    base = v2;
}

// The three corners from an array, when it reaches all of them.
bool cornersOf(const Vector3FArray* values, const int (&i)[3], Vector3F (&out)[3]) {
    if (!values) return false;
    for (int k = 0; k < 3; ++k) {
        if (i[k] >= values->count()) return false;
        out[k] = (*values)[i[k]];
    }
    return true;
}

// The packed-vertex indices of the hit's triangle; false when the hit names none of the mesh.
bool triangleCorners(const PackedObjDB& mesh, const ElementHit& hit, int (&i)[3]) {
    if (hit.element < 0 || hit.element >= mesh.elements.count()) return false;
    const PackedElement& e = mesh.elements[hit.element];
    if (hit.triangle < 0 || int64_t(hit.triangle) + 2 >= int64_t(e.count)) return false;
    const int64_t first = e.first;
    if (first + e.count > mesh.corners.count()) return false;
    const int picks[3] = {0, hit.triangle + 1, hit.triangle + 2};
    for (int k = 0; k < 3; ++k) {
        i[k] = mesh.corners[int(first + picks[k])];
        if (i[k] < 0 || i[k] >= mesh.vertices.count()) return false;
    }
    return true;
}

}  // namespace

// ------------------------------------------------------------------------------ port

MeshElementInterpPort::MeshElementInterpPort(const char* name, Object* owner, bool needsGradients)
    : OutputPort(name, owner),
      geometry_(kGeometryInput, this),
      worldVertices_(kWorldVerticesInput, this),
      worldNormals_(kWorldNormalsInput, this),
      gradients_(kGradientsInput, this),
      needsGradients_(needsGradients) {}

bool MeshElementInterpPort::compute(const Settings* /*settings*/) {
    result_ = ElementInterpResult{};
    result_.object = static_cast<Object*>(getOwner());
    result_.geometry = geometry_.fetchAs<PackedObjDB>();
    result_.worldVertices = worldVertices_.fetchAs<Vector3FArray>();
    result_.worldNormals = worldNormals_.fetchAs<Vector3FArray>();
    result_.gradients = gradients_.fetchAs<Object::GradientsPort::Gradients>();
    return result_.geometry && result_.worldVertices && result_.worldNormals &&
           (result_.gradients || !needsGradients_);
}

void MeshElementInterpPort::connectTo(const NameRef& object, const char* geometryPort, int quality) {
    geometry_.connect(object, geometryPort);
    worldVertices_.connect(object, Object::portName(Object::kWorldVertex, quality));
    worldNormals_.connect(object, Object::portName(Object::kWorldNormal, quality));
    gradients_.connect(object, Object::portName(Object::kGradients, quality));
}

void MeshElementInterpPort::disconnectAll() {
    geometry_.disconnect();
    worldVertices_.disconnect();
    worldNormals_.disconnect();
    gradients_.disconnect();
}

void MeshElementInterpPort::setWorldCoordinateSettings(const Object::WorldCoordinateSettings& s) {
    worldVertices_.setSettings(&s);
    worldNormals_.setSettings(&s);
}

// ------------------------------------------------------------------------------ stacks

MaterialStackArray* chooseSideStacks(MaterialStackArray* front, MaterialStackArray* back,
                                     bool frontSide) {
    if (frontSide) return front;
    return back && back->count() > 0 ? back : front;
}

MaterialStack* stackAtPart(MaterialStackArray* stacks, int part) {
    if (!stacks || part < 0 || part >= stacks->count()) return nullptr;
    return &(*stacks)[part];
}

int elementPartIndex(const PackedObjDB* mesh, int element, bool front) {
    if (!mesh || element < 0 || element >= mesh->elements.count()) return -1;
    const PackedElement& e = mesh->elements[element];
    // The second index is stored unsigned but means a signed part number.
    return front ? int(e.part) : int(int16_t(e.part2));
}

// ------------------------------------------------------------------------------ sample

int fillElementSample(const ElementInterpResult& result, ElementHit& hit, MaterialStack* stack,
                      const ElementSampleRules& rules, ElementSample& sample) {
    sample.object = result.object;
    sample.backSide = hit.backSide != 0 ? 1 : 0;
    sample.materialStack = stack;
    if (stack) {
        AttributeRequest request;
        stack->requiredAttributes(request);
        hit.attributes = request.attributeBits;
    }
    sample.attributes = hit.attributes;
    if (!result.worldVertices || !result.geometry) return -1;

    const PackedObjDB& mesh = *result.geometry;
    int i[3];
    Vector3F world[3];
    if (!triangleCorners(mesh, hit, i) || !cornersOf(result.worldVertices, i, world)) return -1;
    spread(world[0], world[1], world[2], sample.worldEdge0, sample.worldEdge1, sample.worldBase);

    Vector3F local[3];
    for (int k = 0; k < 3; ++k)
        local[k] = toFloat3(mesh.getVertex(i[k]));
    spread(local[0], local[1], local[2], sample.localEdge0, sample.localEdge1, sample.localBase);

    Vector3F worldNormals[3];
    const bool meshNormals = (mesh.flags & PackedObjDB::kHasNormals) != 0;
    if (meshNormals && cornersOf(result.worldNormals, i, worldNormals)) {
        spread(worldNormals[0], worldNormals[1], worldNormals[2], sample.normalEdge0,
               sample.normalEdge1, sample.normalBase);
        Vector3F n[3];
        for (int k = 0; k < 3; ++k)
            n[k] = toFloat3(mesh.getNormal(i[k]));
        spread(n[0], n[1], n[2], sample.localNormalEdge0, sample.localNormalEdge1,
               sample.localNormalBase);
    } else {
        // Without normals every interpolation gives the face normal.
        const Vector3F n = normalizeVector3F(crossF(sample.worldEdge0, sample.worldEdge1));
        sample.normalEdge0 = sample.normalEdge1 = sample.normalBase = n;
        if (rules.localFaceNormalWithoutNormals) {
            const Vector3F l = normalizeVector3F(crossF(sample.localEdge0, sample.localEdge1));
            sample.localNormalEdge0 = sample.localNormalEdge1 = sample.localNormalBase = l;
        }
    }
    if (sample.backSide) {
        for (Vector3F* v : {&sample.normalEdge0, &sample.normalEdge1, &sample.normalBase})
            *v = negatedF(*v);
        if (rules.backSideNegatesLocalNormals) {
            for (Vector3F* v :
                 {&sample.localNormalEdge0, &sample.localNormalEdge1, &sample.localNormalBase})
                *v = negatedF(*v);
        }
    }

    const bool meshTexCoords = (mesh.flags & PackedObjDB::kHasTexCoords) != 0;
    if ((hit.attributes & ElementHit::kTexCoords) && meshTexCoords) {
        Vector3F uv[3];
        for (int k = 0; k < 3; ++k)
            uv[k] = {mesh.vertices[i[k]].u, mesh.vertices[i[k]].v, 0.0f};
        spread(uv[0], uv[1], uv[2], sample.uvEdge0, sample.uvEdge1, sample.uvBase);
    } else {
        sample.uvEdge0 = sample.uvEdge1 = sample.uvBase = kZero;
    }

    Vector3F gu[3], gv[3];
    if ((hit.attributes & ElementHit::kGradients) && meshTexCoords && result.gradients &&
        cornersOf(&result.gradients->u, i, gu) && cornersOf(&result.gradients->v, i, gv)) {
        spread(gu[0], gu[1], gu[2], sample.gradUEdge0, sample.gradUEdge1, sample.gradUBase);
        spread(gv[0], gv[1], gv[2], sample.gradVEdge0, sample.gradVEdge1, sample.gradVBase);
    } else {
        sample.gradUEdge0 = sample.gradUEdge1 = sample.gradUBase = kZero;
        sample.gradVEdge0 = sample.gradVEdge1 = sample.gradVBase = kZero;
    }

    const DoubleArray& d = mesh.vertexValues;
    if (d.count() > 0 && i[0] < d.count() && i[1] < d.count() && i[2] < d.count()) {
        sample.valueEdge0 = d[i[0]] - d[i[2]];
        sample.valueEdge1 = d[i[1]] - d[i[2]];
        sample.valueBase = d[i[2]];
    } else {
        sample.valueEdge0 = -1.0;
    }
    return 0;
}
