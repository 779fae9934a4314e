#pragma once
// What material stacks ask of the materials their layers name.
//
// A layer names its material by a handle into the scene's name table; the member bound to that
// name is a scene member of type 8. The stack's queries (material styles, texture sizes, blend
// passes, movies, the attributes a renderer must supply) and the copies of materials between
// scenes are answered by the material class, whose answers the start-up installs as
// Service<MaterialStackServices> (core/services.h). The bodies below are the answers while none is
// installed: every material is a plain material without textures: style 0, no movie, no blend
// pass, no attribute needs, no texture size, and a copy into another scene cannot be made (the
// layer then takes the target's "defaultMtl").

#include <cstdint>

#include "core/ptr_array.h"
#include "core/services.h"

class Scene;
class SceneMember;

// The renderer's request for the vertex attributes a shading needs. Stacks clear it and add the
// projection bit for their projected layers; materials add their own bits.
struct AttributeRequest {
    // Bit of attributeBits: projected texture coordinates are needed.
    static constexpr uint32_t kProjectedCoordinates = 8;

    uint8_t first = 0;
    uint32_t attributeBits = 0;
};

class MaterialStackServices {
  public:
    virtual ~MaterialStackServices() = default;

    // The material's style code.
    virtual int materialStyle(SceneMember& /*material*/) { return 0; }
    virtual void setMaterialStyle(SceneMember& /*material*/, int /*style*/) {}
    // Copies the source's settings into the target material (the source may be of another scene).
    virtual void copySettings(SceneMember& /*target*/, SceneMember& /*source*/) {}
    // A new material in the target scene made as a copy of the source under the copy mode (the
    // copy takes its name there); null when none can be made.
    virtual SceneMember* copyIntoScene(Scene& /*target*/, SceneMember& /*source*/,
                                       int /*copyMode*/) {
        return nullptr;
    }
    // Raises width and height to the material's texture size for a channel; a negative channel
    // means every channel.
    virtual void raiseToTextureSize(SceneMember& /*material*/, int /*channel*/, int& /*width*/,
                                    int& /*height*/) {}
    // The material's blend test: true when a layer of it needs a blending pass.
    virtual bool needsBlendPass(SceneMember& /*material*/, int /*flag*/, uint8_t* /*out*/) {
        return false;
    }
    // Adds the attributes the material's shading needs.
    virtual void requiredAttributes(SceneMember& /*material*/, AttributeRequest& /*request*/) {}
    virtual bool hasMovie(SceneMember& /*material*/) { return false; }
    // Appends the members (image maps) whose pictures are movies.
    virtual void collectMovies(SceneMember& /*material*/, PtrArray<SceneMember*>& /*out*/) {}
};

inline MaterialStackServices& materialStackServices() {
    return Service<MaterialStackServices>::get();
}
