#pragma once
// What the program's start does for the document's scenes, for the document tests: every member
// class registered (the clusters of scenes of every kind among them), and the services of extruded
// objects, warps, cloth and materials installed for the test's lifetime.

#include <memory>

#include "core/services.h"
#include "dynamics/vq_flag_simulation.h"
#include "dynamics/warp_evaluation.h"
#include "objects/extrusion_geometry/object_x_geometry_builders.h"
#include "objects/flags/flag_cluster.h"
#include "objects/groups/object_c.h"
#include "render/render_service_bindings.h"
#include "tests/document/document_test_classes.h"
#include "tests/support/material_x_services.h"

class DocumentProgram {
  public:
    DocumentProgram() {
        registerDocumentTestClasses();
        registerObjectCClass();
        registerFlagClusterClass();
    }
    DocumentProgram(const DocumentProgram&) = delete;
    DocumentProgram& operator=(const DocumentProgram&) = delete;

  private:
    class ObjectsWithCloth : public RenderObjectServices {
      public:
        std::unique_ptr<FlagSimulation> makeFlagSimulation(FlagUnit& unit) override {
            return ::makeFlagSimulation(unit);
        }
    };

    ObjectXGeometryBuilderSet geometry_;
    ScopedService<ObjectXGeometryBuilders> installedGeometry_{geometry_};
    WarpEvaluationDeformer deformer_;
    ScopedService<WarpDeformer> installedDeformer_{deformer_};
    ObjectsWithCloth objects_;
    ScopedService<ObjectServices> installedObjects_{objects_};
    RenderMaterialServices materials_;
    ScopedService<MaterialServices> installedMaterials_{materials_};
    ScopedMaterialXServices materialX_;
};
