#pragma once
// The output ports of an object, their settings and the display-geometry record.
//
// Every port has one input, "GeometryInput", that the subclass links (connectPorts) to the port
// producing the object's geometry (a PackedObjDB) at the same quality. A computation fails, and
// the port yields nothing, while that input has no source or its source yields nothing.
//
// ObjectDynPort is the sixth kind, made by the subclasses (three each): it copies the geometry
// built by the subclass, applies the object's warps (through the installed warp deformer) and
// its attached simulation, and smooths the normals of a deformed result.
//
// Each port counts its computations (getComputeCount), which is how tests see that a port
// recomputes only when its input or settings changed.

#include <array>
#include <cstdint>

#include "core/arrays.h"
#include "core/matrix4.h"
#include "core/output_port.h"
#include "core/vectors.h"
#include "geometry/packed_obj_db.h"
#include "objects/base/object.h"
#include "objects/base/outline_edge_set.h"
#include "objects/warps/warp_instance.h"

// ------------------------------------------------------------------------------- settings

struct Object::DisplayGeometrySettings : public Settings {
    // flags
    static constexpr uint32_t kViewShading = 0x01;  // shading coordinates from the view
    static constexpr uint32_t kElementOutlines = 0x04;
    static constexpr uint32_t kSilhouette = 0x08;  // outline edges of silhouetteInput
    static constexpr uint32_t kSortBackToFront = 0x10;
    static constexpr uint32_t kForce = 0x40;  // compute at every request passing it

    // True with kForce here, for other flags, and for a different light direction (1e-6 per
    // component) or view rotation with kViewShading, or a different view rotation or eye point
    // with kSortBackToFront. silhouetteInput and the view translation are not compared.
    bool differs(const Settings& other) const override;
    Settings* clone() const override { return new DisplayGeometrySettings(*this); }

    uint32_t flags = 0;
    Vector3 lightDirection{0.0, 0.0, 0.0};
    Matrix4 viewMatrix;
    Vector3 eyePoint{0.0, 0.0, 0.0};
    Vector3FArray silhouetteInput{0, 10};  // one view-space position per vertex
};

struct Object::WorldCoordinateSettings : public Settings {
    // Exact comparison of the angle (a NaN always differs) and of every matrix element.
    bool differs(const Settings& other) const override;
    Settings* clone() const override { return new WorldCoordinateSettings(*this); }

    Matrix4 worldMatrix;
    double hardShadingAngle = 40.0;
};

struct Object::ObjectDynSettings : public Settings {
    // True for another simulation, a simulation whose change counter moved since the other
    // settings were made, another number of warps, or (with warps) another warp matrix or a warp
    // that differs. reseedFromResult is not compared.
    bool differs(const Settings& other) const override;
    Settings* clone() const override { return new ObjectDynSettings(*this); }

    uint8_t reseedFromResult = 0;  // a source without vertices takes back the previous result
    AttachedSimulation* springSystem = nullptr;
    Matrix4 warpMatrix;
    WarpInstanceArray warps{0, 10};
    uint32_t springStamp = 0;
};

// -------------------------------------------------------------------- display geometry record

struct Object::DisplayGeometry {
    using Edge = std::array<int, 2>;  // from, to
    using EdgeList = PtrArray<Edge>;

    // The element's boundary edges, each as its face walks it; null outside.
    const EdgeList* getElementOutline(int i) const {
        return i >= 0 && i < elementOutlines.count() ? &elementOutlines[i] : nullptr;
    }
    int getElementOutlineCount() const { return elementOutlines.count(); }

    PackedObjDB mesh;                           // filled when the geometry has to change
    PtrArray<EdgeList> elementOutlines{0, 10};  // by element id
    OutlineEdgeSet silhouette;
    const PackedObjDB* drawMesh = nullptr;  // mesh, or the input geometry itself
};

// ------------------------------------------------------------------------------------ ports

// The base of the object ports: the owner object, the geometry input and a computation count.
class ObjectPortBase : public OutputPort {
  public:
    ObjectPortBase(const char* name, Object* owner)
        : OutputPort(name, owner), input_(Object::kGeometryInputName, this) {}

    PortInput& input() { return input_; }
    Object* owner() const { return static_cast<Object*>(getOwner()); }
    int getComputeCount() const { return computeCount_; }

  protected:
    // Counts the computation and fetches the geometry through the input (asking with the
    // input's settings when it has some); null without a source or output.
    PackedObjDB* fetchGeometry();

  private:
    PortInput input_;
    int computeCount_ = 0;
};

class Object::BoundsPort : public ObjectPortBase {
  public:
    using ObjectPortBase::ObjectPortBase;
    // Drops the owner's ray-tracing caches, then boxes the geometry's vertices; all zeros for a
    // geometry without vertices.
    bool compute(const Settings* settings) override;
    void* getResult() override { return &box_; }
    void clearResult() override {}
    const Bounds3D& box() const { return box_; }

  private:
    Bounds3D box_;
};

class Object::DisplayGeometryPort : public ObjectPortBase {
  public:
    using ObjectPortBase::ObjectPortBase;
    // Without flags the input geometry itself is drawn; otherwise a copy with what the flags ask.
    bool compute(const Settings* settings) override;
    void* getResult() override { return &record_; }
    void clearResult() override;
    DisplayGeometry& record() { return record_; }

  private:
    DisplayGeometry record_;
};

class Object::WorldVertexPort : public ObjectPortBase {
  public:
    using ObjectPortBase::ObjectPortBase;
    bool compute(const Settings* settings) override;
    void* getResult() override { return &points_; }
    void clearResult() override { points_.clear(); }
    const Vector3FArray& points() const { return points_; }

  private:
    Vector3FArray points_;
};

class Object::WorldNormalPort : public ObjectPortBase {
  public:
    using ObjectPortBase::ObjectPortBase;
    bool compute(const Settings* settings) override;
    void* getResult() override { return &normals_; }
    void clearResult() override { normals_.clear(); }
    const Vector3FArray& normals() const { return normals_; }

  private:
    Vector3FArray normals_;
};

class Object::GradientsPort : public ObjectPortBase {
  public:
    // The result: the u gradients, followed by the v gradients.
    struct Gradients {
        Vector3FArray u;
        Vector3FArray v;
    };

    using ObjectPortBase::ObjectPortBase;
    bool compute(const Settings* settings) override;
    void* getResult() override { return &gradients_; }
    void clearResult() override;
    const Gradients& gradients() const { return gradients_; }

  private:
    Gradients gradients_;
};

class Object::ObjectDynPort : public ObjectPortBase {
  public:
    using ObjectPortBase::ObjectPortBase;
    bool compute(const Settings* settings) override;
    void* getResult() override { return &mesh_; }
    void clearResult() override { mesh_.clear(); }
    PackedObjDB& mesh() { return mesh_; }

  private:
    PackedObjDB mesh_;
};

// The u and v gradients over a triangle (the directions in which u and v grow, at their rates),
// each perpendicular to the triangle's normal. False for a triangle without area (|n| below 1e-5)
// or one whose frame cannot be inverted.
bool triangleGradients(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector2& t0,
                       const Vector2& t1, const Vector2& t2, Vector3& gradU, Vector3& gradV);
