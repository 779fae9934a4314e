#pragma once
// The body the binary and text model readers' libFuzzer targets share: any input is written to a
// file of the format's extension and imported into a fresh scene. The import must not fail for a
// file that opens unless the reader may refuse it (refusable); every object made must be a member
// of the scene under its name, with a mesh whose corners name packed vertices that exist and
// whose values are finite, and every member of the scene must have a name of its own: none
// empty, no two alike. The objects with faces are then written in the same format and read back:
// the same number of faces must come back, in no more objects, under names of their own again.

#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "core/diagnostics.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "geometry/packed_obj_db.h"
#include "objects/base/object.h"
#include "objects/primitives/object_p.h"
#include "tests/support/fake_materials.h"

namespace model_reader_fuzz {

using Reader = int (*)(const char* path, DAGNode* parent, PtrArray<Object*>& created);
using Writer = int (*)(const char* path, PtrArray<Object*> objects);

// The folder the inputs are written to, made once per run.
inline std::string folderPath;

inline const std::string& folder() {
    return folderPath;
}

// What the readers tell the user (the message box's default is a note) is not the fuzzer's
// business: kept quiet, so that the log shows the findings.
class QuietNotes : public DiagnosticsSink {
  public:
    void write(const char*) override {}
};

inline void initialize() {
    static QuietNotes quiet;
    static ScopedService<DiagnosticsSink> installed(quiet);
    registerObjectPClass();
    char pattern[] = "/tmp/tolbrent-model-fuzz-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    folderPath = pattern;
}

inline void failWith(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// The object's mesh: corners within the packed vertices, values finite. Its count of polygons:
// the elements every writer writes (lines and point sets are written by none).
inline int checkObject(Scene& scene, Object& object) {
    if (scene.findMember(kMemberTypeObject, object.getName()) != &object)
        failWith("an object is not in the scene under its name");
    const PackedObjDB* mesh = object.getDynamicGeometry(kQualityRender, nullptr);
    if (!mesh) return 0;
    for (const PackedVertex& v : mesh->vertices) {
        const float values[8] = {v.u, v.v, v.nx, v.ny, v.nz, v.x, v.y, v.z};
        for (float value : values)
            if (!std::isfinite(value)) failWith("a value is not finite");
    }
    for (const PackedElement& e : mesh->elements) {
        if (size_t(e.first) + e.count > size_t(mesh->corners.count()))
            failWith("an element runs past the corners");
        for (uint32_t c = e.first; c < e.first + e.count; ++c)
            if (mesh->corners[int(c)] < 0 || mesh->corners[int(c)] >= mesh->vertices.count())
                failWith("a corner names no vertex");
    }
    int polygons = 0;
    for (const PackedElement& e : mesh->elements)
        polygons += e.kind == kElementFace;
    return polygons;
}

// Every member of the scene (the root aside) has a name, which no other member has, and is found
// under it.
inline void checkNames(Scene& scene) {
    std::set<std::string> names;
    for (int type = 0; type < kMemberTypeCount; ++type) {
        if (type == kMemberTypeRoot) continue;
        for (int i = 0; i < scene.getMemberCount(type); ++i) {
            SceneMember* member = scene.getMember(type, i);
            const char* name = member ? member->getName() : nullptr;
            if (!name || !*name) failWith("a member has no name");
            if (!names.insert(name).second) failWith("two members have one name");
            if (scene.findMember(type, name) != member)
                failWith("a member is not found under its name");
        }
    }
}

inline int run(const uint8_t* data, size_t size, const char* extension, Reader read,
               Writer write, bool refusable) {
    static ScopedFakeMaterials materials;
    const std::string input = folder() + "/input" + extension;
    const std::string written = folder() + "/written" + extension;
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    SceneX scene;
    new FakeMaterial(&scene, Object::kDefaultMaterialName);
    PtrArray<Object*> created;
    const int result = read(input.c_str(), scene.getRoot(), created);
    if (result != 0 && !refusable) failWith("a file that opens was refused");
    checkNames(scene);
    PtrArray<Object*> withFaces;
    long long faces = 0;
    for (Object* object : created) {
        const int n = checkObject(scene, *object);
        if (n > 0) withFaces.append(object);
        faces += n;
    }
    if (withFaces.count() > 0) {
        if (write(written.c_str(), withFaces) != 0) failWith("the objects read cannot be written");
        // A writer may refuse objects its format cannot hold (3DS counts), writing nothing.
        if (access(written.c_str(), F_OK) != 0) {
            unlink(input.c_str());
            return 0;
        }
        SceneX again;
        new FakeMaterial(&again, Object::kDefaultMaterialName);
        PtrArray<Object*> back;
        if (read(written.c_str(), again.getRoot(), back) != 0) failWith("a written file is refused");
        long long backFaces = 0;
        for (Object* object : back)
            backFaces += checkObject(again, *object);
        checkNames(again);
        // Names cut to a format's name length may merge layers, never make more.
        if (back.count() > withFaces.count()) failWith("more objects came back");
        if (backFaces != faces) {
            std::fprintf(stderr, "%lld faces read, %lld read back from the written file\n", faces,
                         backFaces);
            if (std::getenv("TOLBRENT_FUZZ_KEEP")) return 0;  // to look at the written file
            failWith("the face count changed");
        }
    }
    unlink(written.c_str());
    unlink(input.c_str());
    return 0;
}

}  // namespace model_reader_fuzz
