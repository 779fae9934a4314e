#pragma once
// The geometry ports of an extruded object, their settings, and the builders they call.
//
// Per quality (Preview2D, Preview, Render) the object has
//  "<q>Face"               FacePort: the face polygons, built from the flattened face profile
//                          ("FlattenedProfileInput", linked to the face profile's flattened port
//                          of the quality; a lathe's Preview2D input reads the lathe path);
//  "<q>FrontBackGeometry"  FrontBackGeometryPort: the front and back caps, from the face
//                          ("FaceInput");
//  "<q>Geometry"           GeometryPort: the full mesh, from the style's flattened bevels
//                          ("FlattenedHoleProfileInput", "FlattenedPerimeterProfileInput"), the
//                          face and the caps, finished (bound to the materials) before it is
//                          handed on;
//  "<q>DynGeometry"        Object::ObjectDynPort: the full mesh warped and simulated, which the
//                          fifteen Object ports read.
//
// The face, cap and side-wall algorithms are the geometry builders' (ObjectXGeometryBuilders,
// installed by the code that implements them). Without builders the three first ports of each
// quality compute nothing and yield no geometry; the wiring, the settings and the staleness
// of the chain do not depend on them.

#include <cstdint>

#include "core/output_port.h"
#include "core/services.h"
#include "geometry/packed_obj_db.h"
#include "geometry/poly_shape2.h"
#include "objects/base/element_interp.h"
#include "objects/extrusion/object_x.h"
#include "profiles/profile_geometry.h"

struct ObjectX::FaceSettings : public Settings {
    // Any of the first nine fields differing (doubles exactly); the list is not compared.
    bool differs(const Settings& other) const override;
    Settings* clone() const override { return new FaceSettings(*this); }

    double hardShadingAngle = 40.0;
    double chordTolerance = 0.1;
    double spikeAngle = 0.0;
    double pullBackDistance = 0.1;
    double frontFaceOffset = 0.0;
    int32_t foldRepairMode = 2;
    uint8_t isNoodle = 0;
    int32_t segmentsPerCurve = 1;
    uint8_t reverseSections = 0;
    const NoodleSectionArray* noodleSections = nullptr;
};

struct ObjectX::FrontBackGeometrySettings : public Settings {
    static constexpr int32_t kFrontCap = 1;
    static constexpr int32_t kBackCap = 2;

    // The cap parts first; the grid, material and depth values only for the caps built; the lathe
    // angles and axis always.
    bool differs(const Settings& other) const override;
    Settings* clone() const override { return new FrontBackGeometrySettings(*this); }

    uint8_t meshingOn = 0;
    double tileResolutionX = 25.0;
    double tileResolutionY = 25.0;
    int32_t capParts = 3;
    uint8_t hasDepth = 0;
    double depth = 0.0;
    int32_t frontMtlidx = 0;
    int32_t backMtlidx = 0;
    double headCapOffset = 0.0;
    double tailCapOffset = 0.0;
    uint8_t reverseSections = 0;
    double buildAngleStart = 0.0;
    double buildAngleEnd = 360.0;
    int32_t buildAxis = 3;
    const NoodleSectionArray* noodleSections = nullptr;
};

struct ObjectX::GeometrySettings : public Settings {
    // Always with forceRebuild on either side; tile sizes within 1e-6; every other field exactly;
    // the section lists by presence and count.
    bool differs(const Settings& other) const override;
    Settings* clone() const override { return new GeometrySettings(*this); }

    uint8_t forceRebuild = 0;
    double tileResolutionX = 25.0;
    double tileResolutionY = 25.0;
    double edgeMeshing = 10.0;
    uint8_t meshingOn = 0;
    int32_t foldRepairMode = 2;
    double hardShadingAngle = 40.0;
    int32_t partFlags = 15;
    uint8_t addOutlineBounds = 0;
    uint8_t buildCaps = 0;
    double depth = 0.0;
    double perimXScale = 1.0;
    double holeXScale = 1.0;
    int32_t mitreMethod = 0;
    double flattenTolerance = 0.1;
    int32_t headCapType = 2;
    double headCapScale = 50.0;
    double headCapOffset = 0.0;
    int32_t tailCapType = 2;
    double tailCapScale = 50.0;
    double tailCapOffset = 0.0;
    uint8_t reverseSections = 0;
    uint8_t faceClosed = 1;
    int32_t buildAxis = 3;
    double buildAngleStart = 0.0;
    double buildAngleEnd = 360.0;
    int32_t frontMtlidx = 0;
    int32_t backMtlidx = 0;
    const NoodleSectionArray* noodleSections = nullptr;
};

// What the geometry ports fetched for the full mesh (any may be null).
struct ObjectXGeometryInputs {
    const ProfileGeometry* perimeter = nullptr;
    const ProfileGeometry* hole = nullptr;
    const PolyShape2Array* face = nullptr;
    const PackedObjDB* caps = nullptr;
};

// The algorithms that turn a face outline into the solid; each fills its output and answers
// whether it could. The start-up installs them as Service<ObjectXGeometryBuilders>
// (core/services.h); while none are installed the ports build nothing and do not ask their inputs,
// which is what the bodies below answer.
class ObjectXGeometryBuilders {
  public:
    virtual ~ObjectXGeometryBuilders() = default;
    virtual bool buildFace(ObjectX& /*object*/, const ObjectX::FaceSettings& /*settings*/,
                           const ProfileGeometry& /*flattenedFace*/, PolyShape2Array& /*out*/) {
        return false;
    }
    virtual bool buildCaps(ObjectX& /*object*/,
                           const ObjectX::FrontBackGeometrySettings& /*settings*/,
                           const PolyShape2Array& /*face*/, PackedObjDB& /*out*/) {
        return false;
    }
    virtual bool buildGeometry(ObjectX& /*object*/, const ObjectX::GeometrySettings& /*settings*/,
                               const ObjectXGeometryInputs& /*inputs*/, PackedObjDB& /*out*/) {
        return false;
    }
};

// The base of the three port kinds: the owner object and a computation count.
class ObjectXPortBase : public OutputPort {
  public:
    ObjectXPortBase(const char* name, ObjectX* owner) : OutputPort(name, owner) {}
    ObjectX* owner() const { return static_cast<ObjectX*>(getOwner()); }
    int getComputeCount() const { return computeCount_; }

  protected:
    void countComputation() { ++computeCount_; }

  private:
    int computeCount_ = 0;
};

class ObjectX::FacePort : public ObjectXPortBase {
  public:
    static constexpr const char* kProfileInput = "FlattenedProfileInput";

    FacePort(const char* name, ObjectX* owner)
        : ObjectXPortBase(name, owner), profileInput_(kProfileInput, this) {}
    bool compute(const Settings* settings) override;
    void* getResult() override { return &faces_; }
    // The count goes to 0; the storage stays.
    void clearResult() override { faces_.setCount(0); }
    PortInput& profileInput() { return profileInput_; }
    const PolyShape2Array& faces() const { return faces_; }

  private:
    PortInput profileInput_;
    PolyShape2Array faces_{0, 10};
};

class ObjectX::FrontBackGeometryPort : public ObjectXPortBase {
  public:
    static constexpr const char* kFaceInput = "FaceInput";

    FrontBackGeometryPort(const char* name, ObjectX* owner)
        : ObjectXPortBase(name, owner), faceInput_(kFaceInput, this) {}
    bool compute(const Settings* settings) override;
    void* getResult() override { return &mesh_; }
    void clearResult() override { mesh_.clear(); }
    PortInput& faceInput() { return faceInput_; }
    PackedObjDB& mesh() { return mesh_; }

  private:
    PortInput faceInput_;
    PackedObjDB mesh_;
};

class ObjectX::GeometryPort : public ObjectXPortBase {
  public:
    static constexpr const char* kHoleInput = "FlattenedHoleProfileInput";
    static constexpr const char* kPerimeterInput = "FlattenedPerimeterProfileInput";
    static constexpr const char* kFaceInput = "FaceInput";
    static constexpr const char* kCapsInput = "FrontBackGeometryInput";

    GeometryPort(const char* name, ObjectX* owner)
        : ObjectXPortBase(name, owner),
          holeInput_(kHoleInput, this),
          perimeterInput_(kPerimeterInput, this),
          faceInput_(kFaceInput, this),
          capsInput_(kCapsInput, this) {}
    // Builds the mesh from the inputs, finishes it (materials and texture coordinates) and
    // clears the owner's rebuild request.
    bool compute(const Settings* settings) override;
    void* getResult() override { return &mesh_; }
    void clearResult() override { mesh_.clear(); }
    PortInput& holeInput() { return holeInput_; }
    PortInput& perimeterInput() { return perimeterInput_; }
    PortInput& faceInput() { return faceInput_; }
    PortInput& capsInput() { return capsInput_; }
    PackedObjDB& mesh() { return mesh_; }

  private:
    PortInput holeInput_;
    PortInput perimeterInput_;
    PortInput faceInput_;
    PortInput capsInput_;
    PackedObjDB mesh_;
};

// The element interpolation of the finished geometry for the renderers (element_interp.h); it
// fails without the gradients.
class ObjectX::ElementInterpPort : public MeshElementInterpPort {
  public:
    ElementInterpPort(const char* name, ObjectX* owner)
        : MeshElementInterpPort(name, owner, true) {}
};

// "Preview2DFace", "PreviewFace", "RenderFace" and the like, by kind and quality.
enum ObjectXPortKind : int {
    kObjectXFace,
    kObjectXFrontBack,
    kObjectXGeometry,
    kObjectXDyn,
    kObjectXElementInterp
};
const char* objectXPortName(ObjectXPortKind kind, int quality);
