#pragma once
// What material stacks ask of the materials their layers name.
//
// A layer names its material by a handle into the scene's name table; the member bound to that
// name is a scene member of type 8. The stack's queries (material styles, texture sizes, blend
// passes, movies, the attributes a renderer must supply) and the copies of materials between
// scenes are answered by the material class, which registers its answers here at start-up
// (setMaterialStackServices). Until one is installed every material answers as a plain material
// without textures: style 0, no movie, no blend pass, no attribute needs, no texture size, and a
// copy into another scene cannot be made (the layer then takes the target's "defaultMtl").

#include <cstdint>

#include "core/ptr_array.h"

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
    virtual int materialStyle(SceneMember& material) = 0;
    virtual void setMaterialStyle(SceneMember& material, int style) = 0;
    // Copies the source's settings into the target material (the source may be of another scene).
    virtual void copySettings(SceneMember& target, SceneMember& source) = 0;
    // A new material in the target scene made as a copy of the source under the copy mode (the
    // copy takes its name there); null when none can be made.
    virtual SceneMember* copyIntoScene(Scene& target, SceneMember& source, int copyMode) = 0;
    // Raises width and height to the material's texture size for a channel; a negative channel
    // means every channel.
    virtual void raiseToTextureSize(SceneMember& material, int channel, int& width,
                                    int& height) = 0;
    // The material's blend test: true when a layer of it needs a blending pass.
    virtual bool needsBlendPass(SceneMember& material, int flag, uint8_t* out) = 0;
    // Adds the attributes the material's shading needs.
    virtual void requiredAttributes(SceneMember& material, AttributeRequest& request) = 0;
    virtual bool hasMovie(SceneMember& material) = 0;
    // Appends the members (image maps) whose pictures are movies.
    virtual void collectMovies(SceneMember& material, PtrArray<SceneMember*>& out) = 0;
};

// Installs the services (null restores the plain answers); the previous services.
MaterialStackServices* setMaterialStackServices(MaterialStackServices* services);
// The installed services, never null.
MaterialStackServices& materialStackServices();
