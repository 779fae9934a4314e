// libFuzzer target for OBJ text: any input is read into a plain mesh and imported into a scene as
// imported-mesh objects. Both reads must succeed; every corner the mesh keeps must name an item
// of its list and every value read must be finite. The mesh written out and read back must hold
// the same elements, corner for corner, with the same values (to the precision the written text
// keeps). The scene import then goes as every model reader's target does
// (fuzz/model_reader_fuzz.h): its objects sound, every member under a name of its own, and the
// objects exported and imported again with the same faces. Run e.g.
//   build/fuzz/fuzz/fuzz_obj -rss_limit_mb=2048 -timeout=10 -dict=fuzz/obj.dict corpus/
//       fuzz/seeds/obj

#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/scene_x.h"
#include "fuzz/model_reader_fuzz.h"
#include "geometry/obj_db.h"
#include "io/obj_export.h"
#include "io/obj_import.h"
#include "objects/base/object.h"
#include "objects/primitives/object_p.h"
#include "tests/support/fake_materials.h"

namespace {

std::string folder;

void failWith(const char* what, int element) {
    std::fprintf(stderr, "%s (element %d)\n", what, element);
    std::abort();
}

bool finite(const Vector3& v) {
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// The mesh's own consistency: corners within their lists, values finite.
void checkMesh(const ObjDB& mesh) {
    for (int i = 0; i < mesh.getVertexCount(); ++i)
        if (!finite(mesh.getVertex(i))) failWith("a position is not finite", -1);
    for (int i = 0; i < mesh.getNormalCount(); ++i)
        if (!finite(mesh.getNormal(i))) failWith("a normal is not finite", -1);
    for (int i = 0; i < mesh.getTexCoordCount(); ++i)
        if (!finite(mesh.getTexCoord(i))) failWith("a texture coordinate is not finite", -1);
    IntArray v, t, n;
    int kind = 0, part = 0, extra = 0;
    for (int e = 0; e < mesh.getFaceCount(); ++e) {
        if (mesh.getFace(e, kind, part, v, t, n, extra) != 0) failWith("an element is missing", e);
        for (int c = 0; c < v.count(); ++c)
            if (v[c] < 0 || v[c] >= mesh.getVertexCount()) failWith("a corner is outside", e);
        for (int c = 0; c < t.count(); ++c)
            if (t[c] < 0 || t[c] >= mesh.getTexCoordCount()) failWith("a texture is outside", e);
        for (int c = 0; c < n.count(); ++c)
            if (n[c] < 0 || n[c] >= mesh.getNormalCount()) failWith("a normal is outside", e);
    }
}

// Equal to what a written number keeps: six decimals at least, and a float's own precision.
bool nearlyEqual(const Vector3& a, const Vector3& b) {
    for (int i = 0; i < 3; ++i) {
        const double tolerance = 2e-6 + 1e-6 * std::fabs(a[i]);
        if (!(std::fabs(a[i] - b[i]) <= tolerance)) return false;
    }
    return true;
}

// The two meshes hold the same elements with the same corner values, however numbered.
void checkSameCorners(const ObjDB& a, const ObjDB& b) {
    if (a.getFaceCount() != b.getFaceCount()) failWith("the element count changed", -1);
    IntArray av, at, an, bv, bt, bn;
    int akind = 0, bkind = 0, part = 0, extra = 0;
    for (int e = 0; e < a.getFaceCount(); ++e) {
        a.getFace(e, akind, part, av, at, an, extra);
        b.getFace(e, bkind, part, bv, bt, bn, extra);
        if (akind != bkind || av.count() != bv.count() || at.count() != bt.count() ||
            an.count() != bn.count()) {
            failWith("an element changed its form", e);
        }
        for (int c = 0; c < av.count(); ++c)
            if (!nearlyEqual(a.getVertex(av[c]), b.getVertex(bv[c]))) failWith("a position", e);
        for (int c = 0; c < at.count(); ++c)
            if (!nearlyEqual(a.getTexCoord(at[c]), b.getTexCoord(bt[c]))) failWith("a uv", e);
        for (int c = 0; c < an.count(); ++c)
            if (!nearlyEqual(a.getNormal(an[c]), b.getNormal(bn[c]))) failWith("a normal", e);
    }
}

int writeOBJ(const char* path, PtrArray<Object*> objects) {
    return exportOBJFile(path, std::move(objects), kQualityRender, true, "\r\n");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    model_reader_fuzz::initialize();
    folder = model_reader_fuzz::folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ScopedFakeMaterials materials;
    const std::string input = folder + "/input.obj";
    const std::string written = folder + "/written.obj";
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    ObjDB mesh;
    if (readOBJMesh(mesh, input.c_str(), nullptr) != 0) std::abort();
    checkMesh(mesh);
    if (writeOBJMesh(mesh, written.c_str()) != 0) std::abort();
    ObjDB back;
    if (readOBJMesh(back, written.c_str(), nullptr) != 0) std::abort();
    checkMesh(back);
    checkSameCorners(mesh, back);
    unlink(written.c_str());
    return model_reader_fuzz::run(data, size, ".obj", &importOBJFile, &writeOBJ, false);
}
