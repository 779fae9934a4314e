#pragma once
// The geometry builders of extruded objects that the object's ports call: the face shape and the
// front and back caps, and the full mesh with the side walls.

#include "objects/extrusion/object_x_ports.h"

class ObjectXGeometryBuilderSet : public ObjectXGeometryBuilders {
  public:
    // One face shape, built from the flattened face outline with the face settings and the kind
    // of the object's style.
    bool buildFace(ObjectX& object, const ObjectX::FaceSettings& settings,
                   const ProfileGeometry& flattenedFace, PolyShape2Array& out) override;
    bool buildCaps(ObjectX& object, const ObjectX::FrontBackGeometrySettings& settings,
                   const PolyShape2Array& face, PackedObjDB& out) override;
    bool buildGeometry(ObjectX& object, const ObjectX::GeometrySettings& settings,
                       const ObjectXGeometryInputs& inputs, PackedObjDB& out) override;
};
