#pragma once
// What the software renderer and the ray tracer interpolate over the triangle of a mesh that a
// ray hit: corner positions and normals in world and object space, texture coordinates, texture
// gradients, per-vertex values and the material stack of the element's part. Every corner
// attribute is given as two differences and a base (corner 0 minus corner 2, corner 1 minus
// corner 2, corner 2), so the value at barycentric (a, b) is a * edge0 + b * edge1 + base.
//
// An object kind with a mesh provides it through one MeshElementInterpPort per quality, whose four
// inputs read the object's finished geometry and its WorldVertex, WorldNormal and Gradients
// ports; fillElementSample then fills one ElementSample for one ElementHit from the port's
// result. The kinds differ only in where the material stacks come from and in a few rules
// (ElementSampleRules), so the extruded and the primitive objects share everything here.

#include <cstdint>

#include "core/output_port.h"
#include "core/vectors.h"
#include "materials/material_stack.h"
#include "objects/base/object_ports.h"

class Object;
class PackedObjDB;

// A hit as the renderer reports it. element: the mesh element; triangle: t, the fan triangle of
// the element's corners 0, t + 1 and t + 2; backSide: not 0 for the back of the triangle;
// attributes: the surface attributes wanted (rewritten from the material stack of the hit).
struct ElementHit {
    static constexpr uint32_t kTexCoords = 0x1;
    static constexpr uint32_t kGradients = 0x2;

    int32_t element = 0;
    int32_t triangle = 0;
    int32_t backSide = 0;
    uint32_t attributes = 0;
};

struct ElementSample {
    Vector3F worldEdge0{}, worldEdge1{}, worldBase{};
    // World normals, or the unit face normal three times; negated for a back-side hit.
    Vector3F normalEdge0{}, normalEdge1{}, normalBase{};
    Vector3F localEdge0{}, localEdge1{}, localBase{};
    Vector3F localNormalEdge0{}, localNormalEdge1{}, localNormalBase{};
    uint8_t backSide = 0;
    // (u, v, 0); zero when not asked for or the mesh has none.
    Vector3F uvEdge0{}, uvEdge1{}, uvBase{};
    Vector3F gradUEdge0{}, gradUEdge1{}, gradUBase{};
    Vector3F gradVEdge0{}, gradVEdge1{}, gradVBase{};
    // The mesh's per-vertex values; valueEdge0 is -1 when the mesh has none.
    double valueEdge0 = 0.0, valueEdge1 = 0.0, valueBase = 0.0;
    uint32_t attributes = 0;
    MaterialStack* materialStack = nullptr;
    Object* object = nullptr;
};

// The result of an MeshElementInterpPort: what its inputs delivered (none owned; each may be null).
struct ElementInterpResult {
    Object* object = nullptr;
    const PackedObjDB* geometry = nullptr;
    const Vector3FArray* worldVertices = nullptr;
    const Vector3FArray* worldNormals = nullptr;
    const Object::GradientsPort::Gradients* gradients = nullptr;
};

class MeshElementInterpPort : public OutputPort {
  public:
    static constexpr const char* kGeometryInput = "GeometryInput";
    static constexpr const char* kWorldVerticesInput = "WorldVerticesInput";
    static constexpr const char* kWorldNormalsInput = "WorldNormalsInput";
    static constexpr const char* kGradientsInput = "GradientsInput";

    // With needsGradients the computation fails without the gradients; otherwise geometry,
    // world vertices and world normals suffice.
    MeshElementInterpPort(const char* name, Object* owner, bool needsGradients);

    // Fetches the four inputs in order (each with the settings it holds) into the result.
    bool compute(const Settings* settings) override;
    void* getResult() override { return &result_; }
    // The pointers stay: they name the sources' results, which the sources own.
    void clearResult() override {}
    const ElementInterpResult& result() const { return result_; }

    PortInput& geometryInput() { return geometry_; }
    PortInput& worldVerticesInput() { return worldVertices_; }
    PortInput& worldNormalsInput() { return worldNormals_; }
    PortInput& gradientsInput() { return gradients_; }
    // Links the four inputs to the object's ports of the quality: its own geometry port of the
    // name given and its WorldVertex, WorldNormal and Gradients ports.
    void connectTo(const NameRef& object, const char* geometryPort, int quality);
    void disconnectAll();
    // Hands the world-coordinate settings to the world-vertex and world-normal inputs.
    void setWorldCoordinateSettings(const Object::WorldCoordinateSettings& settings);

  private:
    PortInput geometry_;
    PortInput worldVertices_;
    PortInput worldNormals_;
    PortInput gradients_;
    bool needsGradients_;
    ElementInterpResult result_;
};

// How the object kinds differ in a sample.
struct ElementSampleRules {
    // Without mesh normals the local normal fields hold the object-space face normal (else they
    // are left as they were).
    bool localFaceNormalWithoutNormals = false;
    // A back-side hit negates the local normals too.
    bool backSideNegatesLocalNormals = false;
};

// Fills the sample for the hit from the result, with the stack of the hit's element (null when
// none): the stack first rewrites hit.attributes with what its materials need. 0; -1 when the
// result has no world vertices, or the hit names no triangle of the mesh whose corners the world
// vertices reach (the object, side, stack and attributes are filled before).
int fillElementSample(const ElementInterpResult& result, ElementHit& hit, MaterialStack* stack,
                      const ElementSampleRules& rules, ElementSample& sample);

// The stack array for a side: the front array for the front side; for the back side the back
// array, or the front one when the back array is null or empty.
MaterialStackArray* chooseSideStacks(MaterialStackArray* front, MaterialStackArray* back,
                                     bool frontSide);
// The stack at the part index, or null for an empty or missing array or an index outside it.
MaterialStack* stackAtPart(MaterialStackArray* stacks, int part);
// The element's first (front) or second part index in the mesh; -1 for an element outside it.
int elementPartIndex(const PackedObjDB* mesh, int element, bool front);
