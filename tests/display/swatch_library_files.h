#pragma once
// Swatch libraries a user could have saved, written into the swatch folders of the test's private
// folder tree before the program starts, by the program's own swatch records and library writer:
// three materials of clear colours, two object styles (a deep one and a thin one), two lights and
// two lighting styles of eight lights each (enough for any project's lights). The swatches carry
// no thumbnails: the program renders them as it loads the libraries.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/scene_x.h"
#include "document/default_scene.h"
#include "document/swatch_library.h"
#include "document/swatch_library_services.h"
#include "document/swatch_style.h"
#include "managers/swatch_list.h"
#include "materials/material_x.h"
#include "materials/shading_light.h"
#include "objects/base/object.h"
#include "objects/cameras/light.h"
#include "objects/extrusion/object_x_style.h"

namespace swatchfiles {

struct Colour {
    float r, g, b;
};
struct NamedColour {
    const char* name;
    Colour colour;
};

inline const NamedColour kMaterials[] = {{"Crimson", {0.85f, 0.05f, 0.05f}},
                                         {"Leaf", {0.1f, 0.75f, 0.1f}},
                                         {"Cobalt", {0.1f, 0.2f, 0.9f}}};
inline const NamedColour kLights[] = {{"Warm Key", {1.0f, 0.6f, 0.3f}},
                                      {"Cool Fill", {0.3f, 0.5f, 1.0f}}};
inline const NamedColour kLightingStyles[] = {{"Sunset", {1.0f, 0.35f, 0.1f}},
                                              {"Moonlight", {0.35f, 0.45f, 1.0f}}};
struct StyleSwatch {
    const char* name;
    double depth;
    Colour front;
};
inline const StyleSwatch kObjectStyles[] = {{"Deep Gold", 60.0, {0.9f, 0.7f, 0.1f}},
                                            {"Thin Slate", 5.0, {0.3f, 0.35f, 0.4f}}};
inline constexpr int kLightsPerStyle = 8;

// The lists the library writer saves from, one per kind.
class LibraryLists : public SwatchLibraryServices {
  public:
    LibraryLists() : installed_(*this) {}
    SwatchLibraryList* swatchLibraryList(SwatchKind kind) override { return &lists_[int(kind)]; }
    SwatchList& list(SwatchKind kind) { return lists_[int(kind)]; }

  private:
    SwatchList lists_[4] = {SwatchList(5), SwatchList(1), SwatchList(5), SwatchList(1)};
    ScopedService<SwatchLibraryServices> installed_;
};

inline void setColour(MaterialX& material, const Colour& c) {
    const float rgba[4] = {c.r, c.g, c.b, 1.0f};
    material.setColor(rgba);
}

// Every library written into the folders of the current HOME. 0, or the first failure.
inline int writeSwatchLibraries() {
    // The scene the swatches' members live in while they are written: a new document's, for the
    // profiles and the default style the object styles are made from.
    std::unique_ptr<SceneX> scene(buildDefaultScene("Library", nullptr));
    SceneX lights("Library lights");
    std::vector<std::unique_ptr<SceneX>> rigs;
    int failure = 0;
    {
        LibraryLists lists;
        auto place = [&](SwatchKind kind, OrvikStyle* swatch) {
            // This process renders nothing: the program renders the thumbnail it misses.
            swatch->setThumbnail(nullptr);
            lists.list(kind).add(swatch, SwatchList::kFirstFree, SwatchList::kFirstFree);
        };
        for (const NamedColour& m : kMaterials) {
            auto* material = new MaterialX(scene.get(), m.name);
            setColour(*material, m.colour);
            place(SwatchKind::material, new OrvikMaterialStyle(scene.get(), *material, kCopyShare));
        }
        auto* base = static_cast<ObjectXStyle*>(
            scene->findMember(kMemberTypeObjectXStyle, "defaultObjXStyle"));
        for (const StyleSwatch& s : kObjectStyles) {
            const std::string materialName = std::string(s.name) + " face";
            auto* front = new MaterialX(scene.get(), materialName.c_str());
            setColour(*front, s.front);
            auto* style = new ObjectXStyle(scene.get(), s.name, *base);
            style->setDepth(s.depth);
            for (int part = 0; part < 6; ++part)
                style->setPartMaterial(part, materialName.c_str(), Object::kFront);
            place(SwatchKind::objectStyle,
                  new OrvikObjectStyle(scene.get(), *style, true, kCopyShare));
        }
        for (const NamedColour& l : kLights) {
            auto* light = new LightX(&lights, l.name);
            const float rgba[4] = {l.colour.r, l.colour.g, l.colour.b, 1.0f};
            light->setColor(rgba);
            // From the upper left, as a key light is set.
            light->setType(ShadingLight::kDirectional);
            light->DAGNode::getTransform().setRotate(Vector3{-30, -30, 0});
            place(SwatchKind::light, new OrvikLightStyle(&lights, *light, kCopyShare));
        }
        for (const NamedColour& l : kLightingStyles) {
            SceneX& rig = *rigs.emplace_back(std::make_unique<SceneX>(l.name));
            for (int i = 0; i < kLightsPerStyle; ++i) {
                auto* light =
                    new LightX(&rig, (std::string(l.name) + " " + std::to_string(i)).c_str());
                const float rgba[4] = {l.colour.r, l.colour.g, l.colour.b, 1.0f};
                light->setColor(rgba);
                light->setType(ShadingLight::kDirectional);
                light->DAGNode::getTransform().setRotate(Vector3{-20.0 - 5 * i, -40.0 + 10 * i, 0});
            }
            auto* style = new OrvikLightingStyle(scene.get(), &rig);
            char name[256];
            std::snprintf(name, sizeof name, "%s", l.name);
            style->setName(name, sizeof name);
            place(SwatchKind::lightingStyle, style);
        }
        for (SwatchKind kind : {SwatchKind::material, SwatchKind::objectStyle, SwatchKind::light,
                                SwatchKind::lightingStyle})
            if (const int result = saveSwatchLibrary(kind, nullptr, false); result && !failure)
                failure = result;
        // The swatches hold handles into the scenes: they go first.
        for (SwatchKind kind : {SwatchKind::material, SwatchKind::objectStyle, SwatchKind::light,
                                SwatchKind::lightingStyle})
            lists.list(kind).deleteAll();
    }
    return failure;
}

}  // namespace swatchfiles
