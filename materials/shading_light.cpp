#include "materials/shading_light.h"

#include "core/dag_node.h"
#include "core/member_types.h"
#include "core/scene.h"
#include "core/scene_member.h"

ShadingLight* ShadingLight::fromMember(SceneMember* member) {
    return dynamic_cast<ShadingLight*>(member);
}

void collectShadingLights(Scene& scene, PtrArray<ShadingLight*>& out) {
    const int count = scene.getMemberCount(kMemberTypeLight);
    for (int i = 0; i < count; ++i) {
        SceneMember* member = scene.getMember(kMemberTypeLight, i);
        ShadingLight* light = ShadingLight::fromMember(member);
        const DAGNode* node = DAGNode::fromMember(member);
        if (light && node && node->isVisibleInTree()) out.append(light);
    }
}
