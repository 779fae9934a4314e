#pragma once
// Ray-traced frames in the tests: the pass's preparation as the sampling driver makes it (the
// scene's ray tree and lights, the objects' materials warmed, the ports frozen), then the ray
// tracer, then the pass's end. And a stage of primitive objects with flat (Absolute) materials,
// whose pictures the tests can read as plain colours, with the renderer's services installed.

#include <memory>
#include <string>
#include <vector>

#include "core/output_port.h"
#include "core/scene_x.h"
#include "core/services.h"
#include "materials/material_classes.h"
#include "materials/material_x.h"
#include "materials/raster_image.h"
#include "objects/base/object_ports.h"
#include "objects/cameras/camera.h"
#include "objects/cameras/light.h"
#include "objects/primitives/object_p.h"
#include "render/ray_engine.h"
#include "render/render_service_bindings.h"
#include "render/sampling_scene.h"
#include "render/software/ray_tracer.h"
#include "render/software/sampling_job.h"
#include "render/software/sampling_preparation.h"
#include "render/view_render_params.h"
#include "tests/objects/picking_meshes.h"
#include "tests/support/material_x_services.h"

namespace raytrace {

// Parameters of a small ray-traced frame: no anti-aliasing, occlusion or shadows unless asked.
inline ViewRenderParams frameParams(int width, int height) {
    ViewRenderParams params;
    params.renderMethod = 3;
    params.outputWidth = params.frameWidth = width;
    params.outputHeight = params.frameHeight = height;
    params.antiAliasLevel = 1;
    params.ambientOcclusion = 1;
    return params;
}

struct Frame {
    std::unique_ptr<RasterImage> image;
    int result = 0;

    int width() const { return image->getWidth(); }
    int height() const { return image->getHeight(); }
    // The pixel at x, y counted from the top.
    const float* pixel(int x, int y) const {
        return static_cast<const float*>(image->getPixelData()) +
               (size_t(y) * size_t(image->getWidth()) + size_t(x)) * 4;
    }
};

// A picture of the parameters' output size, every pixel the colour.
inline std::unique_ptr<RasterImage> filledImage(const ViewRenderParams& params, ColorF colour) {
    auto image = std::make_unique<RasterImage>(int(params.outputWidth), int(params.outputHeight),
                                               RasterImage::kFloatRGBA);
    image->fill(colour.data());
    return image;
}

// Prepares the scene's pass and ray traces one frame into the picture (a transparent one of the
// output size when none is given), adding what it cost to counts when given. On an engine other
// than the build's, the pass's ray structure is built again on it before the frame.
inline Frame rayTrace(SceneX& scene, const ViewRenderParams& params,
                      std::unique_ptr<RasterImage> image = nullptr,
                      RayTraceCounts* counts = nullptr,
                      RayEngine engine = kConfiguredRayEngine) {
    Frame frame;
    frame.image = image ? std::move(image) : filledImage(params, {0, 0, 0, 0});
    prepareSceneForSampling(scene, params, false);
    SamplingScene* prepared = findSamplingScene(&scene);
    if (engine != kConfiguredRayEngine && prepared && prepared->rays) {
        const std::vector<int> indices = prepared->rays->objectIndices();
        prepared->rays = std::make_unique<SceneRayTree>(scene, indices, engine);
    }
    warmUpObjectMaterials(samplingObjectsAt(scene, collectSamplingObjects(scene, params)));
    SamplingJob job;
    job.image = frame.image.get();
    job.scene = &scene;
    job.params = std::make_unique<ViewRenderParams>(params);
    {
        PortFreeze frozen;
        frame.result = rayTraceFrame(job, counts);
    }
    releaseSamplingPreparation(scene);
    return frame;
}

// Every object's render geometry carried into the world in double precision: the reference the
// ray trees must agree with (every fan triangle tested, tests/objects/picking_meshes.h).
class ReferenceScene {
  public:
    struct Hit {
        int objectIndex = -1;
        int face = -1;
        double distance = 0.0;
        // The smallest barycentric weight at the hit: how far inside its triangle's edges.
        double edgeWeight = 0.0;
    };

    explicit ReferenceScene(SceneX& scene) {
        for (int i = 0; i < scene.getMemberCount(kMemberTypeObject); ++i) {
            Object* object = Object::fromMember(scene.getMember(kMemberTypeObject, i));
            const PackedObjDB* mesh = object->getDynamicGeometry(kQualityRender, nullptr);
            if (!mesh) continue;
            meshes_.emplace_back(*mesh, object->getWorldMatrix());
            indices_.push_back(i);
        }
    }

    // The nearest hit beyond the face test's own start (0.001).
    Hit nearest(const Vector3& origin, const Vector3& direction) const {
        Hit best;
        for (size_t m = 0; m < meshes_.size(); ++m) {
            const double limit = best.objectIndex >= 0 ? best.distance : 1e300;
            const picktest::ReferenceHit hit =
                picktest::bruteForceHit(meshes_[m], origin, direction, 0.001, limit);
            if (hit.face >= 0 && (best.objectIndex < 0 || hit.t < best.distance))
                best = {indices_[m], hit.face, hit.t, hit.edgeWeight};
        }
        return best;
    }

    // How far inside face f of the object at the scene index the line passes (negative: outside).
    double edgeWeight(int objectIndex, int face, const Vector3& origin,
                      const Vector3& direction) const {
        for (size_t m = 0; m < meshes_.size(); ++m)
            if (indices_[m] == objectIndex)
                return picktest::faceEdgeWeight(meshes_[m], origin, direction, face);
        return -1.0;
    }

  private:
    std::vector<picktest::WorldMesh> meshes_;
    std::vector<int> indices_;
};

// A scene of primitives and meshes with the renderer's services installed.
class Stage {
  public:
    Stage() : objects_(objectServices), materials_(materialServices) {
        registerMaterialClasses();
        registerObjectPClass();
        registerCameraClass();
        registerLightClass();
        scene = std::make_unique<SceneX>();
        flatMaterial(Object::kDefaultMaterialName, {0.5f, 0.5f, 0.5f, 1.0f});
    }
    ~Stage() { scene.reset(); }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // An unlit material showing exactly its colour.
    MaterialX* flatMaterial(const char* name, ColorF colour) {
        auto* m = new MaterialX(scene.get(), name);
        m->setColor(colour.data());
        m->setStyle(MaterialX::kAbsolute);
        return m;
    }
    // The object shows the named material on every part.
    static void paint(ObjectP& object, const char* material) {
        for (int part = 0; part < Object::kPartCount; ++part)
            object.setPartMaterial(part, material, Object::kFront);
    }
    // A camera looking from the eye at the target.
    CameraX* camera(const Vector3& eye, const Vector3& target) {
        auto* c = new CameraX(scene.get(), "Camera");
        c->setMode(Camera::LOOKAT);
        c->setEye(eye);
        c->setTarget(target);
        return c;
    }

    ScopedMaterialXServices materialX;
    RenderObjectServices objectServices;
    RenderMaterialServices materialServices;
    std::unique_ptr<SceneX> scene;

  private:
    ScopedService<ObjectServices> objects_;
    ScopedService<MaterialServices> materials_;
};

// A square of side 20 in z = 0 facing +z, mapped once by its texture coordinates.
inline ObjectP* texturedSquare(Stage& stage, const char* name) {
    PackedObjDB mesh;
    const int corners[4] = {mesh.addPackedVertex(-10, -10, 0, 0, 0, 0, 0, 1),
                            mesh.addPackedVertex(10, -10, 0, 1, 0, 0, 0, 1),
                            mesh.addPackedVertex(10, 10, 0, 1, 1, 0, 0, 1),
                            mesh.addPackedVertex(-10, 10, 0, 0, 1, 0, 0, 1)};
    mesh.addElement(4, corners, 0, 0, -1);
    mesh.flags = PackedObjDB::kHasNormals | PackedObjDB::kHasTexCoords;
    return new ObjectP(stage.scene.get(), name, mesh);
}

}  // namespace raytrace
