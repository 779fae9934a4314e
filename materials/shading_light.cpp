#include "materials/shading_light.h"

#include "core/scene_member.h"

ShadingLight* ShadingLight::fromMember(SceneMember* member) {
    return dynamic_cast<ShadingLight*>(member);
}
