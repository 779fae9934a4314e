#pragma once
// What the model file benchmarks share: a scene ready to receive imported meshes, a grid mesh of
// two triangles per square with texture coordinates and normals, the temporary folder of
// bench_folder.h, and the process's peak resident memory.

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_folder.h"
#include "core/scene_x.h"
#include "materials/material_classes.h"
#include "materials/material_x.h"
#include "objects/base/object.h"
#include "objects/primitives/object_p.h"

namespace model_bench {

using benchfixture::BenchFolder;

// An empty scene with the default material, the classes the readers make registered once.
inline std::unique_ptr<SceneX> newScene() {
    static const bool registered = [] {
        registerMaterialClasses();
        registerObjectPClass();
        return true;
    }();
    (void)registered;
    auto scene = std::make_unique<SceneX>();
    new MaterialX(scene.get(), Object::kDefaultMaterialName);
    return scene;
}

// The height of the grid's point (i, j): a ripple, so that no two neighbouring faces are flat
// together and a writer cannot merge them.
inline double gridHeight(int i, int j) {
    return 0.25 * ((i * 7 + j * 3) % 11);
}

// A grid of `squares` x `squares` squares half a unit wide, two triangles each, its corner at
// (x0, 0, z0), with texture coordinates over the whole grid and slightly varied normals.
inline PackedObjDB gridMesh(int squares, double x0 = 0, double z0 = 0) {
    PackedObjDB mesh;
    const int n = squares + 1;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            mesh.addPackedVertex(float(x0 + i * 0.5), float(gridHeight(i, j)), float(z0 + j * 0.5),
                                 float(i) / float(squares), float(j) / float(squares),
                                 float(0.1 * ((i % 5) - 2)), 1.0f, float(0.1 * ((j % 3) - 1)));
    for (int j = 0; j < squares; ++j)
        for (int i = 0; i < squares; ++i) {
            const int a = j * n + i, b = a + 1, c = a + n + 1, d = a + n;
            const int first[3] = {a, b, c}, second[3] = {a, c, d};
            mesh.addElement(3, first, 0, 0, -1);
            mesh.addElement(3, second, 0, 0, -1);
        }
    mesh.flags = PackedObjDB::kHasTexCoords | PackedObjDB::kHasNormals;
    return mesh;
}

// The process's peak resident memory so far, in kilobytes (getrusage's maximum).
inline long peakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace model_bench
