#pragma once
// What the program's start does for the document's scenes, for the copy and undo tests: every
// member class registered, the services of extruded objects, warps, cloth and materials
// installed, and a profile library for library profiles to load from.

#include "core/services.h"
#include "dynamics/vq_flag_simulation.h"
#include "dynamics/warp_evaluation.h"
#include "objects/flag_cluster.h"
#include "objects/object_c.h"
#include "objects/object_x_geometry_builders.h"
#include "render/render_service_bindings.h"
#include "tests/document/document_test_classes.h"
#include "tests/support/material_x_services.h"
#include "tests/support/scene_generator.h"

namespace undocopy {

class ClothObjects : public RenderObjectServices {
  public:
    std::unique_ptr<FlagSimulation> makeFlagSimulation(FlagUnit& unit) override {
        return ::makeFlagSimulation(unit);
    }
};

class StartedDocumentProgram {
  public:
    StartedDocumentProgram() {
        registerDocumentTestClasses();
        registerObjectCClass();
        registerFlagClusterClass();
    }
    StartedDocumentProgram(const StartedDocumentProgram&) = delete;
    StartedDocumentProgram& operator=(const StartedDocumentProgram&) = delete;

  private:
    ObjectXGeometryBuilderSet geometry_;
    ScopedService<ObjectXGeometryBuilders> installedGeometry_{geometry_};
    WarpEvaluationDeformer deformer_;
    ScopedService<WarpDeformer> installedDeformer_{deformer_};
    ClothObjects objects_;
    ScopedService<ObjectServices> installedObjects_{objects_};
    RenderMaterialServices materials_;
    ScopedService<MaterialServices> installedMaterials_{materials_};
    ScopedMaterialXServices materialX_;
    scenegen::ScopedProfileLibrary profiles_;
};

}  // namespace undocopy
