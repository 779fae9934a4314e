// Seeds for the stored-file fuzz targets, written by the program's own writers from scenes the
// scene generator builds (tests/support/scene_generator.h: members of every kind, every drawn
// field given through its reader), so that the fuzzers start from files that reach past the
// first reader:
//   fuzz_seed_writer <folder> [scenes]
// Under the folder: project/ (projects holding the scene, as saved, and small projects that each
// hold one part of it: the profiles, a text, images, a material, cameras and lights, or the
// objects with the profiles they are made of; a fuzzer runs many more of these a second and
// reaches each member's reader from them), object_file/ (the scene's objects exported, clusters,
// flags and nested clusters among them), swatch/ (a swatch of each kind made from the scene's
// members, behind the kind byte the swatch target reads first) and scene_load/ (the scene's
// keyword block).

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/startup.h"
#include "core/global_mem_block.h"
#include "core/mem_cmd_io.h"
#include "core/scene_x.h"
#include "core/services.h"
#include "core/user_messages.h"
#include "document/object_file.h"
#include "document/scene_manager.h"
#include "document/swatch_style.h"
#include "tests/core/scene_test_members.h"
#include "tests/support/scene_generator.h"

namespace {

class QuietMessages : public UserMessages {
  public:
    void showMessage(const char*, vqWindow*) override {}
    int askQuestion(const char*, const char*, const char*, vqWindow*) override { return 2; }
};

class ManagerServices : public SceneManagerServices {
  public:
    OrvikSceneManager* sceneManager() override { return manager; }
    OrvikSceneManager* manager = nullptr;
};

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

template <class Write>
std::string writtenText(Write&& write) {
    GlobalMemBlock block;
    MemCmdIO io(nullptr);
    io.setOutputBlock(&block);
    write(io);
    return std::string(static_cast<const char*>(block.data()), size_t(io.outputEnd()));
}

// The scene's objects, as the object export is given a selection; a nested cluster inside the
// generated one, so that the file holds clusters within clusters.
ObjectPointerList everyObject(SceneX& scene) {
    ObjectPointerList objects;
    for (int i = 0; i < scene.getMemberCount(kMemberTypeObject); ++i) {
        if (Object* object = Object::fromMember(scene.getMember(kMemberTypeObject, i)))
            objects.append(object);
    }
    return objects;
}

void nestACluster(SceneX& scene) {
    for (int i = 0; i < scene.getMemberCount(kMemberTypeObject); ++i) {
        auto* outer = dynamic_cast<ObjectC*>(scene.getMember(kMemberTypeObject, i));
        if (!outer || dynamic_cast<FlagCluster*>(outer)) continue;
        const std::string name = std::string(outer->getName()) + "|Inner";
        auto* inner = new ObjectC(&scene, name.c_str());
        inner->setParentByName(outer->getName());
        outer->addMember(inner->getName());
        const std::string cube = name + "|Cube";
        ObjectP::createCubeObject(&scene, cube.c_str(), 1, 2, 3)->setParentByName(inner->getName());
        inner->addMember(cube.c_str());
        return;
    }
}

// The swatch of each kind made from the first member of its kind, as a library file holds it.
void writeSwatches(SceneX& scene, const std::filesystem::path& folder, int n) {
    SceneX owner("Swatches");
    const std::string suffix = "_" + std::to_string(n);
    auto save = [&](char kind, const char* name, OrvikStyle& swatch) {
        writeFile(folder / (std::string(name) + suffix),
                  std::string(1, kind) + writtenText([&](CommandIO& io) { swatch.writeCommands(io); }));
    };
    if (auto* material = dynamic_cast<MaterialX*>(scene.getMember(kMemberTypeMaterial, 0))) {
        OrvikMaterialStyle swatch(&owner, *material, kCopyDuplicate);
        save(0, "material", swatch);
    }
    for (int i = 0; i < scene.getMemberCount(kMemberTypeObjectXStyle); ++i) {
        auto* style = dynamic_cast<ObjectXStyle*>(scene.getMember(kMemberTypeObjectXStyle, i));
        if (!style || style->isPermanent()) continue;
        OrvikObjectStyle swatch(&owner, *style, false, kCopyDuplicate);
        save(1, "object_style", swatch);
        break;
    }
    if (auto* light = dynamic_cast<LightX*>(scene.getMember(kMemberTypeLight, 0))) {
        OrvikLightStyle swatch(&owner, *light, kCopyDuplicate);
        save(2, "light", swatch);
    }
    OrvikLightingStyle lighting(&owner, &scene);
    save(3, "lighting_style", lighting);
}

// The parts of a generated scene that the small projects hold, one each.
struct ScenePart {
    const char* name;
    void (*build)(SceneX& scene, scenegen::Choices& choices, scenegen::Built& built);
};

constexpr ScenePart kSceneParts[] = {
    {"profiles",
     [](SceneX& scene, scenegen::Choices& choices, scenegen::Built& built) {
         std::string face;
         scenegen::buildProfiles(scene, choices, built, face);
     }},
    {"text", &scenegen::buildText},
    {"images",
     [](SceneX& scene, scenegen::Choices& choices, scenegen::Built& built) {
         scenegen::buildImages(scene, choices, built);
     }},
    {"material",
     [](SceneX& scene, scenegen::Choices& choices, scenegen::Built& built) {
         scenegen::buildMaterials(scene, choices, built);
     }},
    {"cameras_and_lights", &scenegen::buildCamerasAndLights},
    {"objects",
     [](SceneX& scene, scenegen::Choices& choices, scenegen::Built& built) {
         std::string face;
         scenegen::buildProfiles(scene, choices, built, face);
         scenegen::buildObjects(scene, choices, built, face);
     }},
};

// The project the manager saves with the document as it holds it.
void writeProject(OrvikSceneManager& manager, std::unique_ptr<SceneX> scene,
                  const std::filesystem::path& path) {
    manager.setDocument(std::move(scene), nullptr);
    writeFile(path, writtenText([&](CommandIO& io) { manager.writeCommands(io); }));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder> [scenes]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const int scenes = argc > 2 ? std::atoi(argv[2]) : 8;
    StartedProgram program;
    QuietMessages messages;
    ScopedService<UserMessages> installedMessages{messages};
    scenegen::ScopedProfileLibrary library;
    OrvikSceneManager manager;
    ManagerServices services;
    services.manager = &manager;
    ScopedService<SceneManagerServices> installedManager{services};
    for (int n = 0; n < scenes; ++n) {
        const std::string name = "generated_" + std::to_string(n);
        auto scene = std::make_unique<SceneX>();
        scenegen::SeededChoices choices(uint64_t(n) + 1);
        scenegen::buildScene(*scene, choices);
        nestACluster(*scene);
        writeFile(folder / "scene_load" / (name + ".txt"), writeSceneText(*scene));
        writeSwatches(*scene, folder / "swatch", n);
        const std::filesystem::path objects = folder / "object_file" / (name + ".vqo");
        std::filesystem::create_directories(objects.parent_path());
        if (exportObjectFile(objects.c_str(), everyObject(*scene)) != 0)
            std::fprintf(stderr, "%s: the objects were not exported\n", name.c_str());
        writeProject(manager, std::move(scene), folder / "project" / (name + ".vqa"));
        for (const ScenePart& part : kSceneParts) {
            auto small = std::make_unique<SceneX>();
            scenegen::SeededChoices partChoices(uint64_t(n) + 1);
            scenegen::Built built;
            part.build(*small, partChoices, built);
            scenegen::drawBuiltFields(*small, partChoices, built);
            writeProject(manager, std::move(small),
                         folder / "project" / (std::string(part.name) + "_" + std::to_string(n) + ".vqa"));
        }
    }
    return 0;
}
