#pragma once
// What the binary model fuzz targets check of a read: every object the import made is a member
// of the scene under its name, and its mesh's corners name packed vertices it holds, at finite
// positions. Then the objects written out in the same format must read back.

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/member_types.h"
#include "core/scene_x.h"
#include "geometry/packed_obj_db.h"
#include "objects/base/object.h"

namespace model_chunks_fuzz {

inline void checkImported(SceneX& scene, const PtrArray<Object*>& created) {
    for (Object* object : created) {
        if (scene.findMember(kMemberTypeObject, object->getName()) != object) std::abort();
        PackedObjDB* mesh = object->getDynamicGeometry(kQualityRender, nullptr);
        if (!mesh || mesh->getFaceCount() == 0) std::abort();
        for (int c : mesh->corners)
            if (c < 0 || c >= mesh->getVertexCount()) std::abort();
        for (const PackedVertex& v : mesh->vertices)
            if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) std::abort();
    }
}

inline std::string scratchFolder(const char* name) {
    std::string pattern = std::string("/tmp/tolbrent-") + name + "-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

}  // namespace model_chunks_fuzz
