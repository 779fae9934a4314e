#pragma once
// What the model reader tests check of the members an import made: every member of the scene
// under a name of its own, and the parts an object's faces are in.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/member_types.h"
#include "core/scene.h"
#include "geometry/packed_obj_db.h"
#include "objects/base/object.h"

namespace imported_members_fixture {

// Every member of the scene but the root has a name, no other member has it, and the scene finds
// the member under it.
inline void expectNamesOfTheirOwn(Scene& scene) {
    std::set<std::string> names;
    for (int type = 0; type < kMemberTypeCount; ++type) {
        if (type == kMemberTypeRoot) continue;
        for (int i = 0; i < scene.getMemberCount(type); ++i) {
            SceneMember* member = scene.getMember(type, i);
            const std::string name = member->getName() ? member->getName() : "";
            EXPECT_FALSE(name.empty()) << "a member of type " << type << " has no name";
            EXPECT_TRUE(names.insert(name).second) << "two members are named '" << name << "'";
            EXPECT_EQ(scene.findMember(type, name.c_str()), member) << name;
        }
    }
}

// The parts of the object's render mesh faces.
inline std::set<int> facePartsOf(Object& object) {
    std::set<int> parts;
    const PackedObjDB* mesh = object.getDynamicGeometry(kQualityRender, nullptr);
    if (!mesh) return parts;
    for (const PackedElement& e : mesh->elements)
        if (e.kind == kElementFace) parts.insert(e.part);
    return parts;
}

inline int faceCountOf(Object& object) {
    const PackedObjDB* mesh = object.getDynamicGeometry(kQualityRender, nullptr);
    return mesh ? mesh->getFaceCount() : 0;
}

}  // namespace imported_members_fixture
