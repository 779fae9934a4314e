#pragma once
// The ports of a primitive, null or imported-mesh object and their settings.
//
// PrimitivePort ("PreviewPrimitive", "RenderPrimitive") builds the primitive mesh of its settings
// (primitive_meshes.h), fitted to the parts' images, finishes it against the object's materials,
// smooths its normals with the crease angle when hard shading is on (0 or above) and hands it to
// an attached simulation's bounds. CustomGeometryPort ("CustomGeometry") keeps the imported mesh
// as its result and recomputes in place: the mesh's own texture coordinates put back, the faces
// naming missing vertices dropped, then the same finishing. The two element-interpolation ports
// are MeshElementInterpPorts (element_interp.h).
//
// Each port counts its computations (getComputeCount).

#include <cstdint>

#include "core/output_port.h"
#include "geometry/packed_obj_db.h"
#include "objects/primitives/object_p.h"
#include "objects/primitives/primitive_meshes.h"

struct ObjectP::PrimitiveSettings : public Settings {
    // Always with forceRebuild on either side; otherwise any field differing (doubles exactly,
    // so a value that is not a number always differs).
    bool differs(const Settings& other) const override;
    Settings* clone() const override { return new PrimitiveSettings(*this); }

    PrimitiveShape shape;
    double hardShadingAngle = -1.0;
    uint8_t forceRebuild = 0;
};

struct ObjectP::CustomGeometrySettings : public Settings {
    bool differs(const Settings& other) const override;
    Settings* clone() const override { return new CustomGeometrySettings(*this); }

    uint8_t forceRebuild = 0;
    double hardShadingAngle = -1.0;
};

// The base of the two geometry port kinds: the owner and a computation count.
class ObjectPPortBase : public OutputPort {
  public:
    ObjectPPortBase(const char* name, ObjectP* owner) : OutputPort(name, owner) {}
    ObjectP* owner() const { return static_cast<ObjectP*>(getOwner()); }
    int getComputeCount() const { return computeCount_; }

  protected:
    void countComputation() { ++computeCount_; }
    // The common end of a computation: finishing, normals, simulation bounds, the rebuild
    // request cleared and the held settings' force flag with it.
    void finishMesh(PackedObjDB& mesh, double hardShadingAngle);

  private:
    int computeCount_ = 0;
};

class ObjectP::PrimitivePort : public ObjectPPortBase {
  public:
    using ObjectPPortBase::ObjectPPortBase;
    bool compute(const Settings* settings) override;
    void* getResult() override { return &mesh_; }
    void clearResult() override { mesh_.clear(); }
    PackedObjDB& mesh() { return mesh_; }

  private:
    PackedObjDB mesh_;
};

class ObjectP::CustomGeometryPort : public ObjectPPortBase {
  public:
    using ObjectPPortBase::ObjectPPortBase;
    bool compute(const Settings* settings) override;
    void* getResult() override { return &mesh_; }
    // The mesh is the object's data, not a cache: it stays.
    void clearResult() override {}
    PackedObjDB& mesh() { return mesh_; }
    // Makes every consumer compute again: a new stamp when the port is current, else its
    // pending computation gives one.
    void restamp();

  private:
    PackedObjDB mesh_;
};
